/*
 * Bundles a space's project row, company id, documents and notification switches with lists of
 * companies and staff. SpacesCompany and SpacesStaff come from the library header, so the same
 * records serve both answers. The page has JSON keys but no equality; its nested records have
 * both.
 */
#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"
#include "OrbrinCore/Spaces/SpacesLibrary.h"

#include <QList>
#include <QString>

#include <optional>

// What a space's settings pane needs beyond its card.
struct SpacesSettingsPage {
    // A table row inside the page: its keys are snake_case.
    struct ProjectRow {
        QString id;
        std::optional<QString> dueOn;
        std::optional<QString> ownerId;
        template <class F>
        static void fields(F& f)
        {
            f("id", &ProjectRow::id);
            // SpacesProject lists its members of the same name under "dueOn" and "ownerId";
            // copying those keys here would name the wrong ones.
            f("due_on", &ProjectRow::dueOn);
            f("owner_id", &ProjectRow::ownerId);
        }
        bool operator==(const ProjectRow&) const = default;
    };
    struct Doc {
        QString id;
        QString title;
        QString kind;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Doc::id);
            f("title", &Doc::title);
            f("kind", &Doc::kind);
        }
        bool operator==(const Doc&) const = default;
    };
    // The space's notification switches; each name is the switch's key.
    struct Notify {
        bool mentions = false;
        bool guestComments = false;
        bool newItems = false;
        bool weekly = false;
        template <class F>
        static void fields(F& f)
        {
            f("mentions", &Notify::mentions);
            f("guestComments", &Notify::guestComments);
            f("newItems", &Notify::newItems);
            f("weekly", &Notify::weekly);
        }
        bool operator==(const Notify&) const = default;
    };

    // Unset when the space has no project row, so check it before reading `dueOn` or `ownerId`,
    // which are optional as well.
    std::optional<ProjectRow> project;
    QList<SpacesCompany> companies;
    // An id alone; find the name by matching it against SpacesCompany::id in `companies`, and
    // allow for no match.
    std::optional<QString> companyId;
    QList<Doc> docs;
    QList<SpacesStaff> staff;
    Notify notify;
    bool canProject = false;

    template <class F>
    static void fields(F& f)
    {
        f("project", &SpacesSettingsPage::project);
        f("companies", &SpacesSettingsPage::companies);
        f("companyId", &SpacesSettingsPage::companyId);
        f("docs", &SpacesSettingsPage::docs);
        f("staff", &SpacesSettingsPage::staff);
        f("notify", &SpacesSettingsPage::notify);
        f("canProject", &SpacesSettingsPage::canProject);
    }
};
ORBRIN_RECORD_HASH(SpacesSettingsPage::ProjectRow)
ORBRIN_RECORD_HASH(SpacesSettingsPage::Doc)
ORBRIN_RECORD_HASH(SpacesSettingsPage::Notify)
