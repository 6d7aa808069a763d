/*
 * Builds a self-contained environment for session tests: two local servers plus the storage a
 * SessionModel works on. A test changes the public fields or calls storeSession, then passes
 * makeBackend's result to makeModel. Requests to the own API end in answer, which asks apiOverride
 * first and then gives the default reply, with contexts as the source for the session context.
 * Afterwards apiRequests and authRequests show what was sent. The world owns what backends and
 * models point to, so it must outlive them.
 */
#pragma once

// The hosted backend (FakeSupabase) and the own API (a TestHttpServer that
// answers the session context and the sign-in endpoints) on 127.0.0.1, with
// a manual clock, an in-memory session store, a temporary defaults file and
// a temporary context cache.

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
#include "OrbrinCore/Session/SessionContextCache.h"
#include "OrbrinKit/Session/SessionModel.h"
#include "SupabaseClient/Auth/AuthTypes.h"
#include "SupabaseClient/Client.h"
#include "tests/support/FakeSupabase.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RunTask.h"
#include "tests/support/TestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace TestSupport {

// All capabilities are false although the role is owner; a test that needs one has to set it on
// the returned object. Only id and slug vary, and the name follows the slug: "alfa" gives "Org
// alfa".
inline QJsonObject orgJson(const QString& id, const QString& slug)
{
    QJsonObject capabilities;
    for (const char* key : {"staff", "agencyTools", "orgAdmin", "canInvite", "canFinances", "canCreateSpace",
                            "canCreateProject", "company", "seesMoney", "invoicing", "workTime", "canUnbill", "crm",
                            "reportsProfit", "reportsDeals"})
        capabilities.insert(QLatin1String(key), false);
    return QJsonObject {
        {"id", id},
        {"name", QStringLiteral("Org ") + slug},
        {"slug", slug},
        {"brandColor", "#336699"},
        {"role", "owner"},
        {"agency", true},
        {"modules", QJsonArray {"time", "deals"}},
        {"permissions", QJsonArray {"task.create"}},
        {"capabilities", capabilities},
        {"navigation", QJsonObject {{"modules", QJsonArray {}}, {"apps", QJsonArray {}}}},
    };
}

// The order of orgs matters, since the model takes the first one when no remembered slug matches.
// readAt is the time a stale account later reports.
inline QJsonObject contextJson(const QString& userId, const QString& email, QJsonArray orgs,
                               const QString& readAt = QStringLiteral("2027-01-15T09:30:00.000Z"))
{
    return QJsonObject {
        {"ok", true},
        {"userId", userId},
        {"email", email},
        {"profile", QJsonObject {{"fullName", "Jana Nováková"}, {"avatarColor", "teal"}, {"locale", "cs"},
                                 {"timezone", "Europe/Prague"}, {"weekStart", 1}, {"skipWeekends", false}}},
        {"orgs", orgs},
        {"spaces", QJsonArray {}},
        {"readAt", readAt},
    };
}

class SessionWorld {
public:
    ManualClock clock;
    // Takes the address of clock, which is therefore declared before it. Members are built in
    // declaration order and destroyed in reverse.
    FakeSupabase supabase {&clock};
    TestHttpServer api;
    QNetworkAccessManager network;
    // Shared with every Backend the world makes, so a session written by one is found by the next.
    std::shared_ptr<MemorySessionStorage> store = std::make_shared<MemorySessionStorage>();
    QTemporaryDir dir;
    // Like cache, it lies inside dir and must be declared after it: dir has to exist first, and it
    // removes its files only once both users of it are gone.
    QSettings defaults {dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat};
    SessionContextCache cache {dir.filePath(QStringLiteral("Session"))};
    // The context answered per lower-case user id; none answers 404.
    QHash<QString, QJsonObject> contexts;
    // Answers an own-API request before the defaults when it gives one.
    std::function<std::optional<HttpResponse>(const HttpRequest&)> apiOverride;
    bool registrationOpen = true;

    QString userId;
    static constexpr const char* email = "jana@example.com";
    static constexpr const char* password = "heslo-Tajne-1";

    SessionWorld()
    {
        // The user comes first, because the service assigns the id that keys the context. With
        // org-a ahead of org-b, org-a is the default organisation.
        userId = supabase.addUser(QString::fromLatin1(email), QString::fromLatin1(password));
        contexts.insert(userId.toLower(),
                        contextJson(userId, QString::fromLatin1(email),
                                    {orgJson(QStringLiteral("org-a"), QStringLiteral("alfa")),
                                     orgJson(QStringLiteral("org-b"), QStringLiteral("beta"))}));
        // The handler captures this and reads the fields at each request, so a test can change
        // contexts, apiOverride or registrationOpen while a model is running.
        api.setHandler([this](const HttpRequest& request) { return answer(request); });
    }

