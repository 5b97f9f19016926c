#pragma once

// The executable's real-time scan loop, on the Timers seam (no Qt here): the panel runs it, and
// any transport of velmora-plcsim can.

#include "core/seams/timers.h"
#include "plcsim/scan_machine.h"

#include <cstdint>
#include <functional>

namespace velmora::plcsim {

// Scans the machine in real time: every period, one scan for the time that has really
// passed since the previous one (a late tick makes a longer scan, never a lost one).
class RealTimeScans {
public:
    // `timers` is this loop's own (its handler is taken); `nowMs` a steady clock in ms.
    RealTimeScans(ScanMachine& machine, Timers& timers, std::function<std::int64_t()> nowMs);
    ~RealTimeScans();
    RealTimeScans(const RealTimeScans&) = delete;
    RealTimeScans& operator=(const RealTimeScans&) = delete;

    // Every scan done (the panel refreshes from it).
    std::function<void()> scanned;

private:
    void tick();

    ScanMachine& machine_;
    Timers& timers_;
    std::function<std::int64_t()> nowMs_;
    std::int64_t last_ = 0;
    int period_ = 0;
    bool wasRunning_ = false;
};

} // namespace velmora::plcsim
