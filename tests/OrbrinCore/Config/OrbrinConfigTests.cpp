/*
 * Feeds dictionaries of QVariants to OrbrinConfig::load and compares what comes back, a config or
 * a problem, as one flat string, so that one table can hold good and bad input side by side. A
 * config obtained from load, or put together by hand, is then asked to build the sign-in callback
 * address and to recognise incoming ones. The last test covers the step before load:
 * OrbrinBundle::readInfo turns a JSON file into such a dictionary, and its result goes through the
 * same load and describe path.
 */
#include "OrbrinCore/Config/OrbrinBundle.h"
#include "OrbrinCore/Config/OrbrinConfig.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Flattens either outcome for comparison. A problem becomes its kind and key, as in
// missing(OrbrinSupabaseHost). A config becomes its four fields joined by " | " in the order host
// address, anon key, app address, scheme, and the expected strings in the table depend on that
// order.
std::string describe(const OrbrinConfig::LoadResult& result)
{
    if (const auto* problem = std::get_if<OrbrinConfig::Problem>(&result)) {
        // A kind other than missing is printed as invalid, so a further kind would need its own
        // branch here to be told apart.
        const char* kind = problem->kind == OrbrinConfig::Problem::Kind::missing ? "missing" : "invalid";
        return std::string(kind) + "(" + problem->key.toStdString() + ")";
    }
    // std::get throws if the variant holds another type, so the problem has to be ruled out first.
    const auto& config = std::get<OrbrinConfig>(result);
    return (QStringList {config.supabaseURL.toString(), config.supabaseAnonKey, config.appURL.toString(),
                config.urlScheme})
        .join(QStringLiteral(" | "))
        .toStdString();
}

// Builds the input dictionary for load. An invalid QVariant stands for a key that is not there.
// The anon key defaults to "anon", so a row that wants it absent has to pass QVariant {}
// explicitly, while the app host and the scheme are absent unless given.
QVariantMap info(QVariant host, QVariant key = QStringLiteral("anon"), QVariant appHost = {}, QVariant scheme = {})
{
    QVariantMap map;
    // The entries point at the by-value parameters, which live until the function returns, so the
    // pointers stay good for the loop.
    const std::pair<const char*, QVariant*> entries[] = {{OrbrinConfig::supabaseHostKey, &host},
        {OrbrinConfig::supabaseAnonKeyKey, &key}, {OrbrinConfig::appHostKey, &appHost},
        {OrbrinConfig::urlSchemeKey, &scheme}};
    for (const auto& [name, value] : entries) {
        // Only invalid values are left out. A blank string is valid and is inserted, which lets
        // the rows test blank and absent separately.
        if (value->isValid())
            map.insert(QString::fromLatin1(name), *value);
    }
    return map;
}

QString text(const char* s) { return QString::fromUtf8(s); }

} // namespace

