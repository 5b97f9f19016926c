// Forcing: the value check, the pop-up's items over every element kind, the frames 93 and 95,
// the places walk against the code positions, and the exchange over a hand-driven controller
// end (idle, refused, and between two monitoring cycles).
#include "core/comm/forcing.h"

#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"
#include "core/comm/monitoring.h"
#include "core/compiler/code_generator.h"
#include "core/compiler/code_table.h"
#include "core/compiler/compile_driver.h"
#include "core/compiler/expression_text.h"
#include "core/lang/language.h"
#include "core/operands/operand_address.h"
#include "core/project/project_file.h"

#include "support/manual_timers.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::comm {
namespace {

// A failed load is reported as a test failure, but the map is still returned.
MemoryMap defaultMap() {
    MemoryMap map;
    const auto r = LeMapaMemoria(map, std::filesystem::path(VELMORA_DATA_DIR) / "Enderecos.txt");
    EXPECT_TRUE(r.ok) << r.error;
    return map;
}

// The address has to resolve; the tests rebuild the expected big-endian frame bytes from it.
std::uint16_t addressOf(const MemoryMap& map, const std::string& operand) {
    const auto r = resolveAddress(map, operand);
    EXPECT_EQ(r.status, AddressResult::Status::Ok) << operand;
    return r.address;
}

// The raw frame is wrapped so a test can read code() and data() as the parser would present them.
FrameEvent eventOf(const Bytes& frame) {
    FrameEvent e;
    e.frame = frame;
    return e;
}

// --- the value -----------------------------------------------------------------------------

struct ValueCase {
    const char* operand;
    const char* answer;
    // Any negative value means the answer must be refused.
    int value;       // -1: refused
    // When this is 0 the test compares the refusal's text; otherwise it compares its arguments.
    int message;     // the refusal's message (0: the " não é um número" text)
    const char* why; // arguments of the refusal, or its text
};

class ForceValue : public ::testing::TestWithParam<ValueCase> {};

// A success gives the parsed value. A refusal fills RecusaForce: a range refusal carries the
// arguments "answer;operand;maximum;", and a non-number refusal carries a text made of the answer
// with a fixed suffix.
TEST_P(ForceValue, DigitsThatFitTheOperand) {
    const auto& c = GetParam();
    RecusaForce why;
    const auto v = LeValorForce(c.operand, c.answer, why);
    if (c.value >= 0) {
        ASSERT_TRUE(v) << c.answer;
        EXPECT_EQ(*v, c.value);
        return;
    }
    ASSERT_FALSE(v) << c.answer;
    EXPECT_EQ(why.message, c.message);
    EXPECT_EQ(c.message == 0 ? why.text : why.arguments, c.why);
}

// Leading zeros are accepted ("0001" gives 1). The maximum is 1 for a bit, 255 for a byte, and
// 65535 for a word and for %ML. A 23-digit answer is refused by the range check, not by an
// overflow. An empty answer, a sign, trailing letters and a leading blank are refused as not a
// number.
INSTANTIATE_TEST_SUITE_P(
    Table, ForceValue,
    ::testing::Values(ValueCase{"%Q0.0", "1", 1, 0, ""}, ValueCase{"%Q0.0", "0", 0, 0, ""},
                      ValueCase{"%Q0.0", "0001", 1, 0, ""},
                      ValueCase{"%Q0.0", "2", -1, kMsgForceRange, "2;%Q0.0;1;"},
                      ValueCase{"%MB3", "255", 255, 0, ""},
                      ValueCase{"%MB3", "256", -1, kMsgForceRange, "256;%MB3;255;"},
                      ValueCase{"%MW3", "65535", 65535, 0, ""},
                      // once kept as signed 16 bits, these wrapped
                      ValueCase{"%MW3", "65536", -1, kMsgForceRange, "65536;%MW3;65535;"},
                      ValueCase{"%MW3", "99999", -1, kMsgForceRange, "99999;%MW3;65535;"},
                      ValueCase{"%ML2", "65535", 65535, 0, ""},
                      ValueCase{"%ML2", "70000", -1, kMsgForceRange, "70000;%ML2;65535;"},
                      ValueCase{"%MW3", "99999999999999999999999", -1, kMsgForceRange,
                                "99999999999999999999999;%MW3;65535;"},
                      ValueCase{"%MW3", "", -1, 0, " n\xE3o \xE9 um n\xFAmero"},
                      ValueCase{"%MW3", "-1", -1, 0, "-1 n\xE3o \xE9 um n\xFAmero"},
                      ValueCase{"%MW3", "12a", -1, 0, "12a n\xE3o \xE9 um n\xFAmero"},
                      ValueCase{"%MW3", " 5", -1, 0, " 5 n\xE3o \xE9 um n\xFAmero"}));

// --- operands that cannot be forced ----------------------------------------------------

TEST(ForceAddress, OperandsWithoutAnAddressAreRefused) {
    const MemoryMap map = defaultMap();
    for (const char* op : {"%Q0.0", "%MW10", "%MB2", "%M12"}) {
        // For an operand that can be forced, the force address is the one resolveAddress gives.
        EXPECT_EQ(enderecoForce(map, op), std::optional<std::uint16_t>(addressOf(map, op))) << op;
    }
    // out of range, placeholders, classes without an address, numbers, names
    for (const char* op : {"%I99.9", "%MW", "%Q", "%T5", "%C2", "%KW1", "12", "", "ABC"}) {
        // Each refusal names the operand as its only argument, the empty operand included.
        RecusaForce why;
        EXPECT_FALSE(enderecoForce(map, op, &why)) << op;
        EXPECT_EQ(why.message, kMsgForceNoAddress) << op;
        EXPECT_EQ(why.arguments, joinArguments({op}));
    }
}

// --- the pop-up ----------------------------------------------------------------------------

struct PopupCase {
    // The raw cell text: code, flags and '#'-separated operands.
    const char* cell;
    bool opens;
    // For each of up to three operands, whether its force item is on.
    std::array<bool, 3> forcar;
    // For each operand, whether its exclude item is on. It is on only when the operand is in the
    // force list.
    std::array<bool, 3> excluir;
};

class ForcePopup : public ::testing::TestWithParam<PopupCase> {};

TEST_P(ForcePopup, ItemsFollowTheOperands) {
    const MemoryMap map = defaultMap();
    // %Q0.1 and %MW10 are in the force list.
    const auto forced = [](std::string_view op) { return op == "%Q0.1" || op == "%MW10"; };
    const auto items = EstadoPopupForce(GetParam().cell, map, forced);
    EXPECT_EQ(items.abre, GetParam().opens) << GetParam().cell;
    EXPECT_EQ(items.forcar, GetParam().forcar) << GetParam().cell;
    EXPECT_EQ(items.excluir, GetParam().excluir) << GetParam().cell;
}

constexpr std::array<bool, 3> kNone{false, false, false};

// The items follow the '#' fields after the code. Numbers such as 275 or 7 get no item, and
// neither do operands without an address. The menu stays closed when no field can be offered, as
// for the timer, SML, CRT and PID cells.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ForcePopup,
    ::testing::Values(
        PopupCase{"CNA1001000#%I0.3", true, {true, false, false}, kNone},
        PopupCase{"CNF1000000#%Q0.1", true, {true, false, false}, {true, false, false}},
        PopupCase{"CBP1000000#%M12", true, {true, false, false}, kNone},
        PopupCase{"CBN1000000#%M13", true, {true, false, false}, kNone},
        PopupCase{"BOB1000000#%Q0.1", true, {true, false, false}, {true, false, false}},
        PopupCase{"BON1000000#%Q0.2", true, {true, false, false}, kNone},
        PopupCase{"BOS1000000#%M20", true, {true, false, false}, kNone},
        PopupCase{"BOR1000000#%M21", true, {true, false, false}, kNone},
        // two operands, operand 1 forced: Excluiopr01 on, Excluiopr02 off
        PopupCase{"CMA1000000#%MW10#%MW11", true, {true, true, false}, {true, false, false}},
        PopupCase{"CM11000000#%MW8#275", true, {true, false, false}, kNone}, // a number
        PopupCase{"MWW1000000#%MW2#%MW10", true, {true, true, false}, {false, true, false}},
        PopupCase{"MBB1000000#%MB2#%MB4", true, {true, true, false}, kNone},
        PopupCase{"MBW1000000#%MB2#%MW4", true, {true, true, false}, kNone},
        PopupCase{"MWB1000000#%MW2#%MB4", true, {true, true, false}, kNone},
        PopupCase{"MP31000000#%MW2#%MW4", true, {true, true, false}, kNone},
        PopupCase{"SMW1000000#%MW2#7#%MW10", true, {true, false, true}, {false, false, true}},
        PopupCase{"DVB1000000#%MB1#%MB2#%MB3", true, {true, true, true}, kNone},
        // operands without an address: their items stay off
        PopupCase{"CNA1000000#%I99.9", true, kNone, kNone},
        PopupCase{"CNA1000000#%I", true, kNone, kNone},
        PopupCase{"MWW1000000#%MW#%MW4", true, {false, true, false}, kNone},
        // no operand offered: the menu does not open
        PopupCase{"TON1000000#%T4#100#2#1", false, kNone, kNone},
        PopupCase{"SML1000000#%MD2#%MD4#%MD6", false, kNone, kNone},
        PopupCase{"CRT1000000", false, kNone, kNone},
        PopupCase{"PID1000000#%PID1", false, kNone, kNone}));

