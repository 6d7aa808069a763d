/*
 * Stands in for the server side of the spaces features, so that tests run the real backend code
 * over HTTP. Tests set public fields, and answer() reads them anew for each request, so a change
 * applies from the next request on. The received requests can be looked up afterwards by path.
 */
#pragma once

// A signed-in Backend over one local server that answers the spaces reads
// of the own API ("spaces/app", "spaces/space") and the hosted backend's
// channels, visits and favourites, from records the test sets.

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/Spaces/SpacesLibrary.h"
#include "OrbrinCore/Spaces/SpacesSpacePage.h"
#include "tests/OrbrinCore/SignedInBackend.h"
#include "tests/support/TestHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <memory>

namespace TestSupport {

class FakeSpacesBackend {
public:
    SpacesLibrary library;
    SpacesSpacePage page;
    // Sent as they are, without the "data" wrapper, so this must hold valid JSON text.
    QByteArray channels = "[]";
    // Ids of the person's space-level favourite rows the look-up finds.
    QByteArray favoriteRows = "[]";
    bool failLibrary = false;
    bool failPage = false;
    bool failChannels = false;
    // Fails reads and writes of favourites alike.
    bool failFavorites = false;

    // The order of these members matters on destruction: the backend reference goes first, then
    // the network manager, then the server, and last the records that the handler reads.
    TestHttpServer server;
    QNetworkAccessManager network;
    std::shared_ptr<Backend> backend;

    FakeSpacesBackend()
    {
        // The handler captures this object, so it must stay at one address. It is installed before
        // the backend exists, so no request of the backend can arrive without it.
        server.setHandler([this](const HttpRequest& request) { return answer(request); });
        backend = signedInBackend(server, &network);
    }

    // Compares the whole path, so a prefix finds nothing.
    QList<HttpRequest> requests(const QString& path) const
    {
        QList<HttpRequest> found;
        for (const auto& r : server.requests())
            if (r.path == path)
                found.append(r);
        return found;
    }
    qsizetype count(const QString& path) const { return requests(path).size(); }

private:
    // Wraps a value as {"data": value}, the form used for the two own API reads; the other paths
    // answer with bare JSON.
    static HttpResponse data(const QJsonValue& value)
    {
        return HttpResponse::json(200, QJsonDocument(QJsonObject {{"data", value}}).toJson(QJsonDocument::Compact));
    }
    static HttpResponse failure() { return HttpResponse::json(500, R"({"error":"boom"})"); }

    HttpResponse answer(const HttpRequest& request)
    {
        const QString& path = request.path;
        if (path == QLatin1String("/api/mobile/v1/spaces/app"))
            return failLibrary ? failure() : data(JSONCodec::toJSON(library));
        if (path == QLatin1String("/api/mobile/v1/spaces/space"))
            return failPage ? failure() : data(JSONCodec::toJSON(page));
        if (path == QLatin1String("/rest/v1/channels"))
            return failChannels ? failure() : HttpResponse::json(200, channels);
        if (path == QLatin1String("/rest/v1/rpc/touch_space_visit"))
            return HttpResponse::json(200, "null");
        if (path == QLatin1String("/rest/v1/favorites")) {
            if (failFavorites)
                return failure();
            // Only a read that selects exactly "id" gets the rows set by the test; other reads
            // find no favourites.
            if (request.method == "GET")
                return HttpResponse::json(200, request.queryValue(QStringLiteral("select")) == QLatin1String("id")
                                                   ? favoriteRows
                                                   : QByteArray("[]"));
            // Any method other than GET counts as a successful write, but nothing is stored: later
            // reads still return the field the test set.
            return HttpResponse::json(201, "[]");
        }
        // A path without a branch above gets a 404, so code that starts calling a new one needs a
        // branch here.
        return HttpResponse::json(404, R"({"error":"not_found"})");
    }
};

} // namespace TestSupport
