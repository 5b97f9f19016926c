// The scan machine fed arbitrary programs, in one of two forms. An input that begins with the
// state file's first line is a state file: when it is read, the state it gives runs. Any
// other input is a run of records, each a kind byte, a length byte and that many bytes. Kind 0
// is a stored code line; kind 1 writes its bytes into the memory from the address in its
// first two bytes (presets, bases, counters, anything); kind 2 adds forced addresses (address
// and value, two bytes each); kind 3 sets the time of each scan from its first two bytes.
// Then Run, and a bounded number of scans, with the input area flipped between them. Nothing
// may crash or hang; a refused Run or a stopped scan leaves the machine in Stop with its
// reason, and a running machine has none.
#include "plcsim/scan_machine.h"
#include "plcsim/state_file.h"
#include "plcsim/virtual_controller.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using velmora::Bytes;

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

constexpr int kScans = 24;

void check(const velmora::plcsim::ScanMachine& m) {
    if (m.running() == m.problem().has_value()) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora::plcsim;
    ControllerState state;
    state.lines.clear();
    std::int64_t elapsed = 10;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool stateFile = text.substr(0, kStateFileMagic.size()) == kStateFileMagic;
    if (stateFile) {
        StateRead read = parseState(text);
        if (!read.state) {
            return 0;
        }
        state = std::move(*read.state);
    }
    ValueMemory values(state.memory);
    values.setMap(controllerMap());
    std::size_t at = stateFile ? size : 0;
    while (at + 2 <= size) {
        const std::uint8_t kind = data[at] % 4;
        const std::size_t n = std::min<std::size_t>(data[at + 1], size - at - 2);
        const Bytes record(data + at + 2, data + at + 2 + n);
        at += 2 + n;
        switch (kind) {
        case 0:
            state.lines.push_back(record);
            break;
        case 1:
            for (std::size_t i = 2; i < record.size(); ++i) {
                state.memory[((record[0] | (record[1] << 8)) + i - 2) & 0xFFFF] = record[i];
            }
            break;
        case 2:
            for (std::size_t i = 0; i + 4 <= record.size(); i += 4) {
                state.forces.emplace_back(
                    static_cast<std::uint16_t>(record[i] | (record[i + 1] << 8)),
                    static_cast<std::uint16_t>(record[i + 2] | (record[i + 3] << 8)));
            }
            break;
        default:
            if (record.size() >= 2) {
                elapsed = record[0] | (record[1] << 8);
            }
            break;
        }
    }
    ScanMachine machine(state, values);
    const auto refused = machine.run();
    if (refused.has_value() != !machine.running()) {
        std::abort();
    }
    check(machine);
    for (int i = 0; i < kScans && machine.running(); ++i) {
        // The inputs change between scans, so edges, counters and timers see both levels.
        machine.set("%I0.0", i % 2);
        machine.set("%I0.1", (i / 2) % 2);
        machine.set("%IW0", i * 37);
        machine.scan(i % 3 == 2 ? 0 : elapsed);
        check(machine);
        (void)machine.get("%Q0.0");
    }
    // At most five more scans of the default period.
    machine.advance(elapsed % 50 + 1);
    check(machine);
    machine.stop();
    if (machine.running()) {
        std::abort();
    }
    return 0;
}
