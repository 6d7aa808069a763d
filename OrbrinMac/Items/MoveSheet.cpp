/*
 * Runs a dialog that lets the user pick a destination folder for a set of items and then asks an
 * ItemsFoldersModel to move them. The model signals `changed`, and the handler rebuilds the list
 * through `refill`, which carries the chosen folder over by its id. The current row of the list is
 * the only record of the choice: `target` reads it, and both `refill` and `move` rely on that.
 * `m_moving` is shared by `move` and `refill`, so that a list rebuilt during a move does not
 * enable the button again.
 */
#include "OrbrinMac/Items/MoveSheet.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/SpaceData.h"
#include "OrbrinCore/Localisation/L10n/SpacesApp.h"
#include "OrbrinCore/Localisation/L10nTable.h"
#include "OrbrinKit/Items/ItemsFoldersModel.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/ErrorAlert.h"
#include "OrbrinMac/Design/OrbrinButton.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

MoveSheet::MoveSheet(QList<ItemRef> items, Workplace workplace, WorkChanges* changes, QWidget* parent)
    : QDialog(parent), m_items(std::move(items))
{
    setObjectName(QStringLiteral("moveSheet"));
    setFixedWidth(460);
    // The first item decides the starting space, and an empty list of items gives an empty id.
    const QString spaceId = m_items.isEmpty() ? QString() : m_items.front().spaceId;
    m_model = new ItemsFoldersModel(std::move(workplace), spaceId, changes, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    auto* title = new QLabel(heading(m_items), this);
    title->setFont(Font::scaledWeight(TextStyle::title2, QFont::DemiBold));
    layout->addWidget(title);
    setWindowTitle(title->text());

    if (canChangeSpace(m_items)) {
        m_spaces = new QComboBox(this);
        m_spaces->setAccessibleName(L10n::SpacesApp::Table::space());
        for (const Space& space : m_model->spaces())
            m_spaces->addItem(space.name, space.id);
        // An id that is not in the list gives index -1, which leaves the picker without a
        // selection.
        m_spaces->setCurrentIndex(m_spaces->findData(spaceId));
        // `activated` fires only when the user picks an entry, so setting the index in code does
        // not send the model to another space.
        connect(m_spaces, &QComboBox::activated, this, [this](int index) {
            m_model->setSpaceId(m_spaces->itemData(index).toString());
        });
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(L10n::SpacesApp::Table::space(), this));
        row->addWidget(m_spaces, 1);
        layout->addLayout(row);
    }

    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumHeight(260);
    layout->addWidget(m_list);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new OrbrinButton(L10n::SpacesApp::cancel(), OrbrinButton::Kind::quiet, this);
    m_move = new OrbrinButton(L10n::SpaceData::Folder::move(), OrbrinButton::Kind::primary, this);
    buttons->addWidget(cancel);
    buttons->addWidget(m_move);
    layout->addLayout(buttons);
    connect(cancel, &OrbrinButton::clicked, this, &QDialog::reject);
    connect(m_move, &OrbrinButton::clicked, this, &MoveSheet::move);

    // The handler keeps its own copy of the space last shown, which is why the lambda is mutable.
    // Comparing it with the model's space tells a change of space from a plain reload.
    QString shownSpace = spaceId;
    connect(m_model, &ItemsFoldersModel::changed, this, [this, shownSpace]() mutable {
        // Another space starts again at its top level.
        if (m_model->spaceId() != shownSpace) {
            shownSpace = m_model->spaceId();
            // Row 0 is the top level and carries no folder id, so the `refill` below finds no
            // earlier choice to restore. Without this the old space's folder id would be looked up
            // among the new space's rows.
            m_list->setCurrentRow(0);
        }
        // While an alert is open, further `changed` signals do not stack a second one. Dismissing
        // it clears the model's error, through a guarded pointer because the model is destroyed
        // with the sheet.
        if (m_model->error() && !m_alert)
            m_alert = ErrorAlert::present(this, *m_model->error(), {[model = QPointer(m_model)] {
                                              if (model)
                                                  model->setError(std::nullopt);
                                          }, {}});
        refill();
    });
    // Filling once before loading puts the top-level row in place at once; folders that arrive
    // later come in through the `changed` handler, so the load's own continuation is empty.
    refill();
    QCoro::connect(m_model->load(), this, [] { });
}