// --- the list ------------------------------------------------------------------------------

TEST(ForceList, ForcingTwiceKeepsOneEntryWithTheSecondValue) {
    // Forcing an operand already in the list replaces its value and keeps its place, and a new
    // operand is appended. Removing an operand not in the list returns the list unchanged.
    auto list = comForce({}, "%Q0.0", 1);
    list = comForce(list, "%MW3", 7);
    list = comForce(list, "%Q0.0", 0);
    EXPECT_EQ(list, (std::vector<TForce>{{"%Q0.0", 0}, {"%MW3", 7}}));
    EXPECT_EQ(semForce(list, "%Q0.0"), (std::vector<TForce>{{"%MW3", 7}}));
    EXPECT_EQ(semForce(list, "%Q0.5"), list);
}

// --- frames --------------------------------------------------------------------------------

TEST(ForceFrames, EmptyListsAreOneZeroByte) {
    const MemoryMap map = defaultMap();
    // Each frame for an empty list carries one zero data byte.
    EXPECT_EQ(hexPairs(QuadroForces({}, map)), "63 00 01 00 02 5D 00 5D 15");
    EXPECT_EQ(hexPairs(QuadroPontosForce({})), "63 00 01 00 02 5F 00 5F 15");
}

TEST(ForceFrames, AddressesValuesAndPositionsAreBigEndian) {
    const MemoryMap map = defaultMap();
    const std::uint16_t q = addressOf(map, "%Q0.0");
    const std::uint16_t w = addressOf(map, "%MW3");
    // Each entry of frame 93 is 4 bytes: the address, then the value, each with its high byte
    // first (0x1234 gives 12 34).
    const auto f93 = eventOf(QuadroForces({{"%Q0.0", 1}, {"%MW3", 0x1234}}, map));
    EXPECT_EQ(f93.code(), kCmdForces);
    EXPECT_EQ(f93.data(),
              (Bytes{static_cast<std::uint8_t>(q >> 8), static_cast<std::uint8_t>(q), 0x00, 0x01,
                     static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w), 0x12, 0x34}));
    // A place is the operand, its address and its code position. Frame 95 sends the address then
    // the position, both high byte first: 0xA1B2 and 0x1005 give A1 B2 10 05.
    const auto f95 = eventOf(QuadroPontosForce({{"%Q0.0", 0xA1B2, 0x1005}}));
    EXPECT_EQ(f95.code(), kCmdPontosForce);
    EXPECT_EQ(f95.data(), (Bytes{0xA1, 0xB2, 0x10, 0x05}));
}

