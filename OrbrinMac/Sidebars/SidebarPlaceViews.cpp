/*
 * Builds the sidebar's lists for four places: the organisation, one space, an app and the spaces
 * library. A shared base holds the scroll area and throws the whole content away on each rebuild;
 * the views add their rows in fill(). Changes in a model, the search or the navigation queue a
 * rebuild, and many at once lead to one. Clicks go to the navigation, edits to the models, whose
 * change signals bring the list up to date. Because rows are short-lived, handlers hold copied ids
 * and guarded pointers rather than references into a model.
 */
#include "OrbrinMac/Sidebars/SidebarPlaceViews.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/ContentWorkbench.h"
#include "OrbrinCore/Localisation/L10n/DocumentExport.h"
#include "OrbrinCore/Localisation/L10n/Nav.h"
#include "OrbrinCore/Localisation/L10n/Navigation.h"
#include "OrbrinCore/Localisation/L10n/Spaces.h"
#include "OrbrinCore/Localisation/L10n/SpacesApp.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinCore/Localisation/L10n/SpaceModules.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/Spaces.h"
#include "OrbrinCore/Tasks/LabelColor.h"
#include "OrbrinMac/Design/UndoBanner.h"
#include "OrbrinMac/Design/WebMenu.h"
#include "OrbrinMac/Design/WebMenuItems.h"
#include "OrbrinMac/Items/ItemOpsSheets.h"
#include "OrbrinMac/Items/NewItemMenu.h"
#include "OrbrinKit/Sidebars/SidebarSpaceMenu.h"
#include "OrbrinMac/Sidebars/SidebarParts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Maps an item's kind to the raw icon name that a row's options take. A kind not listed here falls
// back to "fileText", so a new kind still gets an icon.
QString itemIcon(const QString& kind)
{
    if (kind == QLatin1String("database"))
        return QStringLiteral("table2");
    if (kind == QLatin1String("list"))
        return QStringLiteral("listChecks");
    if (kind == QLatin1String("folder"))
        return QStringLiteral("folder");
    if (kind == QLatin1String("file"))
        return QStringLiteral("file");
    if (kind == QLatin1String("whiteboard"))
        return QStringLiteral("pencil");
    return QStringLiteral("fileText");
}

// Gives an action the stable last part of its object name, apart from the translated title. A
// divider has none; separators are added without a name.
QString spaceMenuName(SidebarSpaceMenu::Action action)
{
    using A = SidebarSpaceMenu::Action;
    switch (action) {
    case A::open: return QStringLiteral("open");
    case A::openInNewTab: return QStringLiteral("openInNewTab");
    case A::toggleFavorite: return QStringLiteral("toggleFavorite");
    case A::copyLink: return QStringLiteral("copyLink");
    case A::newTask: return QStringLiteral("newTask");
    case A::settings: return QStringLiteral("settings");
    case A::moveUp: return QStringLiteral("moveUp");
    case A::moveDown: return QStringLiteral("moveDown");
    case A::divider: break;
    }
    return QString();
}

} // namespace

// Turns the entries for a space into menu actions. An empty `shift` tells the entries that the
// space can't be moved from here; otherwise it is called with -1 for up and 1 for down.
void populateSpaceMenu(QMenu& menu, const QString& spaceId, SidebarNavigation* navigation,
                       SpacesLibraryModel* library, std::function<void(int)> shift)
{
    using A = SidebarSpaceMenu::Action;
    // The handlers run later, when the user picks an action, so they hold guarded pointers and do
    // nothing once the target is gone.
    QPointer<SidebarNavigation> nav = navigation;
    QPointer<SpacesLibraryModel> lib = library;
    for (const auto& entry : SidebarSpaceMenu::entries(spaceId, library, bool(shift))) {
        if (entry.action == A::divider) {
            menu.addSeparator();
            continue;
        }
        QIcon icon;
        // An icon name that isn't known leaves the icon empty, and the action still appears with
        // its title.
        if (const auto name = OrbrinIcon::nameFromRaw(entry.icon))
            icon = QIcon(OrbrinIcon::pixmap(*name, entry.filled, 16, Colors::named(u"Ink")));
        QAction* action = menu.addAction(icon, entry.title);
        action->setObjectName(QStringLiteral("sidebar.spaceMenu.") + spaceMenuName(entry.action));
        // Chosen per action and connected once after the switch, so a new action needs its case
        // here as well as a name in spaceMenuName().
        std::function<void()> run;
        switch (entry.action) {
        case A::open:
            run = [nav, spaceId] { if (nav) nav->go(SidebarRoute::space(spaceId)); };
            break;
        case A::openInNewTab:
            run = [nav, spaceId] { if (nav) nav->openTab(SidebarRoute::space(spaceId)); };
            break;
        case A::toggleFavorite:
            // The card is looked up when the action runs, not when the menu is built, so the
            // toggle starts from the space's present state. The library is also the context of the
            // wait for the task.
            run = [lib, spaceId] {
                if (!lib)
                    return;
                if (auto card = lib->space(spaceId))
                    QCoro::connect(lib->toggleFavorite(*card), lib.data(), [] { });
            };
            break;
        case A::copyLink:
            run = [lib, spaceId] {
                // Two steps can come up empty, the space and its link; in both cases the clipboard
                // keeps what it had.
                const auto card = lib ? lib->space(spaceId) : std::nullopt;
                if (const auto link = card ? lib->webLink(*card) : std::nullopt) {
                    QClipboard* clipboard = QGuiApplication::clipboard();
                    clipboard->clear();
                    clipboard->setText(link->toString(QUrl::FullyEncoded));
                }
            };
            break;
        case A::newTask:
            run = [nav, spaceId] { if (nav) nav->newTaskInSpace(spaceId); };
            break;
        case A::settings:
            run = [nav, spaceId] { if (nav) nav->go(SidebarRoute::spaceSection(spaceId, QStringLiteral("settings"))); };
            break;
        case A::moveUp:
            // `shift` is called unchecked, here and in the next case, so the entries may offer
            // moving only when they were told that it is set.
            run = [shift] { shift(-1); };
            break;
        case A::moveDown:
            run = [shift] { shift(1); };
            break;
        // Never reached, as the loop has already continued for dividers; the case keeps the switch
        // complete.
        case A::divider:
            break;
        }
        // With the menu as context the connection ends with the menu.
        QObject::connect(action, &QAction::triggered, &menu, run);
    }
}

