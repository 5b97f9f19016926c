#pragma once

// Moved to the adapter library, shared with the command line.
#include "adapters/qt_canvas.h"