    OrbrinConfig config() const
    {
        return OrbrinConfig {supabase.url(), QString::fromLatin1(FakeSupabase::anonKey), api.url(),
                             QStringLiteral("orbrin")};
    }

    std::shared_ptr<Backend> makeBackend()
    {
        auto backend = std::make_shared<Backend>(config(), store, &network, &clock);
        // Waits for the auth client to be ready before handing out the backend. A session meant
        // for launch should therefore be in the store before this call.
        runTask(backend->supabase().auth().ready());
        return backend;
    }

    // Puts a signed-in session of the user into the store, as a previous run left it.
    void storeSession(const QString& aal = QStringLiteral("aal1"))
    {
        const QJsonObject session = supabase.issueSession(userId, aal);
        // The key is derived from the fake service's address, the same one config() passes to the
        // Backend; under another key the session would not be found.
        runTask(store->store(Supabase::defaultStorageKey(supabase.url()),
                             QJsonDocument(session).toJson(QJsonDocument::Compact)));
    }

    std::unique_ptr<SessionModel> makeModel(std::shared_ptr<Backend> backend)
    {
        return std::make_unique<SessionModel>(std::move(backend), &defaults, cache);
    }

    QList<HttpRequest> apiRequests(const QString& path) const
    {
        QList<HttpRequest> found;
        // The whole path must match: "devices" finds /api/mobile/v1/devices but not
        // devices/remove.
        for (const auto& r : api.requests())
            if (r.path == QStringLiteral("/api/mobile/v1/") + path)
                found.push_back(r);
        return found;
    }

    QList<HttpRequest> authRequests(const QString& path) const
    {
        QList<HttpRequest> found;
        // The cast only lets this const method call server(); nothing but the request list is
        // read.
        for (const auto& r : const_cast<FakeSupabase&>(supabase).server().requests())
            if (r.path == QStringLiteral("/auth/v1/") + path)
                found.push_back(r);
        return found;
    }

private:
    HttpResponse answer(const HttpRequest& request)
    {
        // An override that returns nullopt lets the request fall through to the defaults, so a
        // test can replace a single endpoint and keep the rest.
        if (apiOverride)
            if (auto response = apiOverride(request))
                return *response;
        // Cuts off the 15 characters of the prefix, so "/api/mobile/v1/session/context" becomes
        // "session/context".
        const QString path = request.path.mid(QStringLiteral("/api/mobile/v1/").size());
        if (path == QLatin1String("registration"))
            return HttpResponse::json(200, registrationOpen ? R"({"ok":true,"open":true})" : R"({"ok":true,"open":false})");
        if (path == QLatin1String("devices") || path == QLatin1String("devices/remove"))
            return HttpResponse::json(200, R"({"ok":true,"registered":true})");
        // The endpoints above answer without a token, as registration is asked before anyone is
        // signed in. Everything below needs a bearer header.
        const QByteArray bearer = request.header("authorization");
        if (!bearer.startsWith("Bearer "))
            return HttpResponse::json(401, R"({"error":"unauthenticated"})");
        // Skips the 7 characters of "Bearer ". The subject is lower-cased to match the keys of
        // contexts, and stays empty when the payload cannot be decoded.
        const auto claims = Supabase::decodeJwtPayload(QString::fromLatin1(bearer.mid(7)));
        const QString subject = claims ? claims->value(QLatin1String("sub")).toString().toLower() : QString();
        if (path == QLatin1String("session/context")) {
            // An account made meanwhile belongs to no organisation yet.
            if (!contexts.contains(subject) && !subject.isEmpty())
                contexts.insert(subject, contextJson(subject, QStringLiteral("new@example.com"), QJsonArray {}));
            // An empty subject is not added above, so it receives an empty JSON object, still with
            // status 200.
            return HttpResponse::json(200, QJsonDocument(contexts.value(subject)).toJson(QJsonDocument::Compact));
        }
        return HttpResponse::json(404, R"({"error":"not_found"})");
    }
};

// Waits (running the event loop) until the model's phase is `kind`.
inline bool waitForPhase(const SessionModel& model, SessionModel::PhaseKind kind, int milliseconds = 5000)
{
    // Returns at once if the phase already fits, and false after the time limit. Only the current
    // phase is looked at, so a phase that passes quickly can be missed.
    return QTest::qWaitFor([&] { return model.phase().kind == kind; }, milliseconds);
}

} // namespace TestSupport
