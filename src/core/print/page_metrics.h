#pragma once

// Positions and sizes of a printout as fractions of the printable page, W x H device pixels,
// each product rounded to the nearest pixel.

#include "core/seams/canvas.h"

#include <string>

namespace velmora::print {

// The nearest whole pixel; values far outside any page are held at +-1e9 first, so a number
// from a file can never overflow.
int rnd(double value);

struct PageMetrics {
    int W = 0;
    int H = 0;
    int x(double fraction) const { return rnd(fraction * W); }
    int y(double fraction) const { return rnd(fraction * H); }
};

inline Font printFont(const char* family, int pixelHeight, bool bold = false) {
    Font f;
    f.family = family;
    f.pixelHeight = pixelHeight;
    f.bold = bold;
    return f;
}

// The outcome of one document.
struct PrintOutcome {
    bool ok = true;
    int pages = 0;        // sheets printed
    int message = 0;      // why it failed (a message number), 0 when ok
    std::string argument; // the message's argument text
};

} // namespace velmora::print
