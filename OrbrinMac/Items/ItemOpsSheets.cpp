/*
 * Turns the pending requests held by an ItemOps into dialogs on a host widget. Each change of the
 * ItemOps runs update(), which opens a dialog for every request that has none yet. Closing a
 * dialog clears its request, and that ends the cycle: a request left set would open the dialog
 * again at the next change.
 */
#include "OrbrinMac/Items/ItemOpsSheets.h"

#include "OrbrinCore/Localisation/L10n/Folder.h"
#include "OrbrinCore/Localisation/L10n/SpaceModules.h"
#include "OrbrinCore/Localisation/L10n/SpacesApp.h"
#include "OrbrinKit/Items/ItemOps.h"
#include "OrbrinMac/Design/ErrorAlert.h"
#include "OrbrinMac/Items/MoveSheet.h"
#include "OrbrinMac/Items/NameSheet.h"

#include <QMessageBox>

ItemOpsSheets::ItemOpsSheets(ItemOps* ops, QWidget* host, WorkChanges* changes)
    : QObject(host), m_ops(ops), m_host(host), m_changes(changes)
{
    connect(m_ops, &ItemOps::changed, this, &ItemOpsSheets::update);
    // Requests made before this object existed sent their signal unheard, so they are picked up
    // here.
    update();
}

void ItemOpsSheets::update()
{
    if (!m_ops || !m_host)
        return;
    // The callbacks hold a guarded pointer because a dialog can outlive the ItemOps.
    const QPointer<ItemOps> ops = m_ops;
    // The four checks are independent, so one update can open several dialogs. The second
    // condition keeps repeated changes from stacking copies of the same one.
    if (m_ops->renaming() && !m_rename) {
        // Copied, since the request is cleared when the dialog finishes while the rename still
        // needs the item.
        const ItemRef item = *m_ops->renaming();
        auto* sheet = new NameSheet(L10n::SpaceModules::ItemMenu::rename(), L10n::SpacesApp::Details::save(),
                                    item.title, m_host);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(sheet, &NameSheet::saved, this, [ops, item](const QString& name) {
            if (ops)
                QCoro::connect(ops->rename(item, name), ops.data(), [] { });
        });
        // Finished comes after both saving and cancelling, so the request is cleared either way.
        connect(sheet, &QDialog::finished, this, [ops] {
            if (ops)
                ops->setRenaming(std::nullopt);
        });
        // Stored before open(), so an update that runs meanwhile finds the sheet in place.
        m_rename = sheet;
        sheet->open();
    }
    if (m_ops->naming() && !m_folder) {
        const ItemOps::NewFolder request = *m_ops->naming();
        auto* sheet = new NameSheet(L10n::Folder::newFolder(), L10n::SpacesApp::New::createShort(), QString(), m_host);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(sheet, &NameSheet::saved, this, [ops, request](const QString& name) {
            if (ops)
                QCoro::connect(ops->createFolder(request, name), ops.data(), [] { });
        });
        connect(sheet, &QDialog::finished, this, [ops] {
            if (ops)
                ops->setNaming(std::nullopt);
        });
        m_folder = sheet;
        sheet->open();
    }
    // An empty list means no move is wanted, which is why finishing sets an empty list.
    if (!m_ops->moving().isEmpty() && !m_move) {
        auto* sheet = new MoveSheet(m_ops->moving(), m_ops->workplace(), m_changes, m_host);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(sheet, &QDialog::finished, this, [ops] {
            if (ops)
                ops->setMoving({});
        });
        m_move = sheet;
        sheet->open();
    }
    if (m_ops->error() && !m_alert)
        m_alert = ErrorAlert::present(m_host, *m_ops->error(), {[ops] {
                                          if (ops)
                                              ops->setError(std::nullopt);
                                      }, {}});
}
