// Addresses back to operand texts, as the upload needs them.
#include "core/operands/operand_from_address.h"

#include "core/operands/operand_address.h"
#include "core/operands/operand_limits.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Each ADD key sets where an area starts, and the areas do not overlap: for example, keys start at
// 0x400 and LEDs start at 0x420, just past the 0x20 key addresses.
MemoryMap sampleMap() {
    MemoryMap m;
    m[MapKey::ADDINPUT] = 0x0100;
    m[MapKey::TAMINPUT] = 0x0010;
    m[MapKey::ADDINPUT_2] = 0x0200;
    m[MapKey::TAMINPUT_2] = 0x0010;
    m[MapKey::ADDOUTPUT] = 0x0300;
    m[MapKey::TAMOUTPUT] = 0x0010;
    m[MapKey::ADDTECLA] = 0x0400;
    m[MapKey::TAMTECLA] = 0x0020;
    m[MapKey::ADDLED] = 0x0420;
    m[MapKey::TAMLED] = 0x0008;
    m[MapKey::ADDBITMEMORY] = 0x0500;
    m[MapKey::TAMBITMEMORY] = 0x0100;
    m[MapKey::ADDWORDMEMORY] = 0x0600;
    m[MapKey::TAMWORDMEMORY] = 0x0100;
    m[MapKey::ADDLONGINT] = 0x0700;
    m[MapKey::TAMLONGINT] = 0x0040;
    m[MapKey::ADDTIMERATUAL] = 0x0800;
    m[MapKey::TAMTIMERATUAL] = 0x0040;
    m[MapKey::ADDTIMERSTORE] = 0x0840;
    m[MapKey::TAMTIMERSTORE] = 0x0020;
    m[MapKey::ADDLINHA] = 0x0900;
    m[MapKey::TAMLINHA] = 0x0100;
    m[MapKey::ADDREC] = 0x0A00;
    return m;
}

// An address and the operand text expected for it, which is empty when no operand lives there.
struct Case {
    std::uint32_t address;
    const char* operand;
};

// Failure messages name the case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << "0x" << std::hex << c.address << std::dec << " (" << c.operand << ")";
}

class OperandFromAddress : public ::testing::TestWithParam<Case> {};

TEST_P(OperandFromAddress, NamesTheOperandOfItsArea) {
    EXPECT_EQ(OperandoDoEndereco(sampleMap(), GetParam().address), GetParam().operand);
}

// Expected texts follow offsets into each area. For example, 0x010B is offset 11 into the inputs,
// written %I1.3 as 1 * 8 + 3. 0x0606 is word 3 and 0x0708 is long 2, because words take 2
// addresses and longs take 4.
INSTANTIATE_TEST_SUITE_P(
    Operands, OperandFromAddress,
    ::testing::Values(Case{0x010B, "%I1.3"}, Case{0x0209, "%I3.1"}, Case{0x0300, "%Q0.0"},
                      Case{0x0413, "%TC.ENTER"}, Case{0x0400, "%TC.ESQ"}, Case{0x0422, "%LT.F3"},
                      Case{0x0505, "%M5"}, Case{0x0606, "%MW3"}, Case{0x0708, "%ML2"},
                      Case{0x0804, "%T2.V"}, Case{0x0845, "%T5.Q"}, Case{0x0907, "L7"},
                      Case{0x0A00, "%RC1"}, Case{0, "0"}, Case{1, "1"},
                      // No operand has these: a key offset past the last key, an odd offset
                      // into a word area, a long offset that is not a multiple of 4, an
                      // address in no area, one past the 16-bit space.
                      Case{0x0414, ""}, Case{0x0607, ""}, Case{0x070B, ""}, Case{0x0B00, ""},
                      Case{0x10000, ""}));

TEST(OperandFromAddress, IsTheInverseOfTheAddressOfEveryOperandItNames) {
    const MemoryMap map = sampleMap();
    // Sweeps the whole 16-bit space; every address that gets a name must resolve back to that same
    // address, so naming never invents an operand.
    for (std::uint32_t a = 0; a <= 0xFFFF; ++a) {
        const std::string op = OperandoDoEndereco(map, a);
        if (op.empty()) {
            continue;
        }
        const AddressResult r = resolveAddress(map, op);
        ASSERT_EQ(r.status, AddressResult::Status::Ok) << op;
        EXPECT_EQ(r.address, a) << op;
    }
}

