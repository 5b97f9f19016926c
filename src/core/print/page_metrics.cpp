/*
 * Rounds a page product to the nearest pixel, turning NaN into 0 and clamping to ±1e9 first.
 */
#include "core/print/page_metrics.h"

#include <cmath>

namespace velmora::print {

int rnd(double value) {
    if (!(value == value)) { // NaN
        return 0;
    }
    if (value > 1e9) {
        value = 1e9;
    } else if (value < -1e9) {
        value = -1e9;
    }
    return static_cast<int>(std::lround(value));
}

} // namespace velmora::print
