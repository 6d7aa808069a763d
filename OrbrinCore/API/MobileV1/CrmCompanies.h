/*
 * Describes one CRM request and its answer as plain value types that generic code can walk. Every
 * record lists its wire keys in a static fields function, which hands each key with a pointer to
 * the matching member to a visitor f. The pointers belong to the type, so the list can be walked
 * without an object, and a visitor that follows the member types gets from Response to the rows
 * and on to their amounts. Enums are tied to their wire texts by enumTexts overloads. The records
 * hold their data by value and share no state.
 */
#pragma once

// The companies list of the CRM: company and person rows with their figures,
// owners, custom field definitions and saved views. Its owner, custom field,
// field option, amount and saved view records are the shared wire forms of
// every CRM answer.

#include "OrbrinCore/API/MobileRule.h"
#include "OrbrinCore/API/MobileV1/RecordHashing.h"
#include "OrbrinCore/API/MobileV1/WireEnums.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

namespace MobileV1 {

// Has no data members of its own: generic code can take the type as a template argument and read
// path, Request and Response from it. The other CRM pages alias records nested here, so a changed
// key or member type changes their wire form as well.
struct CrmCompanies {
    static constexpr const char* path = "crm/companies";
    // Known at compile time, so a template over the endpoint can branch on it without creating a
    // request.
    static constexpr bool retryable = true;

    enum class Tab { companies, people };
    // The parameter has no name because only its type counts: it picks this overload over the one
    // for Object. A friend defined inside the class is found through the argument's type, so call
    // it unqualified with a Tab value.
    friend constexpr auto enumTexts(Tab)
    {
        return std::to_array<EnumEntry<Tab>>({{Tab::companies, "companies"}, {Tab::people, "people"}});
    }

    using Status = Wire::CompanyStatus;

    // The list a saved view belongs to; the CRM lists order these kinds
    // differently from the shared record kind.
    enum class Object { deals, companies, people };
    friend constexpr auto enumTexts(Object)
    {
        return std::to_array<EnumEntry<Object>>(
            {{Object::deals, "deals"}, {Object::companies, "companies"}, {Object::people, "people"}});
    }

    struct Request {
        QString orgSlug;
        std::optional<Tab> tab;

        // Returned by reference, so the rules object has to outlive the call; a local variable
        // returned from here would dangle.
        static const MobileRules& rules();

        // f is taken as an lvalue reference, so a visitor with state keeps it from one call to the
        // next, and a temporary lambda has to be named before it can be passed. Keys arrive from
        // top to bottom, which matters to a visitor that writes or hashes in sequence.
        template <class F>
        static void fields(F& f)
        {
            f("orgSlug", &Request::orgSlug);
            f("tab", &Request::tab);
        }
        bool operator==(const Request&) const = default;
    };

    // The value can only be read together with its currency. Equality compares the double exactly:
    // 0.1 + 0.2 and 0.3 in one currency are unequal, and an amount holding NaN is not even equal
    // to itself.
    struct Amount {
        QString currency;
        double value = 0;

        template <class F>
        static void fields(F& f)
        {
            f("currency", &Amount::currency);
            f("value", &Amount::value);
        }
        bool operator==(const Amount&) const = default;
    };

    struct CompanyRow {
        QString id;
        QString name;
        // The braces give the enum its zero value; without them a default-initialised row would
        // hold an indeterminate status.
        Status status {};
        std::optional<QString> ownerName;
        qint64 openDeals = 0;
        // Each amount names its own currency, so entries can't be summed blindly: 1000 CZK and 50
        // EUR have to stay two figures. The order of the entries counts in equality.
        QList<Amount> openValue;
        qint64 contacts = 0;
        std::optional<QString> lastTouchAt;
        std::optional<QString> nextStepOn;
        std::optional<QString> lastContactAt;
        // Raw JSON, so the type promises nothing about its shape, and a reader has to test what it
        // holds before use.
        JSONValue nextUp;
        JSONValue health;
        QList<Amount> won;
        std::optional<QString> ownerId;
        QString createdAt;
        QMap<QString, JSONValue> custom;
        std::optional<QString> ico;
        std::optional<QString> dic;
        std::optional<QString> address;
        std::optional<QString> website;
        std::optional<QString> primaryContact;
        // Three cases stay apart: no list, an empty list and a list with amounts. Calling value()
        // in the first case throws std::bad_optional_access.
        std::optional<QList<Amount>> wonThisYear;

