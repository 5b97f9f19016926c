// A whole download in process, without pacing: the preparation (compile, panel image, header,
// frames) and the step machine against the virtual controller, for programs of about 6,000
// and 8,690 code bytes, just under the 8,704 the controller holds (250 and 362 rungs of three
// lines, and the end line). Target: under 50 ms of CPU time for the larger one.
#include "transfer_program.h"

#include "core/comm/download.h"
#include "core/comm/in_process_link.h"
#include "plcsim/virtual_controller.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

using namespace velmora;

// Timers run by hand: every due timer fires in time order.
class HandTimers final : public Timers {
public:
    void start(int id, int ms, bool periodic) override { active_[id] = {now_ + ms, ms, periodic}; }
    void stop(int id) override { active_.erase(id); }
    bool isActive(int id) const override { return active_.count(id) != 0; }
    void advance(long long ms) {
        const long long end = now_ + ms;
        for (;;) {
            auto next = active_.end();
            for (auto it = active_.begin(); it != active_.end(); ++it) {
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
                next->second.due += next->second.interval > 0 ? next->second.interval : 1;
            } else {
                active_.erase(next);
            }
            fire(id);
        }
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

} // namespace

static void BM_DownloadInProcess(benchmark::State& state) {
    const MemoryMap map = bench::controllerMap();
    bench::FixedClock clock;
    project::Project project = bench::bigProject(static_cast<int>(state.range(0)));
    int codeBytes = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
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
        for (int i = 0; i < 8; ++i) {
            pcTimers.advance(0);
            plcTimers.advance(0);
        }
        auto image = comm::PreparaDownload(project, {nullptr, map, clock});
        codeBytes = image.codeBytes();
        frames = image.frames.size();
        bool done = false;
        comm::DownloadHooks hooks;
        hooks.finished = [&done](bool) { done = true; };
        comm::DownloadSettings settings;
        settings.simulator = true;
        if (!image.sendable()) {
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
        while (!done) {
            pcTimers.advance(0);
            plcTimers.advance(0);
            simTimers.advance(0);
        }
        benchmark::DoNotOptimize(sim.state().lines.size());
    }
    state.counters["code_bytes"] = codeBytes;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_DownloadInProcess)->Arg(250)->Arg(362)->Unit(benchmark::kMillisecond);
