/*
 * Builds the gallery's sample pages, each a parentless widget filled with design controls in fixed
 * example states and paired with an identifier. A builder gets the background widget and its
 * column from page(), fills the column from top to bottom and returns the pair;
 * buildGalleryPages() runs the builders in list order. Widgets put in a row or grid get their
 * parent when that layout joins the column. Controls that take a clock get a function-level static
 * one, which outlives the builder call and is shared by repeated builds. A QApplication has to
 * exist first, as Qt widgets require it.
 */
#include "tools/gallery/GalleryPages.h"

#include "OrbrinMac/Design/Avatars.h"
#include "OrbrinMac/Design/Cards.h"
#include "OrbrinMac/Design/Chips.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/FilterField.h"
#include "OrbrinMac/Design/Formatting.h"
#include "OrbrinMac/Design/GlassSegmentedPicker.h"
#include "OrbrinMac/Design/PageHead.h"
#include "OrbrinMac/Design/PixelField.h"
#include "OrbrinMac/Design/Spaces.h"
#include "OrbrinMac/Design/UndoBanner.h"
#include "OrbrinMac/Design/WebStyle.h"
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/ErrorAlert.h"
#include "OrbrinMac/Design/Glass.h"
#include "OrbrinMac/Design/LoadingStates.h"
#include "OrbrinMac/Design/OrbrinButton.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/Design/WebMenu.h"
#include "OrbrinMac/Design/WebMenuItems.h"
#include "tests/support/ManualClock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <functional>
#include <QVBoxLayout>

namespace {

// Other fields keep their defaults. With nullopt as the name, a StatusChip has only the category
// to go on.
TaskStatusDef makeStatus(std::optional<QString> name, TaskCategory category)
{
    TaskStatusDef status;
    status.name = std::move(name);
    status.category = category;
    return status;
}

// Only the id is required. A colour or icon left out is stored as nullopt, not as an empty string,
// which the swatches in identity() use to show spaces without either.
Space makeSpace(QString id, QString name = {}, std::optional<QString> color = std::nullopt,
    std::optional<QString> icon = std::nullopt)
{
    Space space;
    space.id = std::move(id);
    space.name = std::move(name);
    space.color = std::move(color);
    space.icon = std::move(icon);
    return space;
}

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setFont(Font::scaledTitle3Semibold());
    return label;
}

// The named colour is resolved once, when the label is made, and stored in its palette. WindowText
// is the role a QLabel draws its text with.
QLabel* coloured(const QString& text, const QFont& font, const QString& colour)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Colors::named(colour));
    label->setPalette(p);
    return label;
}

// Hands the column back through the reference, so a caller can pass a null pointer variable and
// use it after the call. The layout belongs to the returned widget and goes away with it.
QWidget* page(QVBoxLayout*& column)
{
    auto* widget = new QWidget;
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, Colors::named(u"Canvas"));
    widget->setPalette(p);
    // A child widget does not fill its background by default, so without this the canvas colour
    // would be lost once the page sits inside another widget.
    widget->setAutoFillBackground(true);
    column = new QVBoxLayout(widget);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    return widget;
}

// Draws one named colour as a rounded square with its name beside it. Colours are looked up in
// each paint, so a repaint picks up whatever the names resolve to at that moment.
class Swatch final : public QWidget {
public:
    explicit Swatch(QString name)
        : m_name(std::move(name))
    {
        setFixedSize(150, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Colors::named(u"Border"), 0.5));
        painter.setBrush(Colors::named(m_name));
        // The half-pixel offset centres the outline on pixels. The square ends at 40.5 and the
        // text starts at 46, where 46 + 104 reaches the fixed width of 150.
        painter.drawRoundedRect(QRectF(0.5, 0.5, 40, 40), 8, 8);
        painter.setPen(Colors::named(u"Ink"));
        painter.setFont(Font::scaled(TextStyle::footnote));
        painter.drawText(QRectF(46, 0, 104, 42), Qt::AlignVCenter | Qt::TextWordWrap, m_name);
    }

private:
    QString m_name;
};

// Runs an action once the watched widget has been shown.
class AfterShow final : public QObject {
public:
    AfterShow(QObject* parent, std::function<void()> action)
        : QObject(parent)
        , m_action(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter sees the event before the widget does, so the zero timer puts the action off
        // until control is back in the event loop and the show has been handled. With this as
        // context, a pending action is dropped if the filter is deleted. Each further show runs
        // the action again.
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this, m_action);
        // False lets the event carry on to the watched widget; true would swallow it.
        return false;
    }

