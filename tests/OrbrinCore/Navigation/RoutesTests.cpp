/*
 * Tests how addresses turn into places and how visited pages are remembered. DeepLink reads web
 * and custom-scheme links, SharedRoutes matches path segments against a table of route patterns,
 * and PlatformWebPlace converts between places and paths. The web place test ties the last two
 * together by requiring that each place's path exists in the route table. PageHistory is tested on
 * its own with plain integers as pages.
 */
#include "OrbrinCore/Navigation/DeepLink.h"
#include "OrbrinCore/Navigation/PageHistory.h"
#include "OrbrinCore/Navigation/PlatformWebPlace.h"
#include "OrbrinCore/Navigation/SharedRoutes.h"

#include <gtest/gtest.h>

namespace {

using Link = DeepLink;

// Spares the tables below from spelling out the optional; the result always holds a value, even
// for an empty string.
std::optional<QString> some(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(DeepLink, WebAndSchemeAddresses)
{
    const QString token(40, QLatin1Char('a'));
    // An expected value of nullopt means that the address must not be taken as a link.
    struct Case {
        QString url;
        std::optional<DeepLink> expected;
    };
    // Leading language segments are dropped whatever their case, even two in a row, and the
    // organization before "w" is optional. In the custom scheme the host serves as the first
    // segment. A task number may be followed by a dash and words: "42-fix-header" gives 42. When
    // the part after "t" is no usable number, such as "overview" or 21 digits that overflow, the
    // link falls back to the space. Invites must come right after any language and need a long
    // enough token without other signs: 19 characters fail.
    const Case cases[] = {
        {"https://app.orbrin.cz/acme/w/design/t/42", Link {Link::Task {"design", 42, some("acme")}}},
        {"https://app.orbrin.cz/en/acme/w/design/t/42-fix-header/comments", Link {Link::Task {"design", 42, some("acme")}}},
        {"https://x/w/design/t/7", Link {Link::Task {"design", 7, std::nullopt}}},
        {"https://x/acme/w/design/i/plan", Link {Link::Item {"design", "plan", some("acme")}}},
        {"https://x/acme/w/design", Link {Link::Space {"design", some("acme")}}},
        {"https://x/acme/w/design/t/overview", Link {Link::Space {"design", some("acme")}}},
        {"https://x/acme/chat?c=general", Link {Link::Chat {some("acme"), some("general")}}},
        {"https://x/acme/w/design/chat", Link {Link::Chat {some("acme"), std::nullopt}}},
        {"https://x/chat", Link {Link::Chat {}}},
        {"https://x/chat?c", Link {Link::Chat {}}},
        {"https://x/acme/inbox", Link {Link::Inbox {some("acme")}}},
        {"https://x/cs/invite/" + token, Link {Link::Invite {token}}},
        {"https://x/auth/callback", std::nullopt},
        {"orbrin://auth-callback?code=1", std::nullopt},
        {"orbrin://acme/w/design/t/12", Link {Link::Task {"design", 12, some("acme")}}},
        {"HTTPS://host/acme/w/design", Link {Link::Space {"design", some("acme")}}},
        {"mailto:someone@example.com", std::nullopt},
        {"https://x/acme/w/design/t/123456789012345678901", Link {Link::Space {"design", some("acme")}}},
        {"https://x/acme/w/design/t/0", Link {Link::Task {"design", 0, some("acme")}}},
        {"https://x/acme/w", std::nullopt},
        {"https://x/invite/" + QString(19, QLatin1Char('a')), std::nullopt},
        {"https://x/invite/" + QString(25, QLatin1Char('a')) + "!", std::nullopt},
        {"https://x/acme/invite/" + token, std::nullopt},
        {"https://x/cs/en/acme/inbox", Link {Link::Inbox {some("acme")}}},
        {"https://x/CS/acme/inbox", Link {Link::Inbox {some("acme")}}},
        {"https://x/acme/w/design/t/7/chat", Link {Link::Task {"design", 7, some("acme")}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeepLink::fromURL(QUrl(c.url)), c.expected) << c.url.toStdString();
}

TEST(DeepLink, Paths)
{
    // The given organization is a fallback: it fills in when the path names none, and "other" in
    // the path overrides it.
    EXPECT_EQ(DeepLink::fromPath("w/design/t/3", some("acme")), (Link {Link::Task {"design", 3, some("acme")}}));
    EXPECT_EQ(DeepLink::fromPath("/other/w/design/t/3", some("acme")), (Link {Link::Task {"design", 3, some("other")}}));
    EXPECT_EQ(DeepLink::fromPath("/chat?c=x", std::nullopt), (Link {Link::Chat {std::nullopt, some("x")}}));
    EXPECT_EQ((Link {Link::Chat {some("o"), std::nullopt}}).org(), some("o"));
    // An invite belongs to no organization yet, so there is nothing to return.
    EXPECT_EQ((Link {Link::Invite {"t"}}).org(), std::nullopt);
}

TEST(SharedRoutes, Matching)
{
    // The sizes are fixed on purpose to be noticed: adding or removing a route or reserved segment
    // requires changing these numbers.
    EXPECT_EQ(SharedSpec::routes().size(), 103);
    EXPECT_EQ(SharedSpec::reservedSegments().size(), 69);
    // No segments at all is a valid path and matches the empty route without parameters.
    EXPECT_EQ(SharedRoutes::match({}), (SharedRoutes::Match {QString(), {}}));
    // Segments starting with $ in a pattern match any text and hand it back under their name, so
    // "42" arrives as "seq", still a string.
    const auto task = SharedRoutes::match({"w", "acme", "t", "42"});
    ASSERT_TRUE(task);
    EXPECT_EQ(task->route, QStringLiteral("w/$wsSlug/t/$seq"));
    EXPECT_EQ(task->params.value("wsSlug"), QStringLiteral("acme"));
    EXPECT_EQ(task->params.value("seq"), QStringLiteral("42"));
    EXPECT_EQ(SharedRoutes::match({"settings", "modules", "tasks", "automations", "a1"})->route,
        QStringLiteral("settings/modules/tasks/automations/$automationId"));
    EXPECT_EQ(SharedRoutes::match({"settings", "modules", "crm"})->route, QStringLiteral("settings/modules/$module"));
    // The number of segments has to fit, and the line below shows that letter case matters too.
    EXPECT_FALSE(SharedRoutes::match({"projects", "p1", "extra"}));
    EXPECT_FALSE(SharedRoutes::match({"Deals"}));
    EXPECT_TRUE(SharedRoutes::reserved().contains("cs") && SharedRoutes::locales().contains("en"));
    QStringList sorted = SharedSpec::routes();
    // Compares UTF-8 bytes, which gives the same order on any machine, unlike a comparison by
    // locale. The table must already be in this order.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    EXPECT_EQ(sorted, SharedSpec::routes());
}

TEST(PlatformWebPlace, PathsAndParsing)
{
    using P = PlatformWebPlace;
    using K = P::Kind;
    EXPECT_EQ(P::record(K::person, "p1").path(), QStringLiteral("people/p1"));
    EXPECT_EQ(P::plain(K::brandAssets).path(), QStringLiteral("brand-assets"));
    EXPECT_EQ(P::plain(K::gettingStarted).path(), QStringLiteral("getting-started"));
    // path() leaves the organization out; url() puts its slug in front.
    EXPECT_EQ(P::item("design", "42").url(QUrl("https://app.orbrin.cz"), "acme"),
        QUrl("https://app.orbrin.cz/acme/w/design/i/42"));
    // Parsing accepts links to this host alone, ignoring its letter case, and requires a web
    // scheme. A leading language is skipped, and an organization with nothing after it is its home
    // page.
    const std::optional<QString> host = some("app.orbrin.cz");
    EXPECT_EQ(P::parse(QUrl("https://APP.orbrin.cz/en/acme/w/design/i/42"), host),
        (P::Parsed {"acme", P::item("design", "42")}));
    EXPECT_FALSE(P::parse(QUrl("https://other.cz/acme"), host));
    EXPECT_FALSE(P::parse(QUrl("ftp://app.orbrin.cz/acme"), host));
    EXPECT_FALSE(P::parse(QUrl("https://app.orbrin.cz/pricing"), host));
    EXPECT_EQ(P::parse(QUrl("https://app.orbrin.cz/acme"), host), (P::Parsed {"acme", P::plain(K::home)}));
    // A list of people is not a place of its own: this path needs an id to be one.
    EXPECT_FALSE(P::parse(QUrl("https://app.orbrin.cz/acme/people"), host));
    EXPECT_EQ(P::parse(QUrl("https://app.orbrin.cz/acme/deals"), host), (P::Parsed {"acme", P::plain(K::deals)}));
    EXPECT_EQ(P::fromSegments({"w"}), P::plain(K::spaces));
    // Incomplete or deeper paths settle for the nearest place: an item without an id gives its
    // space, and a section of a brand gives the list of brands.
    EXPECT_EQ(P::fromSegments({"w", "acme", "i"}), P::space("acme"));
    EXPECT_EQ(P::fromSegments({"today"}), P::plain(K::tasks));
    EXPECT_EQ(P::fromSegments({"brands", "assets"}), P::plain(K::brandAssets));
    EXPECT_EQ(P::fromSegments({"brands", "b1", "logo"}), P::plain(K::brands));
    EXPECT_FALSE(P::fromSegments({"unknown"}));
    // Every place's path reads back as the place and is served by the route table.
    for (int k = 0; k <= static_cast<int>(K::proposal); ++k) {
        const P place = k < static_cast<int>(K::space) ? P::plain(static_cast<K>(k))
            : static_cast<K>(k) == K::item              ? P::item("design", "x")
                                                        : P {static_cast<K>(k), "x", {}};
        // An empty path has to give no segments; a plain split would yield one empty segment,
        // which isn't the same as the empty route.
        const QStringList segments = place.path().split('/', Qt::SkipEmptyParts);
        EXPECT_EQ(P::fromSegments(segments), place) << k;
        EXPECT_TRUE(SharedRoutes::match(segments)) << k;
    }
}

TEST(PageHistory, BackForwardAndOpen)
{
    PageHistory<int> h(0);
    // Opening the page already shown changes nothing, so it adds no step to go back through.
    h.open(0);
    EXPECT_EQ(h, PageHistory<int>(0));
    // At either end of the history, back and forward do nothing.
    h.back();
    h.forward();
    EXPECT_EQ(h, PageHistory<int>(0));
    h.open(1);
    h.open(2);
    h.back();
    h.back();
    EXPECT_EQ(h.current, 0);
    // The nearest page is at the end of the list: going back from 2 and then from 1 leaves {2, 1},
    // and forward takes the 1 first.
    EXPECT_EQ(h.ahead, (QList<int> {2, 1}));
    h.forward();
    EXPECT_EQ(h.current, 1);
    // Reopening the current page must not drop the pages ahead, whereas opening a different one,
    // as with 5 below, clears them.
    h.open(1);
    EXPECT_EQ(h.ahead, (QList<int> {2}));
    h.open(5);
    EXPECT_TRUE(h.ahead.isEmpty());
    h.open(1);
    // Pages may repeat: 1 is now both current and among those behind, so going back retraces the
    // real path.
    EXPECT_EQ(h.behind, (QList<int> {0, 1, 5}));
    EXPECT_TRUE(h.canGoBack());
    EXPECT_FALSE(h.canGoForward());
}

} // namespace
