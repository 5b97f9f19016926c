// Uploaded code lines back into expression lines, read from the generator's own table.
#include "core/comm/upload_decoder.h"

#include "core/compiler/code_generator.h"
#include "core/compiler/code_table.h"
#include "core/compiler/expression_text.h"
#include "core/lang/language.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_class.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace velmora::comm {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the shipped address map once into a static. A failed read counts as a test failure, and
// whatever was read is still returned.
const MemoryMap& shippedMap() {
    static const MemoryMap map = [] {
        MemoryMap m;
        const auto r = LeMapaMemoria(m, std::filesystem::path(VELMORA_DATA_DIR) / "Enderecos.txt");
        EXPECT_TRUE(r.ok);
        return m;
    }();
    return map;
}

// Lines in both forms of every entry of the code table, with operands of many areas
// (timer bases, fast counters, PID parameters and the word buffer included).
const std::vector<std::string> kLines = {
    "NOT(%I0.0,%Q0.1)",
    "AND(%I0.1,%M5,B0)",
    "OR(%T3.Q,%C1.Q,B1)",
    "ANDS(%I0.3,1,%Q0.2)",
    "ORS(%I2.3,1,%Q3.7)",
    "ANDR(%TC.ENTER,1,%LT.F1)",
    "ORR(%S2,0,%MRE1)",
    "BP(%I0.2,L1,B3)",
    "BN(%MRR2,L7,B4)",
    "TIMERON(%I0.0,1000,%Q0.0)",
    "TIMEROFF(%I0.1,65535,%T4.B)",
    "TIMERP(B0,0,L2)",
    "COUNTERUP(%I0.2,%I0.5,1,%Q0.3)",
    "COUNTERDO(%I0.2,%I0.5,300,%C1.Q)",
    "COUNTERUD(%I0.0,%I0.1,%I0.2,%I0.3,7,%Q0.0,%C2.V,%C2.P)",
    "BO(B3)",
    "EO(1)",
    "JUMP(%C1.Q,11804)",
    "CALL(B2,4096)",
    "MBB(B0,%MB1,%MB2)",
    "MBB(B0,200,%MBRE3)",
    "MWW(B0,%MW1,%MW2)",
    "MWW(B0,65535,%MWRE1)",
    "MBW(B0,%MBRR4,%MWRR2)",
    "MWB(B0,%SW3,%SB1)",
    "MP1(B0,%MW1,%MW2)",
    "MP2(B0,%IA1,%QA2)",
    "MP3(B0,%T1.V,%T2.P)",
    "MP4(B0,%CR2.V,%CR0.P)",
    // The page number 32 is also the address of %T0.B: it stays a number.
    "EVENTO(32,%M1,%Q0.0)",
    "ALARME(255,%M2,B1)",
    "CR(B4,B5,1,%CR1.Q)",
    "CR(B4,0,3,0)",
    "PRP(B0,B1,B2,7,100,200,%MW1,%MW2)",
    "PID(%IA0,%QA1,0,1,2,3,4,5,6,%M1,8,9,%M2,10,11)",
    "PID(%IA1,%QA2,1,100,200,300,400,500,600,O2,800,900,%PID1.KP,1000,1100)",
    "PID(%IA2,%QA3,2,1,2,3,4,5,6,%M1,8,9,%M2,10,11)",
    "PID(%IA3,%QA4,3,65535,0,1,2,3,4,%PID3.SP,5,6,%RC1,7,8)",
    "ECR",
    "ESR",
    "EP",
    "MAIOR_B(%MB1,%MB2,B2)",
    "MAIOR_B(%MB1,200,B2)",
    "MAIORIGUAL_B(%MB1,%MB2,B2)",
    "MAIORIGUAL_B(%MB1,0,B2)",
    "MENOR_B(%MB1,%MB2,B2)",
    "MENOR_B(%MB1,9,B2)",
    "MENORIGUAL_B(%MB1,%MB2,B2)",
    "MENORIGUAL_B(%MB1,9,B2)",
    "IGUAL_B(%MB1,%MB2,B2)",
    "IGUAL_B(%MB1,9,B2)",
    "DIFERENTE_B(%MB1,%MB2,B2)",
    "DIFERENTE_B(%MB1,9,B2)",
    "MAIOR_W(%MW10,%MW11,B2)",
    "MAIOR_W(%MW10,1000,B2)",
    "MAIORIGUAL_W(%MW1,%MW2,B2)",
    "MAIORIGUAL_W(%MW1,40000,B2)",
    "MENOR_W(%MW1,%MW2,B2)",
    "MENOR_W(%MW1,9,B2)",
    "MENORIGUAL_W(%MW1,%MW2,B2)",
    "MENORIGUAL_W(%MW1,9,B2)",
    "IGUAL_W(%MW1,%MW2,B2)",
    "IGUAL_W(%MW1,9,B2)",
    "DIFERENTE_W(%MW1,%MW2,B2)",
    "DIFERENTE_W(%MW1,9,B2)",
    "MAIOR_L(%ML1,%ML2,B2)",
    "MAIOR_L(%ML1,70001,B2)",
    "MAIORIGUAL_L(%ML1,%ML2,B2)",
    "MAIORIGUAL_L(%ML1,-70001,B2)",
    "MENOR_L(%ML1,%ML2,B2)",
    "MENOR_L(%ML1,2147483647,B2)",
    "MENORIGUAL_L(%ML1,%ML2,B2)",
    "MENORIGUAL_L(%ML1,-2147483648,B2)",
    "IGUAL_L(%ML1,%ML2,B2)",
    "IGUAL_L(%ML1,-1,B2)",
    "DIFERENTE_L(%ML1,%ML2,B2)",
    "DIFERENTE_L(%ML15,123456789,B2)",
    "SMB(B0,%MB1,%MB3,%MB2)",
    "SMB(B0,%MB1,5,%MB2)",
    "SBB(B0,%MB1,%MB3,%MB2)",
    "SBB(B0,%MB1,5,%MB2)",
    "DVB(B0,%MB1,%MB3,%MB2)",
    "DVB(B0,%MB1,5,%MB2)",
    "MLB(B0,%MB1,%MB3,%MB2)",
    "MLB(B0,%MB1,5,%MB2)",
    "SMW(B3,%MW20,%MW21,%MW20)",
    "SMW(B3,%MW20,1,%MW20)",
    "SBW(B3,%MW20,%MW21,%MW20)",
    "SBW(B3,%MW20,65535,%MW20)",
    "DVW(B3,%MW20,%MW21,%MW20)",
    "DVW(B3,%MW20,1,%MW20)",
    "MLW(B3,%MW20,%MW21,%MW20)",
    "MLW(B3,%MW20,1,%MW20)",
    "SML(B0,%ML1,%ML2,%ML3)",
    "SML(B0,%ML1,1000,%ML3)",
    "SBL(B0,%ML1,%ML2,%ML3)",
    "SBL(B0,%ML1,1000,%ML3)",
    "DVL(B0,%ML1,%ML2,%ML3)",
    "DVL(B0,%ML1,1000,%ML3)",
    "MLL(B0,%ML1,%ML2,%ML3)",
    "MLL(B0,%ML1,1000,%ML3)",
};

