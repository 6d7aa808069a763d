/*
 * Builds the sidebar lists of the brand area and of a single brand, with the card that heads the
 * latter. Both views connect their model's changed signal to scheduleRebuild, and fill makes the
 * rows anew from what the model says at that moment, so rows are not updated in place. The frame's
 * search text steers the result: it narrows the lists of the brand area, while inside one brand it
 * swaps the sections for matching brands. Clicks end in SidebarNavigation, which changes the
 * place.
 */
#include "OrbrinMac/Sidebars/BrandSidebarViews.h"

#include "OrbrinCore/Localisation/L10n/Ads.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/BrandApp.h"
#include "OrbrinCore/Localisation/L10n/SpacesApp.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/Sidebars/SidebarParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

QColor labelColor(LabelColor color)
{
    return Colors::named(Colors::labelColorName(color));
}

QLabel* textLabel(const QString& text, const QFont& font, QStringView color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Brand names come from data, so markup in them is shown as plain characters.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    // The colour is written into the style sheet as a fixed hex value without alpha, so the label
    // keeps it until it is made again.
    label->setStyleSheet(QStringLiteral("color: %1").arg(Colors::named(color).name()));
    return label;
}

} // namespace

// Selection is left to the caller: navigationRow gets the model's selection, while the search
// results set the selected flag themselves.
SidebarRow::Options brandRowOptions(const BrandsSidebarModel::BrandEntry& brand, InterfaceDensity density)
{
    SidebarRow::Options options;
    options.title = brand.name;
    options.icon = QStringLiteral("palette");
    options.iconFilled = true;
    options.iconColor = labelColor(brand.color);
    options.identifier = QStringLiteral("sidebar.brand.") + brand.id;
    options.density = density;
    return options;
}

// ---- header card

BrandHeaderCard::BrandHeaderCard(const BrandSidebarModel::Header& header, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebar.brandHeader"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    auto* icon = new OrbrinIconView(OrbrinIcon::Name::palette, 20, true, this);
    icon->setColor(labelColor(header.color));
    layout->addWidget(icon);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    m_name = textLabel(header.name, Font::scaled(TextStyle::headline), u"Ink", this);
    m_status = textLabel(header.status, Font::scaled(TextStyle::body), u"InkMuted", this);
    // Ignored takes the text width out of the layout's reckoning, so a long brand name cannot
    // widen the sidebar. The two lines share what the icon and the percentage leave over.
    for (QLabel* line : {m_name, m_status}) {
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        lines->addWidget(line);
    }
    layout->addLayout(lines, 1);
    m_percent = textLabel(header.percentText, Font::scaled(TextStyle::body), u"InkMuted", this);
    m_percent->setToolTip(header.percentHelp);
    layout->addWidget(m_percent);
    // A screen reader gets the card as one phrase: "Demo", "Active" and "40 %" become "Demo,
    // Active, 40 %".
    setAccessibleName(header.name + QStringLiteral(", ") + header.status + QStringLiteral(", ") + header.percentText);
}

void BrandHeaderCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(path, Colors::named(u"FillHover"));
}

// ---- brands

BrandsSidebarView::BrandsSidebarView(BrandsSidebarModel* model, SidebarFrameModel* frame, SidebarNavigation* navigation,
                                     QWidget* parent)
    : SidebarListView(frame, navigation, parent), m_model(model)
{
    setObjectName(QStringLiteral("sidebar.place.brands"));
    setAccessibleName(L10n::BrandApp::app());
    connect(m_model, &BrandsSidebarModel::changed, this, &SidebarListView::scheduleRebuild);
    // The first build has to wait for this constructor: while the base constructor runs, this
    // class's fill cannot be reached yet and m_model is not set.
    rebuild();
}

void BrandsSidebarView::fill(QVBoxLayout* layout)
{
    // The guarded pointer turns null when the model is destroyed, and the list then stays empty.
    if (!m_model)
        return;
    const QString query = m_frame ? m_frame->search().query : QString();
    const auto selection = m_model->selection();
    auto* back = new SidebarBackRow(m_model->organizationName(), L10n::App::Mac::zpetNaOrganizaci());
    // The click handler keeps its own guarded copy, so a click after the navigation is gone does
    // nothing.
    QPointer<SidebarNavigation> navigation = m_navigation;
    connect(back, &SidebarBackRow::clicked, this, [navigation] {
        if (navigation)
            navigation->go(SidebarRoute::top(QStringLiteral("home")));
    });
    layout->addWidget(back);

    const auto entries = m_model->entryRows(query);
    if (!entries.isEmpty()) {
        auto* group = new SidebarGroup(L10n::BrandApp::app(), false, false, false);
        for (const auto& entry : entries) {
            SidebarRow::Options options;
            options.title = entry.title;
            options.icon = entry.icon;
            options.count = entry.count;
            options.identifier = entry.identifier;
            group->addRow(navigationRow(options, entry.route, selection));
        }
        layout->addWidget(group);
    }
    const auto brands = m_model->visibleBrands(query);
    // Three outcomes are possible: matching brands form a group, no brands with showsNoMatch true
    // give the "no match" line, and otherwise nothing is added, not even an empty group.
    if (!brands.isEmpty()) {
        auto* group = new SidebarGroup(L10n::BrandApp::brands(), false, false, false);
        group->setObjectName(QStringLiteral("sidebar.group.brands"));
        for (const auto& brand : brands)
            group->addRow(navigationRow(brandRowOptions(brand, density()), brand.route, selection));
        layout->addWidget(group);
    } else if (m_model->showsNoMatch(query)) {
        layout->addWidget(sidebarEmpty(L10n::SpacesApp::noMatch()));
    }
}

