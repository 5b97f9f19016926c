#include "core/operands/operand_from_address.h"

#include <array>
#include <string_view>

namespace velmora {

namespace {

using K = MapKey;

enum class Form { Point, Point2, Per, Key, Led };

struct Area {
    K start;
    K size;
    Form form;
    std::string_view prefix;
    int unit; // bytes per operand
    std::string_view suffix;
};

// In the order the areas are tried.
constexpr std::array<Area, 29> kAreas = {{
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
}};

constexpr std::array<std::string_view, 20> kKeys = {
    "%TC.ESQ", "%TC.UP", "%TC.DOWN", "%TC.DIR", "%TC.1",  "%TC.2",    "%TC.3",
    "%TC.4",   "%TC.F1", "%TC.F2",   "%TC.F3",  "%TC.F4", "%TC.5",    "%TC.6",
    "%TC.7",   "%TC.8",  "%TC.ALT",  "%TC.9",   "%TC.0",  "%TC.ENTER"};

std::string operandOf(const Area& area, long long d) {
    const std::string prefix(area.prefix);
    switch (area.form) {
    case Form::Point:
        return prefix + std::to_string(d / 8) + "." + std::to_string(d % 8);
    case Form::Point2:
        return prefix + std::to_string(d / 8 + 2) + "." + std::to_string(d % 8);
    case Form::Key:
        return d < static_cast<long long>(kKeys.size())
                   ? std::string(kKeys[static_cast<std::size_t>(d)])
                   : std::string("Free");
    case Form::Led:
        return prefix + std::to_string(d + 1);
    case Form::Per:
        break;
    }
    return prefix + std::to_string(d / area.unit) + std::string(area.suffix);
}

} // namespace

std::string OperandoDoEndereco(const MemoryMap& map, std::uint32_t address) {
    const long long a = address;
    for (const Area& area : kAreas) {
        const long long start = map[area.start];
        const long long size = map[area.size];
        if (start <= a && a < start + size) {
            return operandOf(area, a - start);
        }
    }
    if (a == map[K::ADDREC]) {
        return "%RC1";
    }
    if (a == 0 || a == 1) {
        return std::to_string(a);
    }
    return {};
}

} // namespace velmora
