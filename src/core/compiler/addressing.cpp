/*
 * Lays the project's program slots end to end from the map's program start and sizes each logic by
 * compiling it alone on scratch state. The resulting positions are written into the returned
 * table, into each logic, and into each slot's first reserved word. A slot named CR0 adds a CRPS
 * configuration line holding its start address.
 */
#include "core/compiler/addressing.h"

#include "core/compiler/code_generator.h"
#include "core/compiler/compile_state.h"
#include "core/compiler/logic_compile.h"
#include "core/text/strings.h"

#include <algorithm>

namespace velmora::compiler {

// A start below 0x5000 is bounded by the panel pages and a later one by the 64K end; a start past
// the end gives 0. Start 0x4000 gives 0x1000 bytes.
std::int64_t programAreaSize(std::int64_t start) {
    const std::int64_t end = start < kProgramAreaEnd ? kProgramAreaEnd : kAddressSpaceEnd;
    return std::max<std::int64_t>(0, end - start);
}

int ProgramAddresses::slotNumber(std::string_view name) const {
    // Slot 0 is never searched: index 0 is unused.
    for (std::size_t s = 1; s < slots.size(); ++s) {
        if (text::equalsIgnoreCaseAscii(slots[s].name, name)) {
            return static_cast<int>(s);
        }
    }
    return 0;
}

ProgramAddresses EnderecaProgramas(project::TProjeto& project, const MemoryMap& map,
                                   ladder::TPrograma* main,
                                   const std::vector<std::string>& timerKindLines) {
    ProgramAddresses out;
    // The count is clamped to 1 ... kProgramSlots, so slot 1 always exists.
    const int count = std::clamp<int>(project.programCount, 1, project::kProgramSlots);
    out.slots.resize(static_cast<std::size_t>(count) + 1);
    std::int64_t address = map[MapKey::ADDINICIOPROGRAMA];
    for (int s = 1; s <= count; ++s) {
        ladder::TPrograma& slot = s == 1 && main != nullptr ? *main : project.program(s);
        SlotCode& code = out.slots[static_cast<std::size_t>(s)];
        code.name = slot.name;
        code.start = address;
        code.positions.assign(static_cast<std::size_t>(slot.count()) + 1, 0);

        CompileState sizing;
        sizing.timerKindLines = timerKindLines;
        // The stubs answer 0 because calls and jumps have a fixed size whatever their target.
        sizing.addresses.slotAddress = [](std::string_view) { return std::uint16_t{0}; };
        sizing.addresses.logicPosition = [](int, int) { return std::int32_t{0}; };
        std::int64_t running = address;
        for (int i = 1; i <= slot.count(); ++i) {
            code.positions[static_cast<std::size_t>(i)] = running;
            slot.logic(i).codePosition = static_cast<std::int32_t>(running);
            // Pools are reset for each logic, so its size does not depend on the logics compiled
            // before it.
            sizing.pools.reset();
            sizing.currentLogic = i;
            running += TamanhoCodigo(compileLogic(slot.logic(i), sizing, &slot));
        }
        code.size = running - address;
        // Two 16-bit halves, as the slot record keeps them; the compile refuses a program
        // that does not fit, so a cut value is never sent.
        const auto low = static_cast<std::uint32_t>(code.start) & 0xFFFFu;
        const auto high = static_cast<std::uint32_t>(code.size) & 0xFFFFu;
        // Start 0x2000 with size 0x0150 packs as 0x01502000.
        slot.reserved[0] = static_cast<std::int32_t>(low | (high << 16));
        if (main != nullptr && s == 1) {
            // When `main` stands in for slot 1, the stored program also gets the packed word.
            project.program(1).reserved[0] = slot.reserved[0];
        }
        if (text::toUpperAscii(slot.name) == "CR0") {
            addOnce(out.configLines, "CRPS(0," + std::to_string(address) + ")");
        }
        // The next slot begins where this one ended.
        address = running;
    }
    return out;
}

} // namespace velmora::compiler
