#pragma once

#include <functional>

// Per-user state that models keep across page visits (page caches, preview
// items, the undo slot of the last trashed task, finished uploads). Each such
// holder registers how to empty itself; the session empties them all when
// the person signs out. Main thread only.
namespace SessionCaches {

using Clearer = std::function<void()>;

// Registers a clearer for the rest of the run; returns its id.
int add(Clearer clearer);
void remove(int id);
// Runs every registered clearer, in the order they were added.
void clearAll();

} // namespace SessionCaches
