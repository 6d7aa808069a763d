#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// A page of the product's web application, with the record it shows.
struct PlatformWebPlace {
    enum class Kind {
        home, inbox, tasks, calendar, chat, spaces, favorites, reports, trash, time, deals, companies, contacts,
        campaigns, projects, finances, automations, ads, brands, brandAssets, gettingStarted,
        space, project, item, deal, company, person, proposal,
    };

    Kind kind = Kind::home;
    // slug of `space`, id of `project`, `item` and the CRM records.
    QString id;
    // `item` only.
    QString spaceSlug;

    bool operator==(const PlatformWebPlace&) const = default;

    static PlatformWebPlace plain(Kind kind) { return {kind, {}, {}}; }
    static PlatformWebPlace space(QString slug) { return {Kind::space, std::move(slug), {}}; }
    static PlatformWebPlace project(QString id) { return {Kind::project, std::move(id), {}}; }
    static PlatformWebPlace item(QString spaceSlug, QString id) { return {Kind::item, std::move(id), std::move(spaceSlug)}; }
    static PlatformWebPlace record(Kind kind, QString id) { return {kind, std::move(id), {}}; }

    bool isPlain() const { return kind < Kind::space; }

    // The path below the organisation, without leading or trailing "/".
    QString path() const;
    // The address on the web application's base address.
    QUrl url(const QUrl& base, const QString& organization) const;

    struct Parsed;
    // Reads a web address; `host`, when given, must be the address's host.
    static std::optional<Parsed> parse(const QUrl& url, const std::optional<QString>& host);
    // The place of the segments below the organisation slug.
    static std::optional<PlatformWebPlace> fromSegments(const QStringList& segments);
};

// A web address read back: the organisation slug and the place.
struct PlatformWebPlace::Parsed {
    QString organization;
    PlatformWebPlace place;
    bool operator==(const Parsed&) const = default;
};

size_t qHash(const PlatformWebPlace& place, size_t seed = 0);
