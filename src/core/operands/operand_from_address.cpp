/*
 * Maps a controller address back to an operand text by walking the fixed area table kAreas. For
 * each area whose range in the memory map holds the address, operandOf builds the operand that the
 * offset would name. That text is returned only if resolveAddress gives the same address back.
 * Each Area entry carries the map keys for start and size, the way to spell the offset (Form), a
 * prefix, the bytes per operand and a field suffix. kKeys and pidField supply key names and PID
 * parameter fields. The round trip rejects offsets that name no operand, and the first area that
 * accepts wins.
 */
#include "core/operands/operand_from_address.h"

#include "core/operands/operand_address.h"

#include <array>
#include <optional>
#include <string_view>

namespace velmora {

namespace {

using K = MapKey;

// This is how an offset is spelled. Point is byte.bit, and Point2 is the same with bytes counted
// from 2. Per gives one operand per unit of bytes, Key uses the kKeys list, Led counts from 1, and
// Pid uses the block number plus the parameter offset.
enum class Form { Point, Point2, Per, Key, Led, Pid };

struct Area {
    K start;
    K size;
    Form form;
    std::string_view prefix;
    // The offset is divided by this to get the operand number. 0 marks the one-address recipe
    // area, which is never divided.
    int unit; // bytes per operand
    std::string_view suffix;
};

// In the order the areas are tried.
constexpr std::array<Area, 36> kAreas = {{
    {K::ADDINPUT, K::TAMINPUT, Form::Point, "%I", 1, ""},
    {K::ADDINPUT_2, K::TAMINPUT_2, Form::Point2, "%I", 1, ""},
    {K::ADDOUTPUT, K::TAMOUTPUT, Form::Point, "%Q", 1, ""},
    {K::ADDOUTPUT_2, K::TAMOUTPUT_2, Form::Point2, "%Q", 1, ""},
    {K::ADDINPUTANALOG, K::TAMINPUTANALOG, Form::Per, "%IA", 2, ""},
    {K::ADDOUTPUTANALOG, K::TAMOUTPUTANALOG, Form::Per, "%QA", 2, ""},
    {K::ADDTECLA, K::TAMTECLA, Form::Key, "", 1, ""},
    {K::ADDLED, K::TAMLED, Form::Led, "%LT.F", 1, ""},
    {K::ADDBITMEMORY, K::TAMBITMEMORY, Form::Per, "%M", 1, ""},
    {K::ADDBYTEMEMORY, K::TAMBYTEMEMORY, Form::Per, "%MB", 1, ""},
    {K::ADDBITRETENTIVO_E, K::TAMBITRETENTIVO_E, Form::Per, "%MRE", 1, ""},
    {K::ADDBITRETENTIVO_R, K::TAMBITRETENTIVO_R, Form::Per, "%MRR", 1, ""},
    {K::ADDBYTERETENTIVO_E, K::TAMBYTERETENTIVO_E, Form::Per, "%MBRE", 1, ""},
    {K::ADDBYTERETENTIVO_R, K::TAMBYTERETENTIVO_R, Form::Per, "%MBRR", 1, ""},
    {K::ADDBITSISTEMA, K::TAMBITSISTEMA, Form::Per, "%S", 1, ""},
    {K::ADDBYTESISTEMA, K::TAMBYTESISTEMA, Form::Per, "%SB", 1, ""},
    {K::ADDWORDMEMORY, K::TAMWORDMEMORY, Form::Per, "%MW", 2, ""},
    {K::ADDLONGINT, K::TAMLONGINT, Form::Per, "%ML", 4, ""},
    {K::ADDWORDRETENTIVO_E, K::TAMWORDRETENTIVO_E, Form::Per, "%MWRE", 2, ""},
    {K::ADDWORDRETENTIVO_R, K::TAMWORDRETENTIVO_R, Form::Per, "%MWRR", 2, ""},
    {K::ADDTIMERATUAL, K::TAMTIMERATUAL, Form::Per, "%T", 2, ".V"},
    {K::ADDTIMERPRESET, K::TAMTIMERPRESET, Form::Per, "%T", 2, ".P"},
    {K::ADDCOUNTERATUAL, K::TAMCOUNTERATUAL, Form::Per, "%C", 2, ".V"},
    {K::ADDCOUNTERPRESET, K::TAMCOUNTERPRESET, Form::Per, "%C", 2, ".P"},
    {K::ADDCOUNTEREQUAL, K::TAMCOUNTEREQUAL, Form::Per, "%C", 2, ".Q"},
    {K::ADDWORDSISTEMA, K::TAMWORDSISTEMA, Form::Per, "%SW", 2, ""},
    {K::ADDTIMERSTORE, K::TAMTIMERSTORE, Form::Per, "%T", 1, ".Q"},
    {K::ADDBUFFER, K::TAMBUFFER, Form::Per, "B", 1, ""},
    {K::ADDLINHA, K::TAMLINHA, Form::Per, "L", 1, ""},
    // Areas that have operands but come after the ones above.
    {K::ADDTIMERBASE, K::TAMTIMERBASE, Form::Per, "%T", 1, ".B"},
    {K::ADD_OUT_CR, K::TAM_OUT_CR, Form::Per, "%CR", 1, ".Q"},
    {K::ADD_VALOR_CR, K::TAM_VALOR_CR, Form::Per, "%CR", 2, ".V"},
    {K::ADD_PRESET_CR, K::TAM_PRESET_CR, Form::Per, "%CR", 2, ".P"},
    {K::ADDPID, K::TAMPID, Form::Pid, "%PID", 128, ""},
    {K::ADDBUFFERWORD, K::TAMBUFFERWORD, Form::Per, "O", 2, ""},
    {K::ADDREC, K::ADDREC, Form::Per, "%RC", 0, ""}, // one address, see below
}};

// Key names are indexed by offset from the key area start; offsets past these 20 names give no
// operand.
constexpr std::array<std::string_view, 20> kKeys = {
    "%TC.ESQ", "%TC.UP", "%TC.DOWN", "%TC.DIR", "%TC.1",  "%TC.2",    "%TC.3",
    "%TC.4",   "%TC.F1", "%TC.F2",   "%TC.F3",  "%TC.F4", "%TC.5",    "%TC.6",
    "%TC.7",   "%TC.8",  "%TC.ALT",  "%TC.9",   "%TC.0",  "%TC.ENTER"};

// The PID parameters by their offset inside a block of 128 bytes.
std::optional<std::string_view> pidField(long long offset) {
    // A parameter exists only at these four offsets; any other byte of the 128-byte block names
    // nothing.
    switch (offset) {
    case 44:
        return ".KP";
    case 46:
        return ".KI";
    case 48:
        return ".KD";
    case 50:
        return ".SP";
    default:
        return std::nullopt;
    }
}

// The operand this area would name at offset d; it still has to resolve back to the address.
std::optional<std::string> operandOf(const Area& area, long long d) {
    const std::string prefix(area.prefix);
    switch (area.form) {
    case Form::Point:
        // There are eight bits per byte, so offset 11 gives "%I1.3".
        return prefix + std::to_string(d / 8) + "." + std::to_string(d % 8);
    case Form::Point2:
        // Bytes are numbered from 2 here, so offset 11 gives "%I3.3".
        return prefix + std::to_string(d / 8 + 2) + "." + std::to_string(d % 8);
    case Form::Key:
        if (d < static_cast<long long>(kKeys.size())) {
            return std::string(kKeys[static_cast<std::size_t>(d)]);
        }
        return std::nullopt;
    case Form::Led:
        // LEDs are numbered from 1, so offset 0 gives "%LT.F1".
        return prefix + std::to_string(d + 1);
    case Form::Pid: {
        // Offset 172 is block 172 / 128 = 1 at parameter offset 44, which gives "%PID1.KP".
        const auto field = pidField(d % area.unit);
        if (!field) {
            return std::nullopt;
        }
        return prefix + std::to_string(d / area.unit) + std::string(*field);
    }
    case Form::Per:
        break;
    }
    // The division rounds down: offset 5 with unit 2 gives "%MW2". The caller returns that text
    // only if resolveAddress maps it back to this very address.
    return prefix + std::to_string(d / area.unit) + std::string(area.suffix);
}

} // namespace

std::string OperandoDoEndereco(const MemoryMap& map, std::uint32_t address) {
    const long long a = address;
    // Addresses past 0xFFFF name nothing, and the map is not consulted for them.
    if (a > 0xFFFF) {
        return {};
    }
    for (const Area& area : kAreas) {
        const long long start = map[area.start];
        std::optional<std::string> candidate;
        if (area.unit == 0) {
            // The recipe area has one address; every recipe operand resolves to it.
            if (a == start) {
                candidate = "%RC1";
            }
        } else if (start <= a && a < start + static_cast<long long>(map[area.size])) {
            candidate = operandOf(area, a - start);
        }
        if (!candidate) {
            continue;
        }
        // This is the round trip. Only a candidate that resolves Ok to exactly this address is
        // returned; otherwise the later areas are tried.
        const AddressResult r = resolveAddress(map, *candidate);
        if (r.status == AddressResult::Status::Ok && r.address == a) {
            return *candidate;
        }
    }
    // These are checked only after every area, so an area that covers address 0 or 1 names them
    // first; otherwise they print as the constants.
    if (a == 0 || a == 1) {
        return std::to_string(a);
    }
    return {};
}

} // namespace velmora