// One file or list among the items is enough to take the space picker away for all of them. An
// empty list passes, because `none_of` is true for an empty range.
bool MoveSheet::canChangeSpace(const QList<ItemRef>& items)
{
    return std::none_of(items.cbegin(), items.cend(), [](const ItemRef& item) {
        return item.kind == QLatin1String("file") || item.kind == QLatin1String("list");
    });
}

// Exactly one item is named, with the "untitled" text standing in for an empty title; any other
// count, zero included, is shown as a number.
QString MoveSheet::heading(const QList<ItemRef>& items)
{
    if (items.size() == 1) {
        const QString title = items.front().title.isEmpty() ? L10n::SpacesApp::untitled() : items.front().title;
        return L10nTable::literal("Přesunout „%@“", {L10nTable::Argument::text(title)});
    }
    return L10nTable::literal("Přesunout %lld položek", {L10nTable::Argument::number(items.size())});
}

std::optional<QString> MoveSheet::target() const
{
    const QListWidgetItem* current = m_list->currentItem();
    if (!current)
        return std::nullopt;
    const QVariant id = current->data(Qt::UserRole);
    // The top-level row is created without `Qt::UserRole` data, so its value is invalid. A missing
    // current row and the top level therefore both come back as none.
    if (!id.isValid())
        return std::nullopt;
    return id.toString();
}

void MoveSheet::refill()
{
    // The choice has to be read before `clear`, which deletes the rows that hold it.
    const std::optional<QString> chosen = target();
    m_list->clear();
    const QColor ink = Colors::named(u"Ink");
    auto* top = new QListWidgetItem(QIcon(OrbrinIcon::pixmap(OrbrinIcon::Name::layers, false, 16, ink)),
                                    L10n::App::Mac::nejvyssiUrovenProstoru(), m_list);
    // The top level is the default choice; the loop below replaces it if the folder chosen earlier
    // is still among the rows.
    m_list->setCurrentItem(top);
    QStringList moving;
    for (const ItemRef& item : m_items)
        moving.append(item.id);
    const QIcon folder(OrbrinIcon::pixmap(OrbrinIcon::Name::folder, false, 16, ink));
    for (const SpacesFolderTree::Row& row : m_model->rows(moving)) {
        const QString title = row.folder.title.isEmpty() ? L10n::SpacesApp::untitled() : row.folder.title;
        auto* entry = new QListWidgetItem(folder, title, m_list);
        entry->setData(Qt::UserRole, row.folder.id);
        // 16 points per level.
        entry->setData(Qt::UserRole + 1, row.depth);
        // The indent is part of the text, four spaces for a level, so a folder at depth 2 starts
        // with eight. Identify a row by its `Qt::UserRole` id and not by its text.
        entry->setText(QString(row.depth * 4, QLatin1Char(' ')) + title);
        if (chosen == row.folder.id)
            m_list->setCurrentItem(entry);
    }
    m_move->setEnabled(!m_moving);
}

// Starts the move and closes the sheet only when it succeeds; after a failure the sheet stays open
// and the button works again. A second call while one is running returns at once.
void MoveSheet::move()
{
    if (m_moving)
        return;
    m_moving = true;
    m_move->setEnabled(false);
    QStringList ids;
    for (const ItemRef& item : m_items)
        ids.append(item.id);
    QPointer<MoveSheet> sheet = this;
    // `target` is read here, when the move starts, so a list rebuilt later does not change the
    // destination. The continuation checks the guarded pointer before it touches any member.
    QCoro::connect(m_model->move(ids, target()), this, [sheet](bool moved) {
        if (!sheet)
            return;
        sheet->m_moving = false;
        sheet->m_move->setEnabled(true);
        if (moved)
            sheet->accept();
    });
}
