#pragma once

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Spaces/SpacesFolderTree.h"
#include "OrbrinKit/Workplace/WorkChanges.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

// The folders of one space for the move sheet, and the move itself. Main thread.
class ItemsFoldersModel final : public QObject {
    Q_OBJECT

public:
    ItemsFoldersModel(Workplace workplace, QString spaceId, WorkChanges* changes = &WorkChanges::shared(),
                      QObject* parent = nullptr);
    ~ItemsFoldersModel() override;

    const QString& spaceId() const { return m_spaceId; }
    // Another space loads its folders.
    void setSpaceId(const QString& spaceId);
    const QList<SpacesFolder>& folders() const { return m_folders; }
    bool loading() const { return m_loading; }
    const std::optional<OrbrinError>& error() const { return m_error; }
    void setError(std::optional<OrbrinError> error);

    // The spaces items may move to: active ones where the person is staff.
    QList<Space> spaces() const;
    QList<SpacesFolderTree::Row> rows(const QStringList& excludedIds) const;

    // An answer for a space no longer chosen is dropped.
    QCoro::Task<> load();
    // Moves the items under `parentId` of the chosen space; whether it worked.
    QCoro::Task<bool> move(QStringList ids, std::optional<QString> parentId);

signals:
    void changed();

private:
    Workplace m_workplace;
    QString m_spaceId;
    QPointer<WorkChanges> m_changes;
    QList<SpacesFolder> m_folders;
    bool m_loading = false;
    std::optional<OrbrinError> m_error;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
