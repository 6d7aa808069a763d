/*
 * Declares the onboarding calls with the types they send back. Nested structs with a fields()
 * function mirror the JSON: the function pairs each key with its member, and the codec walks those
 * pairs. The checklist exists twice, as ChecklistAnswer with plain texts and as ChecklistPage with
 * enums, and page() converts the first into the second. The repository itself holds nothing but a
 * reference to the backend.
 */
#pragma once

#include "OrbrinCore/API/MobileAPI.h"
#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/Rules/OnboardingRules.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// A forward declaration is enough because the class keeps just a reference; the source file
// includes the full type.
class Backend;

// Onboarding and the getting-started checklist on the own API. Create,
// preview, accept and join fail with an OnboardingProblem; start, checklist
// and dismissal hand failures on unchanged.
class OnboardingRepository {
public:
    // An invitation as listed by start(). It carries an id, which InvitationPreview lacks, as the
    // preview is looked up by token.
    struct PendingInvitation {
        QString id;
        QString orgName;
        std::optional<QString> spaceName;
        QString role;
        std::optional<QString> invitedBy;
        // Kept as the server's text, so an unreadable date does not stop the invitation from
        // decoding.
        QString expiresAt;

        // Parses expiresAt anew on each call. The result is optional, so callers must handle an
        // invitation without a usable date.
        std::optional<Instant> expiresDate() const;

        // The codec sees just the members named here: a new member must be added to this list as
        // well, or it keeps its default value.
        template <class F>
        static void fields(F& f)
        {
            f("id", &PendingInvitation::id);
            f("orgName", &PendingInvitation::orgName);
            f("spaceName", &PendingInvitation::spaceName);
            f("role", &PendingInvitation::role);
            f("invitedBy", &PendingInvitation::invitedBy);
            f("expiresAt", &PendingInvitation::expiresAt);
        }
        bool operator==(const PendingInvitation&) const = default;
    };

    // What start() returns; the email may be absent, and the list is empty when no invitation is
    // pending.
    struct Start {
        std::optional<QString> email;
        QList<PendingInvitation> invitations;

        template <class F>
        static void fields(F& f)
        {
            f("email", &Start::email);
            f("invitations", &Start::invitations);
        }
        bool operator==(const Start&) const = default;
    };

    struct Created {
        QString orgSlug;
        QString workspaceSlug;

        template <class F>
        static void fields(F& f)
        {
            f("orgSlug", &Created::orgSlug);
            f("workspaceSlug", &Created::workspaceSlug);
        }
        bool operator==(const Created&) const = default;
    };

    // The answer to a token lookup, which changes nothing by itself; joining takes a separate
    // accept() call with the same token.
    struct InvitationPreview {
        QString orgName;
        std::optional<QString> spaceName;
        QString role;
        std::optional<QString> invitedBy;
        QString expiresAt;
        QString email;
        bool accepted = false;

        template <class F>
        static void fields(F& f)
        {
            f("orgName", &InvitationPreview::orgName);
            f("spaceName", &InvitationPreview::spaceName);
            f("role", &InvitationPreview::role);
            f("invitedBy", &InvitationPreview::invitedBy);
            f("expiresAt", &InvitationPreview::expiresAt);
            f("email", &InvitationPreview::email);
            f("accepted", &InvitationPreview::accepted);
        }
        bool operator==(const InvitationPreview&) const = default;
    };

    // The checklist in the form callers use, built by page() and not decoded directly, hence
    // without a fields() function.
    struct ChecklistPage {
        enum class Reason { managers, elsewhere };
        bool applies = false;
        // Also empty when the server sent a text other than the two known ones, so an empty value
        // does not prove that no reason was given.
        std::optional<Reason> reason;
        std::optional<GettingStartedChecklist> checklist;
        bool operator==(const ChecklistPage&) const = default;
    };

    // The checklist answer as the server sends it.
    struct ChecklistAnswer {
        // The key is plain text here so that an unknown step still decodes; page() then filters it
        // out.
        struct Step {
            QString key;
            bool done = false;
            QString href;
            template <class F>
            static void fields(F& f)
            {
                f("key", &Step::key);
                f("done", &Step::done);
                f("href", &Step::href);
            }
        };
        struct Checklist {
            QString orgId;
            QString orgSlug;
            bool dismissed = false;
            QList<Step> steps;
            template <class F>
            static void fields(F& f)
            {
                f("orgId", &Checklist::orgId);
                f("orgSlug", &Checklist::orgSlug);
                f("dismissed", &Checklist::dismissed);
                f("steps", &Checklist::steps);
            }
        };
        bool applies = false;
        // Text for the same reason: a value outside ChecklistPage::Reason must not make the whole
        // answer fail.
        std::optional<QString> reason;
        std::optional<Checklist> checklist;
        template <class F>
        static void fields(F& f)
        {
            f("applies", &ChecklistAnswer::applies);
            f("reason", &ChecklistAnswer::reason);
            f("checklist", &ChecklistAnswer::checklist);
        }
    };

    // Stores a reference without sharing ownership, so the backend must outlive the repository.
    // Passing a temporary would leave the reference dangling.
    explicit OnboardingRepository(const Backend& backend) : m_backend(backend) { }

    QCoro::Task<Start> start() const;
    QCoro::Task<Created> create(OnboardingCreateRequest request) const;
    QCoro::Task<InvitationPreview> invitation(QString token) const;
    // The slug of the organisation joined.
    QCoro::Task<QString> accept(QString token) const;
    // Takes the invitation's id where accept() takes a token; the result is likewise the
    // organisation's slug.
    QCoro::Task<QString> join(QString invitationId) const;
    QCoro::Task<ChecklistPage> checklist(QString orgSlug) const;
    QCoro::Task<> dismissChecklist(QString orgId, bool dismissed) const;

    // Static and free of requests, so it can be run on an answer built by hand.
    static ChecklistPage page(const ChecklistAnswer& answer);

private:
    const Backend& m_backend;
};
