/*
 * Checks when the badge counts are fetched again and what remains of them after a failure. Each
 * test hands refresh() its own moment instead of using the real time, so the one-minute rule can
 * be stepped through exactly. The counts come from replaceable load functions, which a test can
 * make succeed or throw.
 */
#include "OrbrinKit/Spaces/BadgesModel.h"
#include "tests/support/RunTask.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The person is fixed, so the key of a read, "u1/" and the organisation id, changes with the
// organisation alone.
Workplace workplace(const QString& orgId)
{
    Workplace w;
    w.account.userId = "u1";
    w.org.id = orgId;
    return w;
}

QDateTime at(int seconds)
{
    return QDateTime::fromSecsSinceEpoch(1'800'000'000 + seconds, QTimeZone::utc());
}

// Counts that answer what the test sets, or fail when set to none.
struct Counts {
    std::optional<qint64> inbox = 4, chat = 3, due = 2;
    int loads = 0;

    // The functions keep a pointer to this object and read its fields at call time. A test can
    // thus change a count between refreshes without setting the sources again, but the object must
    // outlive the model's use of them.
    BadgesModel::Sources sources()
    {
        auto make = [this](std::optional<qint64> Counts::*member) -> BadgesModel::Load {
            return [this, member](Workplace) -> QCoro::Task<std::optional<qint64>> {
                // Counted before the check, so a load that fails is counted too.
                ++loads;
                if (!(this->*member))
                    throw std::runtime_error("unreachable");
                co_return this->*member;
            };
        };
        return {make(&Counts::inbox), make(&Counts::chat), make(&Counts::due)};
    }
};

TEST(BadgesModel, UnforcedLoadsAtMostOnceAMinutePerPersonAndOrganisation)
{
    struct Step {
        const char* org;
        bool force;
        int second;
        bool loads;
    };
    // Organisation ids are "org-" and the name.
    const Step steps[] = {
        {"acme", false, 0, true},   {"acme", false, 59, false}, {"acme", false, 60, true},
        {"acme", true, 61, true},   {"acme", false, 62, false}, {"beta", false, 63, true},
        {"acme", false, 64, true},
        // A stored read later than now counts as recent.
        {"acme", false, 30, false},
    };
    Counts counts;
    BadgesModel model;
    model.setSources(counts.sources());
    int lastRead = 0;
    for (const Step& step : steps) {
        const int before = counts.loads;
        TestSupport::runTask(model.refresh(workplace(QStringLiteral("org-") + step.org), step.force, at(step.second)));
        EXPECT_EQ(counts.loads > before, step.loads) << step.org << " at " << step.second;
        if (step.loads)
            lastRead = step.second;
        EXPECT_EQ(model.readAt()->at, at(lastRead)) << "a skipped refresh leaves the read moment";
    }
    EXPECT_EQ(model.readAt()->key, QStringLiteral("u1/org-acme"));
}

TEST(BadgesModel, FailedLoads)
{
    Counts counts;
    BadgesModel model;
    model.setSources(counts.sources());
    TestSupport::runTask(model.refresh(workplace("acme"), true, at(0)));
    EXPECT_EQ(model.inbox(), 4);
    EXPECT_EQ(model.chat(), 3);
    EXPECT_EQ(model.due(), 2);

    counts.inbox = std::nullopt;
    counts.chat = std::nullopt;
    counts.due = std::nullopt;
    TestSupport::runTask(model.refresh(workplace("acme"), true, at(1)));
    // The three counts react differently to the same failure: the inbox drops to zero, while chat
    // and due keep their last values.
    EXPECT_EQ(model.inbox(), 0) << "a failed inbox load shows no unread notifications";
    EXPECT_EQ(model.chat(), 3) << "a failed chat load keeps the count";
    EXPECT_EQ(model.due(), 2);
    // The failed load still counts as a read.
    const int loads = counts.loads;
    // Only 29 seconds after the failed read, so an unforced refresh must not retry yet.
    TestSupport::runTask(model.refresh(workplace("acme"), false, at(30)));
    EXPECT_EQ(counts.loads, loads);

    // Without sources a refresh still completes and records its moment, leaving the counts at
    // zero.
    BadgesModel bare;
    TestSupport::runTask(bare.refresh(workplace("acme"), true, at(0)));
    EXPECT_EQ(bare.inbox(), 0);
    EXPECT_TRUE(bare.readAt());
}

TEST(BadgesModel, SettersClampAndNotifyOnlyOnChange)
{
    BadgesModel model;
    QSignalSpy changed(&model, &BadgesModel::changed);
    // Clamped to 0, which is already the value, so no signal is sent; the next call sets the same
    // value and is silent as well.
    model.setInbox(-4);
    EXPECT_EQ(model.inbox(), 0);
    model.setInbox(0);
    EXPECT_EQ(changed.count(), 0);
    model.setChat(7);
    EXPECT_EQ(model.chat(), 7);
    EXPECT_EQ(changed.count(), 1);
    model.setChat(-1);
    EXPECT_EQ(model.chat(), 0);
}

} // namespace
