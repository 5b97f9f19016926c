#pragma once

// The virtual controller's program execution. Run decodes the stored code lines once, with the
// upload decoder's reading of the one instruction table (the code generator writes with the
// same table), lays them at the code positions the compiler gave them and checks every jump
// and call. Each scan then latches the inputs, executes the lines in order up to the end of
// program, advances the timers by the scan's elapsed time and keeps forced addresses at their
// values. Time belongs to the owner: a real-time loop in the executable, driven by hand in
// tests, so a 5 s timer takes no wall time there.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::plcsim {

struct ControllerState;
class ValueMemory;

// Why Run was refused or the scan stopped: a language table message and its arguments
// (";"-separated).
struct MachineProblem {
    int message = 0;
    std::string arguments;
    bool operator==(const MachineProblem&) const = default;
};

class ScanMachine {
public:
    // Works on the controller's state (code lines, 64 KiB memory, force list, run flag) and
    // finds operands through `values` (its memory map).
    ScanMachine(ControllerState& state, ValueMemory& values);
    ~ScanMachine();
    ScanMachine(const ScanMachine&) = delete;
    ScanMachine& operator=(const ScanMachine&) = delete;

    // Run: decodes the stored code lines and starts scanning at simulated time 0. Refused,
    // with the controller left in Stop and the reason kept in `problem()`, when a line does not
    // decode or a jump or call lands on no line start.
    std::optional<MachineProblem> run();
    // Stop: no more scans; the memory keeps its values.
    void stop();
    bool running() const;

    // Why the last Run was refused or the scan was stopped; nothing after a clean Run or Stop.
    const std::optional<MachineProblem>& problem() const;
    // The lines that the last Run found and that run here without doing anything (PID, fast
    // counters, PRP, panel events and alarms): one expression line each, in program order.
    const std::vector<std::string>& notSimulated() const;

    // One scan, `elapsedMs` of time after the previous one; nothing while stopped. A scan that
    // does not reach the end of program within its bound stops the machine with a problem.
    void scan(std::int64_t elapsedMs);
    // `count` scans of one period each.
    void step(int count);
    // Scans of one period each until `ms` of simulated time have passed (a last, shorter
    // scan takes what remains).
    void advance(std::int64_t ms);
    void setPeriod(int ms);
    int period() const;
    // Simulated milliseconds since Run, and scans since Run.
    std::int64_t now() const;
    std::uint64_t scans() const;

    // The operand's value at its address, in its size (bits and bytes one byte, words two,
    // longs four, low byte first); false or nothing for an operand with no address. A forced
    // address reads its forced value.
    bool set(std::string_view operand, std::int64_t value);
    std::optional<std::int64_t> get(std::string_view operand) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace velmora::plcsim
