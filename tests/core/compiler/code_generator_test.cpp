/*
 * Checks the encoder that turns one expression line into code bytes, the counter that gives each
 * line's counted length, the checksum and size over a list of lines, the parser for names and
 * arguments, and the opcode table that the decoder reads backwards. Each encoding case is written
 * against the fixed memory map from testMap, so the operand bytes in the tables depend on the
 * bases set there. Encoding reports problems through an optional CodeDiagnostics out-parameter: a
 * good line must leave it empty and a bad one must fill it. The table tests walk every entry in
 * both its plain and constant forms, checking that argument kinds fill each layout and that length
 * alone tells apart the forms sharing an opcode.
 */
#include "core/compiler/code_generator.h"

#include "core/compiler/code_table.h"
#include "core/compiler/expression_text.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora::compiler {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fixed map of base addresses (ADD keys) and sizes (TAM keys) per memory area. The expected byte
// tables below are written against these bases, so changing one changes the operand bytes of every
// case that uses that area.
MemoryMap testMap() {
    MemoryMap m;
    m[MapKey::ADDINPUT] = 0x0100;
    m[MapKey::TAMINPUT] = 0x10;
    m[MapKey::ADDOUTPUT] = 0x0200;
    m[MapKey::TAMOUTPUT] = 0x10;
    m[MapKey::ADDBUFFER] = 0x0800;
    m[MapKey::TAMBUFFER] = 0x10;
    m[MapKey::ADDLINHA] = 0x0900;
    m[MapKey::TAMLINHA] = 0x100;
    m[MapKey::ADDBYTEMEMORY] = 0x0A00;
    m[MapKey::TAMBYTEMEMORY] = 0x100;
    m[MapKey::ADDWORDMEMORY] = 0x0C00;
    m[MapKey::TAMWORDMEMORY] = 0x200;
    m[MapKey::ADDLONGINT] = 0x0E00;
    m[MapKey::TAMLONGINT] = 0x100;
    m[MapKey::ADDBITMEMORY] = 0x1000;
    m[MapKey::TAMBITMEMORY] = 0x100;
    return m;
}

// The counted length need not equal the number of bytes written: EP writes 2 bytes but counts 1,
// JUMP writes 6 and counts 5, TIMERON writes 8 and counts 7, and CR writes 10 and counts 7.
struct CodeCase {
    const char* line;
    Bytes bytes;
    int counted;
};

// Failure messages name the case.
void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << c.line;
}

class Encode : public ::testing::TestWithParam<CodeCase> {};

// Each case gets a fresh diagnostics list, so a diagnostic left by an earlier case cannot leak
// into this one.
TEST_P(Encode, BytesAndCount) {
    const MemoryMap map = testMap();
    CodeDiagnostics d;
    EXPECT_EQ(GeraCodigo(GetParam().line, map, &d), GetParam().bytes);
    EXPECT_EQ(countedBytes(GetParam().line), GetParam().counted);
    // The text after EXPECT_TRUE is only evaluated when the check fails, so d.front() is read only
    // when d holds at least one entry.
    EXPECT_TRUE(d.empty()) << d.front().text;
}

// TIMERB encodes to no bytes and counts 0 without any diagnostic. The constant and operand forms
// of MAIOR_W, MAIOR_L and SMB start with different first bytes (41 and 39, 109 and 108, 24 and
// 22), so the form is chosen from the kind of the second argument.
INSTANTIATE_TEST_SUITE_P(
    Lines, Encode,
    ::testing::Values(
        CodeCase{"AND(%I0.0,%I0.1,B0)", {0x02, 0x00, 0x00, 0x01, 0x01, 0x01, 0x00, 0x08}, 8},
        CodeCase{"MAIOR_W(%MW2,100,B1)", {41, 0, 0x04, 0x0C, 0x64, 0x00, 0x01, 0x08}, 8},
        CodeCase{"MAIOR_W(%MW2,%MW4,B1)", {39, 0, 0x04, 0x0C, 0x08, 0x0C, 0x01, 0x08}, 8},
        CodeCase{
            "MAIOR_L(%ML1,70001,B2)", {109, 0, 0x04, 0x0E, 0x71, 0x11, 0x01, 0x00, 0x02, 0x08}, 8},
        CodeCase{"MAIOR_L(%ML1,%ML2,B2)", {108, 0, 0x04, 0x0E, 0x08, 0x0E, 0x02, 0x08}, 8},
        CodeCase{"EP", {0xFF, 0x00}, 1}, CodeCase{"BO(B3)", {26, 0x03, 0x08}, 3},
        CodeCase{"EO(1)", {27, 0}, 1},
        CodeCase{"TIMERON(%I0.0,3,%Q0.0)", {10, 0, 0x00, 0x01, 3, 0, 0x00, 0x02}, 7},
        CodeCase{"JUMP(B0,4096)", {39, 0, 0x00, 0x08, 0x00, 0x10}, 5},
        CodeCase{"SMB(B0,%MB1,5,%MB2)", {24, 0, 0x00, 0x08, 0x01, 0x0A, 5, 0, 0x02, 0x0A}, 10},
        CodeCase{
            "SMB(B0,%MB1,%MB3,%MB2)", {22, 0, 0x00, 0x08, 0x01, 0x0A, 0x03, 0x0A, 0x02, 0x0A}, 10},
        CodeCase{"NOT(B0,%Q0.1)", {1, 0, 0x00, 0x08, 0x01, 0x02}, 6},
        CodeCase{"BP(%I0.2,L1,B0)", {16, 0, 0x02, 0x01, 0x01, 0x09, 0x00, 0x08}, 8},
        CodeCase{"MWW(B0,7,%MW2)", {65, 0, 0x00, 0x08, 7, 0, 0x04, 0x0C}, 8},
        CodeCase{
            "COUNTERUP(%I0.0,%I0.1,2,%Q0.0)", {13, 0, 0x00, 0x01, 0x01, 0x01, 2, 0, 0x00, 0x02}, 9},
        CodeCase{"CR(B4,B5,1,B6)", {82, 0, 0x04, 0x08, 0x05, 0x08, 1, 0, 0x06, 0x08}, 7},
        CodeCase{
            "PRP(B0,B1,B2,0,1,2,3,4)", {0, 0, 8, 1, 8, 2, 8, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0}, 17},
        CodeCase{"TIMERB(3,1)", {}, 0}));