TEST(ForceFrames, SixtyOneEntriesFillTheFrame) {
    const MemoryMap map = defaultMap();
    std::vector<PontoForce> places(kMaxPontosForce, PontoForce{"%Q0.0", 1, 2});
    // At 4 bytes an entry, kMaxPontosForce entries make the frame's whole data.
    EXPECT_EQ(eventOf(QuadroPontosForce(places)).data().size(), 4 * kMaxPontosForce);
}

// --- places --------------------------------------------------------------------------------

// A line of each instruction of the table, with operands of the right kinds.
std::string sampleLine(const compiler::CodeEntry& e) {
    // A table entry with a fixed short line is used as it stands.
    if (!e.shortLine.empty()) {
        return std::string(e.shortLine);
    }
    // Otherwise there is one argument for each kind letter: 'A' becomes a word operand numbered
    // from 40, and any other letter becomes "1". Two 'A' kinds give "NAME(%MW40,%MW41)".
    std::string line = std::string(e.name) + "(";
    for (std::size_t k = 0; k < e.kinds.size(); ++k) {
        line += k ? "," : "";
        line += e.kinds[k] == 'A' ? "%MW" + std::to_string(40 + k) : std::string("1");
    }
    return line + ")";
}

// The sample line sits before an AND line whose written %Q1.7 is forced. The place is therefore
// start, plus the sample's counted bytes, plus AND's offset of 5: a kind counting 3 bytes gives
// 0x1000 + 3 + 5.
TEST(ForcePlaces, EveryInstructionKindAdvancesByItsCountedBytes) {
    const MemoryMap map = defaultMap();
    const std::int64_t start = 0x1000;
    for (const auto& e : compiler::codeTable()) {
        if (e.name == "EP") {
            continue;
        }
        const std::string line = sampleLine(e);
        // The sample line must count the bytes the table gives for its kind, or the expected
        // position would be off.
        ASSERT_EQ(compiler::countedBytes(line), e.counted) << line;
        // The kind, then a coil line whose written operand is forced.
        const std::vector<std::string> lines = {line, "AND(%I0.7,1,%Q1.7)", "EP"};
        const auto places = PontosForce(lines, {{"%Q1.7", 1}}, start, map);
        ASSERT_EQ(places.size(), 1u) << line;
        EXPECT_EQ(places[0].position, start + e.counted + 5) << line;
        EXPECT_EQ(places[0].address, addressOf(map, "%Q1.7"));
    }
}

