/*
 * Compiles up to programCount program slots into expression lines in two passes. The first pass
 * compiles every logic of every slot with a throwaway state whose address lookups return 0. That
 * pass only measures code sizes, recording where each slot and each logic starts. The second pass
 * compiles just the first slot's logics, with lookups that answer from those recorded tables. Each
 * resulting line is turned into bytes to build an XOR checksum and a byte count, and its code
 * problems are tagged with the logic number.
 */
#include "core/compiler/program_compile.h"

#include "core/compiler/block_merge.h"
#include "core/compiler/expressions.h"
#include "core/compiler/instruction_list.h"
#include "core/text/strings.h"

#include <algorithm>
#include <cstdio>

namespace velmora::compiler {

std::vector<std::string> compileLogic(const ladder::TLogica& logic, CompileState& state,
                                      const ladder::TPrograma* program) {
    const std::string il = translateLogicBody(logic, state);
    return UneBlocos(ListaParaExpressoes(il, state), state, program);
}

CompileResult compileLadderProgram(std::span<const ladder::TPrograma> slots, int programCount,
                                   const MemoryMap& map, const CompileOptions& options) {
    CompileResult result;
    // The span must hold at least one program, since slots[0] is read as the main one; e.g. a
    // count of 0 becomes 1.
    programCount = std::clamp(programCount, 1, static_cast<int>(slots.size()));
    const ladder::TPrograma& main = slots[0];

    comm::TimersTable localTimers;
    // Uses the caller's timer table when given, otherwise an empty local one that lives only for
    // this call.
    comm::TimersTable& timers = options.timers != nullptr ? *options.timers : localTimers;
    const comm::TimerLines timerLines =
        comm::LinhasTemporizadores(timers, main, options.partialSend, options.symbol);

    // Code addresses: every logic compiled on its own gives its size. Calls and jumps have
    // a fixed size, so their targets do not matter yet.
    std::vector<std::vector<std::int32_t>> positions(static_cast<std::size_t>(programCount) + 1);
    // Both tables are indexed by slot from 1, and entry 0 stays unused at 0.
    result.slotAddresses.assign(static_cast<std::size_t>(programCount) + 1, 0);
    // The first slot starts at the map's program start, and each later slot starts where the
    // previous one ended.
    std::int64_t address = map[MapKey::ADDINICIOPROGRAMA];
    std::vector<std::string> crpsLines;
    for (int s = 1; s <= programCount; ++s) {
        const ladder::TPrograma& slot = slots[static_cast<std::size_t>(s - 1)];
        result.slotAddresses[static_cast<std::size_t>(s)] = static_cast<std::uint16_t>(address);
        auto& pos = positions[static_cast<std::size_t>(s)];
        pos.assign(static_cast<std::size_t>(slot.count()) + 1, 0);
        // A fresh state per slot keeps sizing pools and errors out of the real pass. The stub
        // lookups return 0 because calls and jumps have a fixed size whatever their target.
        CompileState sizing;
        sizing.timerKindLines = timerLines.kinds;
        sizing.addresses.slotAddress = [](std::string_view) { return std::uint16_t{0}; };
        sizing.addresses.logicPosition = [](int, int) { return std::int32_t{0}; };
        sizing.logicCount = slot.count();
        sizing.slot = s;
        std::int64_t running = address;
        for (int i = 1; i <= slot.count(); ++i) {
            // Each logic starts at the running total before it; e.g. base 100 and logic sizes 12
            // and 8 give positions 100 and 112, and the next slot starts at 120.
            pos[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(running);
            sizing.currentLogic = i;
            running += TamanhoCodigo(compileLogic(slot.logic(i), sizing, &slot));
        }
        // A slot named CR0, in any letter case, adds a configuration line with its base address.
        if (text::toUpperAscii(slot.name) == "CR0") {
            crpsLines.push_back("CRPS(0," + std::to_string(address) + ")");
        }
        address = running;
    }
    // Only the first slot's logic positions are reported.
    result.logicPositions = positions[1];

    // The real pass shares one state across all logics of the main slot, so configuration lines,
    // counters and errors accumulate over them.
    CompileState state;
    state.timerKindLines = timerLines.kinds;
    state.timerPresetLines = timerLines.presets;
    for (const auto& l : crpsLines) {
        addOnce(state.configLines, l);
    }
    // The first slot whose name matches, ignoring case, gives its base address; an unknown name
    // gives nullopt.
    state.addresses.slotAddress = [&](std::string_view name) -> std::optional<std::uint16_t> {
        for (int s = 1; s <= programCount; ++s) {
            if (text::equalsIgnoreCaseAscii(slots[static_cast<std::size_t>(s - 1)].name, name)) {
                return result.slotAddresses[static_cast<std::size_t>(s)];
            }
        }
        return std::nullopt;
    };
    // Out-of-range slot or logic numbers give nullopt instead of an address.
    state.addresses.logicPosition = [&](int logic, int slot) -> std::optional<std::int32_t> {
        if (slot < 1 || slot > programCount) {
            return std::nullopt;
        }
        const auto& pos = positions[static_cast<std::size_t>(slot)];
        if (logic < 1 || logic >= static_cast<int>(pos.size())) {
            return std::nullopt;
        }
        return pos[static_cast<std::size_t>(logic)];
    };
    state.pools.reset();
    state.logicCount = main.count();
    state.slot = 1;
    std::vector<std::string> debug;
    for (int i = 1; i <= main.count(); ++i) {
        state.currentLogic = i;
        std::vector<std::string> lines = compileLogic(main.logic(i), state, &main);
        // Debug entries seen after each logic are concatenated and put back into state before the
        // debug file is written.
        debug.insert(debug.end(), state.debugList.begin(), state.debugList.end());
        for (auto& l : lines) {
            CodeDiagnostics problems;
            // The checksum is the XOR of every generated byte. Problems found while generating and
            // counting are tagged with the logic they came from.
            for (std::uint8_t byte : GeraCodigo(l, map, &problems)) {
                result.checksum ^= byte;
            }
            result.codeSize += countedBytes(l, &problems);
            for (auto& p : problems) {
                p.logic = i;
                result.codeProblems.push_back(std::move(p));
            }
            result.lines.push_back(std::move(l));
        }
    }
    // The closing EP line counts toward the size and checksum like any other line.
    result.lines.emplace_back("EP");
    for (std::uint8_t byte : GeraCodigo(result.lines.back(), map)) {
        result.checksum ^= byte;
    }
    result.codeSize += countedBytes(result.lines.back());
    state.debugList = std::move(debug);
    if (options.debugFolder) {
        result.debugWrite = writeDebugList(*options.debugFolder, state);
    }
    result.presetLines = state.presetLines();
    result.timerKindLines = state.timerKindLines;
    result.counterLines = state.counterLines;
    result.fastCounters = state.fastCounters;
    result.errors = state.errors;
    return result;
}

std::string compileErrorText(const CompileError& e, const Language& language) {
    std::string text;
    // Errors without a logic (number 0 or less) get no header; e.g. logic 7 passes "007" to the
    // header message.
    if (e.logic > 0) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", e.logic);
        text = language.text(kMsgLogicHeader, number) + ": ";
    }
    return text + language.text(e.message, e.detail);
}

} // namespace velmora::compiler
