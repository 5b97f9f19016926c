// One scan of a downloaded program on the virtual controller's machine, for programs of 250
// and 500 generated logics (the larger about 15 KB of code). A scan must stay well under a
// millisecond, and its time grow in proportion to the program.
#include "transfer_program.h"

#include "core/comm/download_preparation.h"
#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"
#include "plcsim/scan_machine.h"
#include "plcsim/virtual_controller.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace velmora::bench {
namespace {

class NoTimers final : public Timers {
public:
    void start(int, int, bool) override {}
    void stop(int) override {}
    bool isActive(int) const override { return false; }
};

class NoLink final : public Link {
public:
    bool open() override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    bool write(const Bytes&) override { return true; }
    std::string lastError() const override { return {}; }
};

void put(ladder::TLogica& l, int c, int r, std::string_view code, char part,
         const std::vector<std::string>& fields = {}) {
    std::string t = ladder::CabecalhoCelula(code, part, c == 0);
    for (const auto& f : fields) {
        t += "#" + f;
    }
    l.element(c, r).set(t);
}

void wires(ladder::TLogica& l, int from, int r, int to = 8) {
    for (int c = from; c <= to; ++c) {
        put(l, c, r, "CRT", '1');
    }
}

std::string input(int i) {
    return "%I" + std::to_string((i / 8) % 2) + "." + std::to_string(i % 8);
}

// Logic i (from 1) of a mixed program: most are a contact in parallel with a second one, in
// series with two or three more contacts and a coil; one in ten a timer between two contacts, one
// in ten an up counter with its reset, one in five a word comparison feeding an add box.
ladder::TLogica mixedLogic(int i) {
    ladder::TLogica l = ladder::NovaLogica();
    l.number = i;
    const std::string coil = "%M" + std::to_string(i - 1);
    if (i % 10 == 3) {
        put(l, 0, 0, "CNA", '1', {input(i)});
        put(l, 1, 0, "TON", '1', {"%T" + std::to_string(i / 10), "20", "3", "1"});
        put(l, 1, 1, "TON", '2');
        put(l, 2, 0, "CNF", '1', {input(i + 3)});
        wires(l, 3, 0);
        put(l, 9, 0, "BOB", '1', {coil});
    } else if (i % 10 == 7) {
        put(l, 0, 0, "CNA", '1', {input(i)});
        put(l, 1, 0, "CUP", '1', {"%C" + std::to_string(i / 10), "50"});
        put(l, 1, 1, "CUP", '2');
        put(l, 0, 1, "CNA", '1', {input(i + 5)});
        wires(l, 2, 0);
        put(l, 9, 0, "BOB", '1', {coil});
    } else if (i % 5 == 0) {
        put(l, 0, 0, "CM7", '1', {"%MW1", "%MW2"});
        put(l, 0, 1, "CM7", '2');
        put(l, 1, 0, "CNA", '1', {input(i)});
        wires(l, 2, 0, 7);
        put(l, 8, 0, "SMW", '1',
            {"%MW" + std::to_string(10 + i % 400), "1", "%MW" + std::to_string(10 + i % 400)});
        put(l, 8, 1, "SMW", '2');
        put(l, 8, 2, "SMW", '3');
    } else {
        put(l, 0, 0, "CNA", '1', {input(i)});
        put(l, 0, 1, "CNA", '1', {input(i + 1)});
        l.cell(2, 0).set(ladder::kLinkDown);
        put(l, 1, 0, "CNF", '1', {"%M" + std::to_string((i + 7) % 500)});
        put(l, 2, 0, "CNA", '1', {input(i + 2)});
        if (i % 2 == 0) {
            put(l, 3, 0, "CNF", '1', {"%M" + std::to_string((i + 13) % 500)});
        }
        wires(l, i % 2 == 0 ? 4 : 3, 0);
        put(l, 9, 0, "BOB", '1', {coil});
    }
    return l;
}

struct Loaded {
    NoTimers timers;
    NoLink link;
    std::unique_ptr<plcsim::VirtualController> sim;
    int codeBytes = 0;
};

Loaded& loaded(int logics) {
    static std::map<int, std::unique_ptr<Loaded>> cache;
    auto& slot = cache[logics];
    if (slot) {
        return *slot;
    }
    slot = std::make_unique<Loaded>();
    slot->sim = std::make_unique<plcsim::VirtualController>(slot->link, slot->timers);
    project::Project p;
    p.hmi = hmi::NovoProgramaIHM();
    auto& program = p.record.program(1);
    ladder::setLogicCount(program, logics);
    for (int i = 1; i <= logics; ++i) {
        program.logic(i) = mixedLogic(i);
    }
    // The shipped map with its program area moved above the panel pages, as on the larger
    // controllers: 15 KB of code does not fit below them.
    MemoryMap map = controllerMap();
    map[MapKey::ADDINICIOPROGRAMA] = 0x6000;
    slot->sim->values.setMap(map);
    const FixedClock clock;
    const auto image = comm::PreparaDownload(p, {nullptr, map, clock});
    if (!image.sendable()) {
        std::cerr << "the generated program cannot be downloaded:";
        for (const auto& d : image.compile) {
            std::cerr << " [" << d.logic << " " << d.message << " " << d.arguments << d.detail
                      << "]";
        }
        for (const auto& problem : image.problems) {
            std::cerr << " [" << problem.message << " " << problem.arguments << "]";
        }
        std::cerr << "\n";
        std::abort();
    }
    slot->codeBytes = image.codeBytes();
    auto send = [&](const Bytes& frame) {
        comm::FrameEvent e;
        e.frame = frame;
        if (!slot->sim->answerTo(e)) {
            std::cerr << "frame not taken: " << comm::hexPairs(frame) << "\n";
            std::abort();
        }
    };
    for (const auto& f : image.frames) {
        send(f.frame);
    }
    send(*comm::MontaQuadro(17));
    if (!slot->sim->machine.running()) {
        std::cerr << "the generated program does not run\n";
        std::abort();
    }
    return *slot;
}

void BM_Scan(benchmark::State& state) {
    Loaded& l = loaded(static_cast<int>(state.range(0)));
    auto& machine = l.sim->machine;
    int i = 0;
    for (auto _ : state) {
        // Inputs change every scan so edges, timers and counters do their work.
        machine.set(input(i), (i / 16) % 2);
        machine.scan(1);
        ++i;
    }
    if (!machine.running()) {
        state.SkipWithError("the machine stopped");
    }
    state.counters["code_bytes"] = l.codeBytes;
}
BENCHMARK(BM_Scan)->Arg(250)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora::bench
