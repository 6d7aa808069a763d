#pragma once

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Spaces/SpacesLibrary.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

// The spaces library of an organisation as the sidebars read it. Every
// instance starts from the last library this process loaded for the person
// and organisation. Main thread.
class SpacesLibraryModel final : public QObject {
    Q_OBJECT

public:
    explicit SpacesLibraryModel(Workplace workplace, QObject* parent = nullptr);

    const Workplace& workplace() const { return m_workplace; }
    const std::optional<SpacesLibrary>& library() const { return m_library; }
    bool loaded() const { return m_loaded; }
    const std::optional<OrbrinError>& error() const { return m_error; }
    void setError(std::optional<OrbrinError> error);
    qint64 seenChanges() const { return m_seenChanges; }

    QList<SpacesCard> activeSpaces() const;
    QList<SpacesCard> allSpaces() const;
    QList<SpacesTemplate> templates() const;
    bool canCreate() const;
    bool managesSpaces() const;
    std::optional<SpacesCard> space(const QString& id) const;
    // The card's address in the web app: the app address, then orgSlug/w/slug.
    std::optional<QUrl> webLink(const SpacesCard& card) const;

    // Fetches and stores the library; a failure keeps the last library and sets the error.
    QCoro::Task<> load();
    // Loads again when loaded and the shared change counter moved since.
    QCoro::Task<> refreshIfNeeded();
    // Flips the card's favourite at once and writes it; a failure flips it back.
    QCoro::Task<> toggleFavorite(SpacesCard card);

signals:
    void changed();

private:
    QString cacheKey() const;
    void setFavorite(const QString& id, bool favorite);

    Workplace m_workplace;
    std::optional<SpacesLibrary> m_library;
    bool m_loaded = false;
    std::optional<OrbrinError> m_error;
    qint64 m_seenChanges = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
