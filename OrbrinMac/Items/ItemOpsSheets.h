#pragma once

#include <QObject>
#include <QPointer>

class ItemOps;
class QWidget;
class WorkChanges;

// Presents what the fields of one ItemOps ask for, over `host`: the rename
// and new-folder name sheets (and the folder creation behind the latter),
// the move sheet and the error alert. Closing a sheet clears its field.
class ItemOpsSheets final : public QObject {
    Q_OBJECT

public:
    ItemOpsSheets(ItemOps* ops, QWidget* host, WorkChanges* changes);

    QWidget* renameSheet() const { return m_rename; }
    QWidget* folderSheet() const { return m_folder; }
    QWidget* moveSheet() const { return m_move; }
    QWidget* alert() const { return m_alert; }

private:
    void update();

    QPointer<ItemOps> m_ops;
    QPointer<QWidget> m_host;
    WorkChanges* m_changes;
    QPointer<QWidget> m_rename;
    QPointer<QWidget> m_folder;
    QPointer<QWidget> m_move;
    QPointer<QWidget> m_alert;
};
