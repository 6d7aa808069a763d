#pragma once

#include "OrbrinCore/Brands/BrandsShell.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class Backend;

// The data access behind the pages of one brand: each call posts one JSON
// object to "brands/" + the endpoint's name on the own API and reads the
// answer as one record.
class BrandsWorkRepository {
public:
    template <class T>
    struct Envelope {
        T data;
        template <class F>
        static void fields(F& f) { f("data", &Envelope::data); }
    };

    explicit BrandsWorkRepository(std::shared_ptr<Backend> backend) : m_backend(std::move(backend)) { }

    // The brand's page frame.
    QCoro::Task<BrandsShell> shell(QString orgSlug, QString brandId) const;

    // Posts the body and reads the answer bytes. A failure answer becomes
    // OrbrinError::server with its code; any other failure passes unchanged.
    QCoro::Task<QByteArray> send(QString endpoint, JSONValue::Object body) const;

private:
    std::shared_ptr<Backend> m_backend;
};
