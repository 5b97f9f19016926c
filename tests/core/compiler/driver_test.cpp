// The whole-program compile: code addresses of slots and logics, the diagnostics of every
// kind with their logic numbers, repeat compiles, instruction-list projects.
#include "core/compiler/addressing.h"
#include "core/compiler/code_generator.h"
#include "core/compiler/compile_driver.h"
#include "core/compiler/instruction_list.h"
#include "core/lang/language_file.h"
#include "core/lang/message_args.h"
#include "core/text/line_file.h"
#include "support/ladder_builder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace velmora::compiler {
namespace {

using test::cellText;
using test::LogicBuilder;

// Loads the shipped address file and overrides only the program start, so a test can move where
// the code begins. The test fails if the file does not load.
MemoryMap shippedMap(std::int32_t programStart = 0x1000) {
    MemoryMap map;
    EXPECT_TRUE(LeMapaMemoria(map, std::string(VELMORA_DATA_DIR) + "/Enderecos.txt"));
    map[MapKey::ADDINICIOPROGRAMA] = programStart;
    return map;
}

// One rung: a contact at column 0 of row 0, wire through columns 1 to 8, and a coil on row 0. It
// compiles to a single 8-byte AND line such as AND(%I0.4,1,%Q0.2).
ladder::TLogica simpleRung(const std::string& in, const std::string& out,
                           std::string_view contact = "CNA") {
    LogicBuilder b;
    b.contact(0, 0, in, contact).wires(1, 8, 0).coil(0, out);
    return b.logic;
}

// Logics are stored from index 1, and each one is renumbered to match its slot.
void setLogics(ladder::TPrograma& p, const std::vector<ladder::TLogica>& logics) {
    ladder::setLogicCount(p, static_cast<int>(logics.size()));
    for (std::size_t i = 0; i < logics.size(); ++i) {
        p.logic(static_cast<int>(i) + 1) = logics[i];
        p.logic(static_cast<int>(i) + 1).number = static_cast<int>(i) + 1;
    }
}

// Collects the diagnostic kinds in order so that a whole expected list can be compared at once.
std::vector<DiagnosticKind> kinds(const ProgramCompile& r) {
    std::vector<DiagnosticKind> k;
    for (const auto& d : r.diagnostics) {
        k.push_back(d.kind);
    }
    return k;
}

TEST(Addressing, TwoSlotPositions) {
    project::TProjeto p;
    p.programCount = 2;
    // A rung with two coils is longer than one with a single coil, so a wrong start shows.
    LogicBuilder two;
    two.contact(0, 0, "%I0.0").wires(1, 8, 0).coil(0, "%Q0.1").coil(1, "%Q0.3").leftLink(9, 0);
    setLogics(p.program(1), {simpleRung("%I0.0", "%Q0.0"), two.logic});
    setLogics(p.program(2), {simpleRung("%I0.2", "%Q0.2")});
    p.program(2).setName("SUB");
    const MemoryMap map = shippedMap(0x1000);

    // EnderecaProgramas returns the slot layout and also writes positions back into the project:
    // the codePosition and reserved checks below read that project state.
    const ProgramAddresses a = EnderecaProgramas(p, map);
    // AND(%I0.0,1,%Q0.0) is 8 bytes; the two coils take AND(%I0.0,1,B0), AND(B0,1,%Q0.1)
    // and AND(B0,1,%Q0.3), 8 bytes each.
    const std::int64_t first = 8;
    const std::int64_t second = 24;
    ASSERT_EQ(a.slots.size(), 3u);
    EXPECT_EQ(a.slots[1].start, 0x1000);
    // positions is indexed from 1 with a 0 at index 0, and logic 2 starts 8 bytes after logic 1.
    EXPECT_EQ(a.slots[1].positions, (std::vector<std::int64_t>{0, 0x1000, 0x1000 + first}));
    EXPECT_EQ(a.slots[1].size, first + second);
    EXPECT_EQ(a.slots[2].start, 0x1000 + first + second);
    EXPECT_EQ(p.program(1).logic(2).codePosition, 0x1000 + first);
    // reserved[0] packs the start into the low 16 bits and the slot size into the high 16 bits:
    // 0x1000 | (32 << 16).
    EXPECT_EQ(p.program(1).reserved[0],
              static_cast<std::int32_t>(0x1000 | ((first + second) << 16)));
    EXPECT_EQ(p.program(2).reserved[0] & 0xFFFF, 0x1000 + first + second);
    // Found from the lowercase name, although the program was named SUB.
    EXPECT_EQ(a.slotNumber("sub"), 2);

    // The compile carries the same positions, and its lines count the main program's bytes.
    const ProgramCompile r = CompilaPrograma(p, map);
    EXPECT_EQ(r.logicPositions, a.slots[1].positions);
    // slotAddresses holds 0 at index 0, then each slot's start. codeSize counts program 1 only,
    // plus the counted EP: 32 + 1 = 33.
    EXPECT_EQ(r.slotAddresses, (std::vector<std::int64_t>{0, 0x1000, 0x1000 + first + second}));
    EXPECT_EQ(r.codeSize, first + second + countedBytes("EP"));
    EXPECT_EQ(p.codeSize, r.codeSize);
    EXPECT_TRUE(r.downloadable()) << r.diagnostics.size();
}

// Naming program 2 cr0 makes the addresser emit one CRPS config line carrying that slot's start.
TEST(Addressing, FastCounterSlotLine) {
    project::TProjeto p;
    p.programCount = 2;
    setLogics(p.program(1), {simpleRung("%I0.0", "%Q0.0")});
    setLogics(p.program(2), {simpleRung("%I0.1", "%Q0.1")});
    p.program(2).setName("cr0");
    const ProgramAddresses a = EnderecaProgramas(p, shippedMap(0x1000));
    EXPECT_EQ(a.configLines,
              std::vector<std::string>{"CRPS(0," + std::to_string(a.slots[2].start) + ")"});
}

TEST(Driver, TimersAndCountersReachTheDownload) {
    project::TProjeto p;
    LogicBuilder t;
    // The TON block sits in column 1 between two contacts. The counter's second contact on row 1
    // gives CUP its second input, which appears in the COUNTERUP line.
    t.contact(0, 0, "%I0.0")
        .vertical(1, 0, "TON", {"%T3", "10", "1", "1"})
        .contact(2, 0, "%I0.1")
        .wires(3, 8, 0)
        .coil(0, "%Q0.0");
    LogicBuilder c;
    c.contact(0, 0, "%I0.2")
        .vertical(1, 0, "CUP", {"%C1", "5"})
        .contact(0, 1, "%I0.3")
        .wires(2, 8, 0)
        .coil(0, "%Q0.1");
    setLogics(p.program(1), {t.logic, c.logic, simpleRung("%I0.4", "%Q0.2")});
    const MemoryMap map = shippedMap(0x1000);
    const ProgramCompile r = CompilaPrograma(p, map);
    // Any diagnostic here is a failure, and its logic, message and detail are printed.
    for (const auto& d : r.diagnostics) {
        ADD_FAILURE() << "logic " << d.logic << ": " << d.message << " " << d.detail;
    }
    EXPECT_EQ(r.lines, (std::vector<std::string>{"TIMERON(%I0.0,3,B0)", "AND(B0,%I0.1,%Q0.0)",
                                                 "COUNTERUP(%I0.2,%I0.3,1,%Q0.1)",
                                                 "AND(%I0.4,1,%Q0.2)", "EP"}));
    // Timer lines and counter lines both reach the download.
    EXPECT_EQ(r.presetLines,
              (std::vector<std::string>{"TIMERP(3,10)", "TIMERB(3,0)", "COUNTERP(1,5)"}));
    // Counted sizes are TIMERON 7, AND 8, COUNTERUP 9, AND 8 and EP 1. Logic 2 therefore starts 7
    // + 8 = 15 bytes in, and logic 3 starts at 15 + 9 = 24.
    EXPECT_EQ(r.codeSize, 7 + 8 + 9 + 8 + 1);
    EXPECT_EQ(r.logicPositions, (std::vector<std::int64_t>{0, 0x1000, 0x1000 + 15, 0x1000 + 24}));
    // A second compile of the same project must repeat the lines, presets and checksum, so nothing
    // left behind by the first compile may change the result.
    const ProgramCompile again = CompilaPrograma(p, map);
    EXPECT_EQ(again.lines, r.lines);
    EXPECT_EQ(again.presetLines, r.presetLines);
    EXPECT_EQ(again.checksum, r.checksum);
}

TEST(Driver, CalledSlotGetsItsAddress) {
    project::TProjeto p;
    p.programCount = 2;
    LogicBuilder call;
    call.contact(0, 0, "%I0.2").wires(1, 7, 0);
    // The CAL block fills columns 8 and 9, with the callee's name as its argument.
    call.put(8, 0, cellText("CAL", '1', 8, {"sub"})).put(9, 0, cellText("CAL", '2', 9));
    setLogics(p.program(1),
              {simpleRung("%I0.0", "%Q0.0"), simpleRung("%I0.1", "%Q0.1"), call.logic});
    setLogics(p.program(2), {simpleRung("%I0.3", "%Q0.3")});
    p.program(2).setName("SUB");
    const ProgramCompile r = CompilaPrograma(p, shippedMap(0x1000));
    // The main program is 8 + 8 + 5 bytes and EP is not counted in the slot: SUB starts after.
    ASSERT_EQ(r.slotAddresses.size(), 3u);
    EXPECT_EQ(r.slotAddresses[2], 0x1000 + 21);
    // The CALL line carries the called slot's start address as its second argument.
    EXPECT_EQ(r.lines[2], "CALL(%I0.2," + std::to_string(0x1000 + 21) + ")");
    // The call itself is refused: only the main program is sent.
    EXPECT_EQ(kinds(r), std::vector<DiagnosticKind>{DiagnosticKind::Call});
}

// With debugFolder set, the instruction list is written as slListaInstrucao.txt and debugWrite is
// true.
TEST(Driver, DebugListGoesToTheFolderAndAFailureDoesNotStopTheCompile) {
    const velmora::test::TempFolder folder("velmora-debug");
    const std::filesystem::path& dir = folder.path();
    project::TProjeto p;
    setLogics(p.program(1), {simpleRung("%I0.0", "%Q0.0"), simpleRung("%I0.1", "%Q0.1")});
    CompileInput in;
    in.debugFolder = dir;
    const ProgramCompile ok = CompilaPrograma(p, shippedMap(0x1000), in);
    ASSERT_TRUE(ok.debugWrite.has_value());
    EXPECT_TRUE(*ok.debugWrite);
    EXPECT_EQ(text::readLines(dir / "slListaInstrucao.txt"),
              (std::vector<std::string>{"LD   %I0.0", "ST   %Q0.0", "LD   %I0.1", "ST   %Q0.1"}));

    // A folder that does not exist makes the write fail. Only debugWrite turns false: the lines
    // are the same and the program stays downloadable.
    in.debugFolder = dir / "missing" / "folder";
    const ProgramCompile failed = CompilaPrograma(p, shippedMap(0x1000), in);
    ASSERT_TRUE(failed.debugWrite.has_value());
    EXPECT_FALSE(*failed.debugWrite);
    EXPECT_TRUE(failed.downloadable());
    EXPECT_EQ(failed.lines, ok.lines);
}

TEST(Driver, RepeatCompileOfManyEdgesIsIdentical) {
    project::TProjeto p;
    std::vector<ladder::TLogica> logics;
    // Inputs cycle through %I0.0 to %I0.7 and the contacts alternate between CBP and CBN. Each
    // logic has its own %M coil, so no operand repeats and no consistency warning appears.
    for (int i = 0; i < 150; ++i) {
        logics.push_back(simpleRung("%I0." + std::to_string(i % 8), "%M" + std::to_string(i + 1),
                                    i % 2 ? "CBP" : "CBN"));
    }
    setLogics(p.program(1), logics);
    const MemoryMap map = shippedMap(0x1000);
    const ProgramCompile first = CompilaPrograma(p, map);
    const ProgramCompile second = CompilaPrograma(p, map);
    EXPECT_TRUE(first.downloadable());
    for (const auto& d : first.diagnostics) {
        ADD_FAILURE() << "logic " << d.logic << ": " << d.message << " " << d.detail;
    }
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_EQ(first.logicPositions, second.logicPositions);
    EXPECT_EQ(first.codeSize, second.codeSize);
    // Every logic has the same shape, so the positions step evenly.
    const std::int64_t step = first.logicPositions[2] - first.logicPositions[1];
    EXPECT_GT(step, 0);
    EXPECT_EQ(first.logicPositions[150], 0x1000 + 149 * step);
}

// kind and logic locate the expected diagnostic, and message is its message number.
struct DiagnosticCase {
    const char* name;
    std::vector<ladder::TLogica> logics;
    DiagnosticKind kind;
    int logic;
    int message;
};

// Failure messages name the case.
void PrintTo(const DiagnosticCase& c, std::ostream* os) {
    *os << c.name;
}

class Diagnostics : public ::testing::TestWithParam<DiagnosticCase> {};

// Only the first diagnostic of the expected kind is checked, and it must be blocking; other
// diagnostics may be present as well.
TEST_P(Diagnostics, Reported) {
    const DiagnosticCase& c = GetParam();
    project::TProjeto p;
    setLogics(p.program(1), c.logics);
    const ProgramCompile r = CompilaPrograma(p, shippedMap(0x1000));
    EXPECT_FALSE(r.downloadable());
    const auto it = std::find_if(r.diagnostics.begin(), r.diagnostics.end(),
                                 [&](const CompileDiagnostic& d) { return d.kind == c.kind; });
    ASSERT_NE(it, r.diagnostics.end());
    EXPECT_EQ(it->logic, c.logic);
    EXPECT_EQ(it->message, c.message);
    EXPECT_TRUE(it->blocking);
}

std::vector<DiagnosticCase> diagnosticCases() {
    // ton has blank placeholder operands, move has nothing wired into it, and the counter lacks
    // the row-1 contact CUP takes. Two ok rungs repeat %Q0.0, %Q99.0 is out of range, and the jump
    // in logic 2 targets logic 1.
    const ladder::TLogica ok = simpleRung("%I0.0", "%Q0.0");
    LogicBuilder ton;
    ton.contact(0, 0, "%I0.0").vertical(1, 0, "TON", {"T ", " ", "1", "1"}).wires(2, 8, 0);
    ton.coil(0, "%Q0.1");
    LogicBuilder move;
    move.vertical(3, 0, "MWW", {"%MW1", "%MW2"});
    LogicBuilder jump;
    jump.contact(0, 0, "%I0.0").contact(1, 0, "%I0.1").wires(2, 7, 0);
    jump.put(8, 0, cellText("JMP", '1', 8, {"1"})).put(9, 0, cellText("JMP", '2', 9));
    LogicBuilder counter;
    counter.contact(0, 0, "%I0.0").vertical(1, 0, "CUP", {"%C1", "10"}).wires(2, 8, 0);
    counter.coil(0, "%Q0.0");
    return {
        {"ton_placeholder", {ok, ton.logic}, DiagnosticKind::Validation, 2, 226},
        {"move_unconnected", {move.logic, ok}, DiagnosticKind::Validation, 1, 227},
        {"counter_reset", {ok, ok, counter.logic}, DiagnosticKind::Validation, 3, 228},
        {"repeated_coil", {ok, ok}, DiagnosticKind::Consistency, 2, msg::kOperandRepeated},
        {"operand_out_of_range",
         {simpleRung("%I0.0", "%Q99.0")},
         DiagnosticKind::Range,
         1,
         msg::kInstructionFails},
        {"jump_backward", {ok, jump.logic}, DiagnosticKind::Compile, 2, msg::kJumpNotForward},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, Diagnostics, ::testing::ValuesIn(diagnosticCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// BOS with no matching BOR gives one non-blocking consistency diagnostic, and the program stays
// downloadable.
TEST(Driver, SetWithoutResetIsOnlyAWarning) {
    project::TProjeto p;
    LogicBuilder set;
    set.contact(0, 0, "%I0.0").wires(1, 8, 0).coil(0, "%M1", "BOS");
    setLogics(p.program(1), {set.logic});
    const ProgramCompile r = CompilaPrograma(p, shippedMap(0x1000));
    EXPECT_EQ(kinds(r), std::vector<DiagnosticKind>{DiagnosticKind::Consistency});
    EXPECT_FALSE(r.diagnostics[0].blocking);
    EXPECT_TRUE(r.downloadable());
}

// A CAL to another program is reported at the calling logic, logic 2, with the program's name and
// a separator as arguments, and it blocks the download.
TEST(Driver, CallOfAnotherSlotIsRefused) {
    project::TProjeto p;
    p.programCount = 2;
    LogicBuilder call;
    call.contact(0, 0, "%I0.0").put(1, 0, cellText("CAL", '1', 1, {"SUB"}));
    call.put(2, 0, cellText("CAL", '2', 2));
    setLogics(p.program(1), {simpleRung("%I0.1", "%Q0.1"), call.logic});
    setLogics(p.program(2), {simpleRung("%I0.2", "%Q0.2")});
    p.program(2).setName("SUB");
    const ProgramCompile r = CompilaPrograma(p, shippedMap(0x1000));
    EXPECT_FALSE(r.downloadable());
    ASSERT_EQ(kinds(r), std::vector<DiagnosticKind>{DiagnosticKind::Call});
    EXPECT_EQ(r.diagnostics[0].logic, 2);
    EXPECT_EQ(r.diagnostics[0].message, msg::kProgramNotSent);
    EXPECT_EQ(r.diagnostics[0].arguments, "SUB;");
}

TEST(Driver, FastCounterSlotThatIsNotSentIsRefused) {
    // Its start goes out in a CRPS line, but its code would never reach the controller.
    project::TProjeto p;
    p.programCount = 2;
    setLogics(p.program(1), {simpleRung("%I0.1", "%Q0.1")});
    setLogics(p.program(2), {simpleRung("%I0.2", "%Q0.2")});
    p.program(2).setName("CR0");
    const ProgramCompile r = CompilaPrograma(p, shippedMap(0x1000));
    ASSERT_EQ(kinds(r), std::vector<DiagnosticKind>{DiagnosticKind::Call});
    // Reported with logic 0, because the refusal comes from the slot's name and not from any rung.
    EXPECT_EQ(r.diagnostics[0].logic, 0);
    EXPECT_EQ(r.diagnostics[0].message, msg::kProgramNotSent);
    EXPECT_EQ(r.diagnostics[0].arguments, "CR0;");
    EXPECT_FALSE(r.downloadable());
    // Although refused, the CRPS line with the slot's address still appears among the preset
    // lines.
    EXPECT_NE(std::find(r.presetLines.begin(), r.presetLines.end(),
                        "CRPS(0," + std::to_string(r.slotAddresses[2]) + ")"),
              r.presetLines.end());
}

TEST(Driver, ProgramThatDoesNotFitIsRefused) {
    project::TProjeto p;
    setLogics(p.program(1), {simpleRung("%I0.0", "%Q0.0"), simpleRung("%I0.1", "%Q0.1")});
    // Two 8-byte rungs plus EP exceed the eight bytes left below 0x5000, so only the size
    // diagnostic appears.
    const std::int32_t start = 0x5000 - 8; // eight bytes of program area
    const ProgramCompile r = CompilaPrograma(p, shippedMap(start));
    ASSERT_GT(r.codeSize, 8);
    EXPECT_EQ(r.programArea, 8);
    ASSERT_EQ(kinds(r), std::vector<DiagnosticKind>{DiagnosticKind::Size});
    EXPECT_EQ(r.diagnostics[0].message, msg::kProgramTooLarge);
    EXPECT_EQ(r.diagnostics[0].arguments, std::to_string(r.codeSize) + ";8;");
    EXPECT_FALSE(r.downloadable());
    // The area runs up to 0x5000 for a start below it, and up to 0x10000 for a start above it.
    EXPECT_EQ(programAreaSize(0x2E00), 0x5000 - 0x2E00);
    EXPECT_EQ(programAreaSize(0x6000), 0x10000 - 0x6000);
}

// With kind ML, the code comes from the instruction-list text in CompileInput rather than from
// drawn logics. Lowercase mnemonics are accepted, and the timer table row supplies the preset
// lines.
TEST(Driver, InstructionListProjectGetsAddressesAndTimerLines) {
    project::TProjeto p;
    p.kind = "ML";
    comm::TimersTable timers;
    timers.rows = {comm::TimerRow{"1", "%T1", "TON", "10", "1s", true}};
    CompileInput in;
    in.timers = &timers;
    in.instructionList = {"ld   %i0.0", "st   %t1.e", "ld   %t1.q", "st   %q0.0"};
    const ProgramCompile r = CompilaPrograma(p, shippedMap(0x1000), in);
    for (const auto& d : r.diagnostics) {
        ADD_FAILURE() << d.message << " " << d.detail;
    }
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back(), "EP");
    EXPECT_TRUE(std::any_of(r.lines.begin(), r.lines.end(), [](const std::string& l) {
        return l.rfind("TIMERON(", 0) == 0;
    })) << r.lines.front();
    EXPECT_EQ(r.presetLines, (std::vector<std::string>{"TIMERP(1,10)", "TIMERB(1,0)"}));
    // Only the main slot exists, so the list is 0 followed by its start.
    EXPECT_EQ(r.slotAddresses, (std::vector<std::int64_t>{0, 0x1000}));
    EXPECT_EQ(p.codeSize, r.codeSize);
}

// With a logic above 0, the text gets the logic number padded to three digits as a prefix. Detail
// is added in parentheses, or stands alone when the message is 0. Arguments separated by
// semicolons fill the message's blanks.
TEST(Driver, DiagnosticText) {
    Language language;
    ASSERT_TRUE(
        CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt", language.table));
    EXPECT_EQ(diagnosticText({DiagnosticKind::Validation, 7, true, 226, {}, {}}, language),
              "L\xF3gica 007: " + language.text(226));
    EXPECT_EQ(diagnosticText({DiagnosticKind::Size, 0, true, 0, {}, "texto"}, language), "texto");
    EXPECT_EQ(diagnosticText({DiagnosticKind::Compile, 2, true, 286, {}, "JMP 9"}, language),
              "L\xF3gica 002: " + language.text(286) + " (JMP 9)");
    EXPECT_EQ(diagnosticText({DiagnosticKind::Compile, 2, true, msg::kJumpNotForward, "1;3", {}},
                             language),
              "L\xF3gica 002: O salto para a l\xF3gica 1 n\xE3o \xE9 permitido: o destino deve ser "
              "uma l\xF3gica adiante, at\xE9 a l\xF3gica 3.");
    language.current = 1;
    EXPECT_EQ(diagnosticText({DiagnosticKind::Size, 0, true, msg::kProgramTooLarge, "120;8", {}},
                             language),
              "The program needs 120 bytes, the PLC has 8.");
}

// A drawn jump in logic `from` to logic `target`: its enabling contact, a line, the jump.
ladder::TLogica jumpRung(const std::string& in, const std::string& target) {
    // The target text is put into the JMP cell unchanged, so the refusal cases can pass a
    // non-number.
    LogicBuilder b;
    b.contact(0, 0, in).wires(1, 7, 0);
    b.put(8, 0, cellText("JMP", '1', 8, {target})).put(9, 0, cellText("JMP", '2', 9));
    return b.logic;
}

TEST(Jump, ForwardJumpGolden) {
    project::TProjeto p;
    setLogics(p.program(1),
              {jumpRung("%I0.0", "3"), simpleRung("%I0.1", "%Q0.1"), simpleRung("%I0.2", "%Q0.2")});
    const MemoryMap map = shippedMap(0x1000);

    CompileState il;
    // The instruction list puts CRLF before every line and writes the jump as JUMP (target,1).
    EXPECT_EQ(TraduzPrograma(p.program(1), il), "\r\nLD   %I0.0\r\nJUMP (3,1)"
                                                "\r\nLD   %I0.1\r\nST   %Q0.1"
                                                "\r\nLD   %I0.2\r\nST   %Q0.2");
    EXPECT_TRUE(il.errors.empty());

    const ProgramCompile r = CompilaPrograma(p, map);
    EXPECT_TRUE(r.diagnostics.empty()) << r.diagnostics.front().message;
    // Logic 1 is the jump (5 bytes), logic 2 one AND line (8 bytes): logic 3 starts at
    // 0x1000 + 13 = 4109.
    EXPECT_EQ(r.logicPositions, (std::vector<std::int64_t>{0, 0x1000, 0x1005, 0x100D}));
    EXPECT_EQ(r.lines, (std::vector<std::string>{"JUMP(%I0.0,4109)", "AND(%I0.1,1,%Q0.1)",
                                                 "AND(%I0.2,1,%Q0.2)", "EP"}));
    // Each byte is formatted as two hex digits and a space, so the whole program's code can be
    // compared as text.
    std::vector<std::string> code;
    for (const auto& l : r.lines) {
        std::string hex;
        for (std::uint8_t b : GeraCodigo(l, map)) {
            char two[4];
            std::snprintf(two, sizeof two, "%02X ", b);
            hex += two;
        }
        code.push_back(hex);
    }
    EXPECT_EQ(code, (std::vector<std::string>{"27 00 B0 01 0D 10 ", "02 00 B1 01 01 00 C1 01 ",
                                              "02 00 B2 01 01 00 C2 01 ", "FF 00 "}));
    // JUMP counts 5 although it writes 6 bytes, and EP counts 1 although it writes 2.
    EXPECT_EQ(r.codeSize, 5 + 8 + 8 + 1);
}

struct JumpRefusal {
    const char* name;
    const char* target;
};

// Failure messages name the case.
void PrintTo(const JumpRefusal& c, std::ostream* os) {
    *os << c.name;
}

class JumpRefused : public ::testing::TestWithParam<JumpRefusal> {};

// Logic 2 of three jumps back, to itself or past the last logic: refused with the jump's own
// message, its logic number, the target and the last logic, and nothing else reported.
TEST_P(JumpRefused, WithItsMessageAndLogic) {
    project::TProjeto p;
    setLogics(p.program(1), {simpleRung("%I0.1", "%Q0.1"), jumpRung("%I0.0", GetParam().target),
                             simpleRung("%I0.2", "%Q0.2")});
    const ProgramCompile r = CompilaPrograma(p, shippedMap(0x1000));
    EXPECT_FALSE(r.downloadable());
    ASSERT_EQ(r.diagnostics.size(), 1u) << r.diagnostics.back().message;
    const CompileDiagnostic& d = r.diagnostics[0];
    EXPECT_EQ(d.kind, DiagnosticKind::Compile);
    EXPECT_EQ(d.logic, 2);
    EXPECT_EQ(d.message, msg::kJumpNotForward);
    // The arguments hold the target exactly as written, then the last logic number, 3.
    EXPECT_EQ(d.arguments, std::string(GetParam().target) + ";3;");
}

// A target that is not a number, X, is refused the same way as a numeric one.
INSTANTIATE_TEST_SUITE_P(Cases, JumpRefused,
                         ::testing::Values(JumpRefusal{"backward", "1"}, JumpRefusal{"self", "2"},
                                           JumpRefusal{"past_the_last", "4"},
                                           JumpRefusal{"not_a_number", "X"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Block merges end to end: one expression line per block.
struct BlockCase {
    // build draws the logic, and expected lists every line, including the closing EP.
    const char* name;
    std::function<void(test::LogicBuilder&)> build;
    std::vector<std::string> expected;
};

// Failure messages name the case.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class BlocksEndToEnd : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlocksEndToEnd, OneLinePerBlock) {
    test::LogicBuilder b;
    GetParam().build(b);
    project::TProjeto p;
    setLogics(p.program(1), {b.logic});
    const ProgramCompile r = CompilaPrograma(p, shippedMap(0x1000));
    // Only non-blocking consistency diagnostics are tolerated; any other kind fails the case.
    for (const auto& d : r.diagnostics) {
        EXPECT_TRUE(d.kind == DiagnosticKind::Consistency && !d.blocking) << d.detail;
    }
    EXPECT_EQ(r.lines, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ladder, BlocksEndToEnd,
    ::testing::Values(
        // Every input and output of an up-down counter; D and F rows load the counter's
        // outputs from the cell the input row kept.
        BlockCase{"up_down_counter",
                  [](test::LogicBuilder& b) {
                      // Four contacts on rows 0 to 3 and three coils on rows 0 to 2 match the four
                      // inputs and three outputs in the expected COUNTERUD line.
                      for (int r = 0; r < 4; ++r) {
                          b.contact(0, r, "%I0." + std::to_string(r));
                      }
                      b.vertical(1, 0, "CUD", {"%C4", "9"}, 4);
                      for (int r = 0; r < 3; ++r) {
                          b.wires(2, 8, r).coil(r, "%Q0." + std::to_string(r));
                      }
                  },
                  {"COUNTERUD(%I0.0,%I0.1,%I0.2,%I0.3,4,%Q0.0,%Q0.1,%Q0.2)", "EP"}},
        BlockCase{"down_counter",
                  [](test::LogicBuilder& b) {
                      // The contacts on rows 0 and 1 give CDO its two inputs.
                      b.contact(0, 0, "%I0.0").contact(0, 1, "%I0.1");
                      b.vertical(1, 0, "CDO", {"%C5", "3"}).wires(2, 8, 0).coil(0, "%Q0.0");
                  },
                  {"COUNTERDO(%I0.0,%I0.1,5,%Q0.0)", "EP"}},
        BlockCase{"off_delay_timer_with_parallel_input",
                  [](test::LogicBuilder& b) {
                      // link(0, 0) puts the two contacts in parallel, which becomes the OR into B0
                      // that feeds the timer.
                      b.contact(0, 0, "%I0.0").contact(0, 1, "%I0.1").link(0, 0);
                      b.vertical(1, 0, "TOF", {"%T2", "3", "1", "1"}).contact(2, 0, "%I0.2");
                      b.wires(3, 8, 0).coil(0, "%Q0.0");
                  },
                  {"OR(%I0.0,%I0.1,B0)", "TIMEROFF(B0,2,B1)", "AND(B1,%I0.2,%Q0.0)", "EP"}},
        // The timer's input store ends its block: no ANDLD joins it to the coil group.
        BlockCase{"pulse_timer_into_a_coil_group",
                  [](test::LogicBuilder& b) {
                      b.contact(0, 0, "%I0.0").vertical(1, 0, "TPP", {"%T2", "3", "3", "1"});
                      // leftLink(9, 0) hangs both coils from the timer's output, so both lines
                      // read B0.
                      b.wires(2, 8, 0).coil(0, "%Q0.0").coil(1, "%Q0.1", "BOS").leftLink(9, 0);
                  },
                  {"TIMERP(%I0.0,2,B0)", "AND(B0,1,%Q0.0)", "ANDS(B0,1,%Q0.1)", "EP"}},
        // Making room for a timer on the rail moves every row one column right; the other
        // rungs keep their input from the rail.
        BlockCase{"timer_on_the_rail_then_another_rung",
                  [](test::LogicBuilder& b) {
                      // Nothing feeds this TPP, and its expected line takes 1 as its input. The
                      // TOF on row 3 is fed directly by %I0.0.
                      b.vertical(0, 0, "TPP", {"%T1", "0", "1", "1"}).wires(1, 8, 0);
                      b.coil(0, "%Q0.0").contact(0, 3, "%I0.0");
                      b.vertical(1, 3, "TOF", {"%T2", "0", "1", "1"}).wires(2, 8, 3);
                      b.coil(3, "%Q0.1");
                  },
                  {"TIMERP(1,1,%Q0.0)", "TIMEROFF(%I0.0,2,%Q0.1)", "EP"}},
        // ... and a parallel branch of another rung keeps the link it hangs from.
        BlockCase{"timer_then_a_rung_with_a_parallel_branch",
                  [](test::LogicBuilder& b) {
                      b.contact(0, 0, "%I0.0").vertical(1, 0, "TON", {"%T1", "0", "1", "1"});
                      b.wires(2, 8, 0).coil(0, "%Q0.0");
                      b.contact(0, 2, "%I0.1").contact(1, 2, "%I0.2").contact(1, 3, "%I0.3");
                      // The expected lines show %I0.2 and %I0.3 ORed into B2, then ANDed with
                      // %I0.1's B0 to drive %Q0.1.
                      b.leftLink(1, 2).link(1, 2).wires(2, 8, 2).coil(2, "%Q0.1");
                  },
                  {"TIMERON(%I0.0,1,%Q0.0)", "AND(%I0.1,1,B0)", "AND(%I0.2,1,B1)",
                   "OR(B1,%I0.3,B2)", "AND(B0,B2,%Q0.1)", "EP"}},
        BlockCase{"timer_then_comparison",
                  [](test::LogicBuilder& b) {
                      b.contact(0, 0, "%I0.0").vertical(1, 0, "TON", {"%T2", "3", "3", "1"});
                      // The comparison after the timer becomes IGUAL_W into B0, while the timer
                      // writes B2, and the coil ANDs the two.
                      b.vertical(2, 0, "CMB", {"%MW1", "5"}).wires(3, 8, 0).coil(0, "%Q0.0");
                  },
                  {"TIMERON(%I0.0,2,B2)", "IGUAL_W(%MW1,5,B0)", "AND(B2,B0,%Q0.0)", "EP"}},
        // Room for a second timer in column 7 is made by giving up column 8: the coil
        // group's link on the left of column 9 must survive the move.
        BlockCase{"two_timers_the_second_next_to_a_coil_group",
                  [](test::LogicBuilder& b) {
                      b.contact(0, 0, "%I0.0").vertical(1, 0, "TON", {"%T1", "0", "1", "1"});
                      b.wires(2, 8, 0).coil(0, "%Q0.0").coil(1, "%Q0.1").leftLink(9, 0);
                      b.contact(0, 3, "%I0.1").wires(1, 6, 3);
                      // wire(8, 3) carries the TOF output into column 9 for %Q0.2.
                      b.vertical(7, 3, "TOF", {"%T2", "0", "1", "1"}).wire(8, 3);
                      b.coil(3, "%Q0.2");
                  },
                  {"TIMERON(%I0.0,1,B0)", "AND(B0,1,%Q0.0)", "AND(B0,1,%Q0.1)",
                   "TIMEROFF(%I0.1,2,%Q0.2)", "EP"}},
        // ... and so must it when that timer is the logic's only one.
        BlockCase{"timer_next_to_a_coil_group",
                  [](test::LogicBuilder& b) {
                      b.contact(0, 0, "%I0.0").wires(1, 6, 0);
                      b.vertical(7, 0, "TPP", {"%T1", "0", "1", "1"}).wire(8, 0);
                      b.coil(0, "%Q0.0").coil(1, "%Q0.1", "BOS").leftLink(9, 0);
                  },
                  {"TIMERP(%I0.0,1,B0)", "AND(B0,1,%Q0.0)", "ANDS(B0,1,%Q0.1)", "EP"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora::compiler

namespace velmora::compiler {
namespace {

// The highest edge memory "L<n>" named in the lines (0 when none).
int highestEdge(const std::vector<std::string>& lines) {
    // An edge memory is an L followed by a digit, placed at the start of a line or just after ( or
    // ,. stoi then reads the digits that follow, so L12) counts as 12.
    int highest = 0;
    for (const auto& l : lines) {
        for (std::size_t i = 0; i + 1 < l.size(); ++i) {
            const bool starts = (i == 0 || l[i - 1] == '(' || l[i - 1] == ',') && l[i] == 'L' &&
                                std::isdigit(static_cast<unsigned char>(l[i + 1]));
            if (starts) {
                highest = std::max(highest, std::stoi(l.substr(i + 1)));
            }
        }
    }
    return highest;
}

TEST(Driver, FirstFreeEdgeFollowsTheEdgeMemoriesTheCodeUses) {
    const MemoryMap map = shippedMap(0x1000);
    // With 0, 1 and 5 CBP rungs, the highest edge memory named in the code equals the count, and
    // firstFreeEdge is one past it.
    for (const int edges : {0, 1, 5}) {
        project::TProjeto p;
        std::vector<ladder::TLogica> logics{simpleRung("%I0.0", "%Q0.0")};
        for (int i = 0; i < edges; ++i) {
            logics.push_back(simpleRung("%I0.1", "%M" + std::to_string(i + 1), "CBP"));
        }
        setLogics(p.program(1), logics);
        const ProgramCompile r = CompilaPrograma(p, map);
        ASSERT_TRUE(r.downloadable()) << edges;
        EXPECT_EQ(highestEdge(r.lines), edges);
        EXPECT_EQ(r.firstFreeEdge, edges + 1);
    }
}

} // namespace
} // namespace velmora::compiler
