// The virtual controller's two text readers fed arbitrary text: a test script (read, its
// operands checked, and played on a running machine when its times are short) and the same
// text as control-channel commands, a line each. Nothing may crash or hang; a refused script
// names a line that is in the text; expectations are checked in time order; every command
// gets at most one line back.
#include "plcsim/control_channel.h"
#include "plcsim/scan_machine.h"
#include "plcsim/sim_script.h"
#include "plcsim/virtual_controller.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const velmora::MemoryMap& controllerMap() {
    static const velmora::MemoryMap map = [] {
        velmora::MemoryMap m;
        if (!velmora::LeMapaMemoria(m, std::string(VELMORA_FUZZ_DATA_DIR) + "/Enderecos.txt")) {
            std::abort();
        }
        return m;
    }();
    return map;
}

// Scripts whose last step lies further than this are read and checked, not played.
constexpr std::int64_t kLongestPlayMs = 100000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora::plcsim;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    ControllerState state; // holds the end of program only
    ValueMemory values(state.memory);
    values.setMap(controllerMap());
    ScanMachine machine(state, values);
    // Long periods keep `step` and `advance` of a day to a bounded number of scans.
    machine.setPeriod(1000);

    const ScriptRead read = parseScript(text);
    if (!read.ok()) {
        const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
        if (read.line < 1 || read.line > lines) {
            std::abort();
        }
    } else if (!checkOperands(read.steps, machine) &&
               (read.steps.empty() || read.steps.back().at <= kLongestPlayMs)) {
        if (machine.run()) {
            std::abort(); // the end of program alone always runs
        }
        // Expectations come back in the script's order of time.
        std::int64_t last = 0;
        playScript(machine, read.steps, [&last](const ExpectResult& r) {
            if (r.at < last) {
                std::abort();
            }
            last = r.at;
        });
    }

    ControlChannel channel(machine);
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        if (const auto answer = channel.answer(text.substr(start, end - start))) {
            if (answer->find('\n') != std::string::npos) {
                std::abort();
            }
        }
        start = end + 1;
    }
    return 0;
}
