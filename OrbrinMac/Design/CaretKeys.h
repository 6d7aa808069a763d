#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Reloads a page's model whenever the change counter it watches moves, but
// not when the page is first shown: the first run only records the counter.
// Each later run — a change of the counter, or the page shown again — calls
// the action.
class RefreshOnChange final : public QObject {
    Q_OBJECT
public:
    static RefreshOnChange* attach(QWidget* page, int refreshes, std::function<void()> action);

    void setRefreshes(int refreshes);
    std::optional<int> seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RefreshOnChange(QWidget* page, int refreshes, std::function<void()> action);
    void run();

    QWidget* m_page;
    int m_refreshes;
    std::function<void()> m_action;
    std::optional<int> m_seen;
};

// Actions the shown page offers to the menu-bar commands.
struct PrintAction {
    std::function<void()> run;
};

struct SpaceScope {
    QList<QPair<QString, QString>> spaces; // id and name, in display order
    std::optional<QString> selected;
    std::function<void(std::optional<QString>)> choose;
};

// The focused values of the window: what the page on screen publishes.
class FocusedValues final : public QObject {
    Q_OBJECT
public:
    static FocusedValues& shared();

    // Published by `owner` while it is shown; withdrawn when it hides or goes.
    void publishPrintAction(QWidget* owner, PrintAction action);
    void publishSpaceScope(QWidget* owner, SpaceScope scope);
    const std::optional<PrintAction>& printAction() const { return m_print; }
    const std::optional<SpaceScope>& spaceScope() const { return m_scope; }

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusedValues() = default;
    void withdraw(QObject* owner);

    QPointer<QWidget> m_printOwner;
    QPointer<QWidget> m_scopeOwner;
    std::optional<PrintAction> m_print;
    std::optional<SpaceScope> m_scope;
};

// Lets a text field keep the Ctrl-arrow keys that a page also uses for the
// previous or next period: when a key press reached the handler and a text
// field has the focus, moves its caret to the start (direction < 0) or the
// end of the line and answers true.
bool moveCaretToLineEdge(int direction, bool fromKeyPress);
