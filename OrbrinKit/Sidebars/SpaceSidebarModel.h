#pragma once

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Sidebars/ContentTree.h"
#include "OrbrinCore/Spaces/SpacesSpacePage.h"
#include "OrbrinKit/Items/ItemOps.h"
#include "OrbrinKit/Sidebars/SidebarPlace.h"
#include "OrbrinKit/Spaces/SpacesSpaceModel.h"
#include "OrbrinKit/Workplace/WorkChanges.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>

class QSettings;

// Loads one space's page (shell, overview) in place of the space's own model.
class SpacePageSource {
public:
    virtual ~SpacePageSource() = default;
    virtual QCoro::Task<SpacesSpacePage> load(QString spaceId) = 0;
};

// Writes the order keys of reordered items.
class ItemPlacement {
public:
    virtual ~ItemPlacement() = default;
    virtual QCoro::Task<QHash<QString, QString>> positions(QStringList ids) = 0;
    virtual QCoro::Task<> place(QString id, std::optional<QString> parentId, QString key, QString updatedBy) = 0;
};

// The sidebar of one space: its section rows, the content tree with its
// expanded nodes and order keys, search over the items, and reordering.
class SpaceSidebarModel : public QObject {
    Q_OBJECT

public:
    struct SectionRow {
        QString section;
        QString title;
        QString icon;
        int count = 0;
        bool unread = false;
        SidebarRoute route;
        bool operator==(const SectionRow&) const = default;
    };
    struct TreeRow {
        ContentTree::Item item;
        QString title;
        int depth = 0;
        bool expandable = false;
        bool expanded = false;
        bool selected = false;
        bool operator==(const TreeRow&) const = default;
    };

    static constexpr int searchLimit = 30;
    static QString treeKey(const QString& spaceId) { return QStringLiteral("orbrin.mac.sidebar.tree.") + spaceId; }

    // Without `pages` the page comes from the space's own SpacesSpaceModel.
    SpaceSidebarModel(Workplace workplace, QString spaceId, SidebarNavigation* navigation, QSettings* defaults,
                      SpacePageSource* pages, ItemPlacement* placement, WorkChanges* changes,
                      QObject* parent = nullptr);
    ~SpaceSidebarModel() override;

    const QString& spaceId() const { return m_spaceId; }
    // The account's space; none leaves only the back row.
    const std::optional<Space>& space() const { return m_space; }
    // The space's page model; none without the space, a backend, or with a page source.
    SpacesSpaceModel* spaceModel() const { return m_model; }
    bool loaded() const { return m_page.has_value(); }
    const std::optional<SpacesSpacePage>& page() const { return m_page; }
    const std::optional<OrbrinError>& error() const { return m_error; }
    const ContentTree::Positions& positions() const { return m_positions; }
    const QSet<QString>& openIds() const { return m_open; }
    bool canEdit() const { return m_page && m_page->shell.canEdit; }
    bool canCreateItems() const { return m_page && m_page->shell.canCreateItems; }
    bool isStaff() const { return m_page && m_page->shell.isStaff; }
    bool canUpload() const { return m_page && m_page->shell.canUpload; }
    bool canCreateTasks() const { return m_page && m_page->shell.canCreateTasks.value_or(false); }

    // The item operations of the sidebar; trashing through them offers undo.
    ItemOps* ops() const { return m_ops; }
    WorkChanges* changes() const { return m_changes; }
    // The reference the item menus act on.
    ItemRef itemRef(const ContentTree::Item& item) const;
    const ContentTree::Item* findItem(const QString& id) const;
    // Items just trashed that can still be restored (the undo banner).
    const QList<ItemRef>& trashed() const { return m_trashed; }
    // Restores the trashed items; the banner goes at once.
    void undoTrash();
    void dismissTrash();

    // The section the current place shows; none outside the space's pages.
    std::optional<QString> currentSection() const;
    std::optional<SidebarRoute> selection() const;
    std::optional<QString> currentItemId() const;

    QList<SectionRow> sectionRows() const;
    // The organisation's spaces that the switcher lists (not archived).
    QList<Space> switchableSpaces() const;
    // The switcher's second line: the kind of space (or project), then " · " and the client.
    QString switcherSubtitle() const;
    // Where choosing another space goes, keeping the open section; none for this space.
    std::optional<SidebarRoute> switchTarget(const QString& spaceId) const;
    // The visible rows of the content tree, top to bottom.
    QList<TreeRow> treeRows() const;
    // Whether the loaded page has no items (shows the empty text).
    bool treeEmpty() const;
    // At most 30 items whose title holds the query; none for an empty query.
    std::optional<QList<TreeRow>> searchResults(const QString& query) const;
    // The first match to open on Return.
    std::optional<SidebarRoute> submit(const QString& query) const;

    QString displayTitle(const ContentTree::Item& item) const;
    // The item's address in the web app; none without a backend or space.
    std::optional<QString> itemLink(const QString& itemId) const;
    void setOpen(const QString& id, bool open);
    void revealCurrent();

    // A drop of a dragged item onto a row; whether a change was started.
    bool drop(const QString& draggedId, const QString& targetId, SidebarDropPlace place);
    // Moves an item up (-1) or down (+1) among its siblings.
    void shift(const QString& itemId, int offset);

    QCoro::Task<> load();
    QCoro::Task<> refreshIfNeeded();
    QCoro::Task<> loadPositions();
    QCoro::Task<> saveOrder(ContentTree::SaveOrder order);
    // Moves an item into a folder through the item operations.
    QCoro::Task<> moveInto(QString itemId, QString folderId);

signals:
    void changed();
    // The tree's order keys changed (rows re-sort at once).
    void positionsChanged();
    // A new list of trashed items (each one a new undo banner), or none.
    void trashedChanged();

private:
    const QList<ContentTree::Item>& items() const;
    void takeTrashed();
    void appendNode(QList<TreeRow>& rows, const ContentTree::Item& item, int depth, const ContentTree::ChildrenMap& children,
                    const std::optional<QString>& current) const;
    void navigationChanged();
    void adoptModel();
    void changesMoved();

    Workplace m_workplace;
    QString m_spaceId;
    std::optional<Space> m_space;
    QPointer<SidebarNavigation> m_navigation;
    QSettings* m_defaults;
    SpacePageSource* m_pages;
    QPointer<SpacesSpaceModel> m_model;
    ItemPlacement* m_placement;
    QPointer<WorkChanges> m_changes;
    std::optional<SpacesSpacePage> m_page;
    std::optional<OrbrinError> m_error;
    std::optional<qint64> m_seenVersion;
    QSet<QString> m_open;
    ContentTree::Positions m_positions;
    quint64 m_positionsGeneration = 0;
    std::optional<QString> m_lastItem;
    ItemOps* m_ops = nullptr;
    QList<ItemRef> m_trashed;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