// Sets up the frame of the list but no rows. fill() is virtual and can't reach a subclass from
// this constructor, so the subclasses call rebuild() at the end of their own.
SidebarListView::SidebarListView(SidebarFrameModel* frame, SidebarNavigation* navigation, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_navigation(navigation)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body = new QWidget(scroll);
    scroll->setWidget(m_body);
    outer->addWidget(scroll);
    if (m_frame) {
        // Takes the count as it stands, so a submit made before this view existed doesn't open
        // anything in it.
        m_seenSubmits = m_frame->search().submits;
        connect(m_frame, &SidebarFrameModel::searchChanged, this, [this] {
            // One signal covers both a changed query and a pressed Return; a changed submit count
            // tells them apart. If it goes from 3 to 4, submitted() runs once, and later query
            // changes at 4 just rebuild.
            if (m_frame->search().submits != m_seenSubmits) {
                // Stored before submitted(), which may change the search itself: should this slot
                // be entered again, the count already matches and the match isn't opened twice.
                m_seenSubmits = m_frame->search().submits;
                submitted();
            }
            scheduleRebuild();
        });
    }
    if (m_navigation)
        connect(m_navigation, &SidebarNavigation::changed, this, &SidebarListView::scheduleRebuild);
}

// Collects changes into one rebuild: the first sets the flag and queues the call, and the rest
// return until it has run. Queuing also lets a row finish its own signal before the rebuild
// deletes it.
void SidebarListView::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QMetaObject::invokeMethod(this, [this] {
        // A direct rebuild(), for example from setDensity(), may have run in the meantime and
        // cleared the flag; the queued call then has nothing left to do.
        if (m_rebuildPending)
            rebuild();
    }, Qt::QueuedConnection);
}

// Rebuilds at once instead of queuing, so it must not be called from inside a signal of one of the
// rows, which the rebuild deletes.
void SidebarListView::setDensity(InterfaceDensity density)
{
    if (m_density == density)
        return;
    m_density = density;
    rebuild();
}