private:
    std::function<void()> m_action;
};

GalleryPage typeAndColours()
{
    QVBoxLayout* column = nullptr;
    QWidget* widget = page(column);
    column->addWidget(heading(QStringLiteral("Type scale")));
    // Written out by hand, so a further style appears only after its pair is added here.
    const std::pair<const char*, TextStyle> styles[] {{"largeTitle", TextStyle::largeTitle}, {"title", TextStyle::title},
        {"title2", TextStyle::title2}, {"title3", TextStyle::title3}, {"headline", TextStyle::headline},
        {"body", TextStyle::body}, {"callout", TextStyle::callout}, {"subheadline", TextStyle::subheadline},
        {"footnote", TextStyle::footnote}, {"caption2", TextStyle::caption2}};
    for (const auto& [name, style] : styles)
        column->addWidget(coloured(QStringLiteral("%1 — The quick brown fox").arg(QLatin1StringView(name)),
            Font::scaled(style), QStringLiteral("Ink")));
    column->addWidget(coloured(QStringLiteral("InkMuted secondary text"), Font::scaledBody(), QStringLiteral("InkMuted")));
    column->addWidget(coloured(QStringLiteral("InkSubtle tertiary text"), Font::scaledBody(), QStringLiteral("InkSubtle")));
    column->addWidget(heading(QStringLiteral("Named colours")));
    auto* grid = new QGridLayout;
    // Sorted so that the layout does not depend on the order allNames() returns.
    QStringList names = Colors::allNames();
    names.sort();
    // Six swatches to a row: index 8 lands in row 1, column 2, both counted from 0.
    for (int i = 0; i < names.size(); ++i)
        grid->addWidget(new Swatch(names[i]), i / 6, i % 6);
    column->addLayout(grid);
    return {QStringLiteral("type-colours"), widget};
}

GalleryPage icons()
{
    QVBoxLayout* column = nullptr;
    QWidget* widget = page(column);
    column->addWidget(heading(QStringLiteral("Icons, plain and filled")));
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    const auto names = OrbrinIcon::allNames();
    // Eight cells to a row: index 19 goes to row 2, column 3. Each cell is a widget with its own
    // layout, so both icons and the name form one grid item.
    for (int i = 0; i < names.size(); ++i) {
        auto* cell = new QWidget;
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(new OrbrinIconView(names[i], 20));
        auto* filled = new OrbrinIconView(names[i], 20, true);
        filled->setColorName(QStringLiteral("AccentColor"));
        row->addWidget(filled);
        auto* label = coloured(OrbrinIcon::rawValue(names[i]), Font::scaled(TextStyle::caption), QStringLiteral("InkMuted"));
        // A fixed width keeps the cells aligned whatever the name's length; a longer name is cut
        // off instead of widening its column.
        label->setFixedWidth(110);
        row->addWidget(label);
        grid->addWidget(cell, i / 8, i % 8);
    }
    column->addLayout(grid);
    return {QStringLiteral("icons"), widget};
}

