/*
 * Defines the values behind templates: stored templates with their tasks, the lists they can go
 * to, and the draft a person edits. Stored types describe themselves through fields(), while the
 * draft keeps each day as raw text until tasks() converts it. The types compare by value, and the
 * list, draft and row hashes written out here cover the same members as their equality.
 */
#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One task of a template, placed `offsetDays` after the start day.
struct OrgSettingsTemplateTask {
    QString title;
    std::optional<QString> description;
    int offsetDays = 0;
    std::optional<int> estimateMinutes;
    std::optional<QList<QString>> subtasks;

    // Hands the visitor each member with its text name. A member added to the struct stays unseen
    // by visitors until it is listed here too.
    template <class F>
    static void fields(F& f)
    {
        f("title", &OrgSettingsTemplateTask::title);
        f("description", &OrgSettingsTemplateTask::description);
        f("offsetDays", &OrgSettingsTemplateTask::offsetDays);
        f("estimateMinutes", &OrgSettingsTemplateTask::estimateMinutes);
        f("subtasks", &OrgSettingsTemplateTask::subtasks);
    }
    bool operator==(const OrgSettingsTemplateTask&) const = default;
};
ORBRIN_RECORD_HASH(OrgSettingsTemplateTask)

struct OrgSettingsTemplate {
    QString id;
    QString name;
    QString description;
    bool builtIn = false;
    QList<OrgSettingsTemplateTask> tasks;
    bool canDelete = false;

    // The largest offset; 0 without tasks.
    int lastDay() const;
    // The sum of the estimates.
    int minutes() const;

    template <class F>
    static void fields(F& f)
    {
        f("id", &OrgSettingsTemplate::id);
        f("name", &OrgSettingsTemplate::name);
        f("description", &OrgSettingsTemplate::description);
        f("builtIn", &OrgSettingsTemplate::builtIn);
        f("tasks", &OrgSettingsTemplate::tasks);
        f("canDelete", &OrgSettingsTemplate::canDelete);
    }
    bool operator==(const OrgSettingsTemplate&) const = default;
};
ORBRIN_RECORD_HASH(OrgSettingsTemplate)

// A task list a template can be applied to.
struct OrgSettingsTemplateList {
    QString id;
    QString name;
    QString space;
    bool operator==(const OrgSettingsTemplateList&) const = default;
};

// Equal values must hash alike, so only members that == compares may go in.
inline size_t qHash(const OrgSettingsTemplateList& r, size_t seed = 0)
{
    return qHashMulti(seed, r.id, r.name, r.space);
}

// A new template as the sheet edits it: rows of a title and a day ("1" is
// the start day).
struct OrgSettingsTemplateDraft {
    struct Row {
        // Each default-made row gets its own id, so two rows with the same title and day still
        // differ. For the same reason two freshly made drafts are not equal.
        QUuid id = QUuid::createUuid();
        QString title;
        // Kept as text so that half-typed or empty input survives editing; isValid() judges it
        // later.
        QString day = QStringLiteral("1");
        bool operator==(const Row&) const = default;
    };

    QString name;
    QString description;
    // A new draft starts with one blank row, which yields no task until it has a title.
    QList<Row> rows = {Row {}};

    QList<OrgSettingsTemplateTask> tasks() const;
    bool isValid() const;

    bool operator==(const OrgSettingsTemplateDraft&) const = default;
};

inline size_t qHash(const OrgSettingsTemplateDraft::Row& r, size_t seed = 0)
{
    return qHashMulti(seed, r.id, r.title, r.day);
}

inline size_t qHash(const OrgSettingsTemplateDraft& r, size_t seed = 0)
{
    return qHashMulti(seed, r.name, r.description, r.rows);
}