TEST(OrbrinConfig, LoadsTheDictionary)
{
    // The address expected when the app host is not usable. It is taken from publicWebHost, so the
    // rows check that load falls back to that host, not which host it is.
    const std::string publicApp = "https://" + OrbrinConfig::publicWebHost().toStdString();
    // One row: the dictionary for load, and the string that describe has to make of the result.
    struct Case {
        const char* name;
        QVariantMap info;
        std::string expected;
    };
    const Case cases[] = {
        {"all keys, trimmed", info(text(" abc.supabase.co\n"), text("  anon key \t"), text("app.example.com"), text("orbrin-dev")),
            "https://abc.supabase.co | anon key | https://app.example.com | orbrin-dev"},
        {"optional keys absent", info(text("abc.supabase.co")),
            "https://abc.supabase.co | anon | " + publicApp + " | orbrin"},
        {"optional keys blank or unexpanded", info(text("abc.supabase.co"), text("anon"), text(" \n "), text("$(OrbrinURLScheme)")),
            "https://abc.supabase.co | anon | " + publicApp + " | orbrin"},
        {"optional keys not text", info(text("abc.supabase.co"), text("anon"), 7, true),
            "https://abc.supabase.co | anon | " + publicApp + " | orbrin"},
        {"empty dictionary", QVariantMap {}, "missing(OrbrinSupabaseHost)"},
        {"both required absent", info({}, QVariant {}, text("app.example.com")), "missing(OrbrinSupabaseHost)"},
        {"host unexpanded", info(text("$(OrbrinSupabaseHost)")), "missing(OrbrinSupabaseHost)"},
        {"host blank", info(text(" \t\n\u2028")), "missing(OrbrinSupabaseHost)"},
        {"host a number", info(42), "missing(OrbrinSupabaseHost)"},
        {"host bytes, not text", info(QByteArray("abc.supabase.co")), "missing(OrbrinSupabaseHost)"},
        {"key absent", info(text("abc.supabase.co"), QVariant {}), "missing(OrbrinSupabaseAnonKey)"},
        {"key a Boolean", info(text("abc.supabase.co"), true), "missing(OrbrinSupabaseAnonKey)"},
        {"key unexpanded", info(text("abc.supabase.co"), text(" $(OrbrinSupabaseAnonKey)")), "missing(OrbrinSupabaseAnonKey)"},
        {"missing key before invalid host", info(text("bad host"), QVariant {}), "missing(OrbrinSupabaseAnonKey)"},
        {"loopback name with port", info(text("localhost:54321")), "http://localhost:54321 | anon | " + publicApp + " | orbrin"},
        {"loopback address with port", info(text("127.0.0.1:54321")), "http://127.0.0.1:54321 | anon | " + publicApp + " | orbrin"},
        {"loopback after trimming", info(text("  localhost\n")), "http://localhost | anon | " + publicApp + " | orbrin"},
        {"loopback prefix is case-sensitive", info(text("LOCALHOST:54321")), "https://localhost:54321 | anon | " + publicApp + " | orbrin"},
        {"explicit http stays", info(text("http://abc.example.com")), "http://abc.example.com | anon | " + publicApp + " | orbrin"},
        {"port and path stay", info(text("abc.example.com:8443/base")), "https://abc.example.com:8443/base | anon | " + publicApp + " | orbrin"},
        {"app host on loopback", info(text("abc.supabase.co"), text("anon"), text("localhost:3000")),
            "https://abc.supabase.co | anon | http://localhost:3000 | orbrin"},
        {"host with a blank inside", info(text("abc supabase.co")), "invalid(OrbrinSupabaseHost)"},
        {"host port out of range", info(text("abc.supabase.co:99999")), "invalid(OrbrinSupabaseHost)"},
        {"host without a name", info(text("https://")), "invalid(OrbrinSupabaseHost)"},
        {"host with an unclosed bracket", info(text("http://[::1")), "invalid(OrbrinSupabaseHost)"},
        {"bad host although the app host is fine", info(text("a..b"), text("anon"), text("app.example.com")), "invalid(OrbrinSupabaseHost)"},
        {"bad host before bad app host", info(text("a b"), text("anon"), text("c d")), "invalid(OrbrinSupabaseHost)"},
        {"bad app host", info(text("abc.supabase.co"), text("anon"), text("app example.com")), "invalid(OrbrinAppHost)"},
        {"bad app host before bad scheme", info(text("abc.supabase.co"), text("anon"), text("https:///x"), text("my app")), "invalid(OrbrinAppHost)"},
        {"scheme with a blank", info(text("abc.supabase.co"), text("anon"), {}, text("my app")), "invalid(OrbrinURLScheme)"},
        {"scheme starting with a digit", info(text("abc.supabase.co"), text("anon"), {}, text("1orbrin")), "invalid(OrbrinURLScheme)"},
        {"scheme with a slash", info(text("abc.supabase.co"), text("anon"), {}, text("a/b")), "invalid(OrbrinURLScheme)"},
        {"scheme with a colon", info(text("abc.supabase.co"), text("anon"), {}, text("x:y")), "invalid(OrbrinURLScheme)"},
        {"scheme with dots and plus", info(text("abc.supabase.co"), text("anon"), {}, text("app.orbrin+dev")),
            "https://abc.supabase.co | anon | " + publicApp + " | app.orbrin+dev"},
    };
    for (const auto& c : cases) {
        // The rows share one expectation, so the name in the trace is what tells which of them
        // failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(OrbrinConfig::load(c.info)), c.expected);
    }
}

// Starting from two equal problems, the comparisons change one field at a time, first the kind and
// then the key, so an operator that ignored either field would fail.
TEST(OrbrinConfig, ProblemsCompareByKindAndKey)
{
    using Problem = OrbrinConfig::Problem;
    EXPECT_EQ(Problem::missing(QStringLiteral("A")), Problem::missing(QStringLiteral("A")));
    EXPECT_NE(Problem::missing(QStringLiteral("A")), Problem::invalid(QStringLiteral("A")));
    EXPECT_NE(Problem::missing(QStringLiteral("A")), Problem::missing(QStringLiteral("B")));
}

TEST(OrbrinConfig, BuildsTheSignInCallbackAddress)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://app.orbrin.cz", "https://app.orbrin.cz/auth/callback?app=ios"},
        {"http://localhost:3000", "http://localhost:3000/auth/callback?app=ios"},
        {"https://a.example/base", "https://a.example/base/auth/callback?app=ios"},
        {"https://a.example/base/", "https://a.example/base/auth/callback?app=ios"},
        {"https://a.example/p%20q?x=1&app=mac", "https://a.example/p%20q/auth/callback?app=ios"},
    };
    for (const auto& [app, expected] : cases) {
        SCOPED_TRACE(app);
        const auto appURL = OrbrinConfig::normalizedURL(text(app));
        // Dereferencing an empty result below would be undefined, so the test stops here; the
        // remaining rows are then not run.
        ASSERT_TRUE(appURL);
        // Built field by field instead of through load, in the order of the struct's members. Just
        // the app address changes from row to row.
        const OrbrinConfig config {QUrl(text("https://abc.supabase.co")), text("anon"), *appURL, text("orbrin")};
        // FullyEncoded keeps %20 in the compared text; the default form of toString would show it
        // as a space.
        EXPECT_EQ(config.authCallbackURL().toString(QUrl::FullyEncoded).toStdString(), expected);
    }
}