struct PatchCase {
    const char* line;
    const char* forced;
    int offset; // -1: no place
};

class ForcePatched : public ::testing::TestWithParam<PatchCase> {};

TEST_P(ForcePatched, TheWrittenOperandAtItsOffset) {
    const MemoryMap map = defaultMap();
    const auto& c = GetParam();
    // "EP" comes first and counts one byte, so the tested line starts at 0x2001.
    const auto places = PontosForce({"EP", c.line}, {{c.forced, 1}}, 0x2000, map);
    if (c.offset < 0) {
        EXPECT_TRUE(places.empty()) << c.line;
        return;
    }
    ASSERT_EQ(places.size(), 1u) << c.line;
    EXPECT_EQ(places[0].position, 0x2001 + c.offset) << c.line;
}

// Only the operand a line writes gets a place: NOT at offset 3, two-input logic and moves at 5,
// arithmetic at 7. Operands the line only reads get none. TIMERON, MAIOR_W and BP give no place
// even for their last operand.
INSTANTIATE_TEST_SUITE_P(
    Table, ForcePatched,
    ::testing::Values(
        PatchCase{"NOT(%I0.1,%M3)", "%M3", 3}, PatchCase{"NOT(%I0.1,%M3)", "%I0.1", -1},
        PatchCase{"AND(%I0.0,1,%Q0.0)", "%Q0.0", 5}, PatchCase{"OR(%I0.0,%Q0.0,%M2)", "%M2", 5},
        PatchCase{"OR(%I0.0,%Q0.0,%M2)", "%Q0.0", -1}, PatchCase{"ANDS(%I0.3,1,%Q0.2)", "%Q0.2", 5},
        PatchCase{"ORS(%I0.3,1,%Q0.2)", "%Q0.2", 5}, PatchCase{"ANDR(%I0.4,1,%Q0.2)", "%Q0.2", 5},
        PatchCase{"ORR(%I0.4,1,%Q0.2)", "%Q0.2", 5}, PatchCase{"SMW(B3,%MW20,1,%MW21)", "%MW21", 7},
        PatchCase{"DVB(B3,%MB2,%MB3,%MB4)", "%MB4", 7},
        PatchCase{"MWW(B0,%MW30,%MW31)", "%MW31", 5}, PatchCase{"MBB(B0,7,%MB31)", "%MB31", 5},
        PatchCase{"MBW(B0,%MB30,%MW31)", "%MW31", 5},
        // once missing: a forced byte written by MWB was overwritten every scan
        PatchCase{"MWB(B0,%MW30,%MB31)", "%MB31", 5}, PatchCase{"MP2(B0,%MW30,%MW31)", "%MW31", 5},
        PatchCase{"TIMERON(%I0.0,3,%Q0.0)", "%Q0.0", -1},
        PatchCase{"MAIOR_W(%MW10,%MW11,%M3)", "%M3", -1},
        PatchCase{"BP(%I0.2,L1,%M3)", "%M3", -1}));

