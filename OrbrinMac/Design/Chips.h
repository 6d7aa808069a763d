#pragma once

#include "OrbrinCore/Tasks/TaskStatusDef.h"
#include "OrbrinMac/Design/Colors.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace Design {

// The fields of a task label that the label chip reads.
struct TaskLabel {
    QString name;
    LabelColor color = LabelColor::gray;
};

LabelColor defaultColor(TaskCategory category);
// The organisation's name of the status, trimmed of spaces and tabs (not
// line breaks); the category's name when nothing is left.
QString displayName(const TaskStatusDef& status);
// The colour of a status's dot: its own, else its category's.
LabelColor statusDotColor(const TaskStatusDef& status);

} // namespace Design

namespace TaskStatusTexts {
// "taskStatuses.category.open"
QString categoryOpen();
// "milestones.current"
QString milestonesCurrent();
// "taskStatuses.category.blocked"
QString categoryBlocked();
// "activityFeed.taskCompleted"
QString taskCompleted();
} // namespace TaskStatusTexts

// A coloured dot of a label colour.
class StatusDot final : public QWidget {
    Q_OBJECT
public:
    StatusDot(LabelColor color, double size, QWidget* parent = nullptr);
    LabelColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LabelColor m_color;
    double m_size;
};

// A capsule chip: an optional mark, then one line of text.
class OrbrinChip : public QWidget {
    Q_OBJECT
public:
    OrbrinChip(const QString& text, QWidget* mark = nullptr, QWidget* parent = nullptr);
    QLabel* textLabel() const { return m_text; }
    QWidget* mark() const { return m_mark; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_text;
    QWidget* m_mark;
};

class StatusChip final : public OrbrinChip {
    Q_OBJECT
public:
    explicit StatusChip(const TaskStatusDef& status, QWidget* parent = nullptr);
};

class LabelChip final : public OrbrinChip {
    Q_OBJECT
public:
    explicit LabelChip(const Design::TaskLabel& label, QWidget* parent = nullptr);
};
