/*
 * Checks two models that edit the signed-in user's profile through one session: one holds a draft
 * of the name, job title, colour and picture, the other applies single preferences at once. Each
 * test signs in from a stored session against a fake Supabase server, runs a model call to its
 * end, and then compares three places: the model, the profile held by the session, and the stored
 * row. After a success they must agree. After a refusal the session's profile must still have, or
 * get back, its old value.
 */
#include "OrbrinKit/Profile/AppearanceModel.h"
#include "OrbrinKit/Profile/ProfileModel.h"

#include "OrbrinKit/Session/SessionModel.h"
#include "tests/OrbrinKit/Session/SessionWorld.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace TestSupport;
using Kind = SessionModel::PhaseKind;

namespace {

class ProfileModelsTest : public ::testing::Test {
protected:
    SessionWorld world;
    std::unique_ptr<SessionModel> session;

    void SetUp() override
    {
        // The row must be in place before the session starts, since the account read at sign-in
        // supplies the name that the tests expect. Columns left out here, such as the colour, show
        // their defaults.
        world.supabase.setTable(QStringLiteral("profiles"),
                                QJsonArray {QJsonObject {{"id", world.userId}, {"full_name", "Jana Nováková"}}});
        world.storeSession();
        session = world.makeModel(world.makeBackend());
        session->startListening();
        ASSERT_TRUE(waitForPhase(*session, Kind::signedIn));
    }