// PID takes fifteen arguments, each in a two-byte slot after the single opcode byte, so the first
// byte of each slot sits at an odd index from 1 to 29.
TEST(Encode, PidOpcodeAndLayout) {
    const MemoryMap map = testMap();
    const std::string line = "PID(B4,B5,2,1,2,3,4,5,6,7,8,9,10,11,12)";
    const Bytes b = GeraCodigo(line, map);
    // 31 is 1 opcode byte plus 15 times 2, and countedBytes must give the same 31.
    ASSERT_EQ(b.size(), 31u);
    EXPECT_EQ(b[0], 43);
    // A1, A2, A3 then A4 ... A9, A13, A14, A15, A10, A11, A12.
    const Bytes words = {b[1],  b[3],  b[5],  b[7],  b[9],  b[11], b[13], b[15],
                         b[17], b[19], b[21], b[23], b[25], b[27], b[29]};
    EXPECT_EQ(words, (Bytes{4, 5, 2, 1, 2, 3, 4, 5, 6, 10, 11, 12, 7, 8, 9}));
    EXPECT_EQ(countedBytes(line), 31);
}

// Only the presence of a diagnostic is checked for these five lines, not its text; encoding must
// not quietly produce bytes for them.
TEST(Encode, ProblemsAreReportedNotHidden) {
    const MemoryMap map = testMap();
    const std::vector<std::string> bad = {
        "AND(%I0.0,1,%Q9.7)",          // out of range
        "AND(%I0.0,1,%T3.E)",          // a block input never merged: no address
        "CR(B4,B5,X,B6)",              // not a number
        "MAIOR_L(%ML1,7000000000,B2)", // a constant that does not fit
        "SMB(B0,%MB1,%MW3,%MB2)",      // operand of another size
    };
    for (const auto& line : bad) {
        CodeDiagnostics d;
        GeraCodigo(line, map, &d);
        EXPECT_FALSE(d.empty()) << line;
    }
    // A name that is not in the table sizes to 0 and yields exactly one diagnostic carrying the
    // not-found text, so an unknown function is never counted silently.
    CodeDiagnostics d;
    EXPECT_EQ(countedBytes("SUM(%MW1,%MW2,O0)", &d), 0);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].text, kComponenteNaoAchado);
}

// The empty list gives 0, one EP gives 255 and two EPs give 0 again; the test fixes these three
// values.
TEST(Checksum, EmptyAndEp) {
    const MemoryMap map = testMap();
    EXPECT_EQ(ChecksumCodigo({}, map), 0);
    EXPECT_EQ(ChecksumCodigo({"EP"}, map), 255);
    EXPECT_EQ(ChecksumCodigo({"EP", "EP"}, map), 0);
    // 16 is the sum of counted lengths, 8 for AND, 7 for TIMERON and 1 for EP, not the 18 bytes
    // these lines write.
    EXPECT_EQ(TamanhoCodigo({"AND(%I0.0,%I0.1,B0)", "TIMERON(B0,3,0)", "EP"}), 16);
}

// Names that begin with a shorter table name must still be found whole: ANDR and ANDS are not read
// as AND, and CRPP and CRPS are not read as CR. An unknown name gives an empty string, and
// RESET(1) is expected to give SET.
TEST(Names, SearchOrderAndArguments) {
    struct Case {
        const char* line;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"ANDR(B0,1,%M1)", "ANDR"}, {"ANDS(B0,1,%M1)", "ANDS"},
        {"AND(B0,1,%M1)", "AND"},   {"CRPP(1,100)", "CRPP"},
        {"CRPS(0,4096)", "CRPS"},   {"CR(B0,B1,1,B2)", "CR"},
        {"TIMERB(1,0)", "TIMERB"},  {"EP", "EP"},
        {"SUM(%MW1,%MW2,O0)", ""},  {"RESET(1)", "SET"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NomeFuncao(c.line), c.name) << c.line;
    }
    // Argument indexes start at 1. An index past the last argument, or a line with no parentheses,
    // gives an empty string.
    EXPECT_EQ(ArgumentoExpressao("AND(%I0.0,%I0.1,B0)", 2), "%I0.1");
    EXPECT_EQ(ArgumentoExpressao("AND(%I0.0,%I0.1,B0)", 3), "B0");
    EXPECT_EQ(ArgumentoExpressao("AND(%I0.0,%I0.1,B0)", 4), "");
    EXPECT_EQ(ArgumentoExpressao("EP", 1), "");
}

