#pragma once

#include <QLayout>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

// Widths and positions of the cards of one row on a column grid.
struct CardRowFrame {
    double x;
    double width;
    bool operator==(const CardRowFrame&) const = default;
};

// `width` absent is measured as 1000. Only paired cards and spans take part.
QList<CardRowFrame> cardRowFrames(int columns, const QList<int>& spans, double spacing, double width, int cards);

// Lays out cards side by side on `columns` equal columns; every card gets
// the row's full height (the tallest card's).
class CardRow final : public QLayout {
    Q_OBJECT
public:
    CardRow(int columns, QList<int> spans, double spacing, QWidget* parent = nullptr);
    ~CardRow() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    int pairedCount() const;

    int m_columns;
    QList<int> m_spans;
    double m_spacing;
    QList<QLayoutItem*> m_items;
};

// A rounded panel of the card colour with a hairline edge, always opaque.
class GlassCard final : public QWidget {
    Q_OBJECT
public:
    explicit GlassCard(double bottom = 16, QWidget* parent = nullptr);
    QVBoxLayout* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_content;
};

namespace CardTexts {
// "activityFeed.taskCreated"
QString add();
} // namespace CardTexts

// Title, optional count and dot, a link-like action and an add button.
class CardHeader final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<int> count = std::nullopt;
        std::optional<QColor> dot = std::nullopt;
        std::optional<QString> action = std::nullopt;
        std::function<void()> onAction = {};
        std::function<void()> onAdd = {};
    };

    CardHeader(const QString& title, Options options, QWidget* parent = nullptr);

    QLabel* countLabel() const { return m_count; }
    QWidget* actionButton() const { return m_action; }
    QWidget* addButton() const { return m_add; }

private:
    QLabel* m_count = nullptr;
    QWidget* m_action = nullptr;
    QWidget* m_add = nullptr;
};

// Rows separated by dividers: none before the first or after the last.
class CardRows final : public QWidget {
    Q_OBJECT
public:
    explicit CardRows(QList<QWidget*> rows, QWidget* parent = nullptr);
    int dividerCount() const { return m_dividers; }

private:
    int m_dividers = 0;
};

// The short text of a card with nothing to show.
class CardEmpty final : public QWidget {
    Q_OBJECT
public:
    explicit CardEmpty(const QString& text, QWidget* parent = nullptr);
};

// An integer in the current locale, grouping separators included.
QString localisedInteger(int value);