GalleryPage buttons()
{
    QVBoxLayout* column = nullptr;
    QWidget* widget = page(column);
    column->addWidget(heading(QStringLiteral("Buttons")));
    // One row per control size with six buttons each: the three kinds, a quiet one with an icon,
    // an icon-only one and an IconButton. Five sizes make 30 buttons.
    for (const auto size : {ControlSize::mini, ControlSize::small, ControlSize::regular, ControlSize::large, ControlSize::extraLarge}) {
        auto* row = new QHBoxLayout;
        for (const auto kind : {OrbrinButton::Kind::primary, OrbrinButton::Kind::quiet, OrbrinButton::Kind::danger}) {
            auto* button = new OrbrinButton(kind == OrbrinButton::Kind::primary ? QStringLiteral("Save changes")
                    : kind == OrbrinButton::Kind::quiet                      ? QStringLiteral("Cancel")
                                                                             : QStringLiteral("Delete"),
                kind);
            button->setControlSize(size);
            row->addWidget(button);
        }
        auto* withIcon = new OrbrinButton(QStringLiteral("New task"), OrbrinButton::Kind::quiet);
        withIcon->setOrbrinIcon(OrbrinIcon::Name::plus);
        withIcon->setControlSize(size);
        row->addWidget(withIcon);
        auto* round = new OrbrinButton(QStringLiteral("Add"), OrbrinButton::Kind::primary);
        round->setOrbrinIcon(OrbrinIcon::Name::plus);
        round->setIconOnly(true);
        round->setControlSize(size);
        row->addWidget(round);
        auto* icon = new IconButton(OrbrinIcon::Name::moreHorizontal, QStringLiteral("More"));
        icon->setControlSize(size);
        row->addWidget(icon);
        // Takes up the spare width, so the buttons stay together at the left instead of spreading
        // across the page.
        row->addStretch(1);
        column->addLayout(row);
    }
    auto* disabled = new QHBoxLayout;
    for (const auto kind : {OrbrinButton::Kind::primary, OrbrinButton::Kind::quiet, OrbrinButton::Kind::danger}) {
        auto* button = new OrbrinButton(QStringLiteral("Disabled"), kind);
        button->setEnabled(false);
        disabled->addWidget(button);
    }
    auto* disabledIcon = new IconButton(OrbrinIcon::Name::trash2, QStringLiteral("Delete"));
    disabledIcon->setEnabled(false);
    disabled->addWidget(disabledIcon);
    disabled->addStretch(1);
    column->addLayout(disabled);
    column->addStretch(1);
    return {QStringLiteral("buttons"), widget};
}

GalleryPage states()
{
    QVBoxLayout* column = nullptr;
    QWidget* widget = page(column);
    // Leaves spare height for the two empty states, which share it equally because both are added
    // with stretch 1.
    widget->setMinimumSize(700, 560);
    column->addWidget(heading(QStringLiteral("Loading (after 0.6 s) and empty states")));
    // Static because Loading is given its address and lives on after this function returns; the
    // lambda below can also reach it without a capture. A second call to states() hands the same
    // clock, with any time already added, to the new Loading.
    static TestSupport::ManualClock clock;
    auto* loading = new Loading(nullptr, &clock);
    loading->setMinimumHeight(60);
    column->addWidget(loading);
    auto* empty = new EmptyState(OrbrinIcon::Name::inbox, QStringLiteral("No notifications"),
        QStringLiteral("New mentions, assignments and approvals show up here."));
    auto* action = new OrbrinButton(QStringLiteral("Refresh"), OrbrinButton::Kind::quiet);
    action->setControlSize(ControlSize::small);
    empty->actions()->addWidget(action);
    column->addWidget(empty, 1);
    column->addWidget(new EmptyState(OrbrinIcon::Name::search, QStringLiteral("Nothing matches the filter")), 1);
    column->addWidget(heading(QStringLiteral("Error messages")));
    for (const auto& error : {OrbrinError::offline(), OrbrinError::server(QStringLiteral("duplicate")),
             OrbrinError::server(QStringLiteral("whatever"))})
        column->addWidget(coloured(errorMessage(error), Font::scaledBody(), QStringLiteral("InkMuted")));
    // Show the spinner as it looks once the delay has passed.
    loading->installEventFilter(new AfterShow(loading, [] { clock.advance(std::chrono::milliseconds(Loading::delayMs)); }));
    return {QStringLiteral("states"), widget};
}

GalleryPage glass()
{
    QVBoxLayout* column = nullptr;
    QWidget* widget = page(column);
    column->addWidget(heading(QStringLiteral("Glass controls (opaque fallback)")));
    for (const auto size : {GlassControlSize::small, GlassControlSize::regular, GlassControlSize::large}) {
        auto* row = new QHBoxLayout;
        auto* control = new GlassButton(QStringLiteral("Filter"), GlassButton::Mode::control, size, GlassControlEnd::icon(),
            GlassControlEnd::text());
        control->setOrbrinIcon(OrbrinIcon::Name::filter);
        row->addWidget(control);
        auto* group = new GlassControl(size, GlassControlEnd::control(), GlassControlEnd::control(),
            GlassControlSurface::fill(QStringLiteral("GroupedCard")));
        group->row()->setSpacing(0);
        const char* modes[] {"List", "Board", "Timeline"};
        // The bound has to match the modes array. Index 1, Board, gets the Card fill and so stands
        // out as the selected segment; the others pass an empty fill name.
        for (int i = 0; i < 3; ++i) {
            auto* segment = new GlassButton(QString::fromLatin1(modes[i]), GlassButton::Mode::segment, size,
                GlassControlEnd::text(), GlassControlEnd::text());
            segment->setSegmentFill(i == 1 ? QStringLiteral("Card") : QString());
            segment->setHover(QStringLiteral("FillHover"));
            group->row()->addWidget(segment);
        }
        row->addWidget(group);
        row->addWidget(new GlassPopupLabel(OrbrinIcon::Name::layers, QStringLiteral("All spaces"), size));
        row->addWidget(new GlassCloseButton(QStringLiteral("Close"), size));
        row->addWidget(new GlassClearButton(size));
        row->addStretch(1);
        column->addLayout(row);
    }
    column->addStretch(1);
    return {QStringLiteral("glass"), widget};
}

