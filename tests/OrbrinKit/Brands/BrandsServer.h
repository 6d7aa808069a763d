/*
 * Runs a local HTTP server that plays the brand endpoints, so code under test reaches it with real
 * requests. A test fills the public data fields, takes a Workplace whose backend points at the
 * server, and afterwards counts the requests that arrived. The handler reads the fields when a
 * request comes in, so a test can change them between two calls.
 */
#pragma once

// The brand endpoints of the own API on a local server: "brands/app" answers
// with the brands given, "brands/shell" with the shell given (or a failure).

#include "OrbrinKit/Workplace/Workplace.h"
#include "tests/OrbrinCore/SignedInBackend.h"
#include "tests/support/TestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <optional>

namespace TestSupport {

inline QJsonObject brandJSON(const char* id, const char* name, const char* color = "blue", bool archived = false)
{
    return QJsonObject {{"id", QString::fromLatin1(id)}, {"name", QString::fromUtf8(name)},
                        {"color", QString::fromLatin1(color)}, {"archived", archived}, {"adAccounts", 0}, {"posts", 0}};
}

inline QJsonObject readinessJSON(const char* key, int percent)
{
    return QJsonObject {{"key", QString::fromLatin1(key)}, {"percent", percent}, {"facts", QJsonArray {}},
                        {"gaps", QJsonArray {}}};
}

// A complete shell; callers change what their case needs.
inline QJsonObject shellJSON(const char* name = "Kavárna Ráj", bool canEdit = true)
{
    // The overall 62 is a fixed number, not the mean of the two sections (74 and 75 would give
    // 74.5), so code that computes it instead of reading it shows up.
    return QJsonObject {
        {"brand", QJsonObject {{"id", "b1"}, {"name", QString::fromUtf8(name)}, {"color", "green"}, {"archived", false},
                               {"languages", QJsonArray {"cs"}}}},
        {"orgId", "o1"},
        {"canEdit", canEdit},
        {"canDecide", false},
        {"manual", QJsonObject {}},
        {"readiness", QJsonObject {{"percent", 62}, {"sections", QJsonArray {readinessJSON("strategy", 74),
                                                                             readinessJSON("audience", 75)}}}},
        {"versions", QJsonObject {{"draft", QJsonObject {{"label", "v1.1"}, {"changes", 2}, {"sections", QJsonArray {}}}}}},
        {"counts", QJsonObject {{"templates", 3}, {"documents", 4}, {"creatives", 5}, {"assets", 6}, {"skills", 7},
                                {"shares", 8}}},
    };
}

class BrandsServer {
public:
    QJsonArray brands;
    QJsonObject shell = shellJSON();
    // A status and body answered instead of the data.
    std::optional<std::pair<int, QByteArray>> failure;
    TestHttpServer server;
    QNetworkAccessManager network;

    BrandsServer()
    {
        // The handler keeps a pointer to this object, so the object must stay at one address while
        // its server can answer.
        server.setHandler([this](const HttpRequest& request) {
            // A failure wins over the path, even one that would get the 404 below.
            if (failure)
                return HttpResponse::json(failure->first, failure->second);
            QJsonObject data;
            // Only the end of the path counts; the prefix the client puts before it does not
            // matter.
            if (request.path.endsWith(QLatin1String("/brands/app")))
                data = QJsonObject {{"orgId", "o1"}, {"brands", brands}};
            else if (request.path.endsWith(QLatin1String("/brands/shell")))
                data = shell;
            else
                return HttpResponse::json(404, "{}");
            return HttpResponse::json(200, QJsonDocument(QJsonObject {{"data", data}}).toJson(QJsonDocument::Compact));
        });
    }

    // Goes by the end of the path alone, so requests answered with a failure count too.
    qsizetype calls(const char* endpoint) const
    {
        qsizetype n = 0;
        for (const auto& request : server.requests())
            if (request.path.endsWith(QLatin1String("/brands/") + QLatin1String(endpoint)))
                ++n;
        return n;
    }

    Workplace workplace(const char* orgId = "o1")
    {
        Workplace w;
        // The backend gets the address of this object's network manager, so it must not outlive
        // the BrandsServer.
        w.backend = signedInBackend(server, &network);
        w.account.userId = QStringLiteral("u1");
        w.org.id = QString::fromLatin1(orgId);
        w.org.slug = QStringLiteral("acme");
        w.org.name = QStringLiteral("Acme");
        return w;
    }
};

} // namespace TestSupport
