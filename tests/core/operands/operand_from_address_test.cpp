// Addresses back to operand texts, as the upload needs them.
#include "core/operands/operand_from_address.h"

#include "core/operands/operand_address.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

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

INSTANTIATE_TEST_SUITE_P(Operands, OperandFromAddress,
                         ::testing::Values(Case{0x010B, "%I1.3"}, Case{0x0209, "%I3.1"},
                                           Case{0x0300, "%Q0.0"}, Case{0x0413, "%TC.ENTER"},
                                           Case{0x0400, "%TC.ESQ"}, Case{0x0414, "Free"},
                                           Case{0x0422, "%LT.F3"}, Case{0x0505, "%M5"},
                                           Case{0x0607, "%MW3"}, Case{0x070B, "%ML2"},
                                           Case{0x0804, "%T2.V"}, Case{0x0845, "%T5.Q"},
                                           Case{0x0907, "L7"}, Case{0x0A00, "%RC1"}, Case{0, "0"},
                                           Case{1, "1"}, Case{0x0B00, ""}, Case{0x10000, ""}));

TEST(OperandFromAddress, IsTheInverseOfTheAddressOfEveryOperandItNames) {
    const MemoryMap map = sampleMap();
    for (std::uint32_t a = 2; a < 0x0A00; ++a) {
        const std::string op = OperandoDoEndereco(map, a);
        if (op.empty() || op == "Free") {
            continue;
        }
        const AddressResult r = resolveAddress(map, op);
        ASSERT_EQ(r.status, AddressResult::Status::Ok) << op;
        // A word or long names the address it starts at.
        EXPECT_LE(r.address, a) << op;
        EXPECT_GT(r.address + 4, a) << op;
    }
}

} // namespace
} // namespace velmora
