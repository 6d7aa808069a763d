/*
 * Holds register data as plain values: a court entry, a whole company, which may contain such an
 * entry, and a single proposed change. Each type describes itself through a fields template that
 * hands a visitor pairs of a name and a member pointer, so a decoder can fill it without knowing
 * the type. Each also has field-by-field equality and a matching hash.
 */
#pragma once

#include "OrbrinCore/Base/Hashing.h"

#include <QString>

#include <optional>

// A company's court-register entry.
struct CRMRegistry {
    QString court;
    QString section;
    QString insert;

    // The visitor learns of a member only through this list, and the strings are the names it
    // gets. A member can be renamed freely, but changing its string changes the name looked for in
    // the data.
    template <class F>
    static void fields(F& f)
    {
        f("court", &CRMRegistry::court);
        f("section", &CRMRegistry::section);
        f("insert", &CRMRegistry::insert);
    }
    bool operator==(const CRMRegistry&) const = default;
};

// Takes in the same fields as operator==, which keeps equal entries on equal hashes.
inline size_t qHash(const CRMRegistry& r, size_t seed = 0)
{
    return Hashing::values(seed, r.court, r.section, r.insert);
}

// What the public company register holds about a company (decoded only).
struct CRMAresCompany {
    QString ico;
    QString name;
    std::optional<QString> dic;
    std::optional<QString> address;
    std::optional<QString> legalForm;
    // The day of foundation as the register writes it.
    std::optional<QString> foundedOn;
    // Held by value, so CRMRegistry has to be defined above this type.
    std::optional<CRMRegistry> registry;
    bool defunct = false;

    template <class F>
    static void fields(F& f)
    {
        f("ico", &CRMAresCompany::ico);
        f("name", &CRMAresCompany::name);
        f("dic", &CRMAresCompany::dic);
        f("address", &CRMAresCompany::address);
        f("legalForm", &CRMAresCompany::legalForm);
        f("foundedOn", &CRMAresCompany::foundedOn);
        f("registry", &CRMAresCompany::registry);
        f("defunct", &CRMAresCompany::defunct);
    }
    bool operator==(const CRMAresCompany&) const = default;
};

inline size_t qHash(const CRMAresCompany& c, size_t seed = 0)
{
    return Hashing::values(seed, c.ico, c.name, c.dic, c.address, c.legalForm, c.foundedOn, c.registry, c.defunct);
}

// One field of a company record that the register's data would change (decoded only).
struct CRMAresChange {
    QString field;
    // None and an empty text are different values for both sides, and operator== tells them apart.
    std::optional<QString> from;
    std::optional<QString> to;

    template <class F>
    static void fields(F& f)
    {
        f("field", &CRMAresChange::field);
        f("from", &CRMAresChange::from);
        f("to", &CRMAresChange::to);
    }
    bool operator==(const CRMAresChange&) const = default;
};

inline size_t qHash(const CRMAresChange& c, size_t seed = 0)
{
    return Hashing::values(seed, c.field, c.from, c.to);
}