void SidebarListView::rebuild()
{
    // Cleared first, so that a change arriving while fill() runs can queue another rebuild.
    m_rebuildPending = false;
    // The old layout has to go before a new one is set, since Qt refuses a second layout on the
    // same widget. Deleting it leaves the widgets alive, which is why the loop below removes them.
    delete m_body->layout();
    // Direct children are enough, because each deletes its own descendants. A recursive search
    // would list those too and the loop would delete them twice.
    for (QWidget* child : m_body->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->setSpacing(16);
    fill(layout);
    // Back rows are made without a density, so they get it here. The other rows carry it in their
    // options from the start.
    for (SidebarBackRow* back : m_body->findChildren<SidebarBackRow*>())
        back->setDensity(m_density);
    // Takes up the spare height, so a short list stays at the top.
    layout->addStretch(1);
}

// Searches all levels below the body, so rows inside folded groups are included. The pointers hold
// until the next rebuild.
QList<SidebarRow*> SidebarListView::rows() const
{
    return m_body->findChildren<SidebarRow*>();
}

// Compares with the row's object name and returns the first match, or null when no row has that
// name.
SidebarRow* SidebarListView::row(const QString& identifier) const
{
    for (SidebarRow* r : rows())
        if (r->objectName() == identifier)
            return r;
    return nullptr;
}

// Makes a row that opens a route, and marks it selected when the route equals the selection.
// Density and selection are set here, so callers needn't fill them in. `extras` can add its own
// actions after the one for opening in a new tab.
SidebarRow* SidebarListView::navigationRow(SidebarRow::Options options, const SidebarRoute& route,
                                           const std::optional<SidebarRoute>& selection, MenuExtras extras)
{
    options.selected = selection == route;
    options.density = m_density;
    auto* row = new SidebarRow(std::move(options));
    QPointer<SidebarNavigation> navigation = m_navigation;
    // The selection is the one from build time. A click on the selected row does nothing; with no
    // selection the comparison differs from any route, so the click navigates.
    connect(row, &SidebarRow::clicked, row, [navigation, route, selection] {
        if (navigation && selection != route)
            navigation->go(route);
    });
    connect(row, &SidebarRow::menuRequested, row, [row, navigation, route, extras](const QPoint& at) {
        QMenu menu(row);
        menu.addAction(L10n::App::Mac::otevritVNovemPanelu(), row, [navigation, route] {
            if (navigation)
                navigation->openTab(route);
        });
        if (extras)
            extras(menu);
        menu.exec(at);
    });
    return row;
}

// The counterpart of navigationRow() for a space: the leading tile shows its colour and icon, and
// the context menu comes from populateSpaceMenu(). `library` may be null, and an empty `shift`
// means that the space can't be moved from this list.
SidebarRow* SidebarListView::spaceRow(SidebarRow::Options options, const QString& spaceId,
                                      const std::optional<QString>& color, const std::optional<QString>& icon,
                                      const std::optional<SidebarRoute>& selection, SpacesLibraryModel* library,
                                      std::function<void(int)> shift)
{
    const SidebarRoute route = SidebarRoute::space(spaceId);
    options.selected = selection == route;
    options.density = m_density;
    // No colour unless it is one of the label colours.
    const std::optional<LabelColor> label = color ? EnumText::from<LabelColor>(*color) : std::nullopt;
    // Handed over as a function that makes a new tile, with the colour and icon copied into it.
    options.leading = [label, icon] { return new SpaceTile(label, icon, 24, 8); };
    // The mark and the title are read before the options are moved into the row, as they can't be
    // relied on afterwards.
    const bool unread = options.mark == SidebarMark::unread;
    const QString name = options.title;
    auto* row = new SidebarRow(std::move(options));
    // For an unread space the tooltip gives the unread text in place of the name, and the same
    // text is the spoken description.
    row->setToolTip(unread ? L10n::SpacesApp::unread() : name);
    row->setAccessibleDescription(unread ? L10n::SpacesApp::unread() : QString());
    QPointer<SidebarNavigation> navigation = m_navigation;
    QPointer<SpacesLibraryModel> lib = library;
    connect(row, &SidebarRow::clicked, row, [navigation, route, selection] {
        if (navigation && selection != route)
            navigation->go(route);
    });
    connect(row, &SidebarRow::menuRequested, row, [row, navigation, spaceId, lib, shift](const QPoint& at) {
        QMenu menu(row);
        populateSpaceMenu(menu, spaceId, navigation, lib, shift);
        menu.exec(at);
    });
    return row;
}

// ---- organisation

OrganizationSidebarView::OrganizationSidebarView(OrganizationSidebarModel* model, SidebarFrameModel* frame,
                                                 SidebarNavigation* navigation, QWidget* parent)
    : SidebarListView(frame, navigation, parent), m_model(model)
{
    setObjectName(QStringLiteral("sidebar.place.organization"));
    connect(m_model, &OrganizationSidebarModel::changed, this, &SidebarListView::scheduleRebuild);
    // Comes last, when m_model is set and fill() resolves to this class.
    rebuild();
}

// Translates a model row into row options and leaves click, selection and menu to navigationRow().
SidebarRow* OrganizationSidebarView::modelRow(const OrganizationSidebarModel::Row& row,
                                              const std::optional<SidebarRoute>& selection, MenuExtras extras)
{
    SidebarRow::Options options;
    options.title = row.title;
    options.icon = row.icon;
    options.count = row.count;
    if (row.unread)
        options.mark = SidebarMark::unread;
    options.disclosure = row.disclosure;
    // The row that leads to all spaces is the one drawn quiet among the spaces it follows.
    options.quiet = row.kind == OrganizationSidebarModel::Row::Kind::allSpaces;
    options.identifier = row.identifier;
    if (row.route == SidebarRoute::top(QStringLiteral("agent")))
        options.iconColor = Colors::named(u"LabelViolet");
    SidebarRow* widget = navigationRow(options, row.route, selection, std::move(extras));
    // The unread description is for destinations; other kinds of row show the mark without it.
    if (row.kind == OrganizationSidebarModel::Row::Kind::destination && row.unread)
        widget->setAccessibleDescription(L10n::App::Mac::neprecteneZpravy());
    return widget;
}

SidebarRow* OrganizationSidebarView::modelSpaceRow(const OrganizationSidebarModel::Row& row,
                                                   const std::optional<SidebarRoute>& selection,
                                                   std::function<void(int)> shift)
{
    SidebarRow::Options options;
    options.title = row.title;
    if (row.unread)
        options.mark = SidebarMark::unread;
    options.identifier = row.identifier;
    // The model has an empty string for a space without an icon, while spaceRow() expects no value
    // at all.
    const std::optional<QString> icon = row.icon.isEmpty() ? std::nullopt : std::optional<QString>(row.icon);
    return spaceRow(options, row.spaceId, row.color, icon, selection, m_model ? m_model->library() : nullptr,
                    std::move(shift));
}

// Has two forms. With a query it lists just the matches and returns; otherwise it shows the top
// and app rows, the spaces, the favourites if there are any, and the trash.
void OrganizationSidebarView::fill(QVBoxLayout* layout)
{
    if (!m_model)
        return;
    const auto selection = m_model->selection();
    const QString query = m_frame ? m_frame->search().query : QString();
    // Spaces alone don't count as a query, so the full list stays. The search itself gets the
    // query untrimmed.
    if (!query.trimmed().isEmpty()) {
        const auto results = m_model->search(query);
        if (!results.destinations.isEmpty() || !results.apps.isEmpty()) {
            auto* group = new SidebarGroup(QString(), false, false, false);
            for (const auto& row : results.destinations + results.apps)
                group->addRow(modelRow(row, selection));
            layout->addWidget(group);
        }
        if (!results.spaces.isEmpty()) {
            auto* group = new SidebarGroup(L10n::Nav::spaces(), false, false, false);
            // Found spaces get an empty `shift` and no drag handler, as a filtered list shows no
            // order that a move could refer to.
            for (const auto& row : results.spaces)
                group->addRow(modelSpaceRow(row, selection, {}));
            layout->addWidget(group);
        }
        if (!results.favorites.isEmpty()) {
            auto* group = new SidebarGroup(L10n::Navigation::favorites(), false, false, false);
            group->setObjectName(QStringLiteral("sidebar.group.favorites"));
            // The empty id list tells favoriteRow() that this is a search result, which leaves it
            // without dragging.
            for (const auto& favorite : results.favorites)
                group->addRow(favoriteRow(favorite, {}, selection));
            layout->addWidget(group);
        }
        if (results.empty())
            layout->addWidget(sidebarEmpty(L10n::SpacesApp::noMatch()));
        return;
    }
    auto* top = new SidebarGroup(QString(), false, false, false);
    for (const auto& row : m_model->topRows() + m_model->appRows())
        top->addRow(modelRow(row, selection));
    layout->addWidget(top);

    auto* spaces = new SidebarGroup(L10n::Nav::spaces(), true, m_model->spacesFolded(), false);
    QPointer<OrganizationSidebarModel> model = m_model;
    // The model keeps the fold state. The group is deleted at the next rebuild, and its successor
    // reads the state back through spacesFolded().
    connect(spaces, &SidebarGroup::foldedChanged, this, [model](bool folded) {
        if (model)
            model->setSpacesFolded(folded);
    });
    for (const auto& entry : m_model->spaceRows()) {
        // Bound to the space's id rather than its position, so a move still hits the right space
        // if the order changed after the row was built.
        SidebarRow* row = modelSpaceRow(entry, selection, [model, id = entry.spaceId](int offset) {
            if (model)
                model->shiftSpace(id, offset);
        });
        // The payload names the dragged space, and this row's space is the target. The result
        // tells the row whether the move was accepted; it is false when the model is gone.
        row->setReorder({SidebarDragPayload::List::space, entry.spaceId}, false,
                        [model, target = entry.spaceId](const SidebarDragPayload& payload, SidebarDropPlace place) {
                            return model && model->moveSpace(payload.id, target, place);
                        });
        spaces->addRow(row);
    }
    // Stands after the spaces with no drag handler, so it keeps its place at the end.
    spaces->addRow(modelRow(m_model->allSpacesRow(), selection));
    if (m_model->canCreateSpaces()) {
        // Made without a parent; setAccessory() puts it in the bar, which this group has because
        // it has a title.
        auto* create = new QToolButton;
        create->setAutoRaise(true);
        create->setIcon(OrbrinIcon::pixmap(OrbrinIcon::Name::plus, false, 16, Colors::named(u"InkSubtle")));
        create->setToolTip(L10n::Spaces::new_());
        create->setAccessibleName(L10n::Spaces::new_());
        connect(create, &QToolButton::clicked, this, &OrganizationSidebarView::createSpaceRequested);
        spaces->setAccessory(create);
    }
    layout->addWidget(spaces);

    const auto favorites = m_model->visibleFavorites();
    if (!favorites.isEmpty()) {
        auto* group = new SidebarGroup(L10n::Navigation::favorites(), true, m_model->favoritesFolded(), false);
        group->setObjectName(QStringLiteral("sidebar.group.favorites"));
        connect(group, &SidebarGroup::foldedChanged, this, [model](bool folded) {
            if (model)
                model->setFavoritesFolded(folded);
        });
        // The ids of all the visible favourites in their order, gathered before the first row is
        // made because each row needs the whole list for its move actions.
        QStringList ids;
        for (const auto& favorite : favorites)
            ids.append(favorite.id);
        for (const auto& favorite : favorites)
            group->addRow(favoriteRow(favorite, ids, selection));
        layout->addWidget(group);
    }

    auto* bottom = new SidebarGroup(QString(), false, false, false);
    bottom->addRow(modelRow(m_model->trashRow(), selection));
    layout->addWidget(bottom);
}

// Used for the full list and for search results; `ids` holds the visible order in the first case
// and is empty in the second.
SidebarRow* OrganizationSidebarView::favoriteRow(const FavoriteEntry& favorite, const QStringList& ids,
                                                const std::optional<SidebarRoute>& selection)
{
    const auto shown = m_model->favoriteRow(favorite, ids);
    SidebarRow::Options options;
    options.title = shown.title;
    // The tint is read in two ways. For a space icon it names a label colour, with gray when it
    // names none; for the rest it is already the name of a design colour.
    if (shown.spaceIcon) {
        options.icon = OrbrinIcon::rawValue(SpaceTile::iconName(shown.icon));
        const auto label = EnumText::from<LabelColor>(shown.tint);
        options.iconColor = Colors::named(Colors::labelColorName(label.value_or(LabelColor::gray)));
    } else {
        options.icon = shown.icon.value_or(QString());
        options.iconColor = Colors::named(shown.tint);
    }
    options.iconFilled = shown.filled;
    options.identifier = QStringLiteral("sidebar.favorite.") + favorite.id;
    SidebarRow* row = navigationRow(options, shown.route, selection);
    // The favourite menu replaces the plain open-in-new-tab menu.
    disconnect(row, &SidebarRow::menuRequested, nullptr, nullptr);
    // The handler asks the view for the menu when it is opened, so the view is guarded too, not
    // just the row.
    QPointer<OrganizationSidebarView> self = this;
    connect(row, &SidebarRow::menuRequested, row, [self, favorite, ids](const QPoint& at) {
        if (!self)
            return;
        // Not parented to the row: a rebuild while the menu is open deletes the row.
        const std::unique_ptr<QMenu> menu = self->favoriteMenu(favorite, ids);
        menu->exec(at);
    });
    row->setToolTip(shown.tooltip);
    // Without the visible order there is nothing to drag within, so a search result ends here.
    if (ids.isEmpty())
        return row;
    QPointer<OrganizationSidebarModel> model = m_model;
    row->setReorder({SidebarDragPayload::List::favorite, favorite.id}, false,
                    [model, favorite](const SidebarDragPayload& payload, SidebarDropPlace place) {
                        return model && model->moveFavorite(payload.id, favorite, place);
                    });
    return row;
}

// The caller owns the menu. Without a model it is empty but never null, so it can be run without a
// check. The handlers hold copies and guarded pointers and stay valid if the row that opened the
// menu is deleted.
std::unique_ptr<QMenu> OrganizationSidebarView::favoriteMenu(const FavoriteEntry& favorite, const QStringList& ids,
                                                             QWidget* parent) const
{
    auto menu = std::make_unique<QMenu>(parent);
    if (!m_model)
        return menu;
    // What the menu offers is settled now, while the handlers go back to the model when they run.
    const auto shown = m_model->favoriteRow(favorite, ids);
    const QPointer<OrganizationSidebarModel> model = m_model;
    const QPointer<SidebarNavigation> navigation = m_navigation;
    const SidebarRoute route = shown.route;
    const auto icon = [](OrbrinIcon::Name name, bool filled = false) {
        return QIcon(OrbrinIcon::pixmap(name, filled, 16, Colors::named(u"Ink")));
    };
    QMenu* m = menu.get();
    // Adds an action owned by the menu and names it. It returns the action so that a caller can
    // still disable it, as the move entries do.
    const auto add = [m](const QIcon& image, const QString& text, const char* name, std::function<void()> run) {
        QAction* action = m->addAction(image, text, m, std::move(run));
        action->setObjectName(QStringLiteral("sidebar.favoriteMenu.") + QLatin1String(name));
        return action;
    };
    add(icon(OrbrinIcon::Name::arrowUpRight), L10n::SpacesApp::Menu::open(), "open", [navigation, route] {
        if (navigation)
            navigation->go(route);
    });
    add(icon(OrbrinIcon::Name::plus), L10n::App::Mac::otevritVNovemPanelu(), "openInNewTab", [navigation, route] {
        if (navigation)
            navigation->openTab(route);
    });
    if (shown.canCopyLink)
        add(icon(OrbrinIcon::Name::link2), L10n::SpacesApp::Menu::copy(), "copyLink", [model, favorite] {
            // The link is fetched at the moment of copying; if there is none by then, the
            // clipboard isn't touched.
            if (const auto link = model ? model->favoriteLink(favorite) : std::nullopt) {
                QClipboard* clipboard = QGuiApplication::clipboard();
                clipboard->clear();
                clipboard->setText(*link);
            }
        });
    m->addSeparator();
    add(icon(OrbrinIcon::Name::star, true), L10n::App::Mac::Shell::unfavorite(), "unfavorite", [model, favorite] {
        if (model)
            model->removeFavorite(favorite);
    });
    // Both move actions appear together and the impossible one is disabled: the first of three
    // favourites can be expected to have up greyed and down active.
    if (shown.moveItems) {
        m->addSeparator();
        add(icon(OrbrinIcon::Name::arrowUp), L10n::App::Mac::Shell::moveUp(), "moveUp", [model, id = favorite.id, ids] {
            if (model)
                model->shiftFavorite(id, -1, ids);
        })->setEnabled(shown.canMoveUp);
        add(icon(OrbrinIcon::Name::arrowDown), L10n::App::Mac::Shell::moveDown(), "moveDown", [model, id = favorite.id, ids] {
            if (model)
                model->shiftFavorite(id, 1, ids);
        })->setEnabled(shown.canMoveDown);
    }
    return menu;
}

// Leaves the search for a found place. Both objects are checked up front, so the query isn't
// cleared when there is no navigation to follow it.
void SidebarListView::openMatch(const SidebarRoute& route)
{
    if (!m_frame || !m_navigation)
        return;
    // Emptied before navigating, so the list goes back to its full form instead of staying
    // filtered at the new place.
    m_frame->setQuery(QString());
    m_navigation->go(route);
}

// Called by the base class when the search's submit count changes, before the queued rebuild.
void OrganizationSidebarView::submitted()
{
    openFirstMatch(m_model);
}

// ---- space

SpaceSidebarView::SpaceSidebarView(SpaceSidebarModel* model, SidebarFrameModel* frame, SidebarNavigation* navigation,
                                   QWidget* parent)
    : SidebarListView(frame, navigation, parent), m_model(model)
{
    setObjectName(QStringLiteral("sidebar.place.space"));
    connect(m_model, &SpaceSidebarModel::changed, this, &SidebarListView::scheduleRebuild);
    connect(m_model, &SpaceSidebarModel::trashedChanged, this, &SpaceSidebarView::updateBanner);
    // Works on the same ops object that the item menu uses: the menu marks an item for renaming or
    // moving there. The constructor needs a live model, since ops() and changes() are read from
    // it.
    m_sheets = new ItemOpsSheets(m_model->ops(), this, m_model->changes());
    rebuild();
}

// No rebuild is needed: itemMenu() reads the favourites each time it makes a menu, so the next one
// opened uses the new value.
void SpaceSidebarView::setFavorites(ItemFavorites favorites)
{
    m_favorites = std::move(favorites);
}

// Builds the menu of one item in steps of growing rights: opening and copying for all, the
// favourite if favourites are set, new items in a folder for those who may create, and changes for
// those who may edit. `inTree` is false for search results.
std::unique_ptr<QMenu> SpaceSidebarView::itemMenu(const QString& itemId, bool inTree, QWidget* parent) const
{
    auto menu = std::make_unique<QMenu>(parent);
    const ContentTree::Item* found = m_model ? m_model->findItem(itemId) : nullptr;
    // An item that has vanished, or a space not yet there, gives an empty menu rather than null,
    // so the caller can run it without a check.
    if (!found || !m_model->space())
        return menu;
    // Copied because `found` points into the model, whose items can be replaced while the menu is
    // open.
    const ContentTree::Item item = *found;
    const ItemRef ref = m_model->itemRef(item);
    const QPointer<SpaceSidebarModel> model = m_model;
    const QPointer<ItemOps> ops = m_model->ops();
    const QPointer<SidebarNavigation> navigation = m_navigation;
    const QString spaceId = m_model->space()->id;
    const QString id = item.id;
    const auto icon = [](OrbrinIcon::Name name, bool filled = false) {
        return QIcon(OrbrinIcon::pixmap(name, filled, 16, Colors::named(u"Ink")));
    };
    QMenu* m = menu.get();

    m->addAction(icon(OrbrinIcon::Name::plus), L10n::App::Mac::otevritVNovemPanelu(), m, [navigation, id] {
        if (navigation)
            navigation->openTab(SidebarRoute::item(id));
    });
    m->addAction(icon(OrbrinIcon::Name::link2), L10n::SpacesApp::Menu::copy(), m, [model, id] {
        if (const auto link = model ? model->itemLink(id) : std::nullopt)
            QGuiApplication::clipboard()->setText(*link);
    });
    if (m_favorites) {
        // The state is read once for the icon and the text; the toggle function is copied, so
        // later changes to m_favorites don't affect an open menu.
        const bool favorite = m_favorites.contains(spaceId, id);
        const auto toggle = m_favorites.toggle;
        m->addAction(icon(OrbrinIcon::Name::star, favorite),
                     favorite ? L10n::App::Mac::Shell::unfavorite() : L10n::App::Mac::Shell::favorite(), m,
                     [toggle, spaceId, id] { toggle(spaceId, id); });
    }
    if (item.kind == QLatin1String("folder") && m_model->canCreateItems()) {
        m->addSeparator();
        QMenu* inside = m->addMenu(L10n::App::Mac::noveVeSlozce());
        // The same entries as in the space's add menu, with the folder as parent and its title as
        // the place, but without the entry for a task.
        NewItemMenuItems entries;
        entries.ops = ops;
        entries.space = *m_model->space();
        entries.parentId = id;
        entries.placeName = m_model->displayTitle(item);
        entries.canUpload = m_model->canUpload();
        entries.canAddTask = false;
        entries.open = [navigation](const QString& created) {
            if (navigation)
                navigation->go(SidebarRoute::item(created));
        };
        entries.fill(*inside);
    }
    // What follows alters the item, so without the right to edit the menu ends here.
    if (!m_model->canEdit())
        return menu;
    m->addSeparator();
    // Renaming, like moving below, just records the item on ops; the menu itself asks for no name
    // or target.
    m->addAction(icon(OrbrinIcon::Name::pencil), L10n::SpaceModules::ItemMenu::rename(), m, [ops, ref] {
        if (ops)
            ops->setRenaming(ref);
    });
    m->addAction(icon(OrbrinIcon::Name::folder), L10n::SpaceModules::ItemMenu::move(), m, [ops, ref] {
        if (ops)
            ops->setMoving({ref});
    });
    // Up and down refer to neighbours in the tree, which a flat list of search results doesn't
    // show.
    if (inTree) {
        m->addAction(icon(OrbrinIcon::Name::arrowUp), L10n::App::Mac::Shell::moveUp(), m, [model, id] {
            if (model)
                model->shift(id, -1);
        });
        m->addAction(icon(OrbrinIcon::Name::arrowDown), L10n::App::Mac::Shell::moveDown(), m, [model, id] {
            if (model)
                model->shift(id, 1);
        });
    }
    // Every kind but a list can be duplicated from here.
    if (item.kind != QLatin1String("list"))
        m->addAction(icon(OrbrinIcon::Name::copy), L10n::SpaceModules::ItemMenu::duplicate(), m, [ops, ref] {
            if (ops)
                QCoro::connect(ops->duplicate(ref), ops.data(), [] { });
        });
    m->addSeparator();
    // Runs without asking first. Once the model reports trashed items, updateBanner() offers to
    // undo it.
    QAction* trash = m->addAction(icon(OrbrinIcon::Name::trash2), L10n::SpaceModules::ItemMenu::trash(), m, [ops, ref] {
        if (ops)
            QCoro::connect(ops->trash({ref}), ops.data(), [] { });
    });
    trash->setProperty("destructive", true);
    return menu;
}

// Makes the row of an item for the tree and for search results; `reorder` tells them apart and
// also decides whether the menu has the move actions.
SidebarRow* SpaceSidebarView::treeRow(const SpaceSidebarModel::TreeRow& row, bool reorder)
{
    SidebarRow::Options options;
    options.title = row.title;
    options.icon = itemIcon(row.item.kind);
    options.depth = row.depth;
    // Left unset for an item that can't expand, which differs from false, the state of a closed
    // one.
    if (row.expandable)
        options.expanded = row.expanded;
    options.identifier = QStringLiteral("sidebar.item.") + row.item.id;
    const SidebarRoute route = SidebarRoute::item(row.item.id);
    QPointer<SpaceSidebarModel> model = m_model;
    const QString id = row.item.id;
    // The model has already decided whether the row is selected, so its own route is passed as the
    // selection, or none. That keeps the rule that a click on the selected row does nothing.
    SidebarRow* widget = navigationRow(options, route, row.selected ? std::optional(route) : std::nullopt);
    // The item menu replaces the plain open-in-new-tab menu.
    disconnect(widget, &SidebarRow::menuRequested, nullptr, nullptr);
    QPointer<SpaceSidebarView> self = this;
    connect(widget, &SidebarRow::menuRequested, widget, [self, id, reorder](const QPoint& at) {
        if (!self)
            return;
        // Not parented to the row: a rebuild while the menu is open deletes the row.
        const std::unique_ptr<QMenu> menu = self->itemMenu(id, reorder);
        menu->exec(at);
    });
    // The open state lives in the model, so it outlasts this row, which the next rebuild deletes.
    connect(widget, &SidebarRow::expandToggled, this, [model, id](bool open) {
        if (model)
            model->setOpen(id, open);
    });
    // Dragging needs both the tree and the right to edit. The second argument is true for folders
    // alone; the dragged item's id comes with the payload, and this row's item is the target.
    if (reorder && m_model->canEdit())
        widget->setReorder({SidebarDragPayload::List::item, id}, row.item.kind == QLatin1String("folder"),
                           [model, id](const SidebarDragPayload& payload, SidebarDropPlace place) {
                               return model && model->drop(payload.id, id, place);
                           });
    return widget;
}

// Needs a model with a space, as it dereferences space(); fill() has made sure of that before
// calling.
QWidget* SpaceSidebarView::makeAddMenu()
{
    auto* label = new QToolButton;
    label->setObjectName(QStringLiteral("sidebar.space.add"));
    label->setAutoRaise(true);
    label->setIcon(OrbrinIcon::pixmap(OrbrinIcon::Name::plus, false, 16, Colors::named(u"InkSubtle")));
    label->setText(L10n::SpacesApp::Add::rowLong());
    label->setToolButtonStyle(Qt::ToolButtonIconOnly);
    label->setAccessibleName(L10n::SpacesApp::Add::rowLong());
    // The space, its name and the rights are copied as they are now; the rebuild after a model
    // change makes a new menu with new values.
    NewItemMenuItems entries;
    entries.ops = m_model->ops();
    entries.space = *m_model->space();
    entries.placeName = m_model->space()->name;
    entries.canUpload = m_model->canUpload();
    entries.canAddTask = m_model->canCreateTasks();
    QPointer<SidebarNavigation> navigation = m_navigation;
    entries.open = [navigation](const QString& created) {
        if (navigation)
            navigation->go(SidebarRoute::item(created));
    };
    entries.newTask = [navigation](const QString& spaceId) {
        if (navigation)
            navigation->newTaskInSpace(spaceId);
    };
    // The entries are captured by value, so the menu can fill its column long after this method
    // has returned.
    auto* menu = new WebMenu(label, [entries](WebMenuColumn& column) { entries.fill(column); },
                             WebMenuPlacement::Edge::trailing);
    menu->setToolTip(L10n::SpacesApp::Add::rowLong());
    menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return menu;
}

// Replaces the banner rather than changing it: the old one always goes, and a new one comes only
// while the model has trashed items.
void SpaceSidebarView::updateBanner()
{
    if (m_banner) {
        // Hidden at once and deleted later, because this can run from the banner's own undo or
        // dismiss signal, where deleting it directly would pull it away under its caller.
        m_banner->hide();
        m_banner->deleteLater();
        m_banner = nullptr;
    }
    if (!m_model || m_model->trashed().isEmpty())
        return;
    // A child of the view and not of the scrolled body, so a rebuild doesn't delete it and it
    // doesn't scroll with the rows.
    auto* banner = new UndoBanner(L10n::App::Mac::presunutoDoKose(), this);
    banner->setObjectName(QStringLiteral("sidebar.space.undoTrash"));
    const QPointer<SpaceSidebarModel> model = m_model;
    connect(banner, &UndoBanner::undo, this, [model] {
        if (model)
            model->undoTrash();
    });
    connect(banner, &UndoBanner::dismissed, this, [model] {
        if (model)
            model->dismissTrash();
    });
    m_banner = banner;
    // Placed before it is shown, so it doesn't flash at the corner; raise() then puts it above the
    // scroll area.
    placeBanner();
    banner->show();
    banner->raise();
}

void SpaceSidebarView::placeBanner()
{
    if (!m_banner)
        return;
    const QSize hint = m_banner->sizeHint();
    // Keeps 8 free on each side. In a view 240 wide a banner asking for 300 gets 224 at x = 8, and
    // one asking for 180 keeps 180 at x = 30. Its bottom edge stays 8 above the view's.
    const int width = std::min(hint.width(), this->width() - 16);
    m_banner->setGeometry((this->width() - width) / 2, height() - hint.height() - 8, width, hint.height());
}

void SpaceSidebarView::resizeEvent(QResizeEvent* event)
{
    SidebarListView::resizeEvent(event);
    // The banner is in no layout, so it has to be placed by hand at each new size.
    placeBanner();
}

// Lays out the back row and the space switcher, then either the search results or the sections
// with the content tree between them.
void SpaceSidebarView::fill(QVBoxLayout* layout)
{
    auto* back = new SidebarBackRow(L10n::Nav::spaces(), L10n::App::Mac::zpetNaProstory());
    QPointer<SidebarNavigation> navigation = m_navigation;
    connect(back, &SidebarBackRow::clicked, this, [navigation] {
        if (navigation)
            navigation->go({SidebarRoute::Kind::spacesLibrary, QStringLiteral("spaces"), {}, MoreItem::spaces});
    });
    // Added before the model is checked, so there is a way back even while the space isn't there.
    layout->addWidget(back);
    if (!m_model || !m_model->space())
        return;
    setAccessibleName(m_model->space()->name);
    auto* switcher = new QToolButton;
    switcher->setObjectName(QStringLiteral("sidebar.spaceSwitcher"));
    switcher->setAccessibleName(L10n::SpacesApp::switchSpace());
    switcher->setAccessibleDescription(m_model->space()->name);
    switcher->setAutoRaise(true);
    switcher->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    switcher->setMinimumHeight(44);
    {
        // The face: the space's icon in its colour, name and subtitle, a chevron.
        const Space& space = *m_model->space();
        auto* face = new QHBoxLayout(switcher);
        face->setContentsMargins(12, 8, 12, 8);
        face->setSpacing(8);
        const OrbrinIcon::Name iconName = SpaceTile::iconName(space.icon);
        auto* icon = new OrbrinIconView(iconName, 20, OrbrinIcon::hasFilled(iconName), switcher);
        icon->setObjectName(QStringLiteral("icon"));
        icon->setColorName(SpaceSquare::colorName(space.color));
        icon->setFixedSize(20, 20);
        face->addWidget(icon);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(0);
        auto* name = new QLabel(space.name, switcher);
        name->setObjectName(QStringLiteral("name"));
        name->setFont(Font::scaledWeight(TextStyle::title3, QFont::Medium));
        name->setStyleSheet(QStringLiteral("color: %1").arg(Colors::named(u"Ink").name()));
        lines->addWidget(name);
        const QString subtitle = m_model->switcherSubtitle();
        // Without a subtitle no label is made, so an empty line doesn't add to the height.
        if (!subtitle.isEmpty()) {
            auto* sub = new QLabel(subtitle, switcher);
            sub->setObjectName(QStringLiteral("subtitle"));
            sub->setFont(Font::scaled(TextStyle::body));
            sub->setStyleSheet(QStringLiteral("color: %1").arg(Colors::named(u"InkMuted").name()));
            lines->addWidget(sub);
        }
        face->addLayout(lines, 1);
        auto* chevron = new OrbrinIconView(OrbrinIcon::Name::chevronDown, 16, false, switcher);
        chevron->setColorName(QStringLiteral("InkMuted"));
        face->addWidget(chevron);
        // Comes after all the parts are in place. They let the mouse through, so hover and clicks
        // reach the button beneath and not the labels on it.
        for (QWidget* part : switcher->findChildren<QWidget*>())
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A tool button's own size hint ignores the layout put on it, so the height is taken from
        // the layout: parts 34 high plus margins of 8 and 8 give 50, and anything below 44 is
        // raised to 44.
        switcher->setMinimumHeight(std::max(44, face->sizeHint().height()));
        // "FillHover" at rest, "FillCurrent" under the pointer.
        switcher->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 12px; }"
                                               "QToolButton:hover { background: %2; }")
                                    .arg(Colors::named(u"FillHover").name(QColor::HexArgb),
                                         Colors::named(u"FillCurrent").name(QColor::HexArgb)));
    }
    // The menu: the organisation's spaces, the current one checked, then the spaces library.
    QPointer<SpaceSidebarModel> model = m_model;
    // Outlives this call, so it captures guarded pointers and reads the spaces from the model when
    // it runs. Without a model it adds no rows.
    auto content = [model, navigation](WebMenuColumn& column) {
        if (!model)
            return;
        const QString currentId = model->spaceId();
        for (const Space& space : model->switchableSpaces()) {
            const auto color = space.color ? EnumText::from<LabelColor>(*space.color) : std::nullopt;
            auto* tile = new SpaceTile(color, space.icon, 20, 4);
            auto* row = new WebMenuButton(space.name, {.checked = space.id == currentId, .leading = tile},
                [model, navigation, id = space.id] {
                    if (!model || !navigation)
                        return;
                    // The model decides where a switch leads and may give no target; the click
                    // then changes nothing.
                    if (const auto target = model->switchTarget(id))
                        navigation->go(*target);
                });
            row->setObjectName(QStringLiteral("sidebar.spaceSwitcher.") + space.id);
            column.add(row);
        }
        column.add(WebMenuItems::divider(&column));
        auto* all = WebMenuRow::plain(L10n::Nav::allSpaces(), OrbrinIcon::Name::folder, [navigation] {
            if (navigation)
                navigation->go({SidebarRoute::Kind::spacesLibrary, QStringLiteral("spaces"), {}, MoreItem::spaces});
        });
        all->setObjectName(QStringLiteral("sidebar.spaceSwitcher.allSpaces"));
        column.add(all);
    };
    auto* menu = new WebMenu(switcher, content, WebMenuPlacement::Edge::leading, 288);
    menu->setObjectName(QStringLiteral("sidebar.spaceSwitcher.menu"));
    // The menu widget goes into the layout, not the button, which was handed to it as its face.
    layout->addWidget(menu);

    const QString query = m_frame ? m_frame->search().query : QString();
    // No value means that there is no search, and an empty list that nothing matched. The first
    // goes on to the normal content, the second shows the line for no match.
    if (const auto results = m_model->searchResults(query)) {
        auto* group = new SidebarGroup(QString(), false, false, false);
        for (const auto& row : *results)
            group->addRow(treeRow(row, false));
        if (results->isEmpty())
            group->addRow(sidebarEmpty(L10n::SpacesApp::noMatch()));
        layout->addWidget(group);
        // While searching, neither the sections nor the tree is shown.
        return;
    }
    const auto selection = m_model->selection();
    // Captures by reference, which holds because it is called within this method and never stored.
    auto sectionRow = [&](const SpaceSidebarModel::SectionRow& section) {
        SidebarRow::Options options;
        options.title = section.title;
        options.icon = section.icon;
        options.count = section.count;
        if (section.unread)
            options.mark = SidebarMark::unread;
        options.identifier = QStringLiteral("sidebar.space.") + section.section;
        SidebarRow* row = navigationRow(options, section.route, selection);
        row->setAccessibleDescription(section.unread ? L10n::SpacesApp::unread() : QString());
        return row;
    };
    const auto sections = m_model->sectionRows();
    auto* top = new SidebarGroup(QString(), false, false, false);
    // Takes all sections but the three named ones, and the loop at the end takes just those three.
    // The tests are exact opposites, so a section appears once, and a new kind of section lands up
    // here.
    for (const auto& section : sections)
        if (section.section != QLatin1String("people") && section.section != QLatin1String("settings")
            && section.section != QLatin1String("trash"))
            top->addRow(sectionRow(section));
    layout->addWidget(top);

    // The head opens the content page instead of folding, hence the last true and the two false
    // values before it.
    auto* contents = new SidebarGroup(L10n::DocumentExport::contentsTitle(), false, false, true);
    if (m_model->canCreateItems()) {
        m_addMenu = makeAddMenu();
        contents->setAccessory(m_addMenu);
    }
    const QString spaceId = m_model->spaceId();
    connect(contents, &SidebarGroup::opened, this, [navigation, spaceId] {
        if (navigation)
            navigation->go(SidebarRoute::spaceSection(spaceId, QStringLiteral("content")));
    });
    // Rows here may be dragged, unlike the same rows in search results; treeRow() still checks the
    // right to edit.
    for (const auto& row : m_model->treeRows())
        contents->addRow(treeRow(row, true));
    if (m_model->treeEmpty())
        contents->addRow(sidebarEmpty(L10n::ContentWorkbench::emptyLevel()));
    layout->addWidget(contents);

    auto* rest = new SidebarGroup(QString(), false, false, false);
    for (const auto& section : sections)
        if (section.section == QLatin1String("people") || section.section == QLatin1String("settings")
            || section.section == QLatin1String("trash"))
            rest->addRow(sectionRow(section));
    layout->addWidget(rest);
}