void BrandsSidebarView::submitted()
{
    openFirstMatch(m_model);
}

// ---- one brand

BrandSidebarView::BrandSidebarView(BrandSidebarModel* model, SidebarFrameModel* frame, SidebarNavigation* navigation,
                                   QWidget* parent)
    : SidebarListView(frame, navigation, parent), m_model(model)
{
    setObjectName(QStringLiteral("sidebar.place.brand"));
    setAccessibleName(L10n::BrandApp::app());
    connect(m_model, &BrandSidebarModel::changed, this, &SidebarListView::scheduleRebuild);
    if (m_frame) {
        // The model may be destroyed before the view, so the handler tests both it and the frame
        // when the search text changes.
        QPointer<BrandSidebarModel> follower = m_model;
        connect(m_frame, &SidebarFrameModel::searchChanged, this, [this, follower] {
            if (follower && m_frame)
                follower->searchChanged(m_frame->search().query);
        });
        // The signal reports only later changes, so text already in the search field is passed on
        // here, before the first rebuild. The model must not be null at this point.
        m_model->searchChanged(m_frame->search().query);
    }
    rebuild();
}

void BrandSidebarView::fill(QVBoxLayout* layout)
{
    // Both the search results and a brand without a header leave no card, so the pointer is reset
    // first; headerCard() then gives null and not the card of the build before.
    m_header = nullptr;
    auto* back = new SidebarBackRow(L10n::Ads::allBrands(), L10n::BrandApp::backToBrands());
    QPointer<SidebarNavigation> navigation = m_navigation;
    connect(back, &SidebarBackRow::clicked, this, [navigation] {
        if (navigation)
            navigation->go(SidebarRoute::moduleItem(MoreItem::brands));
    });
    // The back row is added before the model is tested, so the way back to all brands remains when
    // the model is gone.
    layout->addWidget(back);
    if (!m_model)
        return;
    const QString query = m_frame ? m_frame->search().query : QString();
    const auto selection = m_model->selection();

    // Search results replace the header and the sections altogether; the return at the end of this
    // branch skips them.
    if (BrandSidebarModel::searching(query)) {
        auto* group = new SidebarGroup(L10n::BrandApp::brands(), false, false, false);
        group->setObjectName(QStringLiteral("sidebar.group.brands"));
        const auto matches = m_model->matches(query);
        for (const auto& brand : matches) {
            SidebarRow::Options options = brandRowOptions(brand, density());
            options.selected = selection == brand.route;
            auto* row = new SidebarRow(options);
            const SidebarRoute route = brand.route;
            // The route and the selection are copied as they were at this build. A click on the
            // brand already selected does nothing, and the connection ends with the row.
            connect(row, &SidebarRow::clicked, row, [navigation, route, selection] {
                if (navigation && selection != route)
                    navigation->go(route);
            });
            group->addRow(row);
        }
        if (matches.isEmpty())
            group->addRow(sidebarEmpty(L10n::SpacesApp::noMatch()));
        layout->addWidget(group);
        return;
    }

    if (const auto header = m_model->header()) {
        m_header = new BrandHeaderCard(*header);
        layout->addWidget(m_header);
    }
    // Shared by the overview row and the grouped rows below, so both get the same mark, identifier
    // and description. It captures locals by reference and must not outlive this call.
    const auto sectionRow = [&](const BrandSidebarModel::SectionRow& section) {
        SidebarRow::Options options;
        options.title = section.title;
        options.icon = section.icon;
        options.count = section.count;
        if (section.caution)
            options.mark = SidebarMark::caution;
        // The identifier comes from the section's enum value and not from the shown title, so a
        // new wording leaves it as it is.
        options.identifier = QStringLiteral("sidebar.brandSection.") + EnumText::raw(section.section);
        SidebarRow* row = navigationRow(options, section.route, selection);
        row->setAccessibleDescription(section.accessibilityValue);
        return row;
    };
    // The overview row stands in a group without a title, above the titled ones.
    auto* top = new SidebarGroup(QString(), false, false, false);
    top->addRow(sectionRow(m_model->overviewRow()));
    layout->addWidget(top);
    for (const auto& group : m_model->groups()) {
        auto* box = new SidebarGroup(group.title, false, false, false);
        box->setObjectName(QStringLiteral("sidebar.group.") + EnumText::raw(group.group));
        for (const auto& section : group.rows)
            box->addRow(sectionRow(section));
        layout->addWidget(box);
    }
}

void BrandSidebarView::submitted()
{
    openFirstMatch(m_model);
}
