// The rebuild of a panel program from an uploaded image, on arbitrary bytes: it never crashes
// or hangs, the program it gives keeps every invariant, and its image can be built again.
// Input: 2 bytes start page (low first), 2 bytes string-table length L (low first), L bytes of
// string table, then the page table.
#include "core/hmi/hmi_image.h"
#include "core/hmi/hmi_rebuild.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace velmora;

namespace {

MemoryMap fuzzMap() {
    MemoryMap m;
    m[MapKey::ADDBITMEMORY] = 0x0300;
    m[MapKey::TAMBITMEMORY] = 0x0100;
    m[MapKey::ADDBYTEMEMORY] = 0x0400;
    m[MapKey::TAMBYTEMEMORY] = 0x0100;
    m[MapKey::ADDWORDMEMORY] = 0x0500;
    m[MapKey::TAMWORDMEMORY] = 0x0200;
    m[MapKey::ADDLONGINT] = 0x0800;
    m[MapKey::TAMLONGINT] = 0x0100;
    m[MapKey::ADDREC] = 0x0A00;
    return m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    const int start = data[0] | (data[1] << 8);
    const std::size_t length = std::min<std::size_t>(data[2] | (data[3] << 8), size - 4);
    const std::span<const std::uint8_t> strings(data + 4, length);
    const std::span<const std::uint8_t> pages(data + 4 + length, size - 4 - length);
    static const MemoryMap map = fuzzMap();
    hmi::RebuildResult r =
        hmi::ReconstroiIHM(pages, start, hmi::splitStringTable(strings), map, "Nav");
    if (!hmi::checkInvariants(r.program).empty()) {
        std::abort();
    }
    const tables::RecipeGrid recipes;
    const hmi::HmiImage image = hmi::buildHmiImage(r.program, hmi::ImageContext{map, recipes});
    // Every record placed came from a record of the table.
    if (image.pages.size() > std::max<std::size_t>(1, pages.size() / hmi::kRecordSize)) {
        std::abort();
    }
    return 0;
}
