/*
 * Mirrors one JSON answer as a tree of value records. Each record pairs its keys with its members
 * in a fields() template, which hands them to the visitor it is given, so the same list can serve
 * different visitors. The frame leads to the brand, readiness, versions and counts, and readiness
 * leads on through its sections to single notes. The nested records compare by value, while the
 * frame itself declares no equality.
 */
#pragma once

#include "OrbrinCore/JSON/JSONValue.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The frame of one brand's pages ("brands/shell"): the brand's facts, the
// person's rights, the manual, its readiness, its versions and the numbers
// of the brand's items. Read strictly: a missing required key, a null in one
// or a wrong type anywhere fails the whole answer.
struct BrandsShell {
    struct Brand {
        QString id;
        QString name;
        // A label colour raw value as stored.
        QString color;
        // The three space members are independent optionals: one being set does not promise the
        // others, so test each before use.
        std::optional<QString> workspaceId;
        std::optional<QString> spaceName;
        std::optional<QString> spaceSlug;
        bool archived = false;
        std::optional<QString> tagline;
        std::optional<QString> industry;
        // Having no languages is an empty list here, with no separate absent state.
        QList<QString> languages;

        bool operator==(const Brand&) const = default;
        // Keys and members are paired by hand, so a member added to the record stays unknown to
        // the visitor until it gets a line here. The comparison above picks it up by itself.
        template <class F>
        static void fields(F& f)
        {
            f("id", &Brand::id);
            f("name", &Brand::name);
            f("color", &Brand::color);
            f("workspaceId", &Brand::workspaceId);
            f("spaceName", &Brand::spaceName);
            f("spaceSlug", &Brand::spaceSlug);
            f("archived", &Brand::archived);
            f("tagline", &Brand::tagline);
            f("industry", &Brand::industry);
            f("languages", &Brand::languages);
        }
    };

    // One fact or gap of a section: a code and the values its sentence uses.
    struct Note {
        QString key;
        // An absent map and an empty one are different states, and the comparison tells them
        // apart. The values are JSONValue, so their types may differ from key to key.
        std::optional<QMap<QString, JSONValue>> values;

        bool operator==(const Note&) const = default;
        template <class F>
        static void fields(F& f)
        {
            f("key", &Note::key);
            f("values", &Note::values);
        }
    };

    // Facts and gaps share the Note form; only the list a note stands in tells which of the two it
    // is.
    struct SectionReadiness {
        // The raw value of a brand page section.
        QString key;
        // Taken from the answer, not worked out from the facts and gaps.
        qint64 percent = 0;
        QList<Note> facts;
        QList<Note> gaps;

        bool operator==(const SectionReadiness&) const = default;
        template <class F>
        static void fields(F& f)
        {
            f("key", &SectionReadiness::key);
            f("percent", &SectionReadiness::percent);
            f("facts", &SectionReadiness::facts);
            f("gaps", &SectionReadiness::gaps);
        }
    };

    // The overall percent is a value of its own: nothing here derives it from the sections'
    // percents or compares it with them.
    struct Readiness {
        qint64 percent = 0;
        // A list can hold the same key twice; sectionReadiness() then returns the earlier entry.
        QList<SectionReadiness> sections;

        bool operator==(const Readiness&) const = default;
        template <class F>
        static void fields(F& f)
        {
            f("percent", &Readiness::percent);
            f("sections", &Readiness::sections);
        }
    };

    // The time, role and name of the decision are optional one by one, so a reader must cope with
    // a version that has only its id and label.
    struct Approved {
        QString id;
        QString label;
        // Stays text as read; Timestamp::parse has an overload for optional text that yields none
        // when this is unset.
        std::optional<QString> decidedAt;
        // "client" when the brand's client decided; anything else is internal.
        std::optional<QString> decidedAs;
        std::optional<QString> decidedByName;

        bool operator==(const Approved&) const = default;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Approved::id);
            f("label", &Approved::label);
            f("decidedAt", &Approved::decidedAt);
            f("decidedAs", &Approved::decidedAs);
            f("decidedByName", &Approved::decidedByName);
        }
    };

    // Here the time is a plain string, unlike Approved::decidedAt, and only the sender can be
    // unset.
    struct Pending {
        QString id;
        QString label;
        QString createdAt;
        std::optional<QString> sentBy;

        bool operator==(const Pending&) const = default;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Pending::id);
            f("label", &Pending::label);
            f("createdAt", &Pending::createdAt);
            f("sentBy", &Pending::sentBy);
        }
    };

    // Has no id, unlike the approved and pending versions, so it can't be addressed in the same
    // way.
    struct Draft {
        QString label;
        qint64 changes = 0;
        // Independent of `changes`: no code here ties the number to the length of this list.
        QList<QString> sections;
        std::optional<QString> updatedAt;
        std::optional<QString> updatedBy;

        bool operator==(const Draft&) const = default;
        template <class F>
        static void fields(F& f)
        {
            f("label", &Draft::label);
            f("changes", &Draft::changes);
            f("sections", &Draft::sections);
            f("updatedAt", &Draft::updatedAt);
            f("updatedBy", &Draft::updatedBy);
        }
    };

    // Approved and pending are set independently, so neither, either or both may be present. The
    // draft is held directly and needs no test before use.
    struct Versions {
        std::optional<Approved> approved;
        std::optional<Pending> pending;
        Draft draft;

        bool operator==(const Versions&) const = default;
        template <class F>
        static void fields(F& f)
        {
            f("approved", &Versions::approved);
            f("pending", &Versions::pending);
            f("draft", &Versions::draft);
        }
    };

    // Numbers only; the frame does not carry the items themselves.
    struct Counts {
        qint64 templates = 0;
        qint64 documents = 0;
        qint64 creatives = 0;
        qint64 assets = 0;
        qint64 skills = 0;
        qint64 shares = 0;

        bool operator==(const Counts&) const = default;
        template <class F>
        static void fields(F& f)
        {
            f("templates", &Counts::templates);
            f("documents", &Counts::documents);
            f("creatives", &Counts::creatives);
            f("assets", &Counts::assets);
            f("skills", &Counts::skills);
            f("shares", &Counts::shares);
        }
    };

    Brand brand;
    QString orgId;
    // Both rights start as false, so a default-built frame grants neither. They are separate
    // flags: being allowed to edit does not imply being allowed to decide.
    bool canEdit = false;
    bool canDecide = false;
    // The brand manual document, kept as read; it must be an object.
    JSONValue::Object manual;
    Readiness readiness;
    Versions versions;
    Counts counts;

    template <class F>
    static void fields(F& f)
    {
        f("brand", &BrandsShell::brand);
        f("orgId", &BrandsShell::orgId);
        f("canEdit", &BrandsShell::canEdit);
        f("canDecide", &BrandsShell::canDecide);
        f("manual", &BrandsShell::manual);
        f("readiness", &BrandsShell::readiness);
        f("versions", &BrandsShell::versions);
        f("counts", &BrandsShell::counts);
    }

    // The first readiness entry of the section key (case-sensitive), or none.
    std::optional<SectionReadiness> sectionReadiness(const QString& key) const;
};