void SpaceSidebarView::submitted()
{
    openFirstMatch(m_model);
}

// ---- app

AppSidebarView::AppSidebarView(AvailableApp app, QString organizationName, SidebarFrameModel* frame,
                               SidebarNavigation* navigation, QWidget* parent)
    : SidebarListView(frame, navigation, parent), m_app(std::move(app)), m_organizationName(std::move(organizationName))
{
    // There is no model to listen to: the app and the organisation's name are fixed for the life
    // of the view, and rebuilds come from the search, the navigation and the density.
    setObjectName(QStringLiteral("sidebar.place.app"));
    setAccessibleName(sidebarAppName(m_app.app));
    rebuild();
}

// Shared by fill() and submitted(), so Return opens the item that stands first in the list. The
// app's own order is kept.
QList<MoreItem> AppSidebarView::matches() const
{
    const QString query = m_frame ? m_frame->search().trimmed() : QString();
    QList<MoreItem> out;
    for (MoreItem item : m_app.items)
        if (sidebarMatches(moreItemTitle(item), query))
            out.append(item);
    return out;
}

void AppSidebarView::fill(QVBoxLayout* layout)
{
    auto* back = new SidebarBackRow(m_organizationName, L10n::App::Mac::zpetNaOrganizaci());
    QPointer<SidebarNavigation> navigation = m_navigation;
    connect(back, &SidebarBackRow::clicked, this, [navigation] {
        if (navigation)
            navigation->go(SidebarRoute::top(QStringLiteral("home")));
    });
    layout->addWidget(back);
    // The selection comes from the current module; outside any module there is none, and a click
    // on any row navigates.
    std::optional<SidebarRoute> selection;
    if (m_navigation && m_navigation->current().module)
        selection = SidebarRoute::moduleItem(*m_navigation->current().module);
    auto* group = new SidebarGroup(sidebarAppName(m_app.app), false, false, false);
    const QList<MoreItem> items = matches();
    for (MoreItem item : items) {
        SidebarRow::Options options;
        options.title = moreItemTitle(item);
        options.icon = moreItemIcon(item);
        options.identifier = QStringLiteral("sidebar.") + EnumText::raw(m_app.app) + QLatin1Char('.') + EnumText::raw(item);
        group->addRow(navigationRow(options, SidebarRoute::moduleItem(item), selection));
    }
    if (items.isEmpty())
        group->addRow(sidebarEmpty(L10n::SpacesApp::noMatch()));
    layout->addWidget(group);
}

