#pragma once

// The program the transfer benchmarks send: rungs of a contact and two coils (three code lines
// of 8 bytes each), every coil once (the bit memories %M0 ... %M511, then the retentive bits
// %MRE0 ...), and the end line: 24 x rungs + 2 code bytes. Up to 384 rungs.

#include "core/hmi/hmi_program.h"
#include "core/ladder/model/cell.h"
#include "core/operands/memory_map.h"
#include "core/project/projeto.h"
#include "core/seams/clock.h"

#include <string>
#include <string_view>

namespace velmora::bench {

class FixedClock final : public Clock {
public:
    DateTime now() const override { return {2026, 1, 2, 3, 4, 5}; }
};

inline std::string cellText(std::string_view code, int column, const std::string& operand = {}) {
    std::string t = ladder::CabecalhoCelula(code, '1', column == 0);
    return operand.empty() ? t : t + "#" + operand;
}

inline std::string coil(int k) {
    return k < 512 ? "%M" + std::to_string(k) : "%MRE" + std::to_string(k - 512);
}

inline project::Project bigProject(int rungs) {
    project::Project p;
    p.hmi = hmi::NovoProgramaIHM();
    auto& program = p.record.program(1);
    ladder::setLogicCount(program, rungs);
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

inline MemoryMap controllerMap() {
    MemoryMap map;
    (void)LeMapaMemoria(map, std::string(VELMORA_BENCH_DATA_DIR) + "/Enderecos.txt");
    return map;
}

} // namespace velmora::bench
