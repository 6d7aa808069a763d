/*
 * Reruns a page's action when a counter moves, holds the values the page on screen offers, and
 * moves the caret of a focused text field. A counter change on a hidden page waits for its next
 * show event. Published values are tied to an owner widget by an event filter and its destroyed
 * signal, and listeners hear of both arrival and withdrawal through one signal.
 */
#include "OrbrinMac/Design/CaretKeys.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QHideEvent>
#include <QWidget>

RefreshOnChange::RefreshOnChange(QWidget* page, int refreshes, std::function<void()> action)
    : QObject(page)
    , m_page(page)
    , m_refreshes(refreshes)
    , m_action(std::move(action))
{
    page->installEventFilter(this);
    // A page that is already visible may send no further show event, so the recording run has to
    // happen here.
    if (page->isVisible())
        run();
}

RefreshOnChange* RefreshOnChange::attach(QWidget* page, int refreshes, std::function<void()> action)
{
    return new RefreshOnChange(page, refreshes, std::move(action));
}

void RefreshOnChange::setRefreshes(int refreshes)
{
    if (refreshes == m_refreshes)
        return;
    m_refreshes = refreshes;
    // A hidden page only stores the number, so several changes while it is hidden cost at most one
    // reload when it is shown.
    if (m_page->isVisible())
        run();
}

void RefreshOnChange::run()
{
    const bool first = !m_seen;
    m_seen = m_refreshes;
    if (first)
        return;
    if (m_action)
        m_action();
}

bool RefreshOnChange::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_page && event->type() == QEvent::Show)
        run();
    return false;
}

FocusedValues& FocusedValues::shared()
{
    static FocusedValues values;
    return values;
}

void FocusedValues::publishPrintAction(QWidget* owner, PrintAction action)
{
    m_printOwner = owner;
    m_print = std::move(action);
    owner->installEventFilter(this);
    connect(owner, &QObject::destroyed, this, &FocusedValues::withdraw, Qt::UniqueConnection);
    emit changed();
}

void FocusedValues::publishSpaceScope(QWidget* owner, SpaceScope scope)
{
    m_scopeOwner = owner;
    m_scope = std::move(scope);
    owner->installEventFilter(this);
    connect(owner, &QObject::destroyed, this, &FocusedValues::withdraw, Qt::UniqueConnection);
    emit changed();
}

void FocusedValues::withdraw(QObject* owner)
{
    bool any = false;
    // The owner must match, so a page that hides after another has published does not remove the
    // newer value. A null owner also counts, because QPointer is already cleared when a widget's
    // destroyed signal arrives.
    if (m_print && (!m_printOwner || m_printOwner == owner)) {
        m_print.reset();
        any = true;
    }
    if (m_scope && (!m_scopeOwner || m_scopeOwner == owner)) {
        m_scope.reset();
        any = true;
    }
    if (any)
        emit changed();
}

bool FocusedValues::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide)
        withdraw(watched);
    return false;
}

bool moveCaretToLineEdge(int direction, bool fromKeyPress)
{
    if (!fromKeyPress)
        return false;
    // With no focus, or focus on another kind of widget, each cast below gives null and the answer
    // is false.
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if (direction < 0)
            line->home(false);
        else
            line->end(false);
        return true;
    }
    const auto operation = direction < 0 ? QTextCursor::StartOfLine : QTextCursor::EndOfLine;
    if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        text->moveCursor(operation);
        return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        plain->moveCursor(operation);
        return true;
    }
    return false;
}
