#pragma once

#include "OrbrinCore/Brands/BrandsShell.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QCoroTask>
#include <QObject>

#include <exception>
#include <memory>
#include <optional>

// The work model of one brand's pages, shared by the brand page and the brand
// sidebar. Main thread.
class BrandWorkModel final : public QObject {
    Q_OBJECT

public:
    // How many brand work models the shared cache keeps.
    static constexpr int cacheSize = 6;

    BrandWorkModel(Workplace workplace, QString brandId, QObject* parent = nullptr);
    ~BrandWorkModel() override;

    // The model cached under user id "/" organisation id "/" brand id; a new
    // one is made and cached when there is none, and the oldest leaves the
    // cache once it holds more than `cacheSize`.
    static std::shared_ptr<BrandWorkModel> shared(const Workplace& workplace, const QString& brandId);

    const QString& brandId() const { return m_brandId; }
    // None until the brand's shell has loaded.
    const std::optional<BrandsShell>& shell() const { return m_shell; }
    // The shell's edit right; false without a shell.
    bool canEdit() const { return m_shell && m_shell->canEdit; }
    bool loading() const { return m_loading; }
    std::exception_ptr error() const { return m_error; }

    // Fetches the brand's shell; a failure keeps the last shell and stores the
    // error. The answer of a load that a newer one overtook is dropped.
    QCoro::Task<> loadShell();

signals:
    void changed();

private:
    Workplace m_workplace;
    QString m_brandId;
    std::optional<BrandsShell> m_shell;
    bool m_loading = false;
    quint64 m_generation = 0;
    std::exception_ptr m_error;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
