// A whole download in process, without pacing: the preparation (compile, panel image, header,
// frames) and the step machine against the virtual controller, for a program of about 6,000
// code bytes (250 rungs of three lines and the end line). Target: under 50 ms of CPU time.
#include "core/comm/download.h"
#include "core/comm/in_process_link.h"
#include "core/hmi/hmi_program.h"
#include "core/ladder/model/cell.h"
#include "plcsim/virtual_controller.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

using namespace velmora;

// Timers run by hand: every due timer fires in time order.
class HandTimers final : public Timers {
public:
    // Starting an id that is already active replaces its entry, with the due time counted from the
    // current hand time.
    void start(int id, int ms, bool periodic) override { active_[id] = {now_ + ms, ms, periodic}; }
    void stop(int id) override { active_.erase(id); }
    bool isActive(int id) const override { return active_.count(id) != 0; }
    // The call repeatedly takes the earliest entry due by now + ms and moves now_ to it. A
    // periodic entry is rescheduled, a one-shot entry is erased, and then it fires. With start(1,
    // 10, true) at time 0, advance(25) fires at 10 and 20, then leaves now_ at 25 with the next
    // due at 30.
    void advance(long long ms) {
        const long long end = now_ + ms;
        for (;;) {
            auto next = active_.end();
            for (auto it = active_.begin(); it != active_.end(); ++it) {
                // The strict < keeps the first entry in map order on a tie, so equal due times
                // fire lowest id first.
                if (it->second.due <= end &&
                    (next == active_.end() || it->second.due < next->second.due)) {
                    next = it;
                }
            }
            if (next == active_.end()) {
                break;
            }
            const int id = next->first;
            now_ = next->second.due;
            if (next->second.periodic) {
                // An interval of 0 is bumped to 1 ms, so a periodic timer can't fire endlessly at
                // one instant. With advance(0) it fires once per call.
                next->second.due += next->second.interval > 0 ? next->second.interval : 1;
            } else {
                // The bookkeeping is done before firing, so the callback may restart or stop the
                // same id without clashing with the iterator.
                active_.erase(next);
            }
            fire(id);
        }
        // Time ends at the requested point even when nothing was due.
        now_ = end;
    }

private:
    struct Entry {
        long long due;
        int interval;
        bool periodic;
    };
    std::map<int, Entry> active_;
    long long now_ = 0;
};

// A fixed date makes any time the preparation reads the same on every iteration.
class FixedClock final : public Clock {
public:
    DateTime now() const override { return {2026, 1, 2, 3, 4, 5}; }
};

// The cell text is the header from CabecalhoCelula, followed by "#operand" only when an operand is
// given.
std::string cellText(std::string_view code, int column, const std::string& operand = {}) {
    std::string t = ladder::CabecalhoCelula(code, '1', column == 0);
    return operand.empty() ? t : t + "#" + operand;
}

// Rungs of a contact and two coils (three lines, 24 code bytes each), every coil once: the bit
// memories %M0 ... %M499 first, then outputs.
project::Project bigProject(int rungs) {
    project::Project p;
    p.hmi = hmi::NovoProgramaIHM();
    auto& program = p.record.program(1);
    ladder::setLogicCount(program, rungs);
    // k below 500 gives %Mk; otherwise the bits are counted from %Q0.0, so k = 517 gives %Q2.1.
    // With 250 rungs k stays at most 2 * 249 + 1 = 499, so every coil is a bit memory.
    auto coil = [](int k) {
        return k < 500 ? "%M" + std::to_string(k)
                       : "%Q" + std::to_string((k - 500) / 8) + "." + std::to_string((k - 500) % 8);
    };
    for (int i = 1; i <= rungs; ++i) {
        auto& l = program.logic(i);
        l = ladder::NovaLogica();
        l.number = i;
        l.element(0, 0).set(cellText("CNA", 0, "%I0." + std::to_string(i % 8)));
        for (int c = 1; c <= 8; ++c) {
            l.element(c, 0).set(cellText("CRT", c));
        }
        l.element(9, 0).set(cellText("BOB", 9, coil(2 * (i - 1))));
        l.element(9, 1).set(cellText("BOB", 9, coil(2 * (i - 1) + 1)));
        l.cell(2 * 9, 0).set(ladder::kLinkDown);
    }
    return p;
}

MemoryMap controllerMap() {
    MemoryMap map;
    (void)LeMapaMemoria(map, std::string(VELMORA_BENCH_DATA_DIR) + "/Enderecos.txt");
    return map;
}

} // namespace

static void BM_DownloadInProcess(benchmark::State& state) {
    const MemoryMap map = controllerMap();
    FixedClock clock;
    project::Project project = bigProject(static_cast<int>(state.range(0)));
    int codeBytes = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        // Timers, both link ends, the communication object and the simulator are all new each
        // iteration, so every download starts from a fresh connection.
        HandTimers commTimers, pcTimers, plcTimers, simTimers;
        comm::InProcessLink pc{pcTimers}, plc{plcTimers};
        pc.connectTo(plc);
        pc.open();
        plc.open();
        comm::Comunicacao comm;
        comm.setTimers(&commTimers);
        comm.setLink(&pc);
        plcsim::VirtualController sim{plc, simTimers};
        comm::ControleLink link{comm};
        if (!link.conecta()) {
            state.SkipWithError("no connect");
            return;
        }
        // Eight rounds at zero delay let anything queued at the current instant on both link ends
        // run before preparation starts.
        for (int i = 0; i < 8; ++i) {
            pcTimers.advance(0);
            plcTimers.advance(0);
        }
        // Preparation sits inside the loop, so compile, panel image, header and frames are all
        // timed.
        auto image = comm::PreparaDownload(project, {nullptr, map, clock});
        codeBytes = image.codeBytes();
        frames = image.frames.size();
        bool done = false;
        comm::DownloadHooks hooks;
        hooks.finished = [&done](bool) { done = true; };
        comm::DownloadSettings settings;
        settings.simulator = true;
        if (!image.sendable()) {
            // The reported number is the first problem's message, else the first compile
            // diagnostic's, else 0.
            const int message = !image.problems.empty()  ? image.problems[0].message
                                : !image.compile.empty() ? image.compile[0].message
                                                         : 0;
            state.SkipWithError(("not sendable: message " + std::to_string(message)).c_str());
            return;
        }
        if (!comm::IniciaDownload(link, comm, std::move(image), settings, hooks)) {
            state.SkipWithError("not started");
            return;
        }
        // Time never moves forward here, so only timers due at the current instant fire and the
        // steps run without pacing. The loop ends when the finished hook sets done.
        while (!done) {
            pcTimers.advance(0);
            plcTimers.advance(0);
            simTimers.advance(0);
        }
        benchmark::DoNotOptimize(sim.state().lines.size());
    }
    // Both counters hold the values from the last iteration.
    state.counters["code_bytes"] = codeBytes;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_DownloadInProcess)->Arg(250)->Unit(benchmark::kMillisecond);
