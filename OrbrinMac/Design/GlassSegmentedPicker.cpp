/*
 * Builds a row of segment buttons inside one filled control and keeps at most one of them
 * highlighted. A click goes through setSelection, which stores the value, restyles the segments
 * and then emits selectionChanged. The highlight is worked out again from the stored value each
 * time, so a value that matches no option leaves every segment plain.
 */
#include "OrbrinMac/Design/GlassSegmentedPicker.h"

#include <QHBoxLayout>

GlassSegmentedPicker::GlassSegmentedPicker(const QString& title, QList<Option> options, QVariant selection,
    Appearance appearance, GlassControlSize size, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_selection(std::move(selection))
{
    setToolTip(title);
    setAccessibleName(title);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = new GlassControl(size, GlassControlEnd::control(), GlassControlEnd::control(),
        GlassControlSurface::fill(QStringLiteral("GroupedCard")), this);
    group->row()->setSpacing(0);
    outer->addWidget(group);
    // Reads m_options because the parameter was already moved from. Segment i stands for option i,
    // a pairing that the click handler and refresh both rely on.
    for (int i = 0; i < m_options.size(); ++i) {
        auto* segment = new GlassButton(m_options[i].title, GlassButton::Mode::segment, size, GlassControlEnd::text(),
            GlassControlEnd::text(), group);
        segment->setHover(QStringLiteral("FillHover"));
        if (appearance == Appearance::system)
            segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(segment, &QAbstractButton::clicked, this, [this, i] { setSelection(m_options[i].value); });
        group->row()->addWidget(segment);
        m_segments.append(segment);
    }
    if (appearance == Appearance::system)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Styles the segments without going through setSelection, so construction emits no signal.
    refresh();
}

void GlassSegmentedPicker::setSelection(const QVariant& value)
{
    // Stopping here on an equal value lets a caller write the value back from its selectionChanged
    // handler without a loop.
    if (value == m_selection)
        return;
    m_selection = value;
    refresh();
    emit selectionChanged(m_selection);
}

// If two options share a value, the first one wins.
std::optional<int> GlassSegmentedPicker::selectedIndex() const
{
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i].value == m_selection)
            return i;
    return std::nullopt;
}

void GlassSegmentedPicker::refresh()
{
    const auto selected = selectedIndex();
    for (int i = 0; i < m_segments.size(); ++i) {
        m_segments[i]->setSegmentFill(selected == i ? QStringLiteral("Card") : QString());
        m_segments[i]->setBold(selected == i);
        m_segments[i]->setAccessibleDescription(selected == i ? QStringLiteral("selected") : QString());
    }
}