// The positions of a real program's logics are line starts of the walk, and the walk ends
// where the code does.
TEST(ForcePlaces, AgreeWithTheLogicCodePositions) {
    // An example project from the data folder is compiled as the editor would compile its edited
    // main program.
    const MemoryMap map = defaultMap();
    project::Project project;
    ladder::TPrograma edited;
    ASSERT_TRUE(project::CarregaProjeto(
        std::filesystem::path(VELMORA_DATA_DIR) / "examples" / "maquina.vlp", project, edited));
    compiler::CompileInput input;
    input.editedMain = &edited;
    const auto c = compiler::CompilaPrograma(project.record, map, input);
    ASSERT_TRUE(c.downloadable());
    // Every logic's code position must be the start of some line in the walk. The walk must end
    // exactly at programStart + codeSize.
    const auto starts = posicoesDasLinhas(c.lines, c.programStart);
    for (std::size_t k = 1; k < c.logicPositions.size(); ++k) {
        EXPECT_TRUE(std::find(starts.begin(), starts.end(), c.logicPositions[k]) != starts.end())
            << "logic " << k;
    }
    EXPECT_EQ(starts.back() + compiler::countedBytes(c.lines.back()), c.programStart + c.codeSize);
    // Every written operand of the program, forced: each place is its line's start plus the
    // offset of the line's instruction.
    std::vector<TForce> list;
    // Forcing these operands must yield at least five places in the example program.
    for (const char* op : {"%Q0.0", "%Q0.1", "%Q0.2", "%MW20", "%MW31"}) {
        list.push_back({op, 1});
    }
    const auto places = PontosForce(c.lines, list, c.programStart, map);
    std::size_t expected = 0;
    // The expected places are rebuilt in line order from each instruction's patched argument and
    // patch offset. Only lines whose patched operand is in the list count.
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        const auto* e = compiler::findCode(compiler::NomeFuncao(c.lines[i]));
        if (e == nullptr || e->patchedArgument == 0) {
            continue;
        }
        const auto arg = compiler::ArgumentoExpressao(c.lines[i], e->patchedArgument);
        if (std::none_of(list.begin(), list.end(),
                         [&](const TForce& f) { return f.operand == arg; })) {
            continue;
        }
        ASSERT_LT(expected, places.size());
        EXPECT_EQ(places[expected].operand, arg);
        EXPECT_EQ(places[expected].position, starts[i] + e->patchOffset) << c.lines[i];
        ++expected;
    }
    EXPECT_EQ(places.size(), expected);
    EXPECT_GE(expected, 5u);
}

// --- the exchange --------------------------------------------------------------------------

// A procedure standing for a download in progress.
struct Busy final : Procedimento {
    // Download mode makes the link busy for forcing.
    Modo modo() const override { return Modo::Download; }
    // Accepting no frame means that answers such as 94 and 96 never reach this procedure.
    bool aceita(const FrameEvent&) const override { return false; }
    void avanca(const FrameEvent&, ControleLink&) override {}
};

// The PC link is joined in-process to a controller link, and every frame the PC sends is recorded
// in requests as the controller receives it. The compile hook returns the fixed lines at 0x1000,
// with compileFailure as its error. Monitoring asks forcing whether an operand is forced and lets
// it take a turn between cycles.
struct Bench {
    MemoryMap map = defaultMap();
    test::ManualTimers commTimers, pcTimers, plcTimers, monTimers;
    InProcessLink pc{pcTimers}, plc{plcTimers};
    Comunicacao comm;
    ControleLink link{comm};
    Monitoring mon{map};
    Forcing forcing{map};
    std::vector<Bytes> requests;
    std::vector<int> errors;
    std::vector<std::string> lines = {"AND(%I0.0,1,%Q0.0)", "AND(%I0.1,1,%MW4)", "EP"};
    std::string compileFailure;
    int compiles = 0;

    // The connection completes when conecta() sends its frame and the controller answers with
    // frame 2. The requests are then cleared, so each test sees only its own frames.
    explicit Bench(bool connect = true) {
        pc.connectTo(plc);
        EXPECT_TRUE(plc.open());
        EXPECT_TRUE(pc.open());
        comm.setTimers(&commTimers);
        comm.setLink(&pc);
        plc.onReceive([this](const Bytes& b) { requests.push_back(b); });
        link.erro = [this](int m) { errors.push_back(m); };
        mon.liga(&monTimers, &link);
        forcing.liga(&link);
        forcing.hooks.compile = [this] {
            ++compiles;
            return Forcing::Compilado{lines, 0x1000, compileFailure};
        };
        forcing.hooks.resume = [this] { mon.retoma(); };
        mon.view.forced = [this](std::string_view op) { return forcing.EstaForcado(op); };
        mon.view.betweenCycles = [this] { return forcing.intercala(); };
        if (connect) {
            EXPECT_TRUE(link.conecta());
            turn();
            reply(*MontaQuadro(2));
            EXPECT_EQ(link.estado(), EstadoLink::Conectado);
        }
        requests.clear();
    }
    // Several zero-length advances on each side let a queued write be delivered and the handlers
    // it triggers run.
    void turn() {
        for (int i = 0; i < 4; ++i) {
            pcTimers.advance(0);
            plcTimers.advance(0);
        }
    }
    // The controller's frame reaches the PC's communication layer only after a turn.
    void reply(const Bytes& frame) {
        plc.write(frame);
        turn();
    }
    // The time advances in 10 ms steps on the communication and monitoring clocks, with turns
    // around each step so frames sent by time-outs or pauses are delivered. wait(300) is 30 steps.
    void wait(int ms) {
        for (int t = 0; t < ms; t += 10) {
            turn();
            commTimers.advance(10);
            monTimers.advance(10);
            turn();
        }
    }
    // Each request's frame code, in the order the frames were sent.
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const auto& r : requests) {
            out.push_back(eventOf(r).code());
        }
        return out;
    }
};

