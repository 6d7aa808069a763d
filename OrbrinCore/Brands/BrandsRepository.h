#pragma once

#include "OrbrinCore/Brands/BrandsBrand.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Backend;

// The organisation's brands as the own API lists them ("brands/app").
class BrandsRepository {
public:
    // The answer of "brands/app", read strictly: a missing required key, a
    // null in one or a wrong type anywhere fails the whole answer.
    struct AppAnswer {
        struct Brand {
            QString id;
            QString name;
            std::optional<QString> color;
            std::optional<QString> workspaceId;
            std::optional<QString> spaceName;
            std::optional<QString> companyId;
            std::optional<QString> companyName;
            bool archived = false;
            qint64 adAccounts = 0;
            qint64 posts = 0;
            // The brand manual document; it must be an object when present.
            std::optional<JSONValue::Object> manual;
            std::optional<QString> mark;

            template <class F>
            static void fields(F& f)
            {
                f("id", &Brand::id);
                f("name", &Brand::name);
                f("color", &Brand::color);
                f("workspaceId", &Brand::workspaceId);
                f("spaceName", &Brand::spaceName);
                f("companyId", &Brand::companyId);
                f("companyName", &Brand::companyName);
                f("archived", &Brand::archived);
                f("adAccounts", &Brand::adAccounts);
                f("posts", &Brand::posts);
                f("manual", &Brand::manual);
                f("mark", &Brand::mark);
            }
        };

        QString orgId;
        QList<Brand> brands;

        template <class F>
        static void fields(F& f)
        {
            f("orgId", &AppAnswer::orgId);
            f("brands", &AppAnswer::brands);
        }
    };

    template <class T>
    struct Envelope {
        T data;
        template <class F>
        static void fields(F& f) { f("data", &Envelope::data); }
    };

    explicit BrandsRepository(std::shared_ptr<Backend> backend) : m_backend(std::move(backend)) { }

    // The organisation's brands, archived ones included, in answer order. A
    // failure answer with the code "forbidden" becomes OrbrinError::forbidden,
    // any other failure answer OrbrinError::server with its code; every
    // other failure passes unchanged.
    QCoro::Task<QList<BrandsBrand>> list(QString orgSlug) const;

    // The brand of one answer entry.
    static BrandsBrand brand(const AppAnswer::Brand& wire, const QString& orgId);

private:
    std::shared_ptr<Backend> m_backend;
};
