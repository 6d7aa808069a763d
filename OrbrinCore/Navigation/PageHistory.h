#pragma once

#include "OrbrinCore/Base/Hashing.h"

#include <QList>

// Back-and-forward history of a window that shows one page at a time.
template <class T>
struct PageHistory {
    T current;
    // Pages to go back to; the last is the most recent.
    QList<T> behind;
    // Pages to go forward to; the last is the next one.
    QList<T> ahead;

    explicit PageHistory(T first) : current(std::move(first)) { }

    bool canGoBack() const { return !behind.isEmpty(); }
    bool canGoForward() const { return !ahead.isEmpty(); }

    void open(T page)
    {
        if (page == current)
            return;
        behind.append(std::move(current));
        ahead.clear();
        current = std::move(page);
    }

    void back()
    {
        if (behind.isEmpty())
            return;
        ahead.append(std::move(current));
        current = behind.takeLast();
    }

    void forward()
    {
        if (ahead.isEmpty())
            return;
        behind.append(std::move(current));
        current = ahead.takeLast();
    }

    bool operator==(const PageHistory&) const = default;
};

template <class T>
size_t qHash(const PageHistory<T>& history, size_t seed = 0)
{
    return Hashing::values(seed, history.current, history.behind, history.ahead);
}