// Each line is compiled into bytes with the shipped map and must give no diagnostics and some
// bytes. Both decoders must then give back the exact text.
TEST(UploadDecoder, EveryLineComesBackFromItsCode) {
    const MemoryMap& map = shippedMap();
    for (const auto& line : kLines) {
        compiler::CodeDiagnostics d;
        const Bytes bytes = compiler::GeraCodigo(line, map, &d);
        // d.front() is only evaluated when the assertion fails, which is when d has an entry.
        ASSERT_TRUE(d.empty()) << line << ": " << d.front().text;
        ASSERT_FALSE(bytes.empty()) << line;
        const DecodedLine decoded = decodeCodeLine(bytes, map);
        EXPECT_TRUE(decoded.ok()) << line;
        EXPECT_EQ(decoded.line, line);
        EXPECT_EQ(DecodificaLinha(bytes, map), line);
    }
}

// The lines above reach every entry of the table in each of its forms.
TEST(UploadDecoder, TheLinesCoverEveryForm) {
    // Records one pair per entry and form reached. The form counts as constant when the entry has
    // a choice and the chosen argument classifies as N.
    std::set<std::pair<std::string_view, bool>> forms;
    for (const auto& line : kLines) {
        const std::string name = compiler::NomeFuncao(line);
        const compiler::CodeEntry* e = compiler::findCode(name);
        ASSERT_NE(e, nullptr) << line;
        const bool constant =
            e->choice != compiler::Choice::None &&
            ClasseOperando(compiler::ArgumentoExpressao(line, e->choiceArgument)) == "N";
        forms.insert({e->name, constant});
    }
    // Every entry must be reached in its operand form, and each entry with a constant opcode in
    // its constant form as well.
    for (const auto& e : compiler::codeTable()) {
        EXPECT_TRUE(forms.contains({e.name, false})) << e.name;
        if (e.constantOpcode) {
            EXPECT_TRUE(forms.contains({e.name, true})) << e.name << " constant";
        }
    }
}

