// The timers read-back and the upload's timer and counter values on arbitrary frames: the first
// byte picks how many timers the window's table holds (0 ... 40), the rest is received bytes cut
// into frames by the receive side. Nothing may crash; an answer is taken only as code 34 with 4
// bytes per timer of the exchange, and then every row of it holds the answer's values; a refused
// answer leaves the table as it was.
#include "core/comm/code_tables.h"
#include "core/comm/frame_parser.h"
#include "core/comm/timers_readback.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    if (size < 1) {
        return 0;
    }
    const int timers = data[0] % 41;
    ladder::TPrograma p;
    for (int i = 0; i < timers; ++i) {
        p.logic(1)
            .cell(2 * (i % 10) + 1, 2 * (i / 10))
            .set("TON1001000#%T" + std::to_string(i + 1) + "#10#2#1");
    }
    MemoryMap map;
    map[MapKey::ADDTIMERBASE] = 0x1000;
    map[MapKey::ADDTIMERPRESET] = 0x2000;
    comm::TimerWindow w;
    w.ativa(p, 0, {});
    const auto trocas = comm::trocasTemporizadores(w.timers(), map);
    comm::TimersTable upload = w.timers();
    comm::CountersTable counters;
    counters.rows = {{"1", "Contador UP", "", ""}};
    comm::FrameParser parser;
    std::size_t exchange = 0;
    for (const auto& e : parser.feed(std::span(data + 1, size - 1))) {
        const Bytes d = e.data();
        // The upload's own readers take any frame without reading past it.
        if (d.size() >= 4) {
            comm::GravaValoresTemporizador(upload, "1",
                                           static_cast<std::uint16_t>(d[0] | d[1] << 8),
                                           static_cast<std::uint16_t>(d[2] | d[3] << 8));
        }
        if (d.size() >= 2) {
            comm::GravaPresetContador(counters, "1", static_cast<std::uint16_t>(d[0] | d[1] << 8));
        }
        if (exchange >= trocas.size() || e.kind != comm::FrameEvent::Kind::Frame) {
            continue;
        }
        std::vector<std::uint16_t> asked;
        for (const auto& t : trocas[exchange]) {
            asked.push_back(t.base);
            asked.push_back(t.preset);
        }
        const comm::TimersTable before = w.timers();
        const bool ok = comm::DecodificaTemporizadores(e.code(), d, asked, trocas[exchange], w);
        const bool expected = e.code() == 34 && d.size() == 2 * asked.size();
        if (ok != expected || (!ok && !(w.timers() == before))) {
            std::abort();
        }
        if (!ok) {
            continue;
        }
        for (std::size_t i = 0; i < trocas[exchange].size(); ++i) {
            const auto& row = w.timers().rows[static_cast<std::size_t>(trocas[exchange][i].row)];
            if (row.preset != std::to_string(d[4 * i + 2] | d[4 * i + 3] << 8)) {
                std::abort();
            }
        }
        ++exchange;
    }
    return 0;
}
