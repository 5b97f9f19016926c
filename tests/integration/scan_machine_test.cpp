// The virtual controller executing what it received: programs compiled with the real compiler
// and downloaded frame by frame into the controller, then scanned on hand-driven time; and the
// refusals of code that cannot run (lines of no instruction, jumps beside the line starts,
// endless loops), none of which hangs.
#include "transfer_bench.h"

#include "core/comm/download_preparation.h"
#include "core/compiler/code_generator.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_address.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velmora::test {
namespace {

using Values = std::vector<std::pair<std::string, std::int64_t>>;

// Returns a fixed date and time, so that the download image built in `download` does not depend on
// when the test runs.
class FixedDate final : public Clock {
public:
    DateTime now() const override { return {2026, 12, 13, 2, 0, 0}; }
};

// A controller on its own, fed whole frames as the link would hand them over.
struct Controller {
    // The member order matters: `link` and `sim` are built from `timers`, and `sim` from `link`,
    // so each must be declared after what it is given.
    ManualTimers timers;
    comm::InProcessLink link{timers};
    plcsim::VirtualController sim{link, timers};
    MemoryMap map = shippedMap();

    // Gives the controller's value store the same memory map that `download`, `downloadCode` and
    // `force` use to turn operand names into addresses.
    Controller() { sim.values.setMap(map); }

    // Hands one whole frame to the controller as a received frame event; a frame the controller
    // does not answer fails the test, with the frame's bytes printed.
    void send(const Bytes& frame) {
        comm::FrameEvent e;
        e.frame = frame;
        ASSERT_TRUE(sim.answerTo(e)) << comm::hexPairs(frame);
    }
    // Builds a frame from a command code and its data with `MontaQuadro` and sends it; the result
    // is dereferenced unchecked, so a frame that cannot be built is not handled here.
    void command(std::uint8_t code, const Bytes& data = {}) {
        send(*comm::MontaQuadro(code, data));
    }
    // Compiles and downloads the project as the download does.
    void download(project::Project& project) {
        FixedDate date;
        // The image holds the compiled program and its preset frames; asserting `sendable()` first
        // stops a project that did not compile from sending a partial download.
        const comm::DownloadImage image = comm::PreparaDownload(project, {nullptr, map, date});
        ASSERT_TRUE(image.sendable());
        for (const auto& f : image.frames) {
            send(f.frame);
        }
    }
    // Wraps an instruction list in an otherwise empty project of kind "ML", so the real compile
    // and download path turns it into code frames.
    void downloadList(const std::vector<std::string>& il) {
        project::Project p;
        p.record.kind = "ML";
        p.instructionList = il;
        download(p);
    }
    // Code lines written from expression lines with the code generator, downloaded as they
    // are (no compile: the lines a compile would never give).
    void downloadCode(const std::vector<std::string>& lines) {
        // Code 5 opens a download, and `RunStopAndDownloadDriveTheScan` shows it also stops the
        // controller; then each generated line goes out as its own code-7 frame, in order.
        command(5);
        for (const auto& l : lines) {
            command(7, compiler::GeraCodigo(l, map));
        }
    }
    // Code 17 asks for Run; a refused program would leave a problem and no Run, so `RunRefused`
    // sends 17 itself rather than call this.
    void run() {
        command(17);
        ASSERT_FALSE(sim.machine.problem()) << sim.machine.problem()->message;
        ASSERT_TRUE(sim.machine.running());
    }
    void set(const Values& values) {
        for (const auto& [operand, value] : values) {
            ASSERT_TRUE(sim.machine.set(operand, value)) << operand;
        }
    }
    // An operand the machine cannot read fails the test but still yields -1, so the caller's
    // comparison runs and reports the failure too.
    std::int64_t get(const std::string& operand) {
        const auto v = sim.machine.get(operand);
        EXPECT_TRUE(v) << operand;
        return v.value_or(-1);
    }
    // Each forced operand takes four bytes, address then value, both high byte first: address
    // 0x0102 forced to 1 sends 01 02 00 01. The list replaces the previous forces, so an empty
    // list releases them all.
    void force(const std::vector<std::pair<std::string, std::uint16_t>>& forced) {
        Bytes data;
        for (const auto& [operand, value] : forced) {
            const auto a = static_cast<std::uint16_t>(resolveAddress(map, operand).address);
            data.insert(data.end(),
                        {static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a & 0xFF),
                         static_cast<std::uint8_t>(value >> 8),
                         static_cast<std::uint8_t>(value & 0xFF)});
        }
        // An empty list still sends one 0 byte, the same single-0 form an empty code frame takes
        // in `kRefusals`.
        if (data.empty()) {
            data.push_back(0);
        }
        command(93, data);
    }
};