// Byte 1 of AND's code is set to 0x5A, and the line still decodes unchanged. CR given three
// arguments decodes with a fourth argument of 0.
TEST(UploadDecoder, ByteOneIsNotReadAndATrailingMissingArgumentComesBackAsZero) {
    const MemoryMap& map = shippedMap();
    Bytes bytes = compiler::GeraCodigo("AND(%I0.1,%M5,B0)", map);
    bytes[1] = 0x5A;
    EXPECT_EQ(DecodificaLinha(bytes, map), "AND(%I0.1,%M5,B0)");
    EXPECT_EQ(DecodificaLinha(compiler::GeraCodigo("CR(B4,0,3)", map), map), "CR(B4,0,3,0)");
}

// Numbers as the timer line carries them; addresses of a small fixture map.
TEST(UploadDecoder, NumbersAndAddressesOfAFixtureMap) {
    // Inputs start at 0x0100 and a second input area at 0x0200, each of size 0x0010. In the first
    // line, opcode 10 reads 0x010B, which is 11 past ADDINPUT, as %I1.3 (11 = 8 + 3), then 0x03E8
    // as 1000 and 0x0209 as %I3.1. In the second line, opcode 12 reads 0x0100 as %I0.0, 0xFFFF as
    // 65535, and 0x0001, which is in no area, as the number 1.
    MemoryMap map;
    map[MapKey::ADDINPUT] = 0x0100;
    map[MapKey::TAMINPUT] = 0x0010;
    map[MapKey::ADDINPUT_2] = 0x0200;
    map[MapKey::TAMINPUT_2] = 0x0010;
    EXPECT_EQ(DecodificaLinha(Bytes{10, 0, 0x0B, 0x01, 0xE8, 0x03, 0x09, 0x02}, map),
              "TIMERON(%I1.3,1000,%I3.1)");
    EXPECT_EQ(DecodificaLinha(Bytes{12, 0, 0x00, 0x01, 0xFF, 0xFF, 0x01, 0x00}, map),
              "TIMERP(%I0.0,65535,1)");
}

// A code line the decoder must refuse, the message it must give, and that message's arguments.
struct Refusal {
    const char* what;
    Bytes bytes;
    int message;
    std::vector<std::string> arguments;
};

// Makes gtest print a failing case by its what text instead of its bytes.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.what;
}

class Refused : public ::testing::TestWithParam<Refusal> {};

// A refused line decodes to no text, and its first problem carries the expected message and
// arguments. For length refusals the arguments are the opcode, the length given and the lengths
// allowed, as 2, 4, 8 for {2, 0, 0x10, 0x00}. For operand refusals they are the address in hex and
// its byte offset, as 3000 and 4 when bytes 4 and 5 are 0x00, 0x30. For misfits they are the
// operand, its offset and the entry's name.
TEST_P(Refused, WithItsReason) {
    const DecodedLine d = decodeCodeLine(GetParam().bytes, shippedMap());
    EXPECT_EQ(d.line, "");
    ASSERT_FALSE(d.problems.empty());
    EXPECT_EQ(d.problems.front().message, GetParam().message);
    EXPECT_EQ(splitArguments(d.problems.front().arguments), GetParam().arguments);
    EXPECT_EQ(DecodificaLinha(GetParam().bytes, shippedMap()), "");
}

