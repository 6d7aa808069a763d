/*
 * Models the crm/person exchange as plain value structs. In each record a static fields() template
 * hands a visitor the JSON key and member pointer of every member, so the layout can be walked
 * without an object. Response gathers the person, deals and lists, and borrows its timeline,
 * custom field and owner types from CrmCompany and CrmCompanies, so a change to those types
 * changes this page too. Request::rules() is only declared here; its definition is in
 * CrmRules.cpp.
 */
#pragma once

// The person page of the CRM: the person with their company, their deals and
// timeline, and the custom field definitions and owners.

#include "OrbrinCore/API/MobileV1/CrmCompanies.h"
#include "OrbrinCore/API/MobileV1/CrmCompany.h"
#include "OrbrinCore/API/MobileRule.h"
#include "OrbrinCore/API/MobileV1/RecordHashing.h"
#include "OrbrinCore/API/MobileV1/WireEnums.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace MobileV1 {

struct CrmPerson {
    static constexpr const char* path = "crm/person";
    // Lets the request be repeated after a 429, which the writes in CrmWrites.h rule out with
    // false.
    static constexpr bool retryable = true;

    using Stage = Wire::DealStage;
    using Kind = CrmCompany::Kind;
    using Touch = CrmCompany::Touch;
    using Entry = CrmCompany::Entry;
    using FieldOption = CrmCompanies::FieldOption;
    using CustomField = CrmCompanies::CustomField;
    using Owner = CrmCompanies::Owner;

    struct Request {
        QString orgSlug;
        QString personId;

        static const MobileRules& rules();

        template <class F>
        static void fields(F& f)
        {
            // CrmRules.cpp names this same key in its rule table, so the two spellings must change
            // together.
            f("orgSlug", &Request::orgSlug);
            f("personId", &Request::personId);
        }
        bool operator==(const Request&) const = default;
    };

    struct PersonCompany {
        QString id;
        QString name;
        QString status;

        template <class F>
        static void fields(F& f)
        {
            f("id", &PersonCompany::id);
            f("name", &PersonCompany::name);
            f("status", &PersonCompany::status);
        }
        bool operator==(const PersonCompany&) const = default;
    };

    struct Person {
        QString id;
        QString name;
        // An empty optional differs from an empty string: a person without a role is unequal to
        // one whose role is "".
        std::optional<QString> role;
        std::optional<QString> email;
        std::optional<QString> phone;
        bool hasAccount = false;
        QString createdAt;
        // The keys are data, not fixed members, and a value may be of any JSON type. QMap sorts by
        // key, so the order of arrival is not kept.
        QMap<QString, JSONValue> custom;
        // Held by value, so there is no "no company" state; an unfilled one shows as three empty
        // strings.
        PersonCompany company;

        template <class F>
        static void fields(F& f)
        {
            f("id", &Person::id);
            f("name", &Person::name);
            f("role", &Person::role);
            f("email", &Person::email);
            f("phone", &Person::phone);
            f("hasAccount", &Person::hasAccount);
            f("createdAt", &Person::createdAt);
            f("custom", &Person::custom);
            f("company", &Person::company);
        }
        bool operator==(const Person&) const = default;
    };

    struct PersonDeal {
        QString id;
        QString title;
        // The braces zero the enum, which would otherwise be indeterminate in a
        // default-constructed deal.
        Stage stage {};
        // The defaulted comparison is exact on doubles, so a sum of 0.1 and 0.2 does not equal
        // 0.3.
        double value = 0;
        QString currency;
        bool open = false;

        template <class F>
        static void fields(F& f)
        {
            f("id", &PersonDeal::id);
            f("title", &PersonDeal::title);
            f("stage", &PersonDeal::stage);
            f("value", &PersonDeal::value);
            f("currency", &PersonDeal::currency);
            f("open", &PersonDeal::open);
        }
        bool operator==(const PersonDeal&) const = default;
    };

    struct Response {
        bool ok = false;
        QString orgId;
        QString today;
        QString timeZone;
        Person person;
        QList<PersonDeal> deals;
        QList<Entry> entries;
        JSONValue tasks;
        // The underscore is needed because a class cannot have a data member and a member function
        // both called fields.
        QList<CustomField> fields_; // "fields"
        QList<Owner> owners;

        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("orgId", &Response::orgId);
            f("today", &Response::today);
            f("timeZone", &Response::timeZone);
            f("person", &Response::person);
            f("deals", &Response::deals);
            f("entries", &Response::entries);
            f("tasks", &Response::tasks);
            f("fields", &Response::fields_);
            f("owners", &Response::owners);
        }
        bool operator==(const Response&) const = default;
    };

};

} // namespace MobileV1
