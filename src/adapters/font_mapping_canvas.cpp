/*
 * Only the family of a copy of the font changes; size, style and colour pass through to the
 * wrapped canvas as given.
 */
#include "adapters/font_mapping_canvas.h"

namespace velmora::gui {

void FontMappingCanvas::setFont(const Font& font) {
    Font mapped = font;
    if (mapped.family == "Arial" || mapped.family == "Verdana") {
        mapped.family = kShippedFamily;
    } else if (mapped.family == "Arial Narrow") {
        mapped.family = kShippedNarrowFamily;
    }
    inner_.setFont(mapped);
}

} // namespace velmora::gui