// A successful ForcaOperando returns an empty optional. Frame 93 goes out first. Any answer other
// than 94 is ignored, 95 follows 94, and 96 ends the exchange with the link idle, one exchange
// counted and nothing pending.
TEST(ForceExchange, NinetyFourBeforeNinetyFiveThenIdle) {
    Bench b;
    ASSERT_FALSE(b.forcing.ForcaOperando("%Q0.0", 1));
    b.turn();
    EXPECT_TRUE(b.forcing.EstaForcado("%Q0.0"));
    EXPECT_EQ(b.link.modo(), Modo::Forca);
    ASSERT_EQ(b.codes(), std::vector<int>{93}); // 95 waits for the answer 94
    b.wait(300);
    EXPECT_EQ(b.codes(), std::vector<int>{93});
    b.reply(*MontaQuadro(96)); // not the awaited answer: nothing moves
    EXPECT_EQ(b.codes(), std::vector<int>{93});
    b.reply(*MontaQuadro(94));
    ASSERT_EQ(b.codes(), (std::vector<int>{93, 95}));
    const std::uint16_t q = addressOf(b.map, "%Q0.0");
    // The place of %Q0.0 is 0x1000 plus the first AND's patch offset of 5, which is 0x1005.
    EXPECT_EQ(eventOf(b.requests[1]).data(),
              (Bytes{static_cast<std::uint8_t>(q >> 8), static_cast<std::uint8_t>(q), 0x10, 0x05}));
    b.reply(*MontaQuadro(96));
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.link.estado(), EstadoLink::Conectado);
    EXPECT_EQ(b.forcing.trocas(), 1);
    EXPECT_FALSE(b.forcing.pendente());
}

// With the list empty there are no places to look for, so no compile runs and both frames carry
// the empty-list form.
TEST(ForceExchange, RemovingTheLastOperandSendsTheEmptyFrames) {
    Bench b;
    ASSERT_FALSE(b.forcing.ForcaOperando("%Q0.0", 1));
    b.turn();
    b.reply(*MontaQuadro(94));
    b.reply(*MontaQuadro(96));
    b.requests.clear();
    const int compiles = b.compiles;
    ASSERT_FALSE(b.forcing.RetiraForce("%Q0.0"));
    b.turn();
    EXPECT_EQ(b.compiles, compiles); // nothing forced: no places to look for
    ASSERT_EQ(b.requests.size(), 1u);
    EXPECT_EQ(hexPairs(b.requests[0]), "63 00 01 00 02 5D 00 5D 15");
    b.reply(*MontaQuadro(94));
    ASSERT_EQ(b.requests.size(), 2u);
    EXPECT_EQ(hexPairs(b.requests[1]), "63 00 01 00 02 5F 00 5F 15");
    b.reply(*MontaQuadro(96));
    EXPECT_TRUE(b.forcing.lista().empty());
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
}

// A force made while 94 is awaited only updates the list. After 96 a new exchange starts at once,
// carrying both entries (2 × 4 bytes) and then both places, one in each AND line.
TEST(ForceExchange, AChangeDuringTheExchangeGoesAfterIt) {
    Bench b;
    ASSERT_FALSE(b.forcing.ForcaOperando("%Q0.0", 1));
    b.turn();
    ASSERT_FALSE(b.forcing.ForcaOperando("%MW4", 300));
    b.turn(); // while 94 is awaited
    EXPECT_EQ(b.codes(), std::vector<int>{93});
    b.reply(*MontaQuadro(94));
    b.reply(*MontaQuadro(96));
    ASSERT_EQ(b.codes(), (std::vector<int>{93, 95, 93}));
    EXPECT_EQ(eventOf(b.requests[2]).data().size(), 8u); // both entries
    b.reply(*MontaQuadro(94));
    b.reply(*MontaQuadro(96));
    EXPECT_EQ(eventOf(b.requests[3]).data().size(), 8u); // both places
    EXPECT_EQ(b.forcing.trocas(), 2);
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
}

