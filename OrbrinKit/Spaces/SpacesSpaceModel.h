#pragma once

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Records/Space.h"
#include "OrbrinCore/Spaces/SpacesChannel.h"
#include "OrbrinCore/Spaces/SpacesSpacePage.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QCoroTask>
#include <QObject>

#include <memory>
#include <optional>

// One space as a whole: its page (shell, overview, project) and its chat
// channels. Reports the person's visit once, after the first page load.
// Main thread.
class SpacesSpaceModel final : public QObject {
    Q_OBJECT

public:
    SpacesSpaceModel(Workplace workplace, Space space, QObject* parent = nullptr);

    const Workplace& workplace() const { return m_workplace; }
    const Space& space() const { return m_space; }
    const std::optional<SpacesSpacePage>& page() const { return m_page; }
    const QList<SpacesChannel>& channels() const { return m_channels; }
    bool loaded() const { return m_loaded; }
    bool visited() const { return m_visited; }
    const std::optional<OrbrinError>& error() const { return m_error; }
    void setError(std::optional<OrbrinError> error);
    qint64 seenChanges() const { return m_seenChanges; }

    std::optional<SpacesCard> card() const;
    std::optional<SpacesShell> shell() const;
    std::optional<SpacesOverview> overview() const;
    bool canEdit() const { return m_page && m_page->shell.canEdit; }
    bool canCreateItems() const { return m_page && m_page->shell.canCreateItems; }
    bool canUpload() const { return m_page && m_page->shell.canUpload; }
    bool isStaff() const { return m_page ? m_page->shell.isStaff : m_space.isStaff; }

    // The slug of the space's organisation in the account, else the open organisation's.
    QString orgSlug() const;

    QCoro::Task<> load();
    // Loads again once loaded when the shared change counter moved since.
    QCoro::Task<> refreshIfNeeded();

signals:
    void changed();

private:
    Workplace m_workplace;
    Space m_space;
    std::optional<SpacesSpacePage> m_page;
    QList<SpacesChannel> m_channels;
    bool m_loaded = false;
    bool m_visited = false;
    std::optional<OrbrinError> m_error;
    qint64 m_seenChanges = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
