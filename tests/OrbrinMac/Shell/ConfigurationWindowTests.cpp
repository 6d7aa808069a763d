/*
 * Checks the text of the configuration window for a loaded configuration and for two kinds of
 * problem; shownText builds the window and reads its label.
 */
#include "OrbrinMac/Shell/ConfigurationWindow.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

QString shownText(const OrbrinConfig::LoadResult& result)
{
    ConfigurationWindow window(result);
    window.show();
    const auto* label = window.findChild<QLabel*>();
    // A window without a label gives a marker text, so the comparison fails readably where a null
    // pointer would crash.
    return label ? label->text() : QStringLiteral("<no label>");
}

} // namespace

TEST(ConfigurationWindow, ShowsTheHostsOfALoadedConfiguration)
{
    const QVariantMap info {
        {QStringLiteral("OrbrinSupabaseHost"), QStringLiteral("localhost:54321")},
        {QStringLiteral("OrbrinSupabaseAnonKey"), QStringLiteral("anon-key-value")},
        {QStringLiteral("OrbrinAppHost"), QStringLiteral("app.example.com/base")},
    };
    const QString text = shownText(OrbrinConfig::load(info));
    // The host keeps its port but loses the path: app.example.com/base becomes app.example.com. No
    // URL scheme was given, so orbrin is the default.
    EXPECT_EQ(text, QStringLiteral("Supabase host: localhost:54321\nApp host: app.example.com\nURL scheme: orbrin"));
    EXPECT_FALSE(text.contains(QStringLiteral("anon-key-value")));
}

TEST(ConfigurationWindow, NamesTheKeyOfAProblem)
{
    using Problem = OrbrinConfig::Problem;
    EXPECT_EQ(shownText(Problem::missing(QStringLiteral("OrbrinSupabaseHost"))),
        QStringLiteral("The build configuration is incomplete: the key OrbrinSupabaseHost has no value."));
    EXPECT_EQ(shownText(Problem::invalid(QStringLiteral("OrbrinURLScheme"))),
        QStringLiteral("The build configuration is invalid: the value of OrbrinURLScheme cannot be made into a URL."));
}
