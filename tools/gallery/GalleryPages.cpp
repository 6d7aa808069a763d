#include "tools/gallery/GalleryPages.h"

#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignClock.h"
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/ErrorAlert.h"
#include "OrbrinMac/Design/Glass.h"
#include "OrbrinMac/Design/LoadingStates.h"
#include "OrbrinMac/Design/OrbrinButton.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/Design/WebMenu.h"
#include "OrbrinMac/Design/WebMenuItems.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setFont(Font::scaledTitle3Semibold());
    return label;
}

QLabel* coloured(const QString& text, const QFont& font, const QString& colour)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Colors::named(colour));
    label->setPalette(p);
    return label;
}

QWidget* page(QVBoxLayout*& column)
{
    auto* widget = new QWidget;
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, Colors::named(u"Canvas"));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
    column = new QVBoxLayout(widget);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    return widget;
}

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
        painter.drawRoundedRect(QRectF(0.5, 0.5, 40, 40), 8, 8);
        painter.setPen(Colors::named(u"Ink"));
        painter.setFont(Font::scaled(TextStyle::footnote));
        painter.drawText(QRectF(46, 0, 104, 42), Qt::AlignVCenter | Qt::TextWordWrap, m_name);
    }

private:
    QString m_name;
};

GalleryPage typeAndColours()
{
    QVBoxLayout* column = nullptr;
    QWidget* widget = page(column);
    column->addWidget(heading(QStringLiteral("Type scale")));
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
    QStringList names = Colors::allNames();
    names.sort();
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
    widget->setMinimumSize(700, 560);
    column->addWidget(heading(QStringLiteral("Loading (after 0.6 s) and empty states")));
    static ManualDesignClock clock;
    auto* loading = new Loading(nullptr, &clock);
    loading->setMinimumHeight(60);
    column->addWidget(loading);
    QObject::connect(loading, &Loading::slowChanged, loading, [] {});
    auto* empty = new EmptyState(OrbrinIcon::Name::inbox, QStringLiteral("No notifications"),
        QStringLiteral("New mentions, assignments and approvals show up here."));
    auto* action = new OrbrinButton(QStringLiteral("Refresh"), OrbrinButton::Kind::quiet);
    action->setControlSize(ControlSize::small);
    empty->actions()->addWidget(action);
    column->addWidget(empty, 1);
    column->addWidget(new EmptyState(OrbrinIcon::Name::search, QStringLiteral("Nothing matches the filter")), 1);
    column->addWidget(heading(QStringLiteral("Error messages")));
    for (const auto& error : {Design::ErrorValue {Design::ErrorValue::Kind::offline, {}},
             Design::ErrorValue {Design::ErrorValue::Kind::server, QStringLiteral("duplicate")},
             Design::ErrorValue {Design::ErrorValue::Kind::server, QStringLiteral("whatever")}})
        column->addWidget(coloured(errorMessage(error), Font::scaledBody(), QStringLiteral("InkMuted")));
    QObject::connect(widget, &QObject::destroyed, [] {});
    // Show the spinner as it looks once the delay has passed.
    loading->show();
    clock.advance(Loading::delayMs);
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
    auto& content = *surface->column();
    content.add(WebMenuItems::caption(QStringLiteral("Status")));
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

} // namespace

QList<GalleryPage> buildGalleryPages()
{
    return {typeAndColours(), icons(), buttons(), states(), glass(), menu()};
}
