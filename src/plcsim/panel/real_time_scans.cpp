/*
 * Drives the scan machine from a repeating timer on the Timers seam. Each tick measures the real
 * milliseconds since the previous tick and scans for that long. The timer is restarted whenever
 * the machine's period changes, and the destructor stops it and removes the handler.
 */
#include "plcsim/panel/real_time_scans.h"

#include <algorithm>
#include <utility>

namespace velmora::plcsim {

namespace {
// The handler ignores any other timer id.
constexpr int kScanTimer = 1;
} // namespace

RealTimeScans::RealTimeScans(ScanMachine& machine, Timers& timers,
                             std::function<std::int64_t()> nowMs)
    : machine_(machine), timers_(timers), nowMs_(std::move(nowMs)) {
    last_ = nowMs_();
    // A period below 1 ms is raised to 1.
    period_ = std::max(1, machine_.period());
    timers_.onTimer([this](int id) {
        if (id == kScanTimer) {
            tick();
        }
    });
    timers_.start(kScanTimer, period_, true);
}

RealTimeScans::~RealTimeScans() {
    timers_.stop(kScanTimer);
    timers_.onTimer(nullptr);
}

void RealTimeScans::tick() {
    const std::int64_t now = nowMs_();
    // A clock reading earlier than the last one gives 0, never a negative scan.
    const std::int64_t elapsed = std::max<std::int64_t>(0, now - last_);
    last_ = now;
    if (machine_.running()) {
        // The first scan after Run takes one period: the time before Run is not the program's.
        machine_.scan(wasRunning_ ? elapsed : machine_.period());
        wasRunning_ = true;
    } else {
        wasRunning_ = false;
    }
    if (const int p = std::max(1, machine_.period()); p != period_) {
        period_ = p;
        timers_.start(kScanTimer, period_, true);
    }
    if (scanned) {
        scanned();
    }
}

} // namespace velmora::plcsim