void AppSidebarView::submitted()
{
    // Matches again rather than reading the rows: the rebuild is queued after this call, so the
    // rows on screen may still belong to the previous query.
    const QList<MoreItem> items = matches();
    if (!items.isEmpty())
        openMatch(SidebarRoute::moduleItem(items.front()));
}

// ---- spaces library

SpacesSidebarView::SpacesSidebarView(SpacesSidebarModel* model, SidebarFrameModel* frame,
                                     SidebarNavigation* navigation, QWidget* parent)
    : SidebarListView(frame, navigation, parent), m_model(model)
{
    setObjectName(QStringLiteral("sidebar.place.spaces"));
    setAccessibleName(L10n::Nav::spaces());
    connect(m_model, &SpacesSidebarModel::changed, this, &SidebarListView::scheduleRebuild);
    // Comes after m_model is set, because fill() returns at once without it.
    rebuild();
}

void SpacesSidebarView::fill(QVBoxLayout* layout)
{
    if (!m_model)
        return;
    const QString query = m_frame ? m_frame->search().query : QString();
    // The current route itself is the selection, so shelves and spaces are compared with it
    // directly.
    const std::optional<SidebarRoute> selection =
        m_navigation ? std::optional<SidebarRoute>(m_navigation->current()) : std::nullopt;
    auto* back = new SidebarBackRow(m_model->organizationName(), L10n::App::Mac::zpetNaOrganizaci());
    QPointer<SidebarNavigation> navigation = m_navigation;
    connect(back, &SidebarBackRow::clicked, this, [navigation] {
        if (navigation)
            navigation->go(SidebarRoute::top(QStringLiteral("home")));
    });
    layout->addWidget(back);

    // Serves the shelves at the top and the archive row at the bottom alike. A shelf without a
    // count gets 0.
    const auto shelfRow = [&](const SpacesSidebarModel::Shelf& shelf) {
        SidebarRow::Options options;
        options.title = shelf.name;
        options.icon = shelf.icon;
        options.count = shelf.count.value_or(0);
        options.identifier = QStringLiteral("sidebar.spaces.") + shelf.route.id;
        return navigationRow(options, shelf.route, selection);
    };
    const auto shelves = m_model->shelves(query);
    if (!shelves.isEmpty()) {
        auto* group = new SidebarGroup(L10n::Nav::spaces(), false, false, false);
        for (const auto& shelf : shelves)
            group->addRow(shelfRow(shelf));
        layout->addWidget(group);
    }
    // The groups arrive already filtered by the query, so this loop needs no test of its own.
    const auto groups = m_model->groups(query);
    for (const auto& kindGroup : groups) {
        auto* group = new SidebarGroup(kindGroup.title, false, false, false);
        for (const auto& entry : kindGroup.entries) {
            SidebarRow::Options options;
            options.title = entry.name;
            if (entry.unread)
                options.mark = SidebarMark::unread;
            options.identifier = QStringLiteral("sidebar.space.") + entry.id;
            // Without a library or a `shift` the row's menu is built with neither, so spaces can't
            // be moved from this list.
            SidebarRow* row = spaceRow(options, entry.id, entry.color, entry.icon, selection, nullptr, {});
            group->addRow(row);
        }
        layout->addWidget(group);
    }
    if (m_model->showsNoMatch(query))
        layout->addWidget(sidebarEmpty(L10n::SpacesApp::noMatch()));
    // The group is made only if at least one of its two rows will be in it, which avoids an empty
    // block with its spacing.
    if (m_model->showsNewSpace(query) || m_model->archivedItem(query)) {
        auto* bottom = new SidebarGroup(QString(), false, false, false);
        if (m_model->showsNewSpace(query)) {
            SidebarRow::Options options;
            options.title = L10n::Spaces::new_();
            options.icon = QStringLiteral("plus");
            options.identifier = QStringLiteral("sidebar.spaces.new");
            // This row leads to no route and so isn't made by navigationRow(), which would have
            // set the density. A click emits a signal and leaves creating the space to the
            // listener.
            options.density = density();
            auto* create = new SidebarRow(options);
            connect(create, &SidebarRow::clicked, this, &SpacesSidebarView::createSpaceRequested);
            bottom->addRow(create);
        }
        if (const auto archived = m_model->archivedItem(query))
            bottom->addRow(shelfRow(*archived));
        layout->addWidget(bottom);
    }
}

void SpacesSidebarView::submitted()
{
    openFirstMatch(m_model);
}
