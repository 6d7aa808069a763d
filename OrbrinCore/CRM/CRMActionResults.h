/*
 * Value records for the answers of three CRM actions: setting up a space, importing contacts and
 * comparing a company with the register. Each names its JSON keys in fields(), compares by value
 * and has a qHash over the members that equality compares, so equal records can meet as keys of a
 * QHash or QSet. A new member joins the equality by itself but must be added to fields() and to
 * the hash by hand.
 */
#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMRegistry.h"

#include <QList>
#include <QString>

#include <optional>

// The answer of setting up a client space for a company.
struct CRMSpaceSetup {
    struct Link {
        QString email;
        // Takes part in equality and hash, so one address with two tokens makes two different
        // links.
        QString token;

        template <class F>
        static void fields(F& f)
        {
            f("email", &Link::email);
            f("token", &Link::token);
        }
        bool operator==(const Link&) const = default;
    };

    QString orgSlug;
    QString slug;
    // Read from the answer as it stands, not counted from the length of `links`.
    int invited = 0;
    QList<Link> links;
    int failed = 0;

    template <class F>
    static void fields(F& f)
    {
        f("orgSlug", &CRMSpaceSetup::orgSlug);
        f("slug", &CRMSpaceSetup::slug);
        f("invited", &CRMSpaceSetup::invited);
        f("links", &CRMSpaceSetup::links);
        f("failed", &CRMSpaceSetup::failed);
    }
    bool operator==(const CRMSpaceSetup&) const = default;
};

// The hash of the whole setup takes in a list of links, so the link type needs its own.
inline size_t qHash(const CRMSpaceSetup::Link& l, size_t seed = 0)
{
    return Hashing::values(seed, l.email, l.token);
}

inline size_t qHash(const CRMSpaceSetup& s, size_t seed = 0)
{
    return Hashing::values(seed, s.orgSlug, s.slug, s.invited, s.links, s.failed);
}

// The answer of importing an address book.
struct CRMImportResult {
    // Four separate counters; nothing here makes them add up to a total.
    int created = 0;
    int matched = 0;
    int contacts = 0;
    int skipped = 0;

    template <class F>
    static void fields(F& f)
    {
        f("created", &CRMImportResult::created);
        f("matched", &CRMImportResult::matched);
        f("contacts", &CRMImportResult::contacts);
        f("skipped", &CRMImportResult::skipped);
    }
    bool operator==(const CRMImportResult&) const = default;
};

inline size_t qHash(const CRMImportResult& r, size_t seed = 0)
{
    return Hashing::values(seed, r.created, r.matched, r.contacts, r.skipped);
}

// The register's data about a company compared with its record.
struct CRMAresPreview {
    // Another company of the organisation with the same registration number.
    struct Twin {
        QString id;
        QString name;

        template <class F>
        static void fields(F& f)
        {
            f("id", &Twin::id);
            f("name", &Twin::name);
        }
        bool operator==(const Twin&) const = default;
    };

    QString ico;
    CRMAresCompany company;
    QList<CRMAresChange> changes;
    // Has room for one twin only; unset means the answer named none.
    std::optional<Twin> sameIco;

    template <class F>
    static void fields(F& f)
    {
        f("ico", &CRMAresPreview::ico);
        f("company", &CRMAresPreview::company);
        f("changes", &CRMAresPreview::changes);
        f("sameIco", &CRMAresPreview::sameIco);
    }
    bool operator==(const CRMAresPreview&) const = default;
};

inline size_t qHash(const CRMAresPreview::Twin& t, size_t seed = 0)
{
    return Hashing::values(seed, t.id, t.name);
}

// Also draws in the company, the changes and the optional twin, so a difference deep inside the
// preview can change its hash.
inline size_t qHash(const CRMAresPreview& p, size_t seed = 0)
{
    return Hashing::values(seed, p.ico, p.company, p.changes, p.sameIco);
}
