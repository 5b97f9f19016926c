#pragma once

// A project downloaded into a fresh virtual controller exactly as the download sends it: every
// frame of the prepared image is handed to the controller's command handler in order, then
// Run (command 17) starts the scan. Time is driven by hand through the controller's machine.

#include "transfer_bench.h"

#include "core/comm/download_preparation.h"
#include "core/comm/frame.h"
#include "plcsim/scan_machine.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::test {

// One logic per entry of `logics`, as the main program of an otherwise empty project.
inline project::Project projectOf(const std::vector<ladder::TLogica>& logics) {
    project::Project p;
    p.hmi = hmi::NovoProgramaIHM();
    auto& program = p.record.program(1);
    ladder::setLogicCount(program, static_cast<int>(logics.size()));
    for (std::size_t i = 0; i < logics.size(); ++i) {
        program.logic(static_cast<int>(i) + 1) = logics[i];
        program.logic(static_cast<int>(i) + 1).number = static_cast<int>(i) + 1;
    }
    return p;
}

struct RunningProgram {
    ManualTimers timers;
    comm::InProcessLink link{timers};
    plcsim::VirtualController sim{link, timers};
    comm::DownloadImage image;

    RunningProgram() { sim.values.setMap(map()); }

    static const MemoryMap& map() {
        static const MemoryMap shipped = shippedMap();
        return shipped;
    }

    // Empty when the program was downloaded and runs; else what went wrong.
    std::string load(project::Project& project) {
        FixedClock clock;
        clock.time = {2026, 12, 13, 2, 0, 0};
        image = comm::PreparaDownload(project, {nullptr, map(), clock});
        if (!image.sendable()) {
            std::string why = "not sendable:";
            for (const auto& d : image.compile) {
                why += " [" + d.detail + "]";
            }
            for (const auto& p : image.problems) {
                why += " [" + std::to_string(p.message) + " " + p.arguments + "]";
            }
            return why;
        }
        for (const auto& f : image.frames) {
            if (!send(f.frame)) {
                return "frame not answered: " + comm::hexPairs(f.frame);
            }
        }
        if (!send(*comm::MontaQuadro(17))) {
            return "Run not answered";
        }
        if (!machine().running()) {
            const auto& p = machine().problem();
            return "not running: " + (p ? std::to_string(p->message) + " " + p->arguments : "");
        }
        return {};
    }

    bool send(const Bytes& frame) {
        comm::FrameEvent e;
        e.frame = frame;
        return sim.answerTo(e).has_value();
    }

    plcsim::ScanMachine& machine() { return sim.machine; }
};

} // namespace velmora::test
