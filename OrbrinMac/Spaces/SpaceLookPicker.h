#pragma once

#include "OrbrinCore/Tasks/LabelColor.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// One colour swatch of the look picker: a 24-point circle in a 28-point
// frame, ringed in "Ink" while chosen.
class SpaceLookSwatch final : public QAbstractButton {
    Q_OBJECT
public:
    SpaceLookSwatch(LabelColor color, QWidget* parent = nullptr);

    LabelColor color() const { return m_color; }
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    LabelColor m_color;
    bool m_chosen = false;
};

// One icon cell of the look picker: a 32-point square, on "FillCurrent"
// and in the chosen colour while chosen.
class SpaceLookIconCell final : public QAbstractButton {
    Q_OBJECT
public:
    SpaceLookIconCell(QString name, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    bool isChosen() const { return m_chosen; }
    // The colour name of the glyph.
    const QString& foregroundName() const { return m_foreground; }
    void setLook(bool chosen, QString foregroundName);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    bool m_chosen = false;
    QString m_foreground = QStringLiteral("InkMuted");
};

// Picks a space's look: one of nine label colours and one of 36 icons. It
// edits two texts its owner holds: it shows the values it is given and
// reports every pick, also of the value already chosen.
class SpaceLookPicker final : public QWidget {
    Q_OBJECT
public:
    // Swatch order: blue first, gray last.
    static const QList<LabelColor>& colors();
    // The stored icon names, row by row, 12 to a row.
    static const QStringList& icons();
    static QString colorName(LabelColor color);
    // The glyph colour of the cell `name` for the bound colour and icon.
    static QString iconForeground(const QString& color, const QString& icon, const QString& name);

    SpaceLookPicker(QString color, QString icon, QWidget* parent = nullptr);

    const QString& color() const { return m_color; }
    const QString& icon() const { return m_icon; }
    void setColor(const QString& color);
    void setIcon(const QString& icon);

    const QList<SpaceLookSwatch*>& swatches() const { return m_swatches; }
    const QList<SpaceLookIconCell*>& cells() const { return m_cells; }

signals:
    void colorPicked(const QString& color);
    void iconPicked(const QString& icon);

private:
    void refresh();

    QString m_color;
    QString m_icon;
    QList<SpaceLookSwatch*> m_swatches;
    QList<SpaceLookIconCell*> m_cells;
};
