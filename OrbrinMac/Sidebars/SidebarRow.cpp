/*
 * Builds and runs one sidebar row. The constructor lays out icon, title, count or mark and the
 * optional controls once from the options, which stay fixed afterwards; only hover and drop
 * highlight change later, and each change asks for a repaint. A left press is remembered and
 * becomes either a drag, once the pointer has moved far enough, or a click on release inside the
 * row. Dragging and dropping work only after setReorder has given the row a payload, and
 * handleDrop decides whether a drop counts.
 */
#include "OrbrinMac/Sidebars/SidebarRow.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/Design/WebStyle.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QToolButton>

int sidebarRowHeight(InterfaceDensity density, int depth)
{
    if (density == InterfaceDensity::comfortable)
        return 36;
    return depth >= 1 ? 28 : 30;
}

QString sidebarCountText(int count)
{
    if (count < 1)
        return {};
    if (count >= 100)
        return QStringLiteral("99+");
    return QString::number(count);
}

int sidebarDropHeight(InterfaceDensity density)
{
    // Depth plays no part here: a nested compact row has a minimum height of 28 but its drops are
    // still measured against 30.
    return density == InterfaceDensity::comfortable ? 36 : 30;
}

InterfaceDensity storedInterfaceDensity(const QSettings* defaults)
{
    if (!defaults)
        return InterfaceDensity::comfortable;
    const QVariant value = defaults->value(QString::fromLatin1(interfaceDensityKey));
    // A value stored as another type, such as a number, counts as unset rather than being
    // converted to text.
    if (value.userType() != QMetaType::QString)
        return InterfaceDensity::comfortable;
    return EnumText::from<InterfaceDensity>(value.toString()).value_or(InterfaceDensity::comfortable);
}

QString sidebarRowFill(bool selected, bool hovering, bool increasedContrast)
{
    // Selection wins over hovering, so the current row looks the same under the pointer.
    if (selected)
        return QStringLiteral("FillCurrent");
    return hoverFillColorName(hovering, increasedContrast);
}

namespace {

// Icon names are given as case names ("fileText") or raw values ("FileText").
OrbrinIcon::Name iconName(const QString& name)
{
    // A raw value is tried as it stands before any case name is converted.
    if (auto exact = OrbrinIcon::nameFromRaw(name))
        return *exact;
    // The one case whose raw value is not its capitalised name.
    if (name == QLatin1String("picture"))
        return OrbrinIcon::Name::picture;
    QString raw = name;
    if (!raw.isEmpty())
        raw[0] = raw[0].toUpper();
    // "fileText" becomes "FileText" and is looked up again; an empty or unknown name ends as the
    // fileText icon instead of failing.
    return OrbrinIcon::nameFromRaw(raw).value_or(OrbrinIcon::Name::fileText);
}

// A row reads as a button that carries the selected state while it is the current row.
class SidebarRowAccessible final : public QAccessibleWidget {
public:
    explicit SidebarRowAccessible(SidebarRow* row) : QAccessibleWidget(row, QAccessible::Button) { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The state is read from the row at each query, so nothing has to be kept in step.
        state.selected = static_cast<const SidebarRow*>(widget())->isSelected();
        return state;
    }
};

QAccessibleInterface* sidebarRowAccessible(const QString& className, QObject* object)
{
    // Qt asks with the class names up the inheritance chain, so a subclass of the row is matched
    // too. Null for other classes lets Qt go on to its other factories.
    if (className == QLatin1String("SidebarRow") && object && object->isWidgetType())
        return new SidebarRowAccessible(static_cast<SidebarRow*>(object));
    return nullptr;
}

} // namespace

