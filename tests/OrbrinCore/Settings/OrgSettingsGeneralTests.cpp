/*
 * Checks the general settings form of an organisation and its branding helpers. Validation is
 * tested by changing one field of a valid form and comparing the resulting set of problems. The
 * rest covers turning typed text into slugs and initials, and converting brand colours between
 * stored names, swatches and hex.
 */
#include "OrbrinCore/Settings/OrgSettingsGeneral.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using F = OrgSettingsGeneralField;

// The baseline has no problems, so whatever a case reports comes from its own edit. The empty
// strings also show that those fields are optional.
OrgSettingsGeneral valid()
{
    return {"Acme", "acme", "", "", "teal", "cs", "Europe/Prague", "", "", ""};
}

} // namespace

TEST(OrgSettingsGeneral, ProblemsFieldByField)
{
    EXPECT_TRUE(valid().problems().isEmpty());
    struct Case {
        std::function<void(OrgSettingsGeneral&)> edit;
        // Empty when the edited form must stay valid.
        std::optional<F> problem;
        const char* what;
    };
    // Many rows sit on either side of a limit: a legal id of 5 digits fails and 6 pass, 12 pass
    // and 13 fail, and a billing address passes with 300 characters but not 301. Name and legal id
    // are trimmed first, so a name of two letters between spaces is long enough. Case is treated
    // per field: slug, tax id prefix and website accept capitals, brand colour and locale do not.
    // An empty time zone is fine, an unknown one is not, and an empty colour is a problem.
    const std::vector<Case> cases = {
        {[](auto& g) { g.name = "A"; }, F::name, "one-letter name"},
        {[](auto& g) { g.name = "   "; }, F::name, "blank name"},
        {[](auto& g) { g.name = "  Ab  "; }, std::nullopt, "two letters with spaces"},
        {[](auto& g) { g.description = QString(281, 'd'); }, F::description, "long description"},
        {[](auto& g) { g.slug = "ab"; }, F::slug, "two-character slug"},
        {[](auto& g) { g.slug = "-abc"; }, F::slug, "leading hyphen"},
        {[](auto& g) { g.slug = "abc-"; }, F::slug, "trailing hyphen"},
        {[](auto& g) { g.slug = QString(49, 'a'); }, F::slug, "49 characters"},
        {[](auto& g) { g.slug = "ACME-CZ"; }, std::nullopt, "capitals lowered"},
        {[](auto& g) { g.legalId = "12345"; }, F::legalId, "five digits"},
        {[](auto& g) { g.legalId = " 123456 "; }, std::nullopt, "six digits trimmed"},
        {[](auto& g) { g.legalId = "123456789012"; }, std::nullopt, "twelve digits"},
        {[](auto& g) { g.legalId = "1234567890123"; }, F::legalId, "thirteen digits"},
        {[](auto& g) { g.legalId = "12345a"; }, F::legalId, "a letter"},
        {[](auto& g) { g.taxId = "cz12345678"; }, std::nullopt, "lower-case prefix"},
        {[](auto& g) { g.taxId = "CZ1"; }, F::taxId, "one digit"},
        {[](auto& g) { g.billingAddress = QString(300, 'b'); }, std::nullopt, "300 characters"},
        {[](auto& g) { g.billingAddress = QString(301, 'b'); }, F::billingAddress, "301 characters"},
        {[](auto& g) { g.website = "example.com"; }, F::website, "no scheme"},
        {[](auto& g) { g.website = "ftp://example.com"; }, F::website, "other scheme"},
        {[](auto& g) { g.website = "https://localhost"; }, F::website, "no dot"},
        {[](auto& g) { g.website = "https://example.c"; }, F::website, "one-letter label"},
        {[](auto& g) { g.website = "HTTPS://EXAMPLE.COM/About"; }, std::nullopt, "capitals and path"},
        {[](auto& g) { g.website = "https://example.com/" + QString(1990, 'x'); }, F::website, "2001 characters"},
        {[](auto& g) { g.brandColor = "purple"; }, std::nullopt, "identity colour"},
        {[](auto& g) { g.brandColor = "#a1b2c3"; }, std::nullopt, "hex"},
        {[](auto& g) { g.brandColor = "#A1B2C3"; }, F::brandColor, "upper-case hex"},
        {[](auto& g) { g.brandColor = "Teal"; }, F::brandColor, "capitalised swatch"},
        {[](auto& g) { g.brandColor = "#abc"; }, F::brandColor, "short hex"},
        {[](auto& g) { g.brandColor = ""; }, F::brandColor, "empty colour"},
        {[](auto& g) { g.locale = "en"; }, std::nullopt, "en"},
        {[](auto& g) { g.locale = "en-GB"; }, F::locale, "regional"},
        {[](auto& g) { g.locale = "CS"; }, F::locale, "capitals"},
        {[](auto& g) { g.timezone = "Mars/Olympus"; }, F::timeZone, "unknown zone"},
        {[](auto& g) { g.timezone = ""; }, std::nullopt, "empty zone"},
    };
    for (const Case& c : cases) {
        // A new copy for each row keeps one edit from leaking into the next.
        auto g = valid();
        c.edit(g);
        const auto problems = g.problems();
        // The whole set is compared, so an extra problem in another field fails the row as well.
        if (c.problem)
            EXPECT_EQ(problems, QSet<F> {*c.problem}) << c.what;
        else
            EXPECT_TRUE(problems.isEmpty()) << c.what;
    }
}

