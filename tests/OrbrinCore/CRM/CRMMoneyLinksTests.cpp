/*
 * Pins the text of money amounts and the links built from CRM data. Amounts are formatted for an
 * explicit locale, either in full or compact, and lists of amounts are ordered before they are
 * joined. Contact links turn loosely typed text into a URL, or into none when nothing usable is
 * left. Links into the web application join a base address, an organisation slug and an escaped
 * id.
 */
#include "OrbrinCore/CRM/CRMLinks.h"
#include "OrbrinCore/CRM/CRMMoney.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace {

// Fixed locales keep the expected texts independent of the settings of the machine that runs the
// tests.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);

QString link(const std::optional<QUrl>& url)
{
    return url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("<none>");
}

} // namespace

TEST(CRMMoney, PlainFormHasNoFractionAndRoundsHalfToEven)
{
    // Both amounts lie exactly halfway and go to the even neighbour: 1234.5 down to 1,234 and
    // 1235.5 up to 1,236. Rounding halves up would give 1,235 for the first.
    EXPECT_EQ(CRMMoney::format(1234.5, QStringLiteral("USD"), english), QStringLiteral("$1,234"));
    EXPECT_EQ(CRMMoney::format(1235.5, QStringLiteral("USD"), english), QStringLiteral("$1,236"));
    EXPECT_EQ(CRMMoney::format(-3, QStringLiteral("EUR"), english), QStringLiteral("-\u20ac3"));
    const QString cz = CRMMoney::format(120000, QStringLiteral("CZK"), czech);
    // Czech groups thousands with a no-break space and puts another before the symbol; ordinary
    // spaces would not match.
    EXPECT_EQ(cz, QStringLiteral("120\u00a0000\u00a0K\u010d"));
    EXPECT_NE(CRMMoney::format(120000, QStringLiteral("CZK"), english), cz);
}

TEST(CRMMoney, CurrencyNotThreeCharactersLongIsCZK)
{
    const QString czk = CRMMoney::format(10, QStringLiteral("CZK"), english);
    // These codes have zero, two and four characters and all fall back to CZK. Letter case does
    // not matter for a code of three, as "gbp" shows below.
    for (const char* code : {"", "CZ", "EURO"})
        EXPECT_EQ(CRMMoney::format(10, QString::fromLatin1(code), english), czk) << code;
    EXPECT_NE(CRMMoney::format(10, QStringLiteral("GBP"), english), czk);
    EXPECT_TRUE(CRMMoney::format(10, QStringLiteral("gbp"), english).contains(QStringLiteral("\u00a3")));
}

TEST(CRMMoney, CompactFormHasAtMostOneFractionDigit)
{
    // 1.25 million is a tie and goes to the even digit, 1.2, while 1.26 rounds up to 1.3. A whole
    // result has no fraction, so 5000 is "$5K" and not "$5.0K".
    EXPECT_EQ(CRMMoney::format(1250000, QStringLiteral("USD"), english, true), QStringLiteral("$1.2M"));
    EXPECT_EQ(CRMMoney::format(1260000, QStringLiteral("USD"), english, true), QStringLiteral("$1.3M"));
    EXPECT_EQ(CRMMoney::format(5000, QStringLiteral("USD"), english, true), QStringLiteral("$5K"));
    EXPECT_TRUE(CRMMoney::format(1260000, QStringLiteral("CZK"), czech, true).contains(QStringLiteral("1,3")));
}

TEST(CRMMoney, ListOrdersByFirstCurrencyThenValue)
{
    // EUR and USD have equal values, so their order in the result shows that ties keep the order
    // given.
    const QList<Money> amounts {{QStringLiteral("EUR"), 5000}, {QStringLiteral("CZK"), 120000}, {QStringLiteral("USD"), 5000}};
    const QString eur = CRMMoney::format(5000, QStringLiteral("EUR"), english);
    const QString czk = CRMMoney::format(120000, QStringLiteral("CZK"), english);
    const QString usd = CRMMoney::format(5000, QStringLiteral("USD"), english);
    const QString sep = QStringLiteral(" \u00b7 ");
    EXPECT_EQ(CRMMoney::formatList(amounts, english), czk + sep + eur + sep + usd);
    // The chosen currency leads even though CZK is far larger; the others follow by value.
    EXPECT_EQ(CRMMoney::formatList(amounts, english, QStringLiteral("USD")), usd + sep + czk + sep + eur);
    // An empty list reads as zero in the leading currency, which is CZK unless another is passed.
    EXPECT_EQ(CRMMoney::formatList({}, english), CRMMoney::format(0, QStringLiteral("CZK"), english));
    EXPECT_EQ(CRMMoney::formatList({}, english, QStringLiteral("EUR")), CRMMoney::format(0, QStringLiteral("EUR"), english));
    EXPECT_EQ(CRMMoney::formatList({{QStringLiteral("EUR"), 1}}, english), CRMMoney::format(1, QStringLiteral("EUR"), english));
}

