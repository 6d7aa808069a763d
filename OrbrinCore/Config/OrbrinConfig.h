#pragma once

// The build configuration: where the hosted backend lives, its public client
// key, where the web application lives and the application's own URL scheme.
// Read once at launch from the bundle's information dictionary (see
// OrbrinBundle.h) and never changed afterwards.
//
// URLs are parsed with QUrl in strict mode. QUrl keeps schemes and host names
// in lower case, so scheme comparisons below are made in that form.

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>
#include <variant>

struct OrbrinConfig {
    QUrl supabaseURL;
    QString supabaseAnonKey;
    QUrl appURL;
    QString urlScheme;

    bool operator==(const OrbrinConfig&) const = default;

    // A fault of the information dictionary, naming the key it concerns.
    struct Problem {
        enum class Kind {
            missing, // a required key has no usable value
            invalid, // a value cannot be made into a URL
        };
        Kind kind;
        QString key;

        static Problem missing(QString key) { return {Kind::missing, std::move(key)}; }
        static Problem invalid(QString key) { return {Kind::invalid, std::move(key)}; }
        bool operator==(const Problem&) const = default;
    };

    using LoadResult = std::variant<OrbrinConfig, Problem>;

    static constexpr const char* supabaseHostKey = "OrbrinSupabaseHost";
    static constexpr const char* supabaseAnonKeyKey = "OrbrinSupabaseAnonKey";
    static constexpr const char* appHostKey = "OrbrinAppHost";
    static constexpr const char* urlSchemeKey = "OrbrinURLScheme";

    // The host used when the dictionary names no web application host.
    static QString publicWebHost();

    // Builds the configuration from the information dictionary. Never throws:
    // the first fault found is returned as a Problem.
    static LoadResult load(const QVariantMap& info);

    // The trimmed text under `key`; no value when the key is absent, holds no
    // text, is blank or is an unexpanded build variable ("$(...)").
    static std::optional<QString> value(const QVariantMap& info, const QString& key);

    // A host text as a web URL: "http://" and "https://" texts parse as they
    // are, loopback hosts get "http://", every other host "https://". No value
    // when the result does not parse or names no host.
    static std::optional<QUrl> normalizedURL(const QString& host);

    // The redirect address handed to the hosted sign-in service:
    // appURL + "auth/callback" with the single query item app=ios.
    QUrl authCallbackURL() const;

    // Whether `url` is a sign-in callback: urlScheme://auth-callback (any path
    // and query), or http(s) on the app host with the path "/auth/callback".
    bool isAuthCallback(const QUrl& url) const;
};
