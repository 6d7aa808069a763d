#pragma once

class AppState;
class Navigator;
class ShellSession;

// What the shell's views and the pages they build share: the application
// state with its navigator and session. Handed to constructors explicitly.
struct ShellContext {
    AppState* app = nullptr;
    Navigator* navigator = nullptr;
    ShellSession* session = nullptr;
};