// One instruction-list program and what one scan makes of each set of inputs.
struct Case {
    std::string name;
    std::vector<std::string> il;
    // Values not listed in a scan keep what earlier scans set, because the machine's memory keeps
    // them; each pair names only the inputs that change.
    std::vector<std::pair<Values, Values>> scans; // values set, then values expected
};

// Lets gtest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class EachScan : public ::testing::TestWithParam<Case> {};

TEST_P(EachScan, GivesTheDrawnLogic) {
    const Case& c = GetParam();
    Controller plc;
    plc.downloadList(c.il);
    plc.run();
    int n = 0;
    // Each pair sets its inputs, runs exactly one scan, then checks every listed operand, so a
    // failure names the scan it happened in.
    for (const auto& [inputs, expected] : c.scans) {
        plc.set(inputs);
        plc.sim.machine.step(1);
        ++n;
        for (const auto& [operand, value] : expected) {
            EXPECT_EQ(plc.get(operand), value) << "scan " << n << ", " << operand;
        }
    }
}

// In "NestedBranchesToTwoCoils", ORLD joins the two loaded branches, so both coils get %I0.0 OR
// (%I0.1 AND %I0.2); in "SealIn", %Q0.0 feeds itself back until %I0.1 breaks it. In
// "RisingEdgeCountsPresses", %MW1 goes up only in the scan where %I0.0 turns on, not while it
// stays on.
const Case kLogic[] = {
    {"Series",
     {"LD   %I0.0", "AND  %I0.1", "ST   %Q0.0"},
     {{{{"%I0.0", 1}, {"%I0.1", 1}}, {{"%Q0.0", 1}}},
      {{{"%I0.1", 0}}, {{"%Q0.0", 0}}},
      {{{"%I0.0", 0}, {"%I0.1", 1}}, {{"%Q0.0", 0}}}}},
    {"Parallel",
     {"LD   %I0.0", "OR   %I0.1", "ST   %Q0.0"},
     {{{}, {{"%Q0.0", 0}}},
      {{{"%I0.1", 1}}, {{"%Q0.0", 1}}},
      {{{"%I0.1", 0}, {"%I0.0", 1}}, {{"%Q0.0", 1}}}}},
    {"NormallyClosedAndNegatedCoil",
     {"LD   %I0.0", "ANDN %I0.1", "STN  %Q0.0"},
     {{{{"%I0.0", 1}}, {{"%Q0.0", 0}}},
      {{{"%I0.1", 1}}, {{"%Q0.0", 1}}},
      {{{"%I0.0", 0}, {"%I0.1", 0}}, {{"%Q0.0", 1}}}}},
    {"NestedBranchesToTwoCoils",
     {"LD   %I0.0", "LD   %I0.1", "AND  %I0.2", "ORLD", "ST   %Q0.0", "ST   %Q0.1"},
     {{{{"%I0.1", 1}}, {{"%Q0.0", 0}, {"%Q0.1", 0}}},
      {{{"%I0.2", 1}}, {{"%Q0.0", 1}, {"%Q0.1", 1}}},
      {{{"%I0.1", 0}, {"%I0.2", 0}, {"%I0.0", 1}}, {{"%Q0.0", 1}, {"%Q0.1", 1}}},
      {{{"%I0.0", 0}}, {{"%Q0.0", 0}, {"%Q0.1", 0}}}}},
    {"SetAndResetHoldBetweenScans",
     {"LD   %I0.0", "S    %Q0.0", "LD   %I0.1", "R    %Q0.0"},
     {{{{"%I0.0", 1}}, {{"%Q0.0", 1}}},
      {{{"%I0.0", 0}}, {{"%Q0.0", 1}}},
      {{{"%I0.1", 1}}, {{"%Q0.0", 0}}},
      {{{"%I0.1", 0}}, {{"%Q0.0", 0}}}}},
    {"SealIn",
     {"LD   %I0.0", "OR   %Q0.0", "ANDN %I0.1", "ST   %Q0.0"},
     {{{{"%I0.0", 1}}, {{"%Q0.0", 1}}},
      {{{"%I0.0", 0}}, {{"%Q0.0", 1}}},
      {{{"%I0.1", 1}}, {{"%Q0.0", 0}}},
      {{{"%I0.1", 0}}, {{"%Q0.0", 0}}}}},
    {"RisingEdgeLastsOneScan",
     {"LDR  %I0.0", "ST   %Q0.0"},
     {{{{"%I0.0", 1}}, {{"%Q0.0", 1}}},
      {{}, {{"%Q0.0", 0}}},
      {{{"%I0.0", 0}}, {{"%Q0.0", 0}}},
      {{{"%I0.0", 1}}, {{"%Q0.0", 1}}}}},
    {"FallingEdgeLastsOneScan",
     {"LDS  %I0.0", "ST   %Q0.0"},
     {{{{"%I0.0", 1}}, {{"%Q0.0", 0}}}, {{{"%I0.0", 0}}, {{"%Q0.0", 1}}}, {{}, {{"%Q0.0", 0}}}}},
    {"RisingEdgeCountsPresses",
     {"LDR  %I0.0", "SMW  (%MW1,1,%MW1)"},
     {{{{"%I0.0", 1}}, {{"%MW1", 1}}},
      {{}, {{"%MW1", 1}}},
      {{{"%I0.0", 0}}, {{"%MW1", 1}}},
      {{{"%I0.0", 1}}, {{"%MW1", 2}}}}},
};
INSTANTIATE_TEST_SUITE_P(ContactsCoilsEdges, EachScan, ::testing::ValuesIn(kLogic),
                         [](const auto& info) { return info.param.name; });

