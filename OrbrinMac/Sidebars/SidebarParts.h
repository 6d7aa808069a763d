#pragma once

#include "OrbrinKit/Sidebars/SidebarPlace.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// A titled block of rows; the head folds it or opens a page.
class SidebarGroup : public QWidget {
    Q_OBJECT

public:
    // `foldable`: the head toggles folding; otherwise it is a caption unless `opens`.
    SidebarGroup(const QString& title, bool foldable, bool folded, bool opens, QWidget* parent = nullptr);

    void addRow(QWidget* row);
    void setAccessory(QWidget* accessory);
    bool folded() const { return m_folded; }
    QWidget* content() const { return m_content; }
    QToolButton* head() const { return m_head; }

signals:
    void foldedChanged(bool folded);
    void opened();

private:
    QToolButton* m_head = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_headBar = nullptr;
    bool m_foldable = false;
    bool m_opens = false;
    bool m_folded = false;
};

// The search field: Return submits, Escape empties and leaves.
class SidebarSearchField : public QWidget {
    Q_OBJECT

public:
    explicit SidebarSearchField(QWidget* parent = nullptr);

    void setSearch(const SidebarSearch& search);
    void setPrompt(const QString& prompt);
    QLineEdit* edit() const { return m_edit; }
    QToolButton* clearButton() const { return m_clear; }

signals:
    void queryEdited(const QString& query);
    void submitted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateClear();

    QLineEdit* m_edit = nullptr;
    QToolButton* m_clear = nullptr;
};

// A row with a left chevron that goes back.
class SidebarBackRow : public QWidget {
    Q_OBJECT

public:
    SidebarBackRow(const QString& title, const QString& accessibility, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A muted line for a group without rows.
QWidget* sidebarEmpty(const QString& text, QWidget* parent = nullptr);
