#pragma once

#include "OrbrinCore/Spaces/SpacesLibrary.h"

#include <QCoroTask>
#include <QObject>

#include <exception>
#include <memory>
#include <optional>

// Fetches the spaces library of the organisation.
class SpacesLibrarySource {
public:
    virtual ~SpacesLibrarySource() = default;
    virtual QCoro::Task<SpacesLibrary> fetch() = 0;
};

// The spaces library of an organisation as the sidebars read it. Main thread.
class SpacesLibraryModel final : public QObject {
    Q_OBJECT

public:
    explicit SpacesLibraryModel(SpacesLibrarySource* source, QObject* parent = nullptr);

    const std::optional<SpacesLibrary>& library() const { return m_library; }
    bool loaded() const { return m_loaded; }
    std::exception_ptr error() const { return m_error; }

    QList<SpacesCard> activeSpaces() const;
    QList<SpacesCard> allSpaces() const;
    QList<SpacesTemplate> templates() const;
    bool canCreate() const;
    bool managesSpaces() const;
    std::optional<SpacesCard> space(const QString& id) const;

    // Fetches and stores the library; a failure keeps the last library and the error.
    QCoro::Task<> load();
    // Loads again when loaded and the shared change counter moved since.
    QCoro::Task<> refreshIfNeeded();

signals:
    void changed();

private:
    SpacesLibrarySource* m_source;
    std::optional<SpacesLibrary> m_library;
    bool m_loaded = false;
    qint64 m_seenVersion = -1;
    std::exception_ptr m_error;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