    // What the server holds now, read afresh on each call. Compare it with profile(), which is the
    // session's own copy.
    QJsonObject row() const { return world.supabase.table(QStringLiteral("profiles")).first().toObject(); }
    const Profile& profile() const { return session->account()->profile; }
};

TEST_F(ProfileModelsTest, DraftRulesAndSave)
{
    ProfileModel model(session.get());
    EXPECT_EQ(model.fullName(), QStringLiteral("Jana Nováková"));
    EXPECT_EQ(model.avatarColor(), QStringLiteral("teal"));
    // Outer spaces are trimmed before the comparison, so this draft equals the saved name and
    // there is nothing to save.
    model.setFullName(QStringLiteral("  Jana Nováková "));
    EXPECT_FALSE(model.hasChanges());
    EXPECT_FALSE(model.canSave());
    EXPECT_EQ(model.firstName(), QStringLiteral("Jana"));

    struct Case {
        QString name;
        QString job;
        QString salutation;
        QString color;
        bool valid;
    };
    // Covers the limits from both sides: a name needs 2 to 80 characters, a job title may have up
    // to 80 and a salutation up to 40. The second row sits exactly on the upper limits of the job
    // title and salutation and passes; one character more fails. The colour must be a known key,
    // and "Blue" is not one.
    const QList<Case> cases {
        {QStringLiteral("J"), {}, {}, QStringLiteral("teal"), false},
        {QStringLiteral("Jo"), QString(80, QLatin1Char('x')), QString(40, QLatin1Char('x')), QStringLiteral("teal"), true},
        {QString(81, QLatin1Char('x')), {}, {}, QStringLiteral("teal"), false},
        {QStringLiteral("Jo"), QString(81, QLatin1Char('x')), {}, QStringLiteral("teal"), false},
        {QStringLiteral("Jo"), {}, QString(41, QLatin1Char('x')), QStringLiteral("teal"), false},
        {QStringLiteral("Jo"), {}, {}, QStringLiteral("Blue"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ((ProfileInput {c.name, c.job, c.salutation, c.color}).isValid(), c.valid) << c.name.toStdString();

    model.setFullName(QStringLiteral(" Jana Svobodová "));
    // A job title of nothing but spaces counts as empty. It is stored as null rather than as an
    // empty string, and the session's profile then has no job title.
    model.setJobTitle(QStringLiteral("   "));
    model.setAvatarColor(QStringLiteral("violet"));
    ASSERT_TRUE(model.canSave());
    runTask(model.save());
    EXPECT_FALSE(model.error());
    EXPECT_EQ(model.saved(), 1);
    EXPECT_EQ(model.fullName(), QStringLiteral("Jana Svobodová"));
    EXPECT_EQ(model.jobTitle(), QString());
    EXPECT_EQ(profile().fullName, QStringLiteral("Jana Svobodová"));
    EXPECT_FALSE(profile().jobTitle);
    EXPECT_EQ(profile().avatarColor, QStringLiteral("violet"));
    EXPECT_EQ(row().value("full_name").toString(), QStringLiteral("Jana Svobodová"));
    EXPECT_TRUE(row().value("job_title").isNull());
    EXPECT_FALSE(model.hasChanges());
}

TEST_F(ProfileModelsTest, SaveWithoutARowIsForbiddenAndKeepsTheDraft)
{
    // The session still holds the profile, but the update now matches no row. That has to be
    // reported as forbidden and not taken for a success, and the typed name stays in the draft for
    // another try.
    world.supabase.setTable(QStringLiteral("profiles"), QJsonArray {});
    ProfileModel model(session.get());
    model.setFullName(QStringLiteral("Eva"));
    runTask(model.save());
    EXPECT_EQ(model.error(), OrbrinError::forbidden());
    EXPECT_FALSE(model.saving());
    EXPECT_EQ(model.fullName(), QStringLiteral("Eva"));
    EXPECT_EQ(profile().fullName, QStringLiteral("Jana Nováková"));
    EXPECT_EQ(model.saved(), 0);
}

TEST_F(ProfileModelsTest, PictureUploadAndRemoval)
{
    ProfileModel model(session.get());
    EXPECT_FALSE(model.hasPicture());
    // One byte over 2 MiB, that is 2097153 bytes, is refused.
    runTask(model.uploadPicture(QByteArray(2 * 1024 * 1024 + 1, 'x'), QStringLiteral("image/png")));
    EXPECT_EQ(model.error(), OrbrinError::invalid());
    // Clears the error so that the next check cannot pass on the one left from this upload.
    model.setError(std::nullopt);
    // The size is fine here, so the refusal comes from the picture type alone.
    runTask(model.uploadPicture(QByteArray("png"), QStringLiteral("image/heic")));
    EXPECT_EQ(model.error(), OrbrinError::invalid());
    model.setError(std::nullopt);

    runTask(model.uploadPicture(QByteArray("first"), QStringLiteral("image/png")));
    ASSERT_FALSE(model.error());
    const QString first = *profile().avatarPath;
    EXPECT_TRUE(first.startsWith(QStringLiteral("users/") + world.userId.toLower() + QLatin1Char('/')));
    EXPECT_TRUE(model.hasPicture());
    EXPECT_EQ(model.saved(), 1);
    EXPECT_EQ(row().value("avatar_path").toString(), first);
    // A picture may be cached for a year under its path, so a replacement needs a path of its own;
    // otherwise the old picture could go on being shown.
    EXPECT_EQ(world.supabase.bucket(QStringLiteral("avatars")).value(first).cacheControl, QByteArray("max-age=31536000"));

    // A second picture replaces the first one's file.
    runTask(model.uploadPicture(QByteArray("second"), QStringLiteral("image/jpeg")));
    EXPECT_FALSE(world.supabase.bucket(QStringLiteral("avatars")).contains(first));
    EXPECT_TRUE(profile().avatarPath->endsWith(QStringLiteral(".jpg")));

    runTask(model.removePicture());
    EXPECT_FALSE(model.hasPicture());
    EXPECT_TRUE(row().value("avatar_path").isNull());
    EXPECT_TRUE(world.supabase.bucket(QStringLiteral("avatars")).isEmpty());
    EXPECT_EQ(model.saved(), 2);
}

TEST_F(ProfileModelsTest, PreferencesShowAtOnceAndRollBackWhenRefused)
{
    AppearanceModel model(session.get());
    // Blue is already the accent in use, so the call changes nothing and is not counted.
    runTask(model.setAccent(Accent::blue));
    EXPECT_EQ(model.changes(), 0);

    // 5 is not an accepted first day of the week, while 0 below is valid and must not be mistaken
    // for a missing value.
    runTask(model.setWeekStart(5));
    EXPECT_EQ(model.changes(), 0);
    runTask(model.setWeekStart(0));
    EXPECT_EQ(profile().weekStart, 0);
    // The default of -1 tells a stored 0 from a column that is missing.
    EXPECT_EQ(row().value("week_start").toInt(-1), 0);

    // Start and end must differ. The check comes before the change is shown, so changes() stays at
    // 1.
    runTask(model.setWorkingHours(540, 540));
    EXPECT_EQ(model.error(), OrbrinError::invalid());
    EXPECT_EQ(model.changes(), 1);
    model.setError(std::nullopt);
    // The widest range, in minutes: 0 to 1440 covers the whole day.
    runTask(model.setWorkingHours(0, 1440));
    EXPECT_EQ(row().value("workday_ends").toInt(), 1440);

    QList<QString> seen;
    // Records the locale at every account signal, which makes the short-lived value visible. For a
    // refused "de" the list is "de", then "cs": shown first, rolled back after.
    QObject::connect(session.get(), &SessionModel::accountChanged, [&] { seen.push_back(profile().locale); });
    runTask(model.setLocale(QStringLiteral("de")));
    EXPECT_EQ(seen, (QList<QString> {QStringLiteral("de"), QStringLiteral("cs")}));
    EXPECT_EQ(model.error(), OrbrinError::invalid());
    // Week start, working hours and the refused locale make 3, so a change counts once it has been
    // shown, even when it is taken back.
    EXPECT_EQ(model.changes(), 3);

    // An unknown zone name leaves the profile on its former zone.
    runTask(model.setTimezone(QStringLiteral("Mars/Olympus")));
    EXPECT_EQ(profile().timezone, QStringLiteral("Europe/Prague"));
    runTask(model.setTimezone(QStringLiteral("America/New_York")));
    EXPECT_EQ(row().value("timezone").toString(), QStringLiteral("America/New_York"));

    runTask(model.setAccent(Accent::yellow));
    EXPECT_EQ(model.accentChoices().size(), 10);
    EXPECT_EQ(model.accentChoices().last(), Accent::yellow);
}

} // namespace
