#pragma once

// A ladder test script and its playing against a running machine. One step a line:
//
//   at MS set OPERAND VALUE      the operand takes the value at MS
//   at MS expect OPERAND VALUE   the operand must hold the value at MS
//
// MS is simulated milliseconds since Run, never less than the line before; VALUE is decimal,
// maybe negative. Blank lines and lines starting with "#" are skipped.

#include "plcsim/scan_machine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::plcsim {

struct ScriptStep {
    enum class Kind { Set, Expect };
    int line = 0; // from 1
    std::int64_t at = 0;
    Kind kind = Kind::Set;
    std::string operand;
    std::int64_t value = 0;
    bool operator==(const ScriptStep&) const = default;
};

// The steps of a script, or the first refused line (from 1) and why.
struct ScriptRead {
    std::vector<ScriptStep> steps;
    int line = 0;
    std::string reason;
    bool ok() const { return reason.empty(); }
};
ScriptRead parseScript(std::string_view text);

// The first step whose operand has no address in the machine's memory map (its line and the
// reason), nothing when all have one.
std::optional<std::pair<int, std::string>> checkOperands(const std::vector<ScriptStep>& steps,
                                                         const ScanMachine& machine);

struct ExpectResult {
    std::int64_t at = 0;
    std::string operand;
    std::int64_t expected = 0;
    std::int64_t got = 0;
    bool ok() const { return expected == got; }
};

// Plays the steps on a machine put in Run at time 0: time moves in scans of the machine's
// period up to each step's time, then the step is carried out. `expectation` is told each
// expectation's result as it is checked. When the machine stops by itself (a looping scan, a
// bad jump), time no longer moves, the remaining expectations read the memory as it was left,
// and the time and reason are returned.
struct PlayStop {
    std::int64_t at = 0;
    MachineProblem problem;
};
std::optional<PlayStop> playScript(ScanMachine& machine, const std::vector<ScriptStep>& steps,
                                   const std::function<void(const ExpectResult&)>& expectation);

// One expectation's line: "ok" or "FAIL", the time, the operand, the expected value and the
// value read, tab-separated.
std::string expectationLine(const ExpectResult& r);

} // namespace velmora::plcsim
