#pragma once

#include "OrbrinCore/Base/OrbrinException.h"

#include <QChar>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// Order keys of stored lists: a head letter giving the integer part's length,
// the integer's digits, then a fraction that never ends in '0'. Keys sort by
// plain string comparison. This header owns the format and the operations that
// grow a list at its end; positioning between neighbours builds on them.
namespace FractionalIndex {

class Problem : public OrbrinException {
public:
    enum class Kind { invalid };
    explicit Problem(Kind kind = Kind::invalid);
    Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

// "0-9A-Za-z", in code order.
const std::array<QChar, 62>& digits();
// 'A' followed by 26 '0': below every valid key, never valid itself.
const QString& smallestInteger();
inline constexpr const char* firstKey = "a0";

// Throws Problem for a malformed key.
void validate(const QString& key);
// The length (head included) of the integer part a head starts; throws for
// anything but an ASCII letter.
int integerLength(QChar head);
// The next integer part; none after the largest one.
std::optional<QString> incrementInteger(const QString& integer);
// The integer part just below; none below the smallest one.
std::optional<QString> decrementInteger(const QString& integer);
// A non-empty digit string sorting after the fraction.
QString midpointAfter(const QString& fraction);
// A key after the key ("a0" without one); throws for a malformed key.
QString keyAfter(const std::optional<QString>& key);
// A key after the first valid key of a list given highest first; "a0" when
// the list holds none.
QString keyAfterLast(const QList<QString>& keysHighestFirst);

} // namespace FractionalIndex