GalleryPage menu()
{
    QVBoxLayout* column = nullptr;
    QWidget* widget = page(column);
    column->addWidget(heading(QStringLiteral("Popup menu surface")));
    auto* surface = new WebMenuSurface(std::nullopt, std::nullopt, WebMenuContext {});
    // Rows go in from top to bottom through the surface's own column. fit() follows once the last
    // one is in, so new rows belong above that call.
    auto& content = *surface->column();
    content.add(WebMenuItems::caption(QStringLiteral("Status")));
    // Designated initialisers set only what differs from the defaults and must keep the order in
    // which the options are declared. The callbacks are empty, so choosing a row triggers no
    // action from this page.
    content.add(new WebMenuButton(QStringLiteral("To do"), {.checked = true, .current = true}, [] {}));
    content.add(new WebMenuButton(QStringLiteral("In progress"), {.hint = QStringLiteral("⌘2")}, [] {}));
    content.add(new WebMenuButton(QStringLiteral("Blocked"), {.subtitle = QStringLiteral("Waiting on someone"), .tall = true}, [] {}));
    content.add(WebMenuItems::divider(&content));
    content.add(WebMenuItems::toggle(QStringLiteral("Show finished"), true, [](bool) {}, &content));
    content.add(WebMenuRow::plain(QStringLiteral("Rename"), OrbrinIcon::Name::pencil));
    auto* disabled = WebMenuRow::plain(QStringLiteral("Archive"), OrbrinIcon::Name::archive);
    disabled->setEnabled(false);
    content.add(disabled);
    content.add(WebMenuRow::plain(QStringLiteral("Delete"), OrbrinIcon::Name::trash2, {}, true));
    surface->fit();
    column->addWidget(surface);
    auto* label = new QLabel;
    label->setText(QStringLiteral("Select label:"));
    column->addWidget(label);
    column->addWidget(WebMenuItems::selectLabel(QStringLiteral("Priority: High")));
    column->addStretch(1);
    return {QStringLiteral("menu"), widget};
}

