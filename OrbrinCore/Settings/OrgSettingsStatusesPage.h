/*
 * Holds the data of the task-statuses page and of the integration pages as plain values.
 * OrgSettingsIntegration is the row of the list, and OrgSettingsIntegrationDetail wraps one such
 * row with optional sections for particular integrations. The Notion types share their counts and
 * warnings between finished records and running progress. States and kinds are kept as texts, and
 * the small test methods compare them with the known ones.
 */
#pragma once

#include "OrbrinCore/API/MobileV1/IntegrationPage.h"
#include "OrbrinCore/JSON/RecordHash.h"
#include "OrbrinCore/Tasks/TaskStatusDef.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The task-statuses page; statuses in the shared status order.
struct OrgSettingsStatusesPage {
    // make() fills the members by position, so their order must match its braces. The two flags
    // have the same type, and swapping them would still compile.
    QString orgId;
    bool available = false;
    QList<TaskStatusDef> statuses;
    // Unordered, which is why the page's hash treats it apart from the other members.
    QHash<QString, int> counts;
    int cancelled = 0;
    bool canEdit = false;

    // Sorts the statuses into the shared order.
    static OrgSettingsStatusesPage make(QString orgId, bool available, QList<TaskStatusDef> statuses,
                                        QHash<QString, int> counts, int cancelled, bool canEdit);

    bool operator==(const OrgSettingsStatusesPage&) const = default;
};

// The AI agents' access to an organisation.
struct OrgSettingsAgents {
    QString orgId;
    QString mode;
    bool canManage = false;
    QString mcpUrl;
    QList<MobileV1::IntegrationPage::AgentsChange> changes;
    QList<MobileV1::IntegrationPage::AgentAction> actions;

    // The modes in the order the agents section lists them.
    static const QList<QString>& modes();
    bool operator==(const OrgSettingsAgents&) const = default;
};

// `configured` and `connection` are separate facts: the struct can be configured and still have no
// connection.
struct OrgSettingsNotion {
    struct Counts {
        int docs = 0;
        int databases = 0;
        int rows = 0;
        int files = 0;
        // The first term is widened before adding, so the whole sum runs in 64 bits. Two counts of
        // 2000000000 give 4000000000, which would not fit an int.
        qint64 total() const { return qint64(docs) + databases + rows + files; }
        bool operator==(const Counts&) const = default;
    };
    struct Warning {
        QString kind;
        int count = 0;
        bool operator==(const Warning&) const = default;
    };
    // The error, the space name and the link may each be absent, which differs from an empty text
    // in comparison and hash. The creation time stays a text and is not parsed here.
    struct Job {
        QString id;
        QString status;
        std::optional<QString> error;
        QString createdAt;
        Counts counts;
        QList<Warning> warnings;
        std::optional<QString> spaceName;
        std::optional<QString> rootHref;
        bool operator==(const Job&) const = default;
    };

    bool configured = false;
    std::optional<MobileV1::IntegrationPage::NotionConnection> connection;
    QList<MobileV1::IntegrationPage::NotionSpace> spaces;
    bool canCreateSpaces = false;
    QList<Job> jobs;
    bool operator==(const OrgSettingsNotion&) const = default;
};

struct OrgSettingsNotionSource {
    QString id;
    QString kind;
    QString title;
    std::optional<QString> databaseId;
    std::optional<int> inside;

    // Decided by the kind alone; whether `databaseId` is set plays no part.
    bool isDatabase() const { return kind == QLatin1String("data_source"); }
    bool operator==(const OrgSettingsNotionSource&) const = default;
};

// Uses the counts and warnings of OrgSettingsNotion, so a change to those types affects the jobs
// and the progress alike.
struct OrgSettingsNotionProgress {
    QString status;
    OrgSettingsNotion::Counts counts;
    QList<OrgSettingsNotion::Warning> warnings;
    int remaining = 0;
    QString phase;
    int waitMs = 0;
    std::optional<QString> error;
    std::optional<QString> rootItemId;
    bool operator==(const OrgSettingsNotionProgress&) const = default;
};

// One row of the integrations list.
struct OrgSettingsIntegration {
    // The parts are optional one by one, so the row holds an Account even when nothing is known
    // about it. A missing count is not the same as 0.
    struct Account {
        std::optional<QString> label;
        std::optional<QString> at;
        std::optional<int> count;
        bool operator==(const Account&) const = default;
    };

    QString key;
    QString category;
    // Kept as text, so a state this code does not know is preserved; connected() then gives false
    // for it.
    QString state;
    Account account;

    // Refers to the row's own key and is valid only as long as the row exists and is not moved or
    // changed.
    const QString& id() const { return key; }
    // Connected, or connected but in need of renewal.
    bool connected() const;
    bool operator==(const OrgSettingsIntegration&) const = default;
};

// The detail page of one integration.
struct OrgSettingsIntegrationDetail {
    QString orgName;
    OrgSettingsIntegration item;
    bool admin = false;
    std::optional<QString> feedSince;
    QList<MobileV1::IntegrationPage::Identity> identities;
    bool googleOffered = false;
    // This section and the three below may each be absent. An absent section equals only another
    // absent one, not one filled with default values.
    std::optional<OrgSettingsNotion> notion;
    std::optional<MobileV1::IntegrationPage::Ads> ads;
    std::optional<OrgSettingsAgents> agents;
    std::optional<MobileV1::IntegrationPage::Invorra> invorra;
    bool operator==(const OrgSettingsIntegrationDetail&) const = default;
};

// Each of these hashes takes in all members that the type's comparison looks at. The comparisons
// are defaulted and pick up a new member by themselves, but the hashes list theirs by hand, so add
// it there too. Forgetting it breaks no lookup but makes values that differ only there collide.
size_t qHash(const OrgSettingsStatusesPage& r, size_t seed = 0);
size_t qHash(const OrgSettingsAgents& r, size_t seed = 0);
size_t qHash(const OrgSettingsNotion::Counts& r, size_t seed = 0);
size_t qHash(const OrgSettingsNotion::Warning& r, size_t seed = 0);
size_t qHash(const OrgSettingsNotion::Job& r, size_t seed = 0);
size_t qHash(const OrgSettingsNotion& r, size_t seed = 0);
size_t qHash(const OrgSettingsNotionSource& r, size_t seed = 0);
size_t qHash(const OrgSettingsNotionProgress& r, size_t seed = 0);
size_t qHash(const OrgSettingsIntegration::Account& r, size_t seed = 0);
size_t qHash(const OrgSettingsIntegration& r, size_t seed = 0);
size_t qHash(const OrgSettingsIntegrationDetail& r, size_t seed = 0);