TEST(CRMLinks, Phone)
{
    // Spaces, brackets, hyphens and dots are removed and the leading plus is kept. A plus without
    // digits, plain words and digits of another script give no link.
    EXPECT_EQ(link(CRMLinks::phone(QStringLiteral("+420 (777) 123-45.6"))), QStringLiteral("tel:+420777123456"));
    for (const char16_t* bad : {u"+", u"call me", u"", u"\u0663\u0664"})
        EXPECT_FALSE(CRMLinks::phone(QString::fromUtf16(bad)));
    EXPECT_FALSE(CRMLinks::phone(std::nullopt));
}

TEST(CRMLinks, Email)
{
    EXPECT_EQ(link(CRMLinks::email(QStringLiteral("  eva@acme.cz \n"))), QStringLiteral("mailto:eva@acme.cz"));
    // A space inside the address is escaped, not refused, so this link is looser than the e-mail
    // check used for contact drafts.
    EXPECT_EQ(link(CRMLinks::email(QStringLiteral("eva novak@acme.cz"))), QStringLiteral("mailto:eva%20novak@acme.cz"));
    EXPECT_FALSE(CRMLinks::email(QStringLiteral("  ")));
}

TEST(CRMLinks, Map)
{
    const auto url = CRMLinks::map(QStringLiteral("  Dlouh\u00e1 5, Praha "));
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), QStringLiteral("https"));
    EXPECT_EQ(url->path(), QStringLiteral("/"));
    // Decoding the query must give back the trimmed address, accent and comma included; the next
    // check makes sure its spaces were escaped in the link.
    EXPECT_EQ(QUrlQuery(*url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("Dlouh\u00e1 5, Praha"));
    EXPECT_FALSE(url->query(QUrl::FullyEncoded).contains(QLatin1Char(' ')));
    EXPECT_FALSE(CRMLinks::map(QStringLiteral("\t")));
}

TEST(CRMLinks, Website)
{
    // Text without a scheme gets https, while an existing http is kept and written in lower case.
    // A space in the host or a scheme with no host gives no link.
    EXPECT_EQ(link(CRMLinks::website(QStringLiteral(" acme.cz "))), QStringLiteral("https://acme.cz"));
    EXPECT_EQ(link(CRMLinks::website(QStringLiteral("HTTP://acme.cz/x"))), QStringLiteral("http://acme.cz/x"));
    EXPECT_FALSE(CRMLinks::website(QStringLiteral("acme cz")));
    EXPECT_FALSE(CRMLinks::website(QStringLiteral("https://")));
    EXPECT_FALSE(CRMLinks::website(std::nullopt));
}

TEST(CRMLinks, BareWebsite)
{
    struct Case {
        const char* text;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"https://www.Acme.cz/about/team", QStringLiteral("Acme.cz")},
        {"http://acme.cz", QStringLiteral("acme.cz")},
        {"  www.acme.cz ", QStringLiteral("acme.cz")},
        {"www.", std::nullopt},
        {"https:///", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRMLinks::bareWebsite(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(CRMLinks, WebApplication)
{
    const QUrl appURL(QStringLiteral("https://app.example.com"));
    EXPECT_EQ(CRMLinks::deal(QStringLiteral("d1"), QStringLiteral("acme"), appURL).toString(),
              QStringLiteral("https://app.example.com/acme/deals/d1"));
    // A base address ending in a slash must not lead to a double slash before the slug.
    EXPECT_EQ(CRMLinks::company(QStringLiteral("c1"), QStringLiteral("acme"), QUrl(QStringLiteral("https://app.example.com/"))).toString(),
              QStringLiteral("https://app.example.com/acme/companies/c1"));
    EXPECT_EQ(CRMLinks::person(QStringLiteral("p 1"), QStringLiteral("acme"), appURL).toString(QUrl::FullyEncoded),
              QStringLiteral("https://app.example.com/acme/people/p%201"));
    // app() takes a path that may carry its own query, so here the question mark splits path and
    // query. In an id, as in the last check, it is data and has to be escaped as %3F, or the rest
    // of the id would be lost from the path.
    const QUrl forecast = CRMLinks::app(QStringLiteral("deals?view=forecast"), QStringLiteral("acme"), appURL);
    EXPECT_EQ(forecast.path(), QStringLiteral("/acme/deals"));
    EXPECT_EQ(forecast.query(), QStringLiteral("view=forecast"));
    EXPECT_EQ(CRMLinks::deal(QStringLiteral("d?x"), QStringLiteral("acme"), appURL).toString(QUrl::FullyEncoded),
              QStringLiteral("https://app.example.com/acme/deals/d%3Fx"));
}
