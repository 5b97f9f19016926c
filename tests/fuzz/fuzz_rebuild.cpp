// Arbitrary expression lines rebuilt into ladder logics: nothing may crash or hang, nothing is
// written outside the editor's grid (rows 0 ... 7), the program holds 1 ... 999 logics, and
// every cell is a link or an element cell of a known kind with a ten-character header of
// digits after the code, its fields after a "#".
#include "core/comm/code_tables.h"
#include "core/compiler/reconstruction.h"
#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const velmora::MemoryMap& shippedLikeMap() {
    static const velmora::MemoryMap map = [] {
        velmora::MemoryMap m;
        (void)velmora::readMemoryMapText(
            m, "ADDBUFFER = 0010\nTAMBUFFER = 0020\nADDINPUT = 01B0\nTAMINPUT = 0010\n"
               "ADDOUTPUT = 01C0\nTAMOUTPUT = 0010\nADDBITMEMORY = 0240\nTAMBITMEMORY = 0200\n"
               "ADDBYTEMEMORY = 0440\nTAMBYTEMEMORY = 0200\nADDWORDMEMORY = 0F40\n"
               "TAMWORDMEMORY = 0400\nADDTIMERATUAL = 1640\nTAMTIMERATUAL = 0080\n"
               "ADDCOUNTEREQUAL = 1840\nTAMCOUNTEREQUAL = 0080\n");
        return m;
    }();
    return map;
}

bool readableCell(const std::string& text, int storageColumn) {
    if (!velmora::ladder::isElementColumn(storageColumn)) {
        return text == velmora::ladder::kLinkDown;
    }
    // Characters 5 ... 10 are digits (an enable contact carries "002020").
    if (text.size() < 10 || velmora::ladder::cellPart(text) == 0 ||
        text.find_first_not_of("0123456789", 4) < 10 || (text.size() > 10 && text[10] != '#')) {
        return false;
    }
    const std::string code = velmora::ladder::CodigoCelula(text);
    if (code != velmora::ladder::kLineCode && velmora::ladder::findElement(code) == nullptr) {
        return false;
    }
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 32) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::compiler::RebuildInput in;
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') {
            in.lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    in.lines.push_back(line);
    in.presetLines = in.lines; // configuration lines may be among them
    velmora::comm::TabelasDoCodigo(in.lines, in.timers, in.counters);
    velmora::comm::AplicaLinhasDeConfiguracao(in.lines, in.timers, in.counters);
    in.map = &shippedLikeMap();
    const velmora::compiler::RebuildResult r = velmora::compiler::ReconstroiPrograma(in);
    const auto& program = r.program;
    if (program.count() < 1 || program.count() > velmora::ladder::kMaxLogics) {
        std::abort();
    }
    for (int i = 1; i <= program.count(); ++i) {
        const auto& logic = program.logic(i);
        if (logic.number != i) {
            std::abort();
        }
        for (int s = 0; s < velmora::ladder::kStorageColumns; ++s) {
            for (int row = 0; row < velmora::ladder::kStorageRows; ++row) {
                const auto& cell = logic.cell(s, row);
                if (cell.empty()) {
                    continue;
                }
                if (row >= velmora::ladder::kEditedRows || !readableCell(cell.text, s)) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
