#pragma once

#include "OrbrinMac/Design/Glass.h"
#include "OrbrinMac/Design/OrbrinIcon.h"

#include <QList>
#include <QVariant>
#include <QWidget>

#include <optional>

// The one segmented control of the pages: mutually exclusive choices bound
// to a value of the caller. The title names the control (tooltip and
// accessible name) and is never drawn; the segments show their titles.
class GlassSegmentedPicker final : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QVariant value;
        QString title;
        std::optional<OrbrinIcon::Name> icon = std::nullopt; // carried, not shown
    };
    enum class Appearance { toolbar, content, system };

    GlassSegmentedPicker(const QString& title, QList<Option> options, QVariant selection,
        Appearance appearance = Appearance::content, GlassControlSize size = GlassControlSize::regular,
        QWidget* parent = nullptr);

    QVariant selection() const { return m_selection; }
    void setSelection(const QVariant& value);
    // The index of the option that matches the selection, none when no option does.
    std::optional<int> selectedIndex() const;
    GlassButton* segment(int index) const { return m_segments.value(index); }

signals:
    void selectionChanged(const QVariant& value);

private:
    void refresh();

    QList<Option> m_options;
    QVariant m_selection;
    QList<GlassButton*> m_segments;
};