SidebarRow::SidebarRow(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    // The static runs its initialiser once, with the first row, so the factory is installed a
    // single time however many rows are made.
    static const bool accessibleRows = [] {
        QAccessible::installFactory(&sidebarRowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleRows);
    setObjectName(m_options.identifier);
    setAccessibleName(m_options.title);
    setMouseTracking(true);
    setMinimumHeight(sidebarRowHeight(m_options.density, m_options.depth));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* layout = new QHBoxLayout(this);
    // Each level indents by 30: depth 2 gives a left margin of 72, and a negative depth counts as
    // 0. The right margin shrinks to 4 when the expand button, with its own padding, stands at the
    // edge.
    layout->setContentsMargins(12 + 30 * std::max(m_options.depth, 0), 0, m_options.expanded ? 4 : 12, 0);
    layout->setSpacing(12);

    if (m_options.leading) {
        // The maker is called once and the row becomes the parent of the widget it returns, so it
        // must hand out a new widget that nobody else owns.
        QWidget* leading = m_options.leading();
        leading->setParent(this);
        layout->addWidget(leading);
    } else {
        const OrbrinIcon::Name name = iconName(m_options.icon);
        // An explicit choice overrides the selection, but an icon without a filled drawing stays
        // outlined in either case.
        const bool filled = m_options.iconFilled.value_or(m_options.selected) && OrbrinIcon::hasFilled(name);
        auto* icon = new OrbrinIconView(name, 20, filled, this);
        icon->setColorName(m_options.quiet && !m_options.selected ? QStringLiteral("InkMuted") : QStringLiteral("Ink"));
        if (m_options.iconColor)
            icon->setColor(*m_options.iconColor);
        layout->addWidget(icon);
    }

    m_title = new QLabel(m_options.title, this);
    m_title->setFont(Font::scaledWeight(TextStyle::title3, m_options.selected ? QFont::Medium : QFont::Normal));
    const QColor ink = Colors::named(m_options.quiet && !m_options.selected ? u"InkMuted" : u"Ink");
    m_title->setStyleSheet(QStringLiteral("color: %1").arg(ink.name()));
    // One line that gives way to the count rather than widening the sidebar.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_title, 1);

    // A mark takes the place of the count. The count label is then never created, which is why
    // countText checks it for null.
    if (!m_options.mark) {
        m_count = new QLabel(sidebarCountText(m_options.count), this);
        m_count->setFont(Font::scaled(TextStyle::body));
        m_count->setStyleSheet(QStringLiteral("color: %1").arg(Colors::named(u"InkSubtle").name()));
        m_count->setVisible(!m_count->text().isEmpty());
        layout->addWidget(m_count);
    } else {
        auto* dot = new QWidget(this);
        dot->setFixedSize(8, 8);
        const QColor color = *m_options.mark == SidebarMark::caution ? Colors::named(u"Caution")
                                                                     : DesignTheme::shared().personalAccent();
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px").arg(color.name()));
        dot->setObjectName(QStringLiteral("mark"));
        layout->addWidget(dot);
    }
    if (m_options.disclosure) {
        auto* chevron = new OrbrinIconView(OrbrinIcon::Name::chevronRight, 16, false, this);
        chevron->setColorName(QStringLiteral("InkSubtle"));
        layout->addWidget(chevron);
    }
    // No value means no button at all; false and true both show one, closed or open.
    if (m_options.expanded) {
        m_expand = new QToolButton(this);
        m_expand->setAutoRaise(true);
        m_expand->setFixedSize(28, 28);
        m_expand->setCheckable(true);
        m_expand->setChecked(*m_options.expanded);
        m_expand->setIcon(OrbrinIcon::pixmap(*m_options.expanded ? OrbrinIcon::Name::chevronDown : OrbrinIcon::Name::chevronRight,
                                             false, 16, Colors::named(u"InkSubtle")));
        m_expand->setAccessibleName(m_options.title);
        m_expand->setAccessibleDescription(*m_options.expanded ? L10n::App::Mac::rozbaleno() : L10n::App::Mac::sbaleno());
        // Connected after the initial setChecked, so building an open row does not emit
        // expandToggled.
        connect(m_expand, &QToolButton::toggled, this, &SidebarRow::expandToggled);
        layout->addWidget(m_expand);
    }
}

QString SidebarRow::countText() const
{
    return m_count ? m_count->text() : QString();
}

QString SidebarRow::iconAsset() const
{
    const OrbrinIcon::Name name = iconName(m_options.icon);
    return OrbrinIcon::chosenAsset(name, m_options.iconFilled.value_or(m_options.selected));
}

void SidebarRow::setReorder(SidebarDragPayload payload, bool canHold, DropAction drop)
{
    // The payload serves both directions: it is the text this row gives when dragged, and its list
    // and id are what an incoming drop is compared with.
    m_payload = std::move(payload);
    m_canHold = canHold;
    m_drop = std::move(drop);
    setAcceptDrops(true);
}

bool SidebarRow::handleDrop(const QMimeData& mime, double y)
{
    if (!m_payload || !m_drop)
        return false;
    std::optional<SidebarDragPayload> dropped;
    // The first line that parses decides. Later lines are not tried, even if that first one
    // belongs to another list.
    for (const QString& line : mime.text().split(QLatin1Char('\n'))) {
        dropped = SidebarDragPayload::fromString(line);
        if (dropped)
            break;
    }
    if (!dropped || dropped->list != m_payload->list || dropped->id == m_payload->id)
        return false;
    // Only the nominal height is passed on, so the place does not depend on how tall the layout
    // made the row.
    const SidebarDropPlace place = sidebarDropPlaceAt(y, sidebarDropHeight(m_options.density), m_canHold);
    return m_drop(*dropped, place);
}

QMimeData* SidebarRow::dragData() const
{
    // The caller owns the result; in a drag it passes to the QDrag. Without a payload it carries
    // no text.
    auto* mime = new QMimeData;
    if (m_payload)
        mime->setText(m_payload->string());
    return mime;
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    const QString fill = sidebarRowFill(m_options.selected, m_hovering, DesignTheme::shared().increasedContrast());
    // A row with neither fill nor highlight paints nothing, leaving the background to show
    // through.
    if (!m_targeted && fill.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    // The drop wash lies behind the row's own fill.
    if (m_targeted)
        painter.fillPath(path, DesignTheme::shared().personalAccentWash());
    if (!fill.isEmpty())
        painter.fillPath(path, Colors::named(fill));
}

void SidebarRow::enterEvent(QEnterEvent*)
{
    m_hovering = true;
    update();
}

void SidebarRow::leaveEvent(QEvent*)
{
    m_hovering = false;
    update();
}

void SidebarRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void SidebarRow::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking delivers moves without a button held, hence the button check. With a start
    // distance of 10, a move of 6 across and 4 down is enough to begin the drag.
    if (m_payload && m_pressAt && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - *m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag runs, so a release that arrives afterwards is not taken for a
        // click.
        m_pressAt.reset();
        auto* drag = new QDrag(this);
        drag->setMimeData(dragData());
        drag->setPixmap(grab());
        drag->exec(Qt::MoveAction);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void SidebarRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressAt && rect().contains(event->position().toPoint())) {
        // Cleared before the signal, as a receiver may replace the row; nothing of the row is used
        // after the emit.
        m_pressAt.reset();
        emit clicked();
        return;
    }
    m_pressAt.reset();
    QWidget::mouseReleaseEvent(event);
}

void SidebarRow::contextMenuEvent(QContextMenuEvent* event)
{
    // The row builds no menu itself; the position is global so that a receiver can open one there
    // directly.
    emit menuRequested(event->globalPos());
}

void SidebarRow::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the presence of text is checked here; list and id are compared at the drop. Without
    // accepting the enter, Qt would send no drop to this row.
    if (!event->mimeData()->hasText())
        return;
    m_targeted = true;
    update();
    event->acceptProposedAction();
}

void SidebarRow::dragLeaveEvent(QDragLeaveEvent*)
{
    m_targeted = false;
    update();
}

void SidebarRow::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the highlight has to be cleared here as well,
    // whether or not the drop is taken.
    m_targeted = false;
    update();
    if (handleDrop(*event->mimeData(), event->position().y()))
        event->acceptProposedAction();
    else
        event->ignore();
}