GalleryPage identity()
{
    QVBoxLayout* column = nullptr;
    QWidget* widget = page(column);
    column->addWidget(heading(QStringLiteral("Avatars, organisation marks, swatches and initials")));
    auto* avatars = new QHBoxLayout;
    // Covers missing names and missing colours separately. An empty string marks a missing name
    // and nullptr a missing colour; the loop reads the first character of the name, so that
    // pointer must not be null. {"", "orange"} becomes nullopt with orange, and {"Petr Dvorak",
    // nullptr} the name with nullopt.
    const std::pair<const char*, const char*> people[] {{"Anna Maria Novak", "blue"}, {"Jan", "green"}, {"Eva Svobodova", "purple"},
        {"", "orange"}, {"Petr Dvorak", nullptr}};
    for (const auto& [name, color] : people)
        avatars->addWidget(new AvatarView(*name ? std::optional<QString>(QString::fromUtf8(name)) : std::nullopt,
            color ? std::optional<QString>(QString::fromLatin1(color)) : std::nullopt, 32));
    avatars->addWidget(new OrgMark({QStringLiteral("Orbrin"), QStringLiteral("violet"), std::nullopt}, 32, QUrl()));
    avatars->addWidget(new OrgMark({QStringLiteral("acme"), QStringLiteral("orange"), std::nullopt}, 32, QUrl()));
    avatars->addWidget(new OrgMark({QString(), std::nullopt, std::nullopt}, 32, QUrl()));
    // These spaces carry nothing but an id and share one size, so a difference between the
    // swatches can come only from the id.
    for (const char* id : {"abc", "a", "space-7", "x"})
        avatars->addWidget(new SpaceSwatch(makeSpace(QString::fromLatin1(id)), 12));
    avatars->addWidget(new InitialsBadge(QStringLiteral("Karel Novy"), 28));
    avatars->addWidget(new InitialsBadge(std::nullopt, 28));
    avatars->addStretch(1);
    column->addLayout(avatars);
    column->addWidget(new AvatarStack({{{}, "Anna", "blue"}, {{}, "Jan", "green"}, {{}, "Eva", "purple"}, {{}, "Petr", "orange"}, {{}, "Ida", "red"}}, 28));
    column->addWidget(heading(QStringLiteral("Space tiles and squares")));
    auto* tiles = new QHBoxLayout;
    const std::pair<LabelColor, const char*> spaceLooks[] {{LabelColor::blue, "rocket"},
        {LabelColor::green, "leaf"}, {LabelColor::orange, "briefcase"}, {LabelColor::violet, "palette"},
        {LabelColor::pink, "heart"}, {LabelColor::teal, "globe"}, {LabelColor::red, "flame"}};
    for (const auto& [color, icon] : spaceLooks)
        tiles->addWidget(new SpaceTile(color, QString::fromLatin1(icon), 32, 10));
    // Neither colour nor icon, to show the tile's fallback. The next tile repeats the blue rocket
    // at half the numbers, 16 and 5 instead of 32 and 10.
    tiles->addWidget(new SpaceTile(std::nullopt, std::nullopt, 32, 10));
    tiles->addWidget(new SpaceTile(LabelColor::blue, QStringLiteral("rocket"), 16, 5));
    tiles->addWidget(new SpaceSquare(QStringLiteral("green")));
    tiles->addWidget(new SpaceSquare(std::nullopt));
    tiles->addStretch(1);
    column->addLayout(tiles);
    // The popup below is given "s1", the id of the first space, so the two have to change
    // together.
    QList<Space> spaces {makeSpace("s1", "Studio", QStringLiteral("blue"), QStringLiteral("rocket")),
        makeSpace("s2", "Clients", QStringLiteral("green"), QStringLiteral("handshake"))};
    column->addWidget(new SpacesPopup(spaces, QStringLiteral("s1"), true));
    column->addStretch(1);
    return {QStringLiteral("identity"), widget};
}

GalleryPage cards()
{
    QVBoxLayout* column = nullptr;
    QWidget* widget = page(column);
    widget->setMinimumWidth(900);
    column->addWidget(new PageHead(QStringLiteral("Weekly review"), {QStringLiteral("12 tasks"), QStringLiteral("3 late"),
        QStringLiteral("Week 10")}, new OrbrinButton(QStringLiteral("Share"), OrbrinButton::Kind::quiet)));
    column->addWidget(new SectionTitle(QStringLiteral("This week"), 1234));
    // The holder is the CardRow's parent and carries the minimum height of 200 set further down.
    // The list {2, 1} has one number for each of the two cards added to the row.
    auto* rowHolder = new QWidget;
    auto* row = new CardRow(3, {2, 1}, 16, rowHolder);
    auto* first = new GlassCard(8);
    // The count is typed in and does not follow the three texts below, so change both together.
    // The second card passes empty options to show a header with a title alone.
    first->content()->addWidget(new CardHeader(QStringLiteral("Late tasks"),
        {.count = 3, .dot = Colors::named(u"Warn"), .action = QStringLiteral("All"), .onAction = [] {}, .onAdd = [] {}}));
    QList<QWidget*> rows;
    for (const char* text : {"Send the proposal", "Review the brand book", "Call the printer"}) {
        auto* line = coloured(QString::fromLatin1(text), Font::scaledBody(), QStringLiteral("Ink"));
        line->setMinimumHeight(36);
        // Installed on each line and not on the card, so every row has its own hover fill.
        HoverFill::install(line, 8);
        rows.append(line);
    }
    first->content()->addWidget(new CardRows(rows));
    auto* second = new GlassCard(16);
    second->content()->addWidget(new CardHeader(QStringLiteral("Agenda"), {}));
    second->content()->addWidget(new CardEmpty(QStringLiteral("Nothing planned today.")));
    row->addWidget(first);
    row->addWidget(second);
    rowHolder->setMinimumHeight(200);
    column->addWidget(rowHolder);
    column->addWidget(heading(QStringLiteral("Chips")));
    auto* chips = new QHBoxLayout;
    // Three of the four statuses have no name and hand the chip just a category; Waiting shows a
    // custom name on the blocked category.
    chips->addWidget(new StatusChip(makeStatus(std::nullopt, TaskCategory::open)));
    chips->addWidget(new StatusChip(makeStatus(std::nullopt, TaskCategory::inProgress)));
    chips->addWidget(new StatusChip(makeStatus(QStringLiteral("Waiting"), TaskCategory::blocked)));
    chips->addWidget(new StatusChip(makeStatus(std::nullopt, TaskCategory::done)));
    chips->addWidget(new LabelChip({QStringLiteral("Design"), LabelColor::violet}));
    chips->addWidget(new LabelChip({QStringLiteral("Bug"), LabelColor::red}));
    chips->addWidget(new OrbrinChip(QStringLiteral("12 files")));
    chips->addStretch(1);
    column->addLayout(chips);
    auto* link = new QHBoxLayout;
    link->addWidget(coloured(QStringLiteral("Open on the web"), Font::scaledBody(), QStringLiteral("InkMuted")));
    link->addWidget(new WebMark);
    link->addStretch(1);
    column->addLayout(link);
    column->addStretch(1);
    return {QStringLiteral("cards"), widget};
}

