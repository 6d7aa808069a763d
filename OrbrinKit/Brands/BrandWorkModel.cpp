/*
 * Loads the shell of one brand and shares models between views through a small cache. `shared`
 * finds or makes the model, and `loadShell` fetches, then stores the result or the error and emits
 * `changed`. A life flag and a generation counter decide after the wait whether the answer still
 * counts.
 */
#include "OrbrinKit/Brands/BrandWorkModel.h"

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Brands/BrandsWorkRepository.h"

#include <QHash>
#include <QStringList>

BrandWorkModel::BrandWorkModel(Workplace workplace, QString brandId, QObject* parent)
    : QObject(parent), m_workplace(std::move(workplace)), m_brandId(std::move(brandId))
{
}

BrandWorkModel::~BrandWorkModel()
{
    // A load still under way drops its answer.
    *m_alive = false;
}

std::shared_ptr<BrandWorkModel> BrandWorkModel::shared(const Workplace& workplace, const QString& brandId)
{
    struct Cache {
        QHash<QString, std::shared_ptr<BrandWorkModel>> models;
        QStringList order;
    };
    // Holds shared pointers, so a model that leaves the cache lives on while a view still holds
    // it.
    static Cache cache;
    const QString key = workplace.account.userId + QLatin1Char('/') + workplace.org.id + QLatin1Char('/') + brandId;
    if (const auto found = cache.models.constFind(key); found != cache.models.constEnd())
        return *found;
    auto model = std::make_shared<BrandWorkModel>(workplace, brandId);
    cache.models.insert(key, model);
    cache.order.append(key);
    if (cache.order.size() > cacheSize)
        cache.models.remove(cache.order.takeFirst());
    return model;
}

QCoro::Task<> BrandWorkModel::loadShell()
{
    // A copy in the coroutine's frame, readable even after the model is gone.
    const auto alive = m_alive;
    const quint64 generation = ++m_generation;
    m_loading = true;
    std::optional<BrandsShell> fetched;
    std::exception_ptr failure;
    try {
        fetched = co_await BrandsWorkRepository(m_workplace.backend).shell(m_workplace.org.slug, m_brandId);
    } catch (...) {
        failure = std::current_exception();
    }
    // The flag is tested first, because reading `m_generation` needs a living model. An overtaken
    // load also leaves `m_loading` to the newer one.
    if (!*alive || generation != m_generation)
        co_return;
    m_loading = false;
    if (failure) {
        m_error = std::make_exception_ptr(OrbrinError::from(failure));
    } else {
        m_shell = std::move(fetched);
        m_error = nullptr;
    }
    emit changed();
}
