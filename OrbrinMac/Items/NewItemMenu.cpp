/*
 * Decides which "create new" entries a place offers, fills a native menu or a popup column with
 * them and carries out the chosen one. Both `fill` overloads take the optional entries from
 * `entries` and route each click to `choose`. From there a task or an upload goes to a callback, a
 * folder goes to ItemOps as a naming request, and the other kinds are created through ItemOps
 * straight away.
 */
#include "OrbrinMac/Items/NewItemMenu.h"

#include "OrbrinCore/Localisation/L10n/Create.h"
#include "OrbrinCore/Localisation/L10n/SpacesApp.h"
#include "OrbrinCore/Localisation/L10n/TaskDatabase.h"
#include "OrbrinKit/Items/ItemOps.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/WebMenuItems.h"

#include <QLabel>
#include <QMenu>
#include <QUuid>

namespace {

// A template document is created as an ordinary document. Task, folder and upload give none,
// because `choose` handles them before it asks for a kind.
std::optional<ItemsRepository::NewKind> kindOf(NewItemMenuItems::Entry entry)
{
    using E = NewItemMenuItems::Entry;
    using K = ItemsRepository::NewKind;
    switch (entry) {
    case E::doc: return K::doc;
    case E::note: return K::note;
    case E::templateDoc: return K::doc;
    case E::list: return K::list;
    case E::database: return K::database;
    default: return std::nullopt;
    }
}

QIcon menuIcon(OrbrinIcon::Name name)
{
    return QIcon(OrbrinIcon::pixmap(name, false, 16, Colors::named(u"Ink")));
}

} // namespace

// A task is offered only at the top of a space, and an upload only when it is both permitted and
// has a callback. Inside a folder without uploads this leaves the six fixed entries.
QList<NewItemMenuItems::Entry> NewItemMenuItems::entries() const
{
    QList<Entry> out;
    if (canAddTask && !parentId)
        out.append(Entry::task);
    out.append({Entry::doc, Entry::note, Entry::templateDoc, Entry::list, Entry::database, Entry::folder});
    if (canUpload && upload)
        out.append(Entry::upload);
    return out;
}

QString NewItemMenuItems::text(Entry entry)
{
    namespace Rows = L10n::SpacesApp::Add::Rows;
    switch (entry) {
    case Entry::task: return Rows::task();
    case Entry::doc: return Rows::doc();
    case Entry::note: return Rows::note();
    case Entry::templateDoc: return Rows::template_();
    case Entry::list: return L10n::SpacesApp::Detail::tasks();
    case Entry::database: return L10n::TaskDatabase::Create::empty();
    case Entry::folder: return Rows::folder();
    case Entry::upload: return Rows::upload();
    }
    // Reached only by a value outside the enumeration; the switch covers every named entry.
    return {};
}

OrbrinIcon::Name NewItemMenuItems::icon(Entry entry)
{
    using N = OrbrinIcon::Name;
    switch (entry) {
    case Entry::task: return N::squareCheckBig;
    case Entry::doc: return N::fileText;
    case Entry::note: return N::pencil;
    case Entry::templateDoc: return N::layoutGrid;
    case Entry::list: return N::listChecks;
    case Entry::database: return N::table2;
    case Entry::folder: return N::folder;
    case Entry::upload: return N::upload;
    }
    return N::fileText;
}

void NewItemMenuItems::choose(Entry entry) const
{
    if (entry == Entry::task) {
        if (newTask)
            newTask(space.id);
        return;
    }
    if (entry == Entry::upload) {
        if (upload)
            upload();
        return;
    }
    // The task and upload entries above work without ItemOps; everything below needs it, and the
    // guarded pointer is null once it has been destroyed.
    if (!ops)
        return;
    if (entry == Entry::folder) {
        // Nothing is created yet: this only records the request, with a fresh id, the space and
        // the parent, so that a name can be asked for first.
        ops->setNaming(ItemOps::NewFolder {QUuid::createUuid(), space.id, parentId});
        return;
    }
    const auto kind = kindOf(entry);
    if (!kind)
        return;
    // Creation finishes later, when this object may be gone, so the continuation holds its own
    // copy of the callback. It opens the item only if creation returned an id.
    const auto opener = open;
    QCoro::connect(ops->create(*kind, space.id, parentId), ops.data(), [opener](const std::optional<QString>& id) {
        if (id && opener)
            opener(*id);
    });
}

void NewItemMenuItems::fill(QMenu& menu) const
{
    const QList<Entry> offered = entries();
    const auto add = [&](QMenu& into, Entry entry) {
        // The action keeps a copy of the whole struct, since a menu can outlive the object that
        // filled it.
        const NewItemMenuItems items = *this;
        into.addAction(menuIcon(icon(entry)), text(entry), &menu, [items, entry] { items.choose(entry); });
    };
    menu.addSection(L10n::Create::newIn(placeName));
    for (Entry entry : {Entry::task, Entry::doc, Entry::note, Entry::templateDoc})
        if (offered.contains(entry))
            add(menu, entry);
    menu.addSection(L10n::SpacesApp::Add::Groups::organize());
    QMenu* databases = menu.addMenu(menuIcon(OrbrinIcon::Name::table2), L10n::SpacesApp::Add::Rows::database());
    // List, database and folder are added without asking `offered`, because `entries` includes
    // them in every case. If one of them becomes conditional there, it needs a check here too.
    add(*databases, Entry::list);
    add(*databases, Entry::database);
    add(menu, Entry::folder);
    if (offered.contains(Entry::upload))
        add(menu, Entry::upload);
}

// Appends to the column without clearing it, as the menu form does with its menu. There is no
// submenu here, so list and database stand directly under the second caption.
void NewItemMenuItems::fill(WebMenuColumn& column) const
{
    const QList<Entry> offered = entries();
    const auto add = [&](Entry entry) {
        const NewItemMenuItems items = *this;
        column.add(WebMenuRow::plain(text(entry), icon(entry), [items, entry] { items.choose(entry); }));
    };
    column.add(WebMenuItems::caption(L10n::Create::newIn(placeName)));
    for (Entry entry : {Entry::task, Entry::doc, Entry::note, Entry::templateDoc})
        if (offered.contains(entry))
            add(entry);
    column.add(WebMenuItems::divider(nullptr));
    column.add(WebMenuItems::caption(L10n::SpacesApp::Add::Groups::organize()));
    for (Entry entry : {Entry::list, Entry::database, Entry::folder, Entry::upload})
        if (offered.contains(entry))
            add(entry);
}
