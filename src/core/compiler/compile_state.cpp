/*
 * Implements the pool reset and the queries over one compile's accumulated errors and
 * configuration lines. addOnce keeps a list free of duplicate lines.
 */
#include "core/compiler/compile_state.h"

#include <algorithm>

namespace velmora::compiler {

// The free lists are refilled in ascending order, so after a reset the first buffers taken are B0
// and O0, and edge memories restart at L1.
void OperandPools::reset() {
    freeBits.clear();
    for (int i = 0; i < kBitBuffers; ++i) {
        freeBits.push_back(i);
    }
    bitStack.clear();
    nextEdge = 1;
    freeWords.clear();
    for (int i = 0; i < kWordBuffers; ++i) {
        freeWords.push_back(i);
    }
}

std::vector<std::string> OperandPools::freeBitNames() const {
    std::vector<std::string> names;
    for (int b : freeBits) {
        names.push_back("B" + std::to_string(b));
    }
    return names;
}

// Only errors of the logic being translated match, so the same message reported for an earlier
// logic does not count.
bool CompileState::reported(int message) const {
    return std::any_of(errors.begin(), errors.end(), [&](const CompileError& e) {
        return e.logic == currentLogic && e.message == message;
    });
}

std::vector<std::string> CompileState::presetLines() const {
    std::vector<std::string> all = timerPresetLines;
    all.insert(all.end(), configLines.begin(), configLines.end());
    return all;
}

void addOnce(std::vector<std::string>& list, std::string_view line) {
    if (std::find(list.begin(), list.end(), line) == list.end()) {
        list.emplace_back(line);
    }
}

} // namespace velmora::compiler