// The decoder reads the table backwards: every opcode leads back to its functions, and
// the lengths of the forms agree with what the generator writes.
TEST(CodeTable, ReadsBackwards) {
    const MemoryMap map = testMap();
    std::set<std::string_view> names;
    // Table names must be unique, and the plain form of each entry must appear among the forms
    // that entriesWithOpcode returns for its opcode.
    for (const auto& e : codeTable()) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        bool found = false;
        for (const auto& m : entriesWithOpcode(e.opcode)) {
            found = found || (m.entry == &e && !m.constant);
        }
        EXPECT_TRUE(found) << e.name;
    }
    // Opcode 39 is shared by exactly JUMP and MAIOR_W, the two first bytes of 39 in the encoding
    // cases.
    const auto shared = entriesWithOpcode(39);
    std::set<std::string_view> at39;
    for (const auto& m : shared) {
        at39.insert(m.entry->name);
    }
    EXPECT_EQ(at39, (std::set<std::string_view>{"JUMP", "MAIOR_W"}));
    // Ties the table to the encoder: COUNTERUD's layout length must equal the number of bytes
    // written for an eight-argument COUNTERUD line.
    EXPECT_EQ(layoutLength(findCode("COUNTERUD")->layout),
              static_cast<int>(GeraCodigo("COUNTERUD(1,1,1,1,1,1,1,1)", map).size()));
}

// Every form's argument kinds fill its layout exactly, the byte order names each argument once,
// and no two forms under one opcode have the same length (the length picks the entry).
TEST(CodeTable, FormsFillTheirLayouts) {
    for (const auto& e : codeTable()) {
        for (const bool constant : {false, true}) {
            // An entry with no constant opcode must also declare no constant argument kinds, so
            // the constant branch is skipped for it.
            if (constant && !e.constantOpcode) {
                EXPECT_TRUE(e.constantKinds.empty()) << e.name;
                continue;
            }
            const std::string_view kinds = formKinds(e, constant);
            // The length starts at the layout's header and adds 4 for each long argument and 2 for
            // any other, taken in the order argumentAtPosition gives; the total must then match
            // layoutLength.
            int length = headerLength(formLayout(e, constant));
            std::set<int> arguments;
            for (int p = 0; p < static_cast<int>(kinds.size()); ++p) {
                // argumentAtPosition maps a byte position to a 1-based argument index. The range
                // checks plus the set-size check below require that the positions cover
                // 1..kinds.size() exactly once.
                const int k = argumentAtPosition(e, p);
                ASSERT_GE(k, 1) << e.name;
                ASSERT_LE(k, static_cast<int>(kinds.size())) << e.name;
                arguments.insert(k);
                length += kinds[static_cast<std::size_t>(k - 1)] == kLongArgument ? 4 : 2;
            }
            EXPECT_EQ(arguments.size(), kinds.size()) << e.name;
            EXPECT_EQ(length, layoutLength(formLayout(e, constant))) << e.name;
            // A form has a shortLine exactly when its layout is Short.
            EXPECT_EQ(e.shortLine.empty(), formLayout(e, constant) != Layout::Short) << e.name;
        }
    }
    // Within each of the 256 opcodes, inserting a form's layout length into the set fails on any
    // duplicate.
    for (int opcode = 0; opcode < 256; ++opcode) {
        std::set<int> lengths;
        for (const auto& m : entriesWithOpcode(static_cast<std::uint8_t>(opcode))) {
            EXPECT_TRUE(lengths.insert(layoutLength(formLayout(*m.entry, m.constant))).second)
                << opcode << " " << m.entry->name;
        }
    }
    std::set<std::string_view> pidCodes;
    // Opcodes 41 to 44 must each hold exactly two forms, and PID must be the only Pid-layout entry
    // among them. Opcode 45 holds a single form, which is a constant one.
    for (int opcode = 41; opcode <= 44; ++opcode) {
        for (const auto& m : entriesWithOpcode(static_cast<std::uint8_t>(opcode))) {
            if (m.entry->layout == Layout::Pid) {
                pidCodes.insert(m.entry->name);
            }
        }
        EXPECT_EQ(entriesWithOpcode(static_cast<std::uint8_t>(opcode)).size(), 2u) << opcode;
    }
    EXPECT_EQ(pidCodes, std::set<std::string_view>{"PID"});
    EXPECT_TRUE(entriesWithOpcode(45).size() == 1 && entriesWithOpcode(45)[0].constant);
}

} // namespace
} // namespace velmora::compiler
