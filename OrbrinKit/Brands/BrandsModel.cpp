/*
 * Loads an organisation's brands and reloads them when shared work data has changed. `load` notes
 * the change version and fetches; `refresh` compares that version with the current one. Answers
 * that arrive after destruction or after a newer load are dropped.
 */
#include "OrbrinKit/Brands/BrandsModel.h"

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Brands/BrandsRepository.h"
#include "OrbrinKit/Workplace/WorkChanges.h"

BrandsModel::BrandsModel(Workplace workplace, QObject* parent) : QObject(parent), m_workplace(std::move(workplace)) { }

BrandsModel::~BrandsModel()
{
    // A load still under way drops its answer.
    *m_alive = false;
}

QList<BrandsBrand> BrandsModel::activeBrands() const
{
    QList<BrandsBrand> out;
    for (const auto& brand : m_brands)
        if (!brand.archived)
            out.append(brand);
    return out;
}

QCoro::Task<> BrandsModel::load()
{
    const auto alive = m_alive;
    const quint64 generation = ++m_generation;
    // Read before the fetch, so a change made during the wait still makes the next `refresh` load
    // again.
    m_seenVersion = WorkChanges::shared().version();
    QList<BrandsBrand> fetched;
    std::exception_ptr failure;
    try {
        fetched = co_await BrandsRepository(m_workplace.backend).list(m_workplace.org.slug);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive || generation != m_generation)
        co_return;
    // A failure keeps the brands from the last good load.
    if (failure) {
        m_error = std::make_exception_ptr(OrbrinError::from(failure));
    } else {
        m_brands = std::move(fetched);
        m_loaded = true;
        m_error = nullptr;
    }
    emit changed();
}

QCoro::Task<> BrandsModel::refresh()
{
    // Does nothing until a first load has succeeded; that one must come from `load`.
    if (m_loaded && WorkChanges::shared().version() != m_seenVersion)
        co_await load();
}
