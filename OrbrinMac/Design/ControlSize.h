#pragma once

// The platform's control sizes, set by a caller on a control.
enum class ControlSize { mini, small, regular, large, extraLarge };