// Shipped map: B0 0x0010, %M5 0x0245, %MW1 0x0F42, %ML1 0x1D04, %MW20 0x0F68.
INSTANTIATE_TEST_SUITE_P(
    Lines, Refused,
    ::testing::Values(
        Refusal{"empty", {}, msg::kDecodeEmptyLine, {}},
        Refusal{"short", {2, 0, 0x10, 0x00}, msg::kDecodeLength, {"2", "4", "8"}},
        Refusal{"long",
                {2, 0, 0x10, 0x00, 0x10, 0x00, 0x10, 0x00, 0x00},
                msg::kDecodeLength,
                {"2", "9", "8"}},
        Refusal{"only the opcode", {13}, msg::kDecodeLength, {"13", "1", "10"}},
        Refusal{"26 fits neither BO nor SBB",
                {26, 0, 0x10, 0x00, 0x10, 0x00, 0x10, 0x00},
                msg::kDecodeLength,
                {"26", "8", "3, 10"}},
        Refusal{"41 fits neither a comparison nor a PID",
                {41, 0, 0x10, 0x00},
                msg::kDecodeLength,
                {"41", "4", "8, 31"}},
        Refusal{"an opcode nobody uses", {200, 0}, msg::kDecodeUnknownOpcode, {"200"}},
        Refusal{"a move no generator writes",
                {69, 0, 0x10, 0x00, 0x04, 0x1D, 0x42, 0x0F},
                msg::kDecodeUnknownOpcode,
                {"69"}},
        Refusal{"a float function",
                {100, 0, 0x10, 0x00, 0x04, 0x1D, 0x04, 0x1D, 0x04, 0x1D},
                msg::kDecodeUnknownOpcode,
                {"100"}},
        Refusal{"NOTS", {4, 0, 0x10, 0x00, 0x10, 0x00}, msg::kDecodeUnknownOpcode, {"4"}},
        Refusal{"an address in no area",
                {2, 0, 0x10, 0x00, 0x00, 0x30, 0x10, 0x00},
                msg::kDecodeNoOperand,
                {"3000", "4"}},
        Refusal{"an odd offset into the word area",
                {63, 0, 0x10, 0x00, 0x47, 0x0F, 0x42, 0x0F},
                msg::kDecodeNoOperand,
                {"0F47", "4"}},
        Refusal{"a long offset that is no multiple of 4",
                {108, 0, 0x06, 0x1D, 0x04, 0x1D, 0x10, 0x00},
                msg::kDecodeNoOperand,
                {"1D06", "2"}},
        Refusal{"an address in the packed layout",
                {26, 0x00, 0x30},
                msg::kDecodeNoOperand,
                {"3000", "1"}},
        Refusal{"a PID whose block word disagrees with its first byte",
                {42, 0xC0, 0x1A, 0xC2, 0x1A, 3,  0, 1,  0, 2,    0,    3, 0, 4, 0, 5,
                 0,  6,    0,    0x41, 0x02, 10, 0, 11, 0, 0x42, 0x02, 8, 0, 9, 0},
                msg::kDecodePidBlock,
                {"3", "42"}},
        Refusal{"a comparison's operand form holding a constant",
                {39, 0, 0x42, 0x0F, 0x01, 0x00, 0x10, 0x00},
                msg::kDecodeOperandMisfit,
                {"1", "4", "MAIOR_W"}},
        Refusal{"arithmetic with an operand of another size",
                {23, 0, 0x10, 0x00, 0x68, 0x0F, 0x45, 0x02, 0x68, 0x0F},
                msg::kDecodeOperandMisfit,
                {"%M5", "6", "SMW"}}));

// The raw reading the virtual controller executes: the entry, the form and the arguments as
// numbers, in argument order whatever order the words have in the bytes.
struct Reading {
    // The line compiled for the reading.
    std::string line;
    // The code table entry that the bytes must match.
    std::string_view name;
    // True when the bytes use the entry's constant form.
    bool constant;
    std::vector<std::int64_t> arguments; // addresses as the map gives them, numbers as written
};