// "WordArithmeticWraps", scan 1 has %I0.0 off, so no result is written; at scan 2, 60000+7000 =
// 67000 wraps to 1464, 60000*3 = 180000 wraps to 48928, and 60000/7000 gives 8. At scan 3, 5-7000
// = -6995 wraps to 58541, which is 65535-6994. Long division truncates toward zero, so -69995/2 is
// -34997, and MWB keeps only the low byte 0x34 of 0x1234.
const Case kData[] = {
    {"WordComparisons",
     {"LD   [%MW1>W%MW2]", "ST   %Q0.0", "LD   [%MW1=W100]", "ST   %Q0.1", "LD   [%MW1<=W%MW2]",
      "ST   %Q0.2", "LD   [%MW1<>W100]", "ST   %Q0.3"},
     {{{{"%MW1", 100}, {"%MW2", 99}}, {{"%Q0.0", 1}, {"%Q0.1", 1}, {"%Q0.2", 0}, {"%Q0.3", 0}}},
      {{{"%MW2", 100}}, {{"%Q0.0", 0}, {"%Q0.1", 1}, {"%Q0.2", 1}, {"%Q0.3", 0}}},
      // Words are unsigned: 65535 is the largest word, not -1.
      {{{"%MW1", 65535}}, {{"%Q0.0", 1}, {"%Q0.1", 0}, {"%Q0.2", 0}, {"%Q0.3", 1}}}}},
    {"ByteAndLongComparisons",
     {"LD   [%MB1>=B%MB2]", "ST   %Q0.0", "LD   [%ML1<L70000]", "ST   %Q0.1", "LD   [%ML1>L%ML2]",
      "ST   %Q0.2"},
     {{{{"%MB1", 200}, {"%MB2", 7}, {"%ML1", -6}, {"%ML2", 3}},
       {{"%Q0.0", 1}, {"%Q0.1", 1}, {"%Q0.2", 0}}},
      {{{"%MB2", 201}, {"%ML1", 70001}}, {{"%Q0.0", 0}, {"%Q0.1", 0}, {"%Q0.2", 1}}}}},
    {"WordArithmeticWraps",
     {"LD   %I0.0", "SMW  (%MW1,%MW2,%MW3)", "LD   %I0.0", "SBW  (%MW1,%MW2,%MW4)", "LD   %I0.0",
      "MLW  (%MW1,3,%MW5)", "LD   %I0.0", "DVW  (%MW1,%MW2,%MW6)"},
     {{{{"%MW1", 60000}, {"%MW2", 7000}}, {{"%MW3", 0}, {"%MW4", 0}}},
      {{{"%I0.0", 1}}, {{"%MW3", 1464}, {"%MW4", 53000}, {"%MW5", 48928}, {"%MW6", 8}}},
      {{{"%MW1", 5}}, {{"%MW4", 65535 - 6994}, {"%MW6", 0}}}}},
    {"DivisionByZeroLeavesTheResult",
     {"LD   %I0.0", "DVW  (%MW1,%MW2,%MW3)", "LD   %I0.0", "DVB  (%MB1,0,%MB2)"},
     {{{{"%I0.0", 1}, {"%MW1", 50}, {"%MW2", 5}, {"%MB1", 9}, {"%MB2", 77}},
       {{"%MW3", 10}, {"%MB2", 77}}},
      {{{"%MW2", 0}}, {{"%MW3", 10}}}}},
    {"LongArithmeticIsSigned",
     {"LD   %I0.0", "SBL  (%ML1,%ML2,%ML3)", "LD   %I0.0", "DVL  (%ML3,2,%ML4)"},
     {{{{"%I0.0", 1}, {"%ML1", 5}, {"%ML2", 70000}}, {{"%ML3", -69995}, {"%ML4", -34997}}}}},
    {"MovesFollowTheirEnable",
     {"LD   %I0.0", "MWW  (%MW1,%MW2)", "LD   %I0.0", "MWW  (1234,%MW3)", "LD   %I0.0",
      "MBW  (%MB1,%MW4)", "LD   %I0.0", "MWB  (%MW1,%MB2)"},
     {{{{"%MW1", 0x1234}, {"%MB1", 200}}, {{"%MW2", 0}, {"%MW3", 0}, {"%MW4", 0}, {"%MB2", 0}}},
      {{{"%I0.0", 1}}, {{"%MW2", 0x1234}, {"%MW3", 1234}, {"%MW4", 200}, {"%MB2", 0x34}}}}},
};
INSTANTIATE_TEST_SUITE_P(ComparisonsArithmeticMoves, EachScan, ::testing::ValuesIn(kData),
                         [](const auto& info) { return info.param.name; });