TEST(OrbrinConfig, RecognisesSignInCallbacks)
{
    const auto loaded = OrbrinConfig::load(info(text("abc.supabase.co"), text("anon"), text("app.orbrin.cz")));
    // Needed before std::get, which would throw on a problem.
    ASSERT_TRUE(std::holds_alternative<OrbrinConfig>(loaded));
    // Refers into loaded, which therefore has to outlive config.
    const auto& config = std::get<OrbrinConfig>(loaded);
    // Two forms are accepted. With the configured scheme the host has to be auth-callback, and
    // path, query and fragment do not matter; "orbrin:auth-callback" has a path but no host and is
    // refused. With http or https the host has to equal the app host as a whole and the path has
    // to be exactly /auth/callback, so a trailing slash, a longer name or an encoded slash is
    // refused.
    const std::pair<const char*, bool> cases[] = {
        {"orbrin://auth-callback", true},
        {"orbrin://auth-callback/any/path?code=1#fragment", true},
        {"orbrin://other-host/auth-callback", false},
        {"orbrin:auth-callback", false},
        {"orbrin:///auth-callback", false},
        {"https://app.orbrin.cz/auth/callback", true},
        {"https://app.orbrin.cz/auth/callback?code=abc&app=ios", true},
        {"http://app.orbrin.cz/auth/callback", true},
        {"https://app.orbrin.cz/auth/callback/", false},
        {"https://app.orbrin.cz/auth/callbacks", false},
        {"https://app.orbrin.cz/auth%2Fcallback", false},
        {"https://app.orbrin.cz/", false},
        {"https://evil.example/auth/callback", false},
        {"https://app.orbrin.cz.evil.example/auth/callback", false},
        {"ftp://app.orbrin.cz/auth/callback", false},
        {"myapp://auth-callback", false},
        {"/auth/callback", false},
        {"auth-callback", false},
    };
    for (const auto& [url, expected] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(config.isAuthCallback(QUrl(text(url))), expected);
    }
}

TEST(OrbrinConfig, RecognisesCallbacksOfAMixedCaseScheme)
{
    // QUrl holds every scheme in lower case; the configured one is kept as read.
    const auto loaded = OrbrinConfig::load(info(text("abc.supabase.co"), text("anon"), {}, text("Orbrin-Dev")));
    ASSERT_TRUE(std::holds_alternative<OrbrinConfig>(loaded));
    const auto& config = std::get<OrbrinConfig>(loaded);
    EXPECT_EQ(config.urlScheme, text("Orbrin-Dev"));
    // The parsed address has the scheme orbrin-dev while the config holds Orbrin-Dev, so a
    // case-sensitive comparison would miss this match.
    EXPECT_TRUE(config.isAuthCallback(QUrl(text("Orbrin-Dev://auth-callback"))));
    // The default scheme stops matching once another one is configured.
    EXPECT_FALSE(config.isAuthCallback(QUrl(text("orbrin://auth-callback"))));
}

TEST(OrbrinBundle, ReadsTheInformationDictionary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Uses EXPECT because ASSERT needs a function that returns void. The file is closed, and so
    // flushed, when the lambda returns, before readInfo opens it.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(text(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };

    // readInfo passes the unexpanded placeholder on as plain text; it is load that treats it as
    // missing. The extra number under "n" does not disturb either step.
    const QVariantMap read = OrbrinBundle::readInfo(write("Info.json",
        R"x({"OrbrinSupabaseHost":"abc.supabase.co","OrbrinSupabaseAnonKey":"$(OrbrinSupabaseAnonKey)","n":1})x"));
    EXPECT_EQ(read.value(text("OrbrinSupabaseHost")), QVariant(text("abc.supabase.co")));
    EXPECT_EQ(describe(OrbrinConfig::load(read)), "missing(OrbrinSupabaseAnonKey)");

    // An absent file, a top level that is not an object and broken JSON end alike in an empty map.
    // By the "empty dictionary" row above, load reports such a map as missing the host key.
    EXPECT_TRUE(OrbrinBundle::readInfo(dir.filePath(text("absent.json"))).isEmpty());
    EXPECT_TRUE(OrbrinBundle::readInfo(write("array.json", "[1,2]")).isEmpty());
    EXPECT_TRUE(OrbrinBundle::readInfo(write("broken.json", R"x({"OrbrinSupabaseHost":)x")).isEmpty());
    // The text is well-formed JSON of 2097160 bytes, 2 MiB of letters plus 8 bytes around them, so
    // it is the size that gets it refused.
    EXPECT_TRUE(OrbrinBundle::readInfo(write("huge.json", "{\"k\":\"" + QByteArray(2 * 1024 * 1024, 'x') + "\"}")).isEmpty());
}