// Runs GivesTheEntryFormAndArguments once for each reading below.
class RawReading : public ::testing::TestWithParam<Reading> {};

// readCodeLine takes no map. Addresses come out as the numbers in the bytes, and constants as
// written, signed for long comparisons, so MAIOR_L(%ML1,-70001,B2) reads {0x1D04, -70001, 0x0012}.
// matchCodeLine must pick the same entry.
TEST_P(RawReading, GivesTheEntryFormAndArguments) {
    const Reading& r = GetParam();
    const Bytes bytes = compiler::GeraCodigo(r.line, shippedMap());
    const CodeLineReading reading = readCodeLine(bytes);
    ASSERT_TRUE(reading.ok()) << r.line;
    EXPECT_EQ(reading.entry->name, r.name);
    EXPECT_EQ(reading.constant, r.constant);
    EXPECT_EQ(reading.arguments, r.arguments);
    EXPECT_EQ(matchCodeLine(bytes)->entry, reading.entry);
}

// Shipped map: %I0.0 01B0, %Q0.0 01C0, %MW1 0F42, %ML1 1D04, B2 0012.
INSTANTIATE_TEST_SUITE_P(
    Lines, RawReading,
    ::testing::Values(Reading{"AND(%I0.0,1,%Q0.0)", "AND", false, {0x01B0, 1, 0x01C0}},
                      Reading{"MAIOR_W(%MW1,65535,B2)", "MAIOR_W", true, {0x0F42, 65535, 0x0012}},
                      Reading{"MAIOR_L(%ML1,-70001,B2)", "MAIOR_L", true, {0x1D04, -70001, 0x0012}},
                      Reading{"MAIOR_L(%ML1,%ML1,B2)", "MAIOR_L", false, {0x1D04, 0x1D04, 0x0012}},
                      Reading{"JUMP(%I0.0,11804)", "JUMP", false, {0x01B0, 11804}},
                      Reading{"SMW(%I0.0,%MW1,7,%MW1)", "SMW", true, {0x01B0, 0x0F42, 7, 0x0F42}},
                      Reading{"EP", "EP", false, {}},
                      Reading{"PID(%I0.0,0,2,1,2,3,4,5,6,%MW1,7,8,%MW1,9,10)",
                              "PID",
                              false,
                              {0x01B0, 0, 2, 1, 2, 3, 4, 5, 6, 0x0F42, 7, 8, 0x0F42, 9, 10}}),
    [](const auto& info) { return "Line" + std::to_string(info.index); });

// layCodeLines places each line at the start position plus the counts of the lines before it.
// TIMERON counts 7, so JUMP sits at 0x1007. JUMP counts 5, so EP sits at 0x100C. The bytes 0xC8
// 0x00 (opcode 200) match no entry, so the walk stops there and the last EP is never placed. line
// keeps the index into lines.
TEST(UploadDecoder, LinesLieWhereTheirCountedBytesPutThem) {
    const auto code = [](const std::string& l) { return compiler::GeraCodigo(l, shippedMap()); };
    // TIMERON counts 7 (8 bytes), JUMP 5 (6 bytes), EP 1; a line of no instruction ends the walk.
    const std::vector<Bytes> lines = {code("TIMERON(%I0.0,1,%Q0.0)"), code("JUMP(1,4096)"),
                                      code("EP"), Bytes{0xC8, 0x00}, code("EP")};
    const auto places = layCodeLines(lines, 0x1000);
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].position, 0x1000);
    EXPECT_EQ(places[1].position, 0x1007);
    EXPECT_EQ(places[2].position, 0x100C);
    EXPECT_EQ(places[2].line, 2u);
    EXPECT_EQ(places[1].match->entry->name, "JUMP");
    // matchCodeLine gives null for no bytes and for opcode 2 with three bytes, fewer than its
    // eight.
    EXPECT_EQ(matchCodeLine(Bytes{}), nullptr);
    EXPECT_EQ(matchCodeLine(Bytes{0x02, 0x00, 0x01}), nullptr);
}

} // namespace
} // namespace velmora::comm