// Forcing %I0.0 to 1 drives %Q0.0 even though the input was never set, and forcing %Q0.1 to 1
// beats the program's own write of 0 from the unset %I0.1.
TEST(ScanMachine, ForcedInputDrivesTheCoilAndAForcedCoilKeepsItsValue) {
    Controller plc;
    plc.downloadList({"LD   %I0.0", "ST   %Q0.0", "LD   %I0.1", "ST   %Q0.1"});
    plc.run();
    plc.force({{"%I0.0", 1}, {"%Q0.1", 1}});
    plc.sim.machine.step(1);
    EXPECT_EQ(plc.get("%Q0.0"), 1);
    EXPECT_EQ(plc.get("%Q0.1"), 1); // the program writes 0 there; the force holds
    EXPECT_EQ(plc.get("%I0.0"), 1);
    // The input set underneath stays what it was; released, the program's value comes back.
    plc.force({});
    plc.sim.machine.step(1);
    EXPECT_EQ(plc.get("%I0.0"), 0);
    EXPECT_EQ(plc.get("%Q0.0"), 0);
    EXPECT_EQ(plc.get("%Q0.1"), 0);
}

// Scans are 10 ms by default, so three steps reach 30 ms; Run starts the time again at 0, and a 60
// ms advance at a 25 ms period runs scans of 25, 25 and 10 ms.
TEST(ScanMachine, RunStopAndDownloadDriveTheScan) {
    Controller plc;
    plc.downloadList({"LD   %I0.0", "ST   %Q0.0"});
    plc.set({{"%I0.0", 1}});
    plc.sim.machine.step(3); // stopped: nothing runs
    EXPECT_EQ(plc.get("%Q0.0"), 0);
    EXPECT_EQ(plc.sim.machine.scans(), 0u);
    plc.run();
    plc.sim.machine.step(3);
    EXPECT_EQ(plc.get("%Q0.0"), 1);
    EXPECT_EQ(plc.sim.machine.scans(), 3u);
    EXPECT_EQ(plc.sim.machine.now(), 30);
    // Code 19 puts the controller in Stop: the input cleared next changes nothing until a scan
    // runs again.
    plc.command(19);
    EXPECT_FALSE(plc.sim.state().running);
    plc.set({{"%I0.0", 0}});
    plc.sim.machine.advance(100);
    EXPECT_EQ(plc.get("%Q0.0"), 1); // the memory keeps its values in Stop
    plc.run();
    EXPECT_EQ(plc.sim.machine.now(), 0);
    plc.sim.machine.setPeriod(25);
    plc.sim.machine.advance(60); // 25, 25, 10
    EXPECT_EQ(plc.sim.machine.scans(), 3u);
    EXPECT_EQ(plc.sim.machine.now(), 60);
    EXPECT_EQ(plc.get("%Q0.0"), 0);
    plc.command(5); // a download begins: the controller stops
    EXPECT_FALSE(plc.sim.machine.running());
}

// The CALL is 5 bytes, the AND 8 and the EP 1, so the called code starts at 2E00 + 5 + 8 + 1 =
// 2E0E, which is 11790.
TEST(ScanMachine, CallRunsTheCalledCodeToItsEndAndComesBack) {
    Controller plc;
    // Main: CALL at 2E00 (5 bytes), AND (8), EP (1); the called code starts at 2E0E.
    plc.downloadCode({"CALL(%I0.2,11790)", "AND(%I0.1,1,%Q0.1)", "EP", "AND(%I0.0,1,%Q0.0)",
                      "OR(%Q0.1,0,%Q0.2)", "EP"});
    plc.run();
    plc.set({{"%I0.0", 1}, {"%I0.1", 1}});
    plc.sim.machine.step(1);
    EXPECT_EQ(plc.get("%Q0.0"), 0); // not called: the main program ends at its EP
    EXPECT_EQ(plc.get("%Q0.1"), 1);
    plc.set({{"%I0.2", 1}});
    plc.sim.machine.step(1);
    EXPECT_EQ(plc.get("%Q0.0"), 1);
    EXPECT_EQ(plc.get("%Q0.2"), 1); // the called code saw the coil the main program wrote
    EXPECT_TRUE(plc.sim.machine.running());
}