MemoryMap shippedMap() {
    MemoryMap map;
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value; a
    // failed load is recorded and the tests go on with whatever the map then holds.
    EXPECT_TRUE(LeMapaMemoria(map, std::filesystem::path(VELMORA_DATA_DIR) / "Enderecos.txt"));
    return map;
}

// Every operand the limit table allows, by class (numbers past every limit are tried too).
std::vector<std::string> allowedOperands(const MemoryMap& map) {
    // Builds candidates well past any limit and keeps only those OperandoNaFaixa accepts for this
    // map's limits, so the list follows the limits rather than fixed numbers.
    const OperandLimits limits = LimitesOperandos(map);
    const std::vector<std::pair<std::string, std::string>> numbered = {
        {"%M", ""},      {"%MRR", ""},    {"%MRE", ""},    {"%MB", ""},    {"%MBRR", ""},
        {"%MBRE", ""},   {"%MW", ""},     {"%MWRR", ""},   {"%MWRE", ""},  {"%S", ""},
        {"%SB", ""},     {"%SW", ""},     {"%IA", ""},     {"%QA", ""},    {"%ML", ""},
        {"%T", ".V"},    {"%T", ".P"},    {"%T", ".Q"},    {"%T", ".B"},   {"%C", ".V"},
        {"%C", ".P"},    {"%C", ".Q"},    {"%CR", ".Q"},   {"%CR", ".V"},  {"%CR", ".P"},
        {"%PID", ".KP"}, {"%PID", ".KI"}, {"%PID", ".KD"}, {"%PID", ".SP"}};
    std::vector<std::string> all;
    auto add = [&](const std::string& op) {
        if (OperandoNaFaixa(limits, op)) {
            all.push_back(op);
        }
    };
    for (const auto& [prefix, suffix] : numbered) {
        for (int n = 0; n < 1100; ++n) {
            add(prefix + std::to_string(n) + suffix);
        }
    }
    for (int w = 0; w < 10; ++w) {
        for (int b = 0; b < 10; ++b) {
            add("%I" + std::to_string(w) + "." + std::to_string(b));
            add("%Q" + std::to_string(w) + "." + std::to_string(b));
        }
    }
    for (int k = 0; k < 12; ++k) {
        add("%LT.F" + std::to_string(k));
    }
    for (const char* key : {"ESQ", "UP", "DOWN", "DIR", "1", "2",   "3", "4", "F1",    "F2", "F3",
                            "F4",  "5",  "6",    "7",   "8", "ALT", "9", "0", "ENTER", "F5"}) {
        add(std::string("%TC.") + key);
    }
    add("%RC1");
    return all;
}

// Checks both directions on the shipped map: every named address resolves back, and every allowed
// operand resolves and is named back exactly.
TEST(OperandFromAddress, ShippedMapEveryAddressAndEveryAllowedOperand) {
    const MemoryMap map = shippedMap();
    int named = 0;
    for (std::uint32_t a = 0; a <= 0xFFFF; ++a) {
        const std::string op = OperandoDoEndereco(map, a);
        if (op.empty()) {
            continue;
        }
        ++named;
        const AddressResult r = resolveAddress(map, op);
        ASSERT_EQ(r.status, AddressResult::Status::Ok) << op;
        EXPECT_EQ(r.address, a) << op;
    }
    const std::vector<std::string> operands = allowedOperands(map);
    // Far more operands than the sweep could miss by accident: every class takes part.
    EXPECT_GT(operands.size(), 5000u);
    for (const auto& op : operands) {
        const AddressResult r = resolveAddress(map, op);
        ASSERT_EQ(r.status, AddressResult::Status::Ok) << op;
        EXPECT_EQ(OperandoDoEndereco(map, r.address), op) << op;
    }
    // Each allowed operand is named at its own address, so distinct operands take distinct
    // addresses and the count of named addresses can be no smaller.
    EXPECT_GE(named, static_cast<int>(operands.size()));
    // Areas without a limit class: lines, buffers, the word buffer.
    EXPECT_EQ(OperandoDoEndereco(map, 0x00A5), "L5");
    EXPECT_EQ(OperandoDoEndereco(map, 0x0013), "B3");
    EXPECT_EQ(OperandoDoEndereco(map, 0x1CE4), "O2");
    EXPECT_EQ(OperandoDoEndereco(map, 0x1CE5), "");
    EXPECT_EQ(OperandoDoEndereco(map, 0x1AD0 + 128 + 45), ""); // between two PID fields
    EXPECT_EQ(OperandoDoEndereco(map, 0x1CD0), "");            // ADDCOUNTERR: no operand
}

} // namespace
} // namespace velmora
