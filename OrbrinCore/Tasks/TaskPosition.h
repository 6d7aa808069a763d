#pragma once

#include "OrbrinCore/Base/OrbrinException.h"

#include <QList>
#include <QString>

#include <optional>

// Positions of server-ordered lists: a new position between two neighbours,
// so that moving one element renumbers nothing else. Positions are the order
// keys of FractionalIndex and compare as plain strings.
namespace TaskPosition {

class Problem : public OrbrinException {
public:
    enum class Kind { invalid, outOfOrder };
    explicit Problem(Kind kind);
    Kind kind() const noexcept { return m_kind; }
    bool operator==(const Problem& other) const { return m_kind == other.m_kind; }

private:
    Kind m_kind;
};

// A valid position strictly between the two (either end open); throws Problem.
QString between(const std::optional<QString>& lower, const std::optional<QString>& upper);
// The new position of the element at `from` moved to index `to` of the list
// without it; `from` must be a valid index.
QString afterMove(const QList<QString>& positions, qsizetype from, qsizetype to);
// A digit string strictly between two fractions (`b` none: the end of the range).
QString midpoint(const QString& a, const std::optional<QString>& b);
// The integer part just below.
std::optional<QString> decrementInteger(const QString& integer);

} // namespace TaskPosition