// %MW1 is added to only inside the block that %I0.0 opens, while %MW2 is added to on every scan:
// after 2 scans with %I0.0 off, %MW1 is 0 and %MW2 is 2; after 3 more with it on, they are 3 and
// 5.
TEST(ScanMachine, FormulaBlockRunsOnlyWhenEnabled) {
    Controller plc;
    plc.downloadCode(
        {"BO(%I0.0)", "SMW(1,%MW1,1,%MW1)", "EO(1)", "SMW(1,%MW2,1,%MW2)", "ESR", "EP"});
    plc.run();
    plc.sim.machine.step(2);
    EXPECT_EQ(plc.get("%MW1"), 0);
    EXPECT_EQ(plc.get("%MW2"), 2); // after the block; ESR outside a call changes nothing
    plc.set({{"%I0.0", 1}});
    plc.sim.machine.step(3);
    EXPECT_EQ(plc.get("%MW1"), 3);
    EXPECT_EQ(plc.get("%MW2"), 5);
}

// The target 11789 is 2E0D, the second AND: when the jump is taken it skips the line that writes
// %Q0.0. That is why %Q0.0 is cleared by hand before the second scan, so that a skipped write
// shows as 0.
TEST(ScanMachine, JumpSkipsToItsLine) {
    Controller plc;
    // JUMP at 2E00 (5 bytes), AND at 2E05 (8), AND at 2E0D.
    plc.downloadCode({"JUMP(%I0.0,11789)", "AND(1,1,%Q0.0)", "AND(1,1,%Q0.1)", "EP"});
    plc.run();
    plc.sim.machine.step(1);
    EXPECT_EQ(plc.get("%Q0.0"), 1);
    plc.set({{"%Q0.0", 0}, {"%I0.0", 1}});
    plc.sim.machine.step(1);
    EXPECT_EQ(plc.get("%Q0.0"), 0);
    EXPECT_EQ(plc.get("%Q0.1"), 1);
}

} // namespace
} // namespace velmora::test

namespace velmora::plcsim {
// Lets gtest show a machine problem as its message number and argument text when an equality check
// on problems fails.
void PrintTo(const MachineProblem& p, std::ostream* os) {
    *os << p.message << " \"" << p.arguments << "\"";
}
} // namespace velmora::plcsim

