#pragma once

#include "OrbrinKit/Items/ItemRef.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class ItemsFoldersModel;
class OrbrinButton;
class QComboBox;
class QListWidget;
class WorkChanges;

// Moves items into a folder of a space, to its top level, or (when none is a
// file or a list) into another space.
class MoveSheet final : public QDialog {
    Q_OBJECT

public:
    MoveSheet(QList<ItemRef> items, Workplace workplace, WorkChanges* changes, QWidget* parent = nullptr);

    // Whether the items may change space: none is a file or a list.
    static bool canChangeSpace(const QList<ItemRef>& items);
    static QString heading(const QList<ItemRef>& items);

    ItemsFoldersModel* model() const { return m_model; }
    QComboBox* spacePicker() const { return m_spaces; }
    QListWidget* folderList() const { return m_list; }
    OrbrinButton* moveButton() const { return m_move; }
    // The chosen folder; none for the top level.
    std::optional<QString> target() const;

    void move();

private:
    void refill();

    QList<ItemRef> m_items;
    ItemsFoldersModel* m_model = nullptr;
    QComboBox* m_spaces = nullptr;
    QListWidget* m_list = nullptr;
    OrbrinButton* m_move = nullptr;
    bool m_moving = false;
    QPointer<QWidget> m_alert;
};
