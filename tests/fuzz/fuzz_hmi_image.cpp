// The panel image of any program the project-form reader accepts: building it never reads or
// writes out of bounds, and what it gives agrees with itself.
#include "core/hmi/hmi_image.h"
#include "core/hmi/hmi_text.h"
#include "core/text/line_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    hmi::HmiReadResult read =
        hmi::readHmiLines(text::splitLines(bytes), hmi::TextForm::Project, "fuzz");
    if (!read) {
        return 0;
    }
    MemoryMap map;
    map[MapKey::ADDBITMEMORY] = 0x0300;
    map[MapKey::TAMBITMEMORY] = 0x0100;
    map[MapKey::ADDWORDMEMORY] = 0x0500;
    map[MapKey::TAMWORDMEMORY] = 0x0200;
    const tables::RecipeGrid recipes;
    const hmi::HmiImage image = hmi::buildHmiImage(*read.program, hmi::ImageContext{map, recipes});
    if (image.sendable()) {
        if (image.pages.empty() || image.pages.size() > hmi::kMaxPageNumber ||
            image.strings.size() > hmi::kMaxTableTexts ||
            image.frames().size() != image.pages.size() ||
            image.stringBytes().size() != image.stringTableSize()) {
            std::abort();
        }
    }
    if (!hmi::checkInvariants(*read.program).empty()) {
        std::abort(); // the image changes texts and indices only
    }
    return 0;
}