namespace velmora::test {
namespace {

// Timers on hand-driven time: each step sets the input (-1: leaves it), lets `ms` of scans
// (10 ms each) pass and reads the output and the current value.
struct TimedStep {
    int input;
    int ms;
    int output;
    int value;
};

struct TimerCase {
    std::string name;
    std::string line; // timer 1, input %I0.0, output %Q0.0
    int preset;
    // The preset line's base encoding, as the comment gives it; it is not the same as the cell
    // field that the oracle test's `baseMs` reads.
    int base; // as the preset line TIMERB writes it: 0 s, 1 0.1 s, 2 0.01 s, 3 ms
    std::vector<TimedStep> steps;
};

void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.name;
}

class TimerRun : public ::testing::TestWithParam<TimerCase> {};

// The preset and base are written into %T1.P and %T1.B directly, before Run, standing in for the
// preset frames a real download would send.
TEST_P(TimerRun, OutputAndValueAtTheSimulatedTimes) {
    const TimerCase& c = GetParam();
    Controller plc;
    plc.downloadCode({c.line, "EP"});
    plc.set({{"%T1.P", c.preset}, {"%T1.B", c.base}});
    plc.run();
    int n = 0;
    for (const auto& s : c.steps) {
        ++n;
        if (s.input >= 0) {
            plc.set({{"%I0.0", s.input}});
        }
        // `advance` runs as many 10 ms scans as fit in the time, so each step's readings are taken
        // after its last scan.
        plc.sim.machine.advance(s.ms);
        EXPECT_EQ(plc.get("%Q0.0"), s.output) << "step " << n << " at " << plc.sim.machine.now();
        EXPECT_EQ(plc.get("%T1.Q"), s.output) << "step " << n;
        EXPECT_EQ(plc.get("%T1.V"), s.value) << "step " << n << " at " << plc.sim.machine.now();
    }
}

// Worked "OnDelay": the input is first seen at the 10 ms scan; at 500 ms, 490 ms have run, which
// is 4 units of 100 ms, and at 510 ms all 5 units have run, so the output rises. In
// "HundredthsBase", the 70 ms step ends at 70 ms, only 60 ms after the start, so the value is 6;
// at 80 ms it reaches 7. In "Pulse", the output falls at 210 ms, 200 ms after the rise, and the
// value holds 200 until the input falls.
const TimerCase kTimers[] = {
    // The timer starts at the scan that first sees its input (10 ms) and its output rises at
    // the first scan a whole preset later.
    {"OnDelay",
     "TIMERON(%I0.0,1,%Q0.0)",
     5,
     1,
     {{1, 10, 0, 0},
      {-1, 490, 0, 4},
      {-1, 10, 1, 5},
      {-1, 1000, 1, 5},
      {0, 10, 0, 0},
      {1, 300, 0, 2},
      {0, 10, 0, 0}}},
    {"OnDelayOfFiveSecondsTakesNoWallTime",
     "TIMERON(%I0.0,1,%Q0.0)",
     5,
     0,
     {{1, 5000, 0, 4}, {-1, 10, 1, 5}}},
    {"OffDelay",
     "TIMEROFF(%I0.0,1,%Q0.0)",
     3,
     0,
     {{-1, 10, 0, 0},
      {1, 10, 1, 0},
      {0, 10, 1, 0},
      {-1, 2990, 1, 2},
      {-1, 10, 0, 3},
      {-1, 100, 0, 3},
      {1, 10, 1, 0}}},
    {"Pulse",
     "TIMERP(%I0.0,1,%Q0.0)",
     200,
     3,
     {{1, 10, 1, 0},
      {0, 100, 1, 100},
      {1, 100, 0, 200},
      {-1, 10, 0, 200},
      {0, 10, 0, 0},
      {1, 10, 1, 0}}},
    {"HundredthsBase", "TIMERON(%I0.0,1,%Q0.0)", 7, 2, {{1, 70, 0, 6}, {-1, 10, 1, 7}}},
};
INSTANTIATE_TEST_SUITE_P(Kinds, TimerRun, ::testing::ValuesIn(kTimers),
                         [](const auto& info) { return info.param.name; });

// Counters: each step sets inputs, runs one scan and reads values.
struct CounterCase {
    std::string name;
    std::string line; // counter 2
    int preset;
    std::vector<std::pair<Values, Values>> scans;
};

void PrintTo(const CounterCase& c, std::ostream* os) {
    *os << c.name;
}

class CounterRun : public ::testing::TestWithParam<CounterCase> {};

// Counter 2's preset goes into %C2.P before Run; each pair then sets inputs and runs one scan, as
// `EachScan` does.
TEST_P(CounterRun, CountsEdgesAsDocumented) {
    const CounterCase& c = GetParam();
    Controller plc;
    plc.downloadCode({c.line, "EP"});
    plc.set({{"%C2.P", c.preset}});
    plc.run();
    int n = 0;
    for (const auto& [inputs, expected] : c.scans) {
        plc.set(inputs);
        plc.sim.machine.step(1);
        ++n;
        for (const auto& [operand, value] : expected) {
            EXPECT_EQ(plc.get(operand), value) << "scan " << n << ", " << operand;
        }
    }
}

// "Up" counts edges of %I0.0 and resets on %I0.1. "Down" loads its preset on %I0.1, counts down on
// %I0.0 and stays at 0. "UpDown" resets on %I0.0, loads on %I0.1, counts up on %I0.2 and down on
// %I0.3; %Q0.0 is the count at or past the preset, %Q0.1 the count at zero, and %Q0.2 the overflow
// flag, raised by counting down from 0 and cleared by the load.
const CounterCase kCounters[] = {
    {"Up",
     "COUNTERUP(%I0.0,%I0.1,2,%Q0.0)",
     3,
     {{{{"%I0.0", 1}}, {{"%C2.V", 1}, {"%Q0.0", 0}, {"%C2.Q", 0}}},
      {{}, {{"%C2.V", 1}}},
      {{{"%I0.0", 0}}, {{"%C2.V", 1}}},
      {{{"%I0.0", 1}}, {{"%C2.V", 2}}},
      {{{"%I0.0", 0}}, {}},
      {{{"%I0.0", 1}}, {{"%C2.V", 3}, {"%Q0.0", 1}, {"%C2.Q", 1}}},
      {{{"%I0.0", 0}}, {}},
      {{{"%I0.0", 1}}, {{"%C2.V", 4}, {"%Q0.0", 1}}},
      {{{"%I0.1", 1}}, {{"%C2.V", 0}, {"%Q0.0", 0}, {"%C2.Q", 0}}},
      {{{"%I0.0", 0}, {"%I0.1", 0}}, {{"%C2.V", 0}}}}},
    {"Down",
     "COUNTERDO(%I0.0,%I0.1,2,%Q0.0)",
     2,
     {{{}, {{"%C2.V", 0}, {"%Q0.0", 1}}},
      {{{"%I0.1", 1}}, {{"%C2.V", 2}, {"%Q0.0", 0}}},
      {{{"%I0.1", 0}, {"%I0.0", 1}}, {{"%C2.V", 1}, {"%Q0.0", 0}}},
      {{{"%I0.0", 0}}, {{"%C2.V", 1}}},
      {{{"%I0.0", 1}}, {{"%C2.V", 0}, {"%Q0.0", 1}, {"%C2.Q", 1}}},
      {{{"%I0.0", 0}}, {}},
      {{{"%I0.0", 1}}, {{"%C2.V", 0}, {"%Q0.0", 1}}}}},
    {"UpDown",
     "COUNTERUD(%I0.0,%I0.1,%I0.2,%I0.3,2,%Q0.0,%Q0.1,%Q0.2)",
     2,
     {{{{"%I0.2", 1}}, {{"%C2.V", 1}, {"%Q0.0", 0}, {"%Q0.1", 0}, {"%Q0.2", 0}}},
      {{{"%I0.2", 0}}, {}},
      {{{"%I0.2", 1}}, {{"%C2.V", 2}, {"%Q0.0", 1}}},
      {{{"%I0.3", 1}}, {{"%C2.V", 1}, {"%Q0.0", 0}}},
      {{{"%I0.0", 1}}, {{"%C2.V", 0}, {"%Q0.1", 1}}},
      {{{"%I0.0", 0}, {"%I0.3", 0}}, {}},
      {{{"%I0.3", 1}}, {{"%C2.V", 0}, {"%Q0.1", 1}, {"%Q0.2", 1}}},
      {{{"%I0.1", 1}}, {{"%C2.V", 2}, {"%Q0.0", 1}, {"%Q0.1", 0}, {"%Q0.2", 0}}}}},
};
INSTANTIATE_TEST_SUITE_P(Kinds, CounterRun, ::testing::ValuesIn(kCounters),
                         [](const auto& info) { return info.param.name; });

// %I0.0 is set before Run, so the timer starts at the 10 ms scan; after 1000 ms, 990 ms have run,
// which is 9 units of 0.1 s, and at 1010 ms all 10 have run. Each counter press takes two scans,
// on then off, so the five loop turns make five rising edges.
TEST(ScanMachine, LadderTimerAndCounterTakeThePresetsTheDownloadWrote) {
    Controller plc;
    SampleProject sample(false); // TON %T3 10 x 0.1 s; CUP %C1 preset 5
    plc.download(sample.project);
    EXPECT_EQ(plc.get("%T3.P"), 10);
    EXPECT_EQ(plc.get("%T3.B"), 1);
    EXPECT_EQ(plc.get("%C1.P"), 5);
    plc.set({{"%I0.0", 1}, {"%I0.1", 1}});
    plc.run();
    plc.sim.machine.advance(1000);
    EXPECT_EQ(plc.get("%Q0.0"), 0);
    EXPECT_EQ(plc.get("%T3.V"), 9);
    plc.sim.machine.advance(10);
    EXPECT_EQ(plc.get("%Q0.0"), 1);
    EXPECT_EQ(plc.get("%T3.V"), 10);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(plc.get("%Q0.1"), 0) << i;
        plc.set({{"%I0.2", 1}});
        plc.sim.machine.step(1);
        plc.set({{"%I0.2", 0}});
        plc.sim.machine.step(1);
    }
    EXPECT_EQ(plc.get("%C1.V"), 5);
    EXPECT_EQ(plc.get("%Q0.1"), 1);
    plc.set({{"%I0.3", 1}});
    plc.sim.machine.step(1);
    EXPECT_EQ(plc.get("%C1.V"), 0);
    EXPECT_EQ(plc.get("%Q0.1"), 0);
}