TEST(OrgSettingsGeneral, SlugInputAndInitials)
{
    // Capitals are lowered, while spaces, underscores and punctuation are dropped and not replaced
    // by hyphens.
    EXPECT_EQ(OrgSettingsGeneral::slugInput("My Org_2!"), QStringLiteral("myorg2"));
    // Accented letters are removed, not turned into plain ones: of Čeněk only e, n and k remain.
    EXPECT_EQ(OrgSettingsGeneral::slugInput(QString::fromUtf8("Čeněk-x")), QStringLiteral("enk-x"));
    // Two words give the first letter of each, a single word gives its first two letters, and text
    // of nothing but white space gives a question mark.
    EXPECT_EQ(OrgSettingsBrand::initials("  jan novák "), QStringLiteral("JN"));
    EXPECT_EQ(OrgSettingsBrand::initials("acme"), QStringLiteral("AC"));
    EXPECT_EQ(OrgSettingsBrand::initials(" \n "), QStringLiteral("?"));
}

TEST(OrgSettingsBrand, SwatchesAndColours)
{
    // Two stored names differ from their swatches, purple for violet and neutral for gray. A hex
    // colour has no swatch and gives an empty result.
    EXPECT_EQ(OrgSettingsBrand::swatch(QStringLiteral("purple")), QStringLiteral("violet"));
    EXPECT_EQ(OrgSettingsBrand::swatch(QStringLiteral("neutral")), QStringLiteral("gray"));
    EXPECT_EQ(OrgSettingsBrand::swatch(QStringLiteral("#a1b2c3")), std::nullopt);
    EXPECT_EQ(OrgSettingsBrand::swatch(QStringLiteral("teal")), QStringLiteral("teal"));
    EXPECT_EQ(OrgSettingsBrand::swatch(std::nullopt), std::nullopt);
    // This goes the other way. With false, violet is written back as purple; with true it is kept.
    // Teal passes unchanged in both directions, though it is not among the colours offered for
    // false.
    EXPECT_EQ(OrgSettingsBrand::value("violet", false), QStringLiteral("purple"));
    EXPECT_EQ(OrgSettingsBrand::value("teal", false), QStringLiteral("teal"));
    EXPECT_EQ(OrgSettingsBrand::value("violet", true), QStringLiteral("violet"));
    EXPECT_EQ(OrgSettingsBrand::offered(false), (QList<QString> {"blue", "violet", "green", "orange", "gray"}));
    EXPECT_EQ(OrgSettingsBrand::offered(true).size(), 8);

    // Channels are limited to 0 through 1 and scaled to 255: 1 gives ff, 0.5 gives 127.5, which
    // rounds to 128 or 80 in hex, and -1 becomes 00.
    const QString hex = OrgSettingsBrand::hex(1, 0.5, -1);
    EXPECT_EQ(hex, QStringLiteral("#ff8000"));
    const auto rgb = OrgSettingsBrand::components(hex);
    ASSERT_TRUE(rgb);
    EXPECT_DOUBLE_EQ(std::get<0>(*rgb), 1.0);
    // Reading the colour back gives 128/255, about 0.502, and not the 0.5 put in, as the rounding
    // to a byte is kept.
    EXPECT_DOUBLE_EQ(std::get<1>(*rgb), 128 / 255.0);
    EXPECT_DOUBLE_EQ(std::get<2>(*rgb), 0.0);
    // Capital hex digits are refused here just as they are when the form is validated.
    EXPECT_EQ(OrgSettingsBrand::components("#FF8000"), std::nullopt);
}
