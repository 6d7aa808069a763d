#pragma once

class AppState;
class Navigator;
class SceneWindows;
class ShellSession;

// What the shell's views and the pages they build share: the application
// state with its navigator and session. Handed to constructors explicitly.
struct ShellContext {
    AppState* app = nullptr;
    Navigator* navigator = nullptr;
    ShellSession* session = nullptr;
    // Opens the task, organisation settings and settings windows; absent in
    // views shown on their own.
    SceneWindows* windows = nullptr;
};
