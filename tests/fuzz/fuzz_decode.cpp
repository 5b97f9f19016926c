// Uploaded code lines: arbitrary bytes as one code line, decoded against two maps (the one the
// controllers ship with and one whose areas overlap). Nothing may crash or hang, and every
// line the decoder accepts must encode back to the bytes it came from (byte 1 excepted, which
// the decoder does not read). The first two bytes also go through the address-to-operand
// translation, whose every answer must resolve back to that address.
#include "core/comm/upload_decoder.h"
#include "core/compiler/code_generator.h"
#include "core/operands/operand_address.h"
#include "core/operands/operand_from_address.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

namespace {

// The controllers' memory map.
constexpr std::string_view kControllerMap =
    "ADDBUFFER = 0010\nTAMBUFFER = 0010\nADDTIMERBASE = 0020\nTAMTIMERBASE = 0040\n"
    "ADDTIMERSTORE = 0060\nTAMTIMERSTORE = 0040\nADDLINHA = 00A0\nTAMLINHA = 0101\n"
    "ADDINPUT = 01B0\nTAMINPUT = 0010\nADDOUTPUT = 01C0\nTAMOUTPUT = 0010\n"
    "ADDINPUT_2 = 01D0\nTAMINPUT_2 = 0010\nADDOUTPUT_2 = 01E0\nTAMOUTPUT_2 = 0010\n"
    "ADDTECLA = 01F0\nTAMTECLA = 0014\nADDLED = 0210\nTAMLED = 0008\n"
    "ADDOUTPUTANALOG = 0220\nTAMOUTPUTANALOG = 0012\nADDBITMEMORY = 0240\nTAMBITMEMORY = 0200\n"
    "ADDBYTEMEMORY = 0440\nTAMBYTEMEMORY = 0200\nADDBITRETENTIVO_E = 0640\n"
    "TAMBITRETENTIVO_E = 0100\nADDBYTERETENTIVO_E = 0740\nTAMBYTERETENTIVO_E = 0200\n"
    "ADDBITRETENTIVO_R = 0940\nTAMBITRETENTIVO_R = 0200\nADDBYTERETENTIVO_R = 0B40\n"
    "TAMBYTERETENTIVO_R = 0200\nADDBITSISTEMA = 0D40\nTAMBITSISTEMA = 0100\n"
    "ADDBYTESISTEMA = 0E40\nTAMBYTESISTEMA = 0100\nADDWORDMEMORY = 0F40\nTAMWORDMEMORY = 0400\n"
    "ADDWORDRETENTIVO_E = 1340\nTAMWORDRETENTIVO_E = 0100\nADDWORDRETENTIVO_R = 1440\n"
    "TAMWORDRETENTIVO_R = 0200\nADDTIMERATUAL = 1640\nTAMTIMERATUAL = 0080\n"
    "ADDTIMERPRESET = 16C0\nTAMTIMERPRESET = 0080\nADDCOUNTERATUAL = 1740\n"
    "TAMCOUNTERATUAL = 0080\nADDCOUNTERPRESET = 17C0\nTAMCOUNTERPRESET = 0080\n"
    "ADDCOUNTEREQUAL = 1840\nTAMCOUNTEREQUAL = 0080\nADDWORDSISTEMA = 18C0\n"
    "TAMWORDSISTEMA = 0200\nADDINPUTANALOG = 1AC0\nTAMINPUTANALOG = 0010\nADDPID = 1AD0\n"
    "TAMPID = 0200\nADDCOUNTERR = 1CD0\nTAMCOUNTERR = 0010\nADDBUFFERWORD = 1CE0\n"
    "TAMBUFFERWORD = 0010\nADDINICIOPROGRAMA = 2E00\nADDCR = 1CF0\nTAMCR = 0010\n"
    "ADDLONGINT = 1D00\nTAMLONGINT = 0040\nADDREC = 1E00\nADD_OUT_CR = 1D40\nTAM_OUT_CR = 0003\n"
    "ADD_VALOR_CR = 1D50\nTAM_VALOR_CR = 0006\nADD_PRESET_CR = 1D60\nTAM_PRESET_CR = 0006\n";

const velmora::MemoryMap& controllerMap() {
    static const velmora::MemoryMap map = [] {
        velmora::MemoryMap m;
        (void)velmora::readMemoryMapText(m, kControllerMap);
        return m;
    }();
    return map;
}

// Areas that start anywhere and overlap.
const velmora::MemoryMap& overlappingMap() {
    static const velmora::MemoryMap map = [] {
        velmora::MemoryMap m;
        for (std::size_t i = 0; i < velmora::kMapKeyCount; ++i) {
            m.values[i] = static_cast<std::int32_t>(i % 2 == 0 ? i * 0x0931 : 0x100 + i * 7);
        }
        return m;
    }();
    return map;
}

void check(std::span<const std::uint8_t> bytes, const velmora::MemoryMap& map) {
    const velmora::comm::DecodedLine d = velmora::comm::decodeCodeLine(bytes, map);
    if (d.ok() == d.line.empty()) {
        std::abort(); // a line without problems, or problems with a line
    }
    if (d.ok()) {
        const std::vector<std::uint8_t> again = velmora::compiler::GeraCodigo(d.line, map);
        if (again.size() != bytes.size()) {
            std::abort();
        }
        for (std::size_t i = 0; i < again.size(); ++i) {
            if (i != 1 && again[i] != bytes[i]) {
                std::abort();
            }
        }
    }
    if (bytes.size() >= 2) {
        const auto address = static_cast<std::uint32_t>(bytes[0] | (bytes[1] << 8));
        const std::string op = velmora::OperandoDoEndereco(map, address);
        if (!op.empty()) {
            const velmora::AddressResult r = velmora::resolveAddress(map, op);
            if (r.status != velmora::AddressResult::Status::Ok || r.address != address) {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    check(bytes, controllerMap());
    check(bytes, overlappingMap());
    return 0;
}
