#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/Deal.h"
#include "OrbrinCore/CRM/Money.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The deals board: stage lanes, counts and the pipeline summary.
namespace Pipeline {

// One lane: its deals in input order, and their total in the lane's one currency.
struct StageGroup {
    DealStage stage = DealStage::lead;
    QList<Deal> deals;
    QString currency;
    double total = 0;

    QString id() const { return EnumText::raw(stage); }

    bool operator==(const StageGroup&) const = default;
};

inline size_t qHash(const StageGroup& g, size_t seed = 0)
{
    return Hashing::values(seed, g.stage, g.deals, g.currency, g.total);
}

struct Stats {
    QString currency;
    int openCount = 0;
    double open = 0;
    double weighted = 0;
    int overdueFollowUps = 0;

    bool operator==(const Stats&) const = default;
};

inline size_t qHash(const Stats& s, size_t seed = 0)
{
    return Hashing::values(seed, s.currency, s.openCount, s.open, s.weighted, s.overdueFollowUps);
}

// Days a won or lost deal stays on the board after its closing day.
constexpr int closedWindowDays = 90;

bool isVisible(const Deal& deal, const CalendarDay& today);
// One lane per stage in pipeline order (only the given stage's lane when one is given).
QList<StageGroup> groups(const QList<Deal>& deals, const CalendarDay& today, std::optional<DealStage> stage = std::nullopt);
// Visible deals per stage; stages without any have no entry.
QMap<DealStage, int> counts(const QList<Deal>& deals, const CalendarDay& today);
// Every deal's value, summed per currency.
QList<Money> totals(const QList<Deal>& deals);
Stats stats(const QList<Deal>& deals, const CalendarDay& today);
// The ordering keys of the stage's deals, greatest first.
QStringList positions(DealStage stage, const QList<Deal>& deals, const std::optional<QString>& excluding = std::nullopt);

} // namespace Pipeline
