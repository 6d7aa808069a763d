#pragma once

#include "OrbrinCore/Brands/BrandsBrand.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <exception>
#include <memory>

// The organisation's brands, fetched through the brands repository. Main thread.
class BrandsModel final : public QObject {
    Q_OBJECT

public:
    explicit BrandsModel(Workplace workplace, QObject* parent = nullptr);
    ~BrandsModel() override;

    const Workplace& workplace() const { return m_workplace; }
    const QList<BrandsBrand>& brands() const { return m_brands; }
    // The brands that are not archived, in the model's order.
    QList<BrandsBrand> activeBrands() const;
    // True after the first successful load.
    bool loaded() const { return m_loaded; }
    // The last load's failure (an OrbrinError through OrbrinError::from); none after a success.
    std::exception_ptr error() const { return m_error; }

    // Notes the shared change counter's version, fetches the brands and
    // replaces the list; a failure keeps the list and stores the error. The
    // answer of a load that a newer one overtook is dropped.
    QCoro::Task<> load();
    // Loads again when loaded and the shared change counter moved since.
    QCoro::Task<> refresh();

signals:
    void changed();

private:
    Workplace m_workplace;
    QList<BrandsBrand> m_brands;
    bool m_loaded = false;
    qint64 m_seenVersion = -1;
    quint64 m_generation = 0;
    std::exception_ptr m_error;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