// Each refusal returns its message, leaves the list as it was and sends nothing.
TEST(ForceExchange, RefusalsChangeNothingAndSendNothing) {
    {
        Bench b(false); // not connected: once the list changed and nothing ever sent it
        const auto why = b.forcing.ForcaOperando("%Q0.0", 1);
        ASSERT_TRUE(why);
        EXPECT_EQ(why->message, kMsgForceNotConnected);
        EXPECT_EQ(b.forcing.RetiraTodos()->message, kMsgForceNotConnected);
        EXPECT_TRUE(b.forcing.lista().empty());
        EXPECT_TRUE(b.requests.empty());
    }
    {
        Bench b; // an operand without an address: once forced at address 0
        const auto why = b.forcing.ForcaOperando("%MW", 1);
        ASSERT_TRUE(why);
        EXPECT_EQ(why->message, kMsgForceNoAddress);
        EXPECT_TRUE(b.requests.empty());
    }
    {
        Bench b; // a value that does not fit
        const auto why = b.forcing.ForcaOperando("%Q0.0", 2);
        ASSERT_TRUE(why);
        EXPECT_EQ(why->message, kMsgForceRange);
    }
    {
        // The compile error text becomes the refusal's only argument.
        Bench b; // the program does not compile: no places to trust
        b.compileFailure = "L\xF3gica 3: erro; linha";
        const auto why = b.forcing.ForcaOperando("%Q0.0", 1);
        ASSERT_TRUE(why);
        EXPECT_EQ(why->message, kMsgForceNoCompile);
        EXPECT_EQ(why->arguments, joinArguments({b.compileFailure}));
        EXPECT_TRUE(b.forcing.lista().empty());
        EXPECT_TRUE(b.requests.empty());
    }
    {
        Bench b; // a download runs: its steps must not see 94 and 96
        // The busy procedure starts with frame 5 and holds the link in download mode.
        ASSERT_TRUE(b.link.inicia(std::make_unique<Busy>(), *MontaQuadro(5)));
        b.turn();
        const auto why = b.forcing.ForcaOperando("%Q0.0", 1);
        ASSERT_TRUE(why);
        EXPECT_EQ(why->message, kMsgForceBusy);
        EXPECT_EQ(b.codes(), std::vector<int>{5});
        EXPECT_TRUE(b.forcing.lista().empty());
    }
}

TEST(ForceExchange, TheListAndThePlacesMustFitTheirFrames) {
    Bench b;
    // 61 operands fit; the 62nd is refused with the limit.
    std::vector<TForce> list;
    for (int i = 0; i < 61; ++i) {
        list.push_back({"%MW" + std::to_string(100 + i), 1});
    }
    // defineLista returns an empty optional on success. The 61 entries fill the list, so the next
    // new operand is refused with 61 as the limit.
    ASSERT_FALSE(b.forcing.defineLista(list));
    b.turn();
    const auto why = b.forcing.ForcaOperando("%MW200", 1);
    ASSERT_TRUE(why);
    EXPECT_EQ(why->message, kMsgForceListFull);
    EXPECT_EQ(why->arguments, joinArguments({"61"}));
    EXPECT_EQ(b.forcing.lista().size(), 61u);

    // One operand written in 62 lines: 62 places do not fit.
    Bench c;
    // 62 AND lines all write %Q0.0, which gives 62 places. That is more than frame 95 holds, so
    // the force is refused with the limit and the operand as arguments.
    c.lines.assign(62, "AND(%I0.0,1,%Q0.0)");
    c.lines.push_back("EP");
    const auto places = c.forcing.ForcaOperando("%Q0.0", 1);
    ASSERT_TRUE(places);
    EXPECT_EQ(places->message, kMsgForcePlacesFull);
    EXPECT_EQ(places->arguments, joinArguments({"61", "%Q0.0"}));
    // resize(61) drops "EP" and one AND line, leaving 61 AND lines before "EP" is appended again.
    c.lines.resize(61);
    c.lines.push_back("EP");
    EXPECT_FALSE(c.forcing.ForcaOperando("%Q0.0", 1));
    EXPECT_EQ(c.forcing.pontos().size(), 61u);
}

