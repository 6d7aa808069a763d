#pragma once

#include <QString>

// The folder of the core module's resource bundle, "OrbrinKit_OrbrinCore.bundle",
// compiled into the program as Qt resources. Found once per process; the program
// stops when the bundle is missing.
QString coreResourceBundle();