GalleryPage controls()
{
    QVBoxLayout* column = nullptr;
    QWidget* widget = page(column);
    widget->setMinimumWidth(700);
    column->addWidget(heading(QStringLiteral("Filter field, segmented picker, undo banner")));
    auto* filters = new QHBoxLayout;
    filters->addWidget(new FilterField(QStringLiteral("Filter automations")));
    auto* filled = new FilterField(QStringLiteral("Filter"), GlassControlSize::small);
    filled->setText(QStringLiteral("invoice"));
    filters->addWidget(filled);
    filters->addStretch(1);
    column->addLayout(filters);
    // Options are pairs of id and label, and the last argument names Board by its id, not its
    // label. AlignLeft keeps the picker at its own width instead of stretching it across the
    // column.
    column->addWidget(new GlassSegmentedPicker(QStringLiteral("View"),
        {{QStringLiteral("list"), QStringLiteral("List")}, {QStringLiteral("board"), QStringLiteral("Board")},
            {QStringLiteral("timeline"), QStringLiteral("Timeline")}},
        QStringLiteral("board")), 0, Qt::AlignLeft);
    // Static because the banner is given its address and outlives this call. Nothing on this page
    // advances it, so the banner's time stands still.
    static TestSupport::ManualClock bannerClock;
    column->addWidget(new UndoBanner(QStringLiteral("Task moved to Done"), nullptr, &bannerClock));
    column->addWidget(heading(QStringLiteral("Texts")));
    // Read once, so the due texts and the weekday agree even if midnight passes while the page is
    // built.
    const QDate today = QDate::currentDate();
    // Offsets from today give the same cases on any day: due today, one day late, three days ahead
    // and nine days late. The last date appears twice, unfinished and finished, so the effect of
    // the flag can be compared.
    for (const auto& [day, finished] : {std::pair {today, false}, std::pair {today.addDays(-1), false},
             std::pair {today.addDays(3), false}, std::pair {today.addDays(-9), false}, std::pair {today.addDays(-9), true}}) {
        // Returns the wording together with a colour name, so the label's colour follows the same
        // case as its text.
        const auto due = dueText(day, today, finished);
        column->addWidget(coloured(due.text, Font::scaledBody(), due.colorName));
    }
    column->addWidget(coloured(durationText(90) + QStringLiteral(" · ") + weekdayShort(today), Font::scaledBody(), QStringLiteral("Ink")));
    column->addWidget(new MentionText(QStringLiteral("Thanks @[Anna Novak](0f8fad5b-d9cb-469f-a165-70867728950e), see you.")));
    // A clock separate from the banner's, so advancing one control would leave the other where it
    // is.
    static TestSupport::ManualClock pixelClock;
    auto* field = new PixelField(10, 3, nullptr, &pixelClock);
    field->setMinimumHeight(160);
    column->addWidget(field);
    column->addStretch(1);
    return {QStringLiteral("controls"), widget};
}

} // namespace

// Makes a fresh set of widgets on each call; the braces guarantee that the builders run from left
// to right. A new page needs a builder and an entry here. The widgets have no parent, so the
// receiver has to place or delete them.
QList<GalleryPage> buildGalleryPages()
{
    return {typeAndColours(), icons(), buttons(), states(), glass(), menu(), identity(), cards(), controls()};
}