// The two lines the machine cannot simulate are listed once, when Run is asked for; three more
// scans leave that list unchanged, and the lines around them still run.
TEST(ScanMachine, LinesNotSimulatedRunWithoutEffectAndAreReportedOnce) {
    Controller plc;
    plc.downloadCode({"AND(%I0.0,1,%Q0.0)", "MP1(%I0.0,%MW1,%MW2)", "EVENTO(3,%I0.0,%M1)",
                      "AND(%I0.0,1,%Q0.1)", "EP"});
    plc.set({{"%I0.0", 1}, {"%MW1", 7}});
    plc.run();
    const std::vector<std::string> expected = {"MP1(%I0.0,%MW1,%MW2)", "EVENTO(3,%I0.0,%M1)"};
    EXPECT_EQ(plc.sim.machine.notSimulated(), expected);
    plc.sim.machine.step(3);
    EXPECT_EQ(plc.get("%Q0.0"), 1);
    EXPECT_EQ(plc.get("%Q0.1"), 1); // the lines after them ran
    EXPECT_EQ(plc.get("%MW2"), 0);
    EXPECT_EQ(plc.get("%M1"), 0);
    EXPECT_EQ(plc.sim.machine.notSimulated(), expected);
}

struct Refusal {
    std::string name;
    std::vector<Bytes> lines;
    int message;
    std::string arguments;
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class RunRefused : public ::testing::TestWithParam<Refusal> {};

// The controller still answers the Run command but stays in Stop with the expected problem, and
// five requested scans run none.
TEST_P(RunRefused, LeavesTheControllerInStopWithTheReason) {
    const Refusal& r = GetParam();
    Controller plc;
    plc.command(5);
    for (const auto& l : r.lines) {
        plc.command(7, l);
    }
    plc.command(17); // still answered
    ASSERT_TRUE(plc.sim.machine.problem());
    EXPECT_EQ(*plc.sim.machine.problem(), (plcsim::MachineProblem{r.message, r.arguments}));
    EXPECT_FALSE(plc.sim.machine.running());
    EXPECT_FALSE(plc.sim.state().running);
    plc.sim.machine.step(5);
    EXPECT_EQ(plc.sim.machine.scans(), 0u);
}

// Each refusal is a list of raw code frames sent after the download opens; the expected arguments
// begin with the refused line's position, counted from 1.
const Refusal kRefusals[] = {
    {"UnknownOpcode", {{0xC8, 0x00}, {0xFF, 0x00}}, msg::kMachineBadLine, "1;C8 00;"},
    {"WrongLength",
     {{0x02, 0x00, 0x10, 0x00}, {0xFF, 0x00}},
     msg::kMachineBadLine,
     "1;02 00 10 00;"},
    {"AddressOfNoOperand",
     {{0xFF, 0x00}, {0x02, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0xC0, 0x01}},
     msg::kMachineBadLine,
     "2;02 00 FF FF 01 00 C0 01;"},
    // An empty code frame carries a single 0 byte.
    {"EmptyFrame", {{}, {0xFF, 0x00}}, msg::kMachineBadLine, "1;00;"},
    {"JumpBesideALineStart",
     {{39, 0x00, 0x01, 0x00, 0x01, 0x2E}, {0xFF, 0x00}},
     msg::kMachineBadTarget,
     "1;JUMP(1,11777);11777;"},
    {"CallBeyondTheProgram",
     {{40, 0x00, 0x01, 0x00, 0x06, 0x2E}, {0xFF, 0x00}},
     msg::kMachineBadTarget,
     "1;CALL(1,11782);11782;"},
    {"NoEndOfProgram", {{0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0xC0, 0x01}}, msg::kMachineNoEnd, ""},
};
INSTANTIATE_TEST_SUITE_P(Code, RunRefused, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return info.param.name; });

