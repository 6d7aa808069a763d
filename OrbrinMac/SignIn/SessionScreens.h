#pragma once

#include "OrbrinMac/Shell/RootView.h"

class SessionShell;

// The root view's sign-in and second-factor screens for the session model.
RootScreens sessionScreens(SessionShell* session);
