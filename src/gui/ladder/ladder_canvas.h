#pragma once

// Moved to the adapter library, shared with the command line.
#include "adapters/font_mapping_canvas.h"