        // A member added to the struct but left out here still counts in equality while no visitor
        // ever sees it, so both places have to change together.
        template <class F>
        static void fields(F& f)
        {
            f("id", &CompanyRow::id);
            f("name", &CompanyRow::name);
            f("status", &CompanyRow::status);
            f("ownerName", &CompanyRow::ownerName);
            f("openDeals", &CompanyRow::openDeals);
            f("openValue", &CompanyRow::openValue);
            f("contacts", &CompanyRow::contacts);
            f("lastTouchAt", &CompanyRow::lastTouchAt);
            f("nextStepOn", &CompanyRow::nextStepOn);
            f("lastContactAt", &CompanyRow::lastContactAt);
            f("nextUp", &CompanyRow::nextUp);
            f("health", &CompanyRow::health);
            f("won", &CompanyRow::won);
            f("ownerId", &CompanyRow::ownerId);
            f("createdAt", &CompanyRow::createdAt);
            f("custom", &CompanyRow::custom);
            f("ico", &CompanyRow::ico);
            f("dic", &CompanyRow::dic);
            f("address", &CompanyRow::address);
            f("website", &CompanyRow::website);
            f("primaryContact", &CompanyRow::primaryContact);
            f("wonThisYear", &CompanyRow::wonThisYear);
        }
        bool operator==(const CompanyRow&) const = default;
    };

    struct PersonRow {
        QString id;
        QString name;
        std::optional<QString> role;
        std::optional<QString> email;
        std::optional<QString> phone;
        // The company id and name are plain strings, so a missing one can only show as an empty
        // string, unlike role or email, which can be absent.
        QString companyId;
        QString companyName;
        // Any text; only the company status texts mean a status.
        QString companyStatus;
        bool hasAccount = false;
        QString createdAt;
        QMap<QString, JSONValue> custom;

        template <class F>
        static void fields(F& f)
        {
            f("id", &PersonRow::id);
            f("name", &PersonRow::name);
            f("role", &PersonRow::role);
            f("email", &PersonRow::email);
            f("phone", &PersonRow::phone);
            f("companyId", &PersonRow::companyId);
            f("companyName", &PersonRow::companyName);
            f("companyStatus", &PersonRow::companyStatus);
            f("hasAccount", &PersonRow::hasAccount);
            f("createdAt", &PersonRow::createdAt);
            f("custom", &PersonRow::custom);
        }
        bool operator==(const PersonRow&) const = default;
    };

    struct Owner {
        QString id;
        QString name;

        template <class F>
        static void fields(F& f)
        {
            f("id", &Owner::id);
            f("name", &Owner::name);
        }
        bool operator==(const Owner&) const = default;
    };

    struct FieldOption {
        QString id;
        QString label;
        std::optional<QString> color;

        template <class F>
        static void fields(F& f)
        {
            f("id", &FieldOption::id);
            f("label", &FieldOption::label);
            f("color", &FieldOption::color);
        }
        bool operator==(const FieldOption&) const = default;
    };

    struct CustomField {
        QString id;
        // Plain text, where SavedView uses the Object enum, so it can also hold a name other than
        // deals, companies and people.
        QString object;
        QString label;
        QString type;
        QList<FieldOption> options;
        // Text, while the position of a SavedView is a number. Strings compare character by
        // character, so "10" comes before "9".
        QString position;
        std::optional<QString> archivedAt;

        template <class F>
        static void fields(F& f)
        {
            f("id", &CustomField::id);
            f("object", &CustomField::object);
            f("label", &CustomField::label);
            f("type", &CustomField::type);
            f("options", &CustomField::options);
            f("position", &CustomField::position);
            f("archivedAt", &CustomField::archivedAt);
        }
        bool operator==(const CustomField&) const = default;
    };

    struct SavedView {
        QString id;
        // Without a value this is Object::deals, the first enumerator; putting another one first
        // would change that default.
        Object object {};
        QString name;
        bool shared = false;
        JSONValue config;
        bool canEdit = false;
        double position = 0;
        // Absent, false and true are three states. Testing the optional itself only asks whether a
        // value is present, so a present false would pass; value_or(false) reads the flag.
        std::optional<bool> system;

        template <class F>
        static void fields(F& f)
        {
            f("id", &SavedView::id);
            f("object", &SavedView::object);
            f("name", &SavedView::name);
            f("shared", &SavedView::shared);
            f("config", &SavedView::config);
            f("canEdit", &SavedView::canEdit);
            f("position", &SavedView::position);
            f("system", &SavedView::system);
        }
        bool operator==(const SavedView&) const = default;
    };

    struct Response {
        bool ok = false;
        QString orgId;
        QString orgName;
        QString today;
        QString timeZone;
        QList<CompanyRow> companies;
        QList<PersonRow> people;
        QList<Owner> owners;
        QList<JSONValue> duplicates;
        // The underscore is needed because a data member can't share its name with the static
        // fields function of the same class.
        QList<CustomField> fields_; // "fields"
        QList<SavedView> views;

        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("orgId", &Response::orgId);
            f("orgName", &Response::orgName);
            f("today", &Response::today);
            f("timeZone", &Response::timeZone);
            f("companies", &Response::companies);
            f("people", &Response::people);
            f("owners", &Response::owners);
            f("duplicates", &Response::duplicates);
            f("fields", &Response::fields_);
            f("views", &Response::views);
        }
        bool operator==(const Response&) const = default;
    };
};

} // namespace MobileV1