// Two scans with %I0.0 off run normally; once it is on, the third scan keeps jumping back, is cut
// off with the looping problem and leaves Stop, so the scan count stays at 3 out of the 1000 asked
// for.
TEST(ScanMachine, EndlessJumpLoopStopsTheScanWithoutHanging) {
    Controller plc;
    // AND at 2E00 (8 bytes), then a JUMP back to it while %I0.0 is on.
    plc.downloadCode({"AND(1,1,%Q0.0)", "JUMP(%I0.0,11776)", "EP"});
    plc.run();
    plc.sim.machine.step(2);
    EXPECT_TRUE(plc.sim.machine.running());
    plc.set({{"%I0.0", 1}});
    plc.sim.machine.step(1000);
    EXPECT_FALSE(plc.sim.machine.running());
    EXPECT_FALSE(plc.sim.state().running);
    ASSERT_TRUE(plc.sim.machine.problem());
    EXPECT_EQ(plc.sim.machine.problem()->message, msg::kMachineLooping);
    EXPECT_EQ(plc.sim.machine.scans(), 3u);
    // Run again after a mend is possible, and a clean Run clears the reason.
    plc.set({{"%I0.0", 0}});
    // A later Run, with the jump no longer taken, succeeds, and `run()` asserts that the stored
    // problem is gone.
    plc.run();
    EXPECT_FALSE(plc.sim.machine.problem());
}

TEST(ScanMachine, CallsNestedTooDeepStopTheScan) {
    Controller plc;
    // 11776 is 2E00, the program's first line, so the CALL calls itself on every pass until the
    // nesting is refused; the refusal's arguments carry 16 and that target.
    plc.downloadCode({"CALL(1,11776)", "EP"}); // calls itself
    plc.run();
    plc.sim.machine.step(1);
    ASSERT_TRUE(plc.sim.machine.problem());
    EXPECT_EQ(*plc.sim.machine.problem(),
              (plcsim::MachineProblem{msg::kMachineCallsTooDeep, "16;11776;"}));
    EXPECT_FALSE(plc.sim.machine.running());
}

// %T5 and %C2.CU have no address, so both set and get refuse them. A long keeps -2 as signed,
// while a word set to -1 reads back as 65535.
TEST(ScanMachine, OperandsWithoutAddressAreRefused) {
    Controller plc;
    EXPECT_FALSE(plc.sim.machine.set("%T5", 1));
    EXPECT_FALSE(plc.sim.machine.get("%C2.CU"));
    EXPECT_FALSE(plc.sim.machine.get("nothing"));
    EXPECT_TRUE(plc.sim.machine.set("%ML1", -2));
    EXPECT_EQ(plc.sim.machine.get("%ML1"), -2);
    EXPECT_EQ(plc.sim.machine.get("%MW2"), 0);
    EXPECT_TRUE(plc.sim.machine.set("%MW2", -1));
    EXPECT_EQ(plc.sim.machine.get("%MW2"), 65535);
}

} // namespace
} // namespace velmora::test