// Monitoring sends 33 and awaits 34. A force made meanwhile is held until the pause after a cycle,
// when 93 goes out in place of the next 33. A stray 34 is then ignored. After 96 the next 33 goes
// out at once, and its answer shows the forced value.
TEST(ForceExchange, DuringMonitoringItGoesBetweenTwoCycles) {
    Bench b;
    const std::uint16_t q = addressOf(b.map, "%Q0.0");
    // Each redraw registers %Q0.0 as the one watched operand, so the 34 answer carries its value.
    b.mon.view.redraw = [&] {
        b.mon.clearRegistry();
        b.mon.RegistraObservado(q, 1, 1, 0);
    };
    test::ScriptedPrompts prompts;
    ASSERT_TRUE(b.mon.TbMonitorarClick(false, prompts));
    b.turn();
    ASSERT_EQ(b.codes(), std::vector<int>{33});
    // Forced while 34 is awaited: nothing goes out yet, but the list holds it.
    ASSERT_FALSE(b.forcing.ForcaOperando("%Q0.0", 1));
    b.turn();
    EXPECT_TRUE(b.mon.forced("%Q0.0"));
    EXPECT_EQ(b.codes(), std::vector<int>{33});
    b.reply(*MontaQuadro(34, Bytes{0, 0}));
    EXPECT_EQ(b.codes(), std::vector<int>{33});
    b.wait(200); // the pause ends: the force exchange takes the next cycle's place
    ASSERT_EQ(b.codes(), (std::vector<int>{33, 93}));
    EXPECT_EQ(b.link.modo(), Modo::Monitoracao);
    b.reply(*MontaQuadro(34, Bytes{0, 0})); // not awaited now
    EXPECT_EQ(b.codes(), (std::vector<int>{33, 93}));
    b.reply(*MontaQuadro(94));
    ASSERT_EQ(b.codes(), (std::vector<int>{33, 93, 95}));
    b.reply(*MontaQuadro(96));
    // The cycle goes on at once, and its answer shows the forced value.
    ASSERT_EQ(b.codes(), (std::vector<int>{33, 93, 95, 33}));
    b.reply(*MontaQuadro(34, Bytes{1, 0}));
    EXPECT_EQ(b.mon.value("%Q0.0"), 1);
    EXPECT_EQ(b.mon.cycles(), 2);
    EXPECT_TRUE(b.mon.active());
    EXPECT_EQ(b.forcing.trocas(), 1);
}

// A stop asked for while the inserted exchange runs lets 95 and 96 finish. Monitoring then ends
// with the link idle and connected, and no further 33 is sent.
TEST(ForceExchange, AStopAskedDuringTheInsertedExchangeEndsMonitoringAfterIt) {
    Bench b;
    test::ScriptedPrompts prompts;
    ASSERT_TRUE(b.mon.TbMonitorarClick(false, prompts));
    b.turn();
    b.reply(*MontaQuadro(34));
    ASSERT_FALSE(b.forcing.ForcaOperando("%Q0.0", 1));
    b.turn();
    b.wait(200);
    ASSERT_EQ(b.codes(), (std::vector<int>{33, 93}));
    b.mon.TbPMonitorarClick();
    b.reply(*MontaQuadro(94));
    b.reply(*MontaQuadro(96));
    EXPECT_FALSE(b.mon.active());
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.link.estado(), EstadoLink::Conectado);
    EXPECT_EQ(b.codes(), (std::vector<int>{33, 93, 95}));
}

// The first time-out after 1000 ms resends 93 only. The second reports kMsgNoAnswer once, stops
// monitoring and drops the connection. The change is still pending because it never reached the
// controller.
TEST(ForceExchange, NoAnswerEndsTheExchangeAndMonitoringWith267) {
    Bench b;
    test::ScriptedPrompts prompts;
    ASSERT_TRUE(b.mon.TbMonitorarClick(false, prompts));
    b.turn();
    b.reply(*MontaQuadro(34));
    ASSERT_FALSE(b.forcing.ForcaOperando("%Q0.0", 1));
    b.turn();
    b.wait(200);
    ASSERT_EQ(b.codes(), (std::vector<int>{33, 93}));
    b.wait(1000); // the first time-out sends 93 again: it only replaces the list
    EXPECT_EQ(b.codes(), (std::vector<int>{33, 93, 93}));
    b.wait(1000);
    EXPECT_EQ(b.errors, std::vector<int>{kMsgNoAnswer});
    EXPECT_FALSE(b.mon.active());
    EXPECT_FALSE(b.forcing.enviando());
    EXPECT_TRUE(b.forcing.pendente());
    EXPECT_EQ(b.link.estado(), EstadoLink::NaoConectado);
}

} // namespace
} // namespace velmora::comm
