// Online monitoring against a hand-driven controller end: the watch list and its frames, the
// registration table, the answers taken and ignored, the cycle's pause, stop, time-out and
// the window's close.
#include "core/comm/monitoring.h"

#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"
#include "core/comm/monitoring_table.h"
#include "core/comm/values_request.h"
#include "core/operands/operand_address.h"

#include "support/manual_timers.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::comm {
namespace {

// Loads the address map from Enderecos.txt in the data directory. A failed load fails the test,
// but the map is still returned.
MemoryMap defaultMap() {
    MemoryMap map;
    const auto r = LeMapaMemoria(map, std::filesystem::path(VELMORA_DATA_DIR) / "Enderecos.txt");
    EXPECT_TRUE(r.ok) << r.error;
    return map;
}

// Resolves an operand through the map, and fails the test naming the operand when it has no
// address.
std::uint16_t addressOf(const MemoryMap& map, const std::string& operand) {
    const auto r = resolveAddress(map, operand);
    EXPECT_EQ(r.status, AddressResult::Status::Ok) << operand;
    return r.address;
}

// Builds a code-34 answer with each value low byte first, so 275 becomes the bytes 0x13, 0x01.
Bytes answer34(const std::vector<std::uint16_t>& values) {
    Bytes data;
    for (auto v : values) {
        data.push_back(static_cast<std::uint8_t>(v & 0xFF));
        data.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return *MontaQuadro(34, data);
}

// Wraps a raw frame so the tests can read its code and data through FrameEvent.
FrameEvent eventOf(const Bytes& frame) {
    FrameEvent e;
    e.frame = frame;
    return e;
}

// --- the registration table -------------------------------------------------------------

struct RegistrationCase {
    // The cell text as a ladder holds it: fields split by #, the first naming the element.
    const char* cell;
    std::vector<std::string> operands; // registered, in order
};

class Registration : public ::testing::TestWithParam<RegistrationCase> {};

// Each listed operand is resolved in order, so EnderecosDoElemento must give the same addresses in
// the same order and nothing more.
TEST_P(Registration, FollowsTheElementsTable) {
    const MemoryMap map = defaultMap();
    std::vector<std::uint16_t> expected;
    for (const auto& op : GetParam().operands) {
        expected.push_back(addressOf(map, op));
    }
    EXPECT_EQ(EnderecosDoElemento(map, GetParam().cell), expected) << GetParam().cell;
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, Registration,
    ::testing::Values(
        RegistrationCase{"CNA1001000#%I0.3", {"%I0.3"}},
        RegistrationCase{"CNF1000000#%Q0.1", {"%Q0.1"}},
        RegistrationCase{"CBP1000000#%M12", {"%M12"}},
        RegistrationCase{"CBN1000000#%M13", {"%M13"}},
        RegistrationCase{"BOB1000000#%Q0.0", {"%Q0.0"}},
        RegistrationCase{"BON1000000#%Q0.2", {"%Q0.2"}},
        RegistrationCase{"BOS1000000#%M20", {"%M20"}},
        RegistrationCase{"BOR1000000#%M21", {"%M21"}},
        // timers and counters: the current value, only with a number
        RegistrationCase{"TON1000000#%T4#100#2#1", {"%T4.V"}},
        RegistrationCase{"TOF1000000#%T5#100#2#1", {"%T5.V"}},
        RegistrationCase{"TPP1000000#%T6#100#2#1", {"%T6.V"}},
        RegistrationCase{"CUP1000000#%C1#10", {"%C1.V"}},
        RegistrationCase{"CDO1000000#%C2#10", {"%C2.V"}},
        RegistrationCase{"CUD1000000#%C3#10", {"%C3.V"}},
        RegistrationCase{"TON1000000#%T#100#2#1", {}}, // no number: nothing
        RegistrationCase{"CRP1000000#%C3", {"%C3.V"}},
        // comparisons and moves: both operands when operand 1 has a number, constants skipped
        RegistrationCase{"CM11000000#%MW8#275", {"%MW8"}},
        RegistrationCase{"CMA1000000#%MW8#%MW10", {"%MW8", "%MW10"}},
        RegistrationCase{"CMI1000000#%MB3#%MB4", {"%MB3", "%MB4"}},
        RegistrationCase{"MWW1000000#%MW2#%MW4", {"%MW2", "%MW4"}},
        RegistrationCase{"MBB1000000#%MB2#%MB4", {"%MB2", "%MB4"}},
        RegistrationCase{"MP11000000#%MW2#%MW4", {"%MW2", "%MW4"}},
        RegistrationCase{"CM31000000##%MW10", {}},           // operand 1 empty: no number
        RegistrationCase{"CM41000000#%MW#%MW10", {"%MW10"}}, // "%MW" has no address
        // arithmetic: each of three operands with a number and not a constant
        RegistrationCase{"SMW1000000#%MW2#7#%MW6", {"%MW2", "%MW6"}},
        RegistrationCase{"DVB1000000#%MB1#%MB2#%MB3", {"%MB1", "%MB2", "%MB3"}},
        // other elements, operands of no address, out of range: nothing, and no box
        RegistrationCase{"CRT1000000", {}}, RegistrationCase{"PID1000000#%PID1", {}},
        RegistrationCase{"CNA1000000#%I99.9", {}}, RegistrationCase{"CNA1000000#", {}}));

// --- frames and answers --------------------------------------------------------------------

TEST(QuadrosLeValores, ChunksOfThirtyAddressesLowByteFirst) {
    // count is how many addresses are asked for; perFrame is how many each produced frame must
    // carry.
    struct Case {
        std::size_t count;
        std::vector<std::size_t> perFrame;
    };
    // Thirty addresses fit one frame. 31 split as 30 and 1, 61 as 30, 30 and 1, and an empty list
    // still gives one frame with no addresses.
    for (const Case& c :
         {Case{0, {0}}, Case{1, {1}}, Case{30, {30}}, Case{31, {30, 1}}, Case{61, {30, 30, 1}}}) {
        std::vector<std::uint16_t> addresses;
        for (std::size_t i = 0; i < c.count; ++i) {
            addresses.push_back(static_cast<std::uint16_t>(0x1200 + i));
        }
        const auto frames = QuadrosLeValores(addresses);
        ASSERT_EQ(frames.size(), c.perFrame.size()) << c.count;
        std::size_t at = 0;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            const FrameEvent e = eventOf(frames[f]);
            EXPECT_EQ(e.code(), 33);
            const Bytes data = e.data();
            ASSERT_EQ(data.size(), 2 * c.perFrame[f]);
            for (std::size_t i = 0; i < c.perFrame[f]; ++i, ++at) {
                // Addresses come back in their order across frames, low byte first, so 0x1200
                // travels as 00 12.
                EXPECT_EQ(data[2 * i] | (data[2 * i + 1] << 8), addresses[at]);
            }
        }
    }
    // Nothing to ask for: command 33 with length 1 and no data.
    EXPECT_EQ(hexPairs(QuadroLeValores({})), "63 00 01 00 01 21 21 15");
    // The length byte goes from 01 with no data to 03 with one address, and 0x1234 travels as 34
    // 12.
    const std::uint16_t one[] = {0x1234};
    EXPECT_EQ(hexPairs(QuadroLeValores(one)), "63 00 01 00 03 21 34 12 07 15");
}

TEST(LeValores, StoresOnlyAnAnswerOfTheSentLengthAtTheSentAddresses) {
    const MemoryMap map = defaultMap();
    Monitoring m(map);
    // Two addresses, the second with two places, so a taken answer must carry four bytes and
    // repaints three places.
    const std::vector<Observado> sent = {{0x1000, {{1, 1, 0}}}, {0xFFFF, {{1, 3, 0}, {2, 1, 1}}}};
    std::vector<LugarObservado> repainted;
    m.view.repaint = [&](const LugarObservado& p) { repainted.push_back(p); };

    struct Case {
        Bytes frame;
        bool taken;
    };
    // Each of these frames differs from a code-34 answer with exactly two bytes per sent address.
    const Case ignored[] = {
        {*MontaQuadro(36, Bytes{1, 0, 2, 0}), false}, // wrong code
        {answer34({1}), false},                       // too short
        {answer34({1, 2, 3}), false},                 // too long
        {*MontaQuadro(34, Bytes{1, 0, 2}), false},    // odd length
    };
    for (const auto& c : ignored) {
        EXPECT_FALSE(m.LeValores(eventOf(c.frame), sent));
    }
    EXPECT_FALSE(m.LeValores(eventOf(answer34({})), {})); // an empty list takes nothing
    // Ignored answers store no value and call no repaint.
    EXPECT_FALSE(m.valueAt(0x1000));
    EXPECT_TRUE(repainted.empty());

    // The top of the address space has its slot too.
    EXPECT_TRUE(m.LeValores(eventOf(answer34({275, 0xBEEF})), sent));
    EXPECT_EQ(m.valueAt(0x1000), 275);
    EXPECT_EQ(m.valueAt(0xFFFF), 0xBEEF);
    EXPECT_FALSE(m.valueAt(0x1001)); // never carried by an answer
    // Places are repainted in the order of the sent list, and within an address in the order of
    // its places.
    EXPECT_EQ(repainted, (std::vector<LugarObservado>{{1, 1, 0}, {1, 3, 0}, {2, 1, 1}}));
    // clearValues empties every slot, up to 0xFFFF.
    m.clearValues();
    EXPECT_FALSE(m.valueAt(0x1000));
    EXPECT_FALSE(m.valueAt(0xFFFF));
}

TEST(LeValores, RepaintsOnlyThePlacesOfNewOrChangedValues) {
    const MemoryMap map = defaultMap();
    Monitoring m(map);
    // 0x10 shows at two places, 0x12 at one.
    const std::vector<Observado> sent = {{0x10, {{1, 1, 0}, {2, 1, 0}}}, {0x12, {{1, 3, 0}}}};
    std::vector<LugarObservado> repainted;
    m.view.repaint = [&](const LugarObservado& p) { repainted.push_back(p); };
    struct Case {
        std::vector<std::uint16_t> values;
        std::vector<LugarObservado> repainted;
    };
    const Case cases[] = {
        {{0, 0}, {{1, 1, 0}, {2, 1, 0}, {1, 3, 0}}}, // first values, even 0, are drawn
        {{0, 0}, {}},                                // nothing changed
        {{0, 7}, {{1, 3, 0}}},                       // the changed entry alone
        {{1, 7}, {{1, 1, 0}, {2, 1, 0}}},            // every place of it
    };
    // Each row answers the same list again. A place is repainted only when its address had no
    // value before or a different one.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        repainted.clear();
        EXPECT_TRUE(m.LeValores(eventOf(answer34(cases[i].values)), sent));
        EXPECT_EQ(repainted, cases[i].repainted) << i;
    }
    // After a stop the table is empty: the next answer draws every place again.
    m.clearValues();
    repainted.clear();
    // With no value left after clearValues, 1 and 7 count as new for all three places.
    EXPECT_TRUE(m.LeValores(eventOf(answer34({1, 7})), sent));
    EXPECT_EQ(repainted.size(), 3u);
}

TEST(TabMon, EachWatchedAddressWithTheOperandShownAndItsValue) {
    const MemoryMap map = defaultMap();
    ladder::TPrograma program;
    ladder::setLogicCount(program, 2);
    program.logic(1).cell(1, 0).set("CM71001000#100#%MW8"); // the operand in field 2
    program.logic(1).cell(3, 0).set("TON1001000#%T4#100#1#1");
    // The SMW cell holds three operands, and the row for mw2 must pick %MW2 among them.
    program.logic(2).cell(1, 0).set("SMW1001000#%MW1#%MW2#%MW3");
    const std::uint16_t mw8 = addressOf(map, "%MW8"), t4 = addressOf(map, "%T4.V"),
                        mw2 = addressOf(map, "%MW2");
    Monitoring m(map);
    // 0x1234 shares a place with mw2 but is no operand of that cell.
    const std::vector<Observado> watched = {
        {mw8, {{1, 1, 0}}}, {t4, {{1, 3, 0}}}, {mw2, {{2, 1, 0}}}, {0x1234, {{2, 1, 0}}}};
    // Only the first three have values.
    ASSERT_TRUE(
        m.LeValores(eventOf(answer34({275, 12, 65535})), {watched.begin(), watched.begin() + 3}));
    // Each row names the operand of the cell at its place that resolves to the watched address,
    // with the value last stored for it.
    const auto rows = linhasTabMon(m, watched, program, map);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (LinhaTabMon{"%MW8", mw8, 275}));
    EXPECT_EQ(rows[1], (LinhaTabMon{"%T4.V", t4, 12}));
    EXPECT_EQ(rows[2], (LinhaTabMon{"%MW2", mw2, 65535}));
    // The place no longer shows that address: the address stands for the operand.
    EXPECT_EQ(rows[3], (LinhaTabMon{"$1234", 0x1234, std::nullopt}));
    // textoValor writes a value in decimal and no value as an empty text.
    EXPECT_EQ(textoValor(rows[2].value), "65535");
    EXPECT_EQ(textoValor(std::nullopt), "");
    // A place outside the program is no crash.
    EXPECT_EQ(linhasTabMon(m, {{mw8, {{7, 1, 0}}}}, program, map)[0].operand, "$0F50");
}

TEST(RegistraObservado, EachAddressOnceEachPlaceOnceNeverZero) {
    const MemoryMap map = defaultMap();
    Monitoring m(map);
    m.RegistraObservado(0x20, 1, 1, 0);
    m.RegistraObservado(0x20, 1, 3, 0);
    m.RegistraObservado(0x20, 2, 1, 4);
    m.RegistraObservado(0x20, 1, 3, 0); // the same place again
    m.RegistraObservado(0, 1, 5, 0);
    m.RegistraObservado(0x22, 1, 5, 0);
    // Addresses keep their first-registration order: 0x20 with its three distinct places, then
    // 0x22. The repeated place and address 0 add nothing.
    ASSERT_EQ(m.observados().size(), 2u);
    EXPECT_EQ(m.observados()[0].address, 0x20);
    EXPECT_EQ(m.observados()[0].places.size(), 3u);
    EXPECT_EQ(m.observados()[1].address, 0x22);
    m.LimpaObservados();
    EXPECT_TRUE(m.observados().empty());
}

// --- the cycle ------------------------------------------------------------------------------

// The environment's link control over an in-process pair; the test is the controller.
struct Bench {
    MemoryMap map = defaultMap();
    // Separate clocks for the communication layer, each end of the pair and the monitoring, so
    // each can be advanced on its own.
    test::ManualTimers commTimers, pcTimers, plcTimers, monTimers;
    // pc is the end the software talks through; plc is the end the test plays.
    InProcessLink pc{pcTimers}, plc{plcTimers};
    Comunicacao comm;
    ControleLink link{comm};
    Monitoring mon{map};
    test::ScriptedPrompts prompts;
    std::vector<Bytes> requests; // what the controller received, a frame per write
    std::vector<int> errors;     // the link's boxes
    // redraws counts view.redraw calls, and closes counts the window closes the monitoring carries
    // out.
    int redraws = 0, closes = 0;
    std::vector<LugarObservado> repainted;
    // What the drawing registers at each redraw: (address, logic, column, row).
    std::vector<std::tuple<std::uint16_t, int, int, int>> screen;

    // Connects the pair, opens both ends, wires comm to pc and the monitoring to its timers and
    // link, and routes the link's boxes and the view's callbacks into the bench's records.
    Bench() {
        pc.connectTo(plc);
        EXPECT_TRUE(plc.open());
        EXPECT_TRUE(pc.open());
        comm.setTimers(&commTimers);
        comm.setLink(&pc);
        plc.onReceive([this](const Bytes& b) { requests.push_back(b); });
        link.erro = [this](int m) { errors.push_back(m); };
        mon.liga(&monTimers, &link);
        // Like a real redraw, this empties the registry and registers each screen entry again.
        // Changing screen therefore changes what the next request asks for.
        mon.view.redraw = [this] {
            ++redraws;
            mon.clearRegistry();
            for (const auto& [a, l, c, r] : screen) {
                mon.RegistraObservado(a, l, c, r);
            }
        };
        mon.view.repaint = [this](const LugarObservado& p) { repainted.push_back(p); };
        mon.view.close = [this] { ++closes; };
        EXPECT_TRUE(link.conecta());
        turn();
        reply(*MontaQuadro(2));
        EXPECT_EQ(link.estado(), EstadoLink::Conectado);
        // The connect exchange, answered with a code-2 frame, is dropped, so request 0 is always
        // the first monitoring frame.
        requests.clear();
    }
    // advance(0) runs what is due now without moving the clock. Four rounds let steps queued by
    // earlier rounds run too.
    void turn() {
        for (int i = 0; i < 4; ++i) {
            pcTimers.advance(0);
            plcTimers.advance(0);
        }
    }
    // The controller writes a frame toward pc, and turn delivers it.
    void reply(const Bytes& frame) {
        plc.write(frame);
        turn();
    }
    // Time passing, 10 ms at a time.
    void wait(int ms) {
        // wait(190) is 19 steps. Only the communication and monitoring clocks move, with
        // deliveries settled before and after each tick.
        for (int t = 0; t < ms; t += 10) {
            turn();
            commTimers.advance(10);
            monTimers.advance(10);
            turn();
        }
    }
    // Addresses asked for by request i.
    std::vector<std::uint16_t> asked(std::size_t i) const {
        const Bytes data = eventOf(requests.at(i)).data();
        std::vector<std::uint16_t> out;
        // Two bytes per address, low byte first. A lone trailing byte, as in a bare frame, gives
        // no address.
        for (std::size_t k = 0; k + 1 < data.size(); k += 2) {
            out.push_back(static_cast<std::uint16_t>(data[k] | (data[k + 1] << 8)));
        }
        return out;
    }
    bool start() {
        // false tells the monitoring that no logic is open. turn lets the first request reach plc.
        const bool started = mon.TbMonitorarClick(false, prompts);
        turn();
        return started;
    }
    // Answers request i with value address+1 for each address.
    void answer(std::size_t i) {
        std::vector<std::uint16_t> values;
        for (auto a : asked(i)) {
            // address + 1 gives each address its own value, so a value stored at the wrong address
            // would show.
            values.push_back(static_cast<std::uint16_t>(a + 1));
        }
        reply(answer34(values));
    }
};

TEST(MonitoringCycle, NoVisibleOperandSendsLengthOneAndTheCycleGoesOn) {
    Bench b;
    ASSERT_TRUE(b.start());
    EXPECT_EQ(b.link.modo(), Modo::Monitoracao);
    ASSERT_EQ(b.requests.size(), 1u);
    // With nothing on screen, the request is the same empty code-33 frame that QuadroLeValores
    // gives for an empty list.
    EXPECT_EQ(hexPairs(b.requests[0]), "63 00 01 00 01 21 21 15");
    b.reply(answer34({}));
    // The empty answer still ends the cycle and turns the look on.
    EXPECT_TRUE(b.mon.look());
    EXPECT_EQ(b.mon.cycles(), 1);
    b.wait(190);
    EXPECT_EQ(b.requests.size(), 1u); // the pause
    // The next request comes more than 190 ms and at most 210 ms after the answer.
    b.wait(20);
    ASSERT_EQ(b.requests.size(), 2u);
    b.reply(*MontaQuadro(34)); // a bare answer, its one 0 byte
    // The cycle counts even though an empty list stores no value.
    EXPECT_EQ(b.mon.cycles(), 2);
}

TEST(MonitoringCycle, OneOperandInThreeCellsIsAskedOnceAndRepaintedThrice) {
    Bench b;
    const std::uint16_t a = addressOf(b.map, "%I0.3");
    // The same address at three places gives one address in the request and one repaint per place.
    b.screen = {{a, 1, 1, 0}, {a, 1, 5, 2}, {a, 3, 1, 0}};
    ASSERT_TRUE(b.start());
    EXPECT_EQ(b.asked(0), std::vector<std::uint16_t>{a});
    b.answer(0);
    EXPECT_EQ(b.repainted.size(), 3u);
    // The stored value is a + 1, the value answer(0) sent.
    EXPECT_EQ(b.mon.value("%I0.3"), a + 1);
    EXPECT_FALSE(b.mon.value("%I0.4")); // never asked for
    // Stopping clears the values and the look.
    b.mon.TbPMonitorarClick(); // during the pause: at once
    EXPECT_FALSE(b.mon.active());
    EXPECT_FALSE(b.mon.look());
    EXPECT_FALSE(b.mon.value("%I0.3"));
    // Stopping only leaves the monitoring mode. The link stays connected, and no request follows.
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.link.estado(), EstadoLink::Conectado);
    b.wait(500);
    EXPECT_EQ(b.requests.size(), 1u);
}

TEST(MonitoringCycle, MoreThanThirtyAddressesGoInChunksWithinOneCycle) {
    for (const std::size_t count : {31u, 61u}) {
        Bench b;
        for (std::size_t i = 0; i < count; ++i) {
            // Addresses two apart, ten per row, in the odd columns 1 to 19.
            b.screen.emplace_back(static_cast<std::uint16_t>(0x1000 + 2 * i), 1,
                                  static_cast<int>(1 + 2 * (i % 10)), static_cast<int>(i / 10));
        }
        ASSERT_TRUE(b.start());
        // Rounding up by 30: 31 addresses need 2 frames and 61 need 3, the last one carrying 1.
        const std::size_t frames = (count + 29) / 30;
        for (std::size_t f = 0; f < frames; ++f) {
            // A chunk goes out only after the one before it is answered, and the cycle counts only
            // once the last chunk is answered.
            ASSERT_EQ(b.requests.size(), f + 1) << count;
            EXPECT_EQ(b.asked(f).size(), f + 1 < frames ? 30u : count - 30 * f);
            EXPECT_EQ(b.mon.cycles(), 0);
            b.answer(f);
        }
        EXPECT_EQ(b.mon.cycles(), 1);
        EXPECT_EQ(b.repainted.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto a = static_cast<std::uint16_t>(0x1000 + 2 * i);
            EXPECT_EQ(b.mon.valueAt(a), a + 1);
        }
    }
}

TEST(MonitoringCycle, WrongCodeWrongLengthAndStrayFramesAreIgnored) {
    Bench b;
    b.screen = {{0x0400, 1, 1, 0}, {0x0402, 1, 3, 0}};
    ASSERT_TRUE(b.start());
    // A code-36 frame, one value too few, one value too many and a code-2 frame. None of them ends
    // the cycle or stores anything.
    for (const Bytes& stray : {*MontaQuadro(36, Bytes{1, 0, 2, 0}), answer34({5}),
                               answer34({5, 6, 7}), *MontaQuadro(2)}) {
        b.reply(stray);
        EXPECT_EQ(b.mon.cycles(), 0);
        EXPECT_FALSE(b.mon.valueAt(0x0400));
        EXPECT_FALSE(b.mon.look());
    }
    // The right answer is still taken after the strays.
    b.reply(answer34({5, 6}));
    EXPECT_EQ(b.mon.cycles(), 1);
    EXPECT_EQ(b.mon.valueAt(0x0402), 6);
}

TEST(MonitoringCycle, AnswersLandOnTheListTheyWereSentWith) {
    Bench b;
    b.screen = {{0x0400, 1, 1, 0}};
    ASSERT_TRUE(b.start());
    // A scroll redraws before the answer: the list changes, the answer still is 0x0400's.
    b.screen = {{0x0500, 7, 1, 0}};
    // The redraw replaces the registry with 0x0500 while the request for 0x0400 is out.
    b.mon.view.redraw();
    b.reply(answer34({9}));
    // The answer is stored against the list it was sent with, and only that list's place is
    // repainted.
    EXPECT_EQ(b.mon.valueAt(0x0400), 9);
    EXPECT_FALSE(b.mon.valueAt(0x0500));
    EXPECT_EQ(b.repainted, (std::vector<LugarObservado>{{1, 1, 0}}));
}

TEST(MonitoringCycle, ATimeOutGives267AndStops) {
    Bench b;
    b.screen = {{0x0400, 1, 1, 0}};
    ASSERT_TRUE(b.start());
    b.answer(0);
    // The pause has passed, so the second request is out and never answered.
    b.wait(200);
    ASSERT_EQ(b.requests.size(), 2u);
    b.wait(2100); // no answer: no resend, the second expiry ends it
    EXPECT_EQ(b.requests.size(), 2u);
    // The time-out gives only one box. The link drops to not connected, and the window is not
    // closed.
    EXPECT_EQ(b.errors, std::vector<int>{kMsgNoAnswer});
    EXPECT_FALSE(b.mon.active());
    EXPECT_FALSE(b.mon.look());
    EXPECT_FALSE(b.mon.valueAt(0x0400));
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.link.estado(), EstadoLink::NaoConectado);
    EXPECT_EQ(b.closes, 0);
}

TEST(MonitoringCycle, AStopRequestIsTakenAtTheNextAnswer) {
    Bench b;
    b.screen = {{0x0400, 1, 1, 0}};
    ASSERT_TRUE(b.start());
    // A stop while the exchange is outstanding is only noted. The answer then ends the monitoring,
    // and no request follows.
    b.mon.TbPMonitorarClick();
    EXPECT_TRUE(b.mon.active()); // the exchange is outstanding
    b.answer(0);
    EXPECT_FALSE(b.mon.active());
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
    b.wait(500);
    EXPECT_EQ(b.requests.size(), 1u);
}

TEST(MonitoringCycle, ACloseIsCarriedOutAfterAnAnswerAndAfterATimeOut) {
    {
        Bench b;
        ASSERT_TRUE(b.start());
        // While monitoring, the close is refused and remembered. The answer then carries it out
        // once.
        EXPECT_TRUE(b.mon.recusaFechamento());
        EXPECT_EQ(b.closes, 0);
        b.reply(answer34({}));
        EXPECT_EQ(b.closes, 1);
        EXPECT_FALSE(b.mon.active());
        EXPECT_FALSE(b.mon.recusaFechamento()); // not monitoring: the close goes on
    }
    {
        Bench b;
        ASSERT_TRUE(b.start());
        EXPECT_TRUE(b.mon.recusaFechamento());
        // A time-out also ends the monitoring. Within 20 ms more, the remembered close runs and is
        // no longer pending.
        b.wait(2100);
        EXPECT_EQ(b.errors, std::vector<int>{kMsgNoAnswer});
        b.wait(20);
        EXPECT_EQ(b.closes, 1);
        EXPECT_FALSE(b.mon.closeRequested());
    }
}

TEST(MonitoringCycle, ARefusedStartLeavesTheMenuItemUnchecked) {
    {
        Bench b;
        b.mon.miMonitorarClick(true, b.prompts); // a logic is open
        EXPECT_FALSE(b.mon.miMonitorarChecked());
        // The refusal shows one prompt and sends nothing.
        EXPECT_EQ(b.prompts.texts().size(), 1u);
        EXPECT_TRUE(b.requests.empty());
    }
    {
        Bench b;
        b.link.desconecta();
        b.mon.miMonitorarClick(false, b.prompts); // not connected
        EXPECT_FALSE(b.mon.miMonitorarChecked());
        EXPECT_TRUE(b.requests.empty());
        // After reconnecting, the same click starts monitoring and checks the item.
        b.link.conecta();
        b.turn();
        b.reply(*MontaQuadro(2));
        b.requests.clear();
        b.mon.miMonitorarClick(false, b.prompts);
        b.turn();
        EXPECT_TRUE(b.mon.miMonitorarChecked());
        b.reply(answer34({}));
        b.mon.miMonitorarClick(false, b.prompts); // during the pause: stops at once
        EXPECT_FALSE(b.mon.miMonitorarChecked());
        EXPECT_EQ(b.link.modo(), Modo::Ocioso);
    }
}

TEST(MonitoringCycle, ADoubleClickStopsAtOnceAndTheLateAnswerIsDropped) {
    Bench b;
    b.screen = {{0x0400, 1, 1, 0}};
    ASSERT_TRUE(b.start());
    // paraJa stops the running and drawing at once. The link stays in monitoring mode until the
    // outstanding answer, and a start before then is refused.
    b.mon.paraJa();
    EXPECT_FALSE(b.mon.running());
    EXPECT_FALSE(b.mon.drawsValues());
    EXPECT_EQ(b.link.modo(), Modo::Monitoracao); // the exchange is still outstanding
    EXPECT_FALSE(b.start());
    // The late answer stores nothing and repaints nothing. It only returns the link to idle, still
    // connected.
    b.answer(0);
    EXPECT_FALSE(b.mon.valueAt(0x0400));
    EXPECT_TRUE(b.repainted.empty());
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.link.estado(), EstadoLink::Conectado);
    b.wait(500);
    EXPECT_EQ(b.requests.size(), 1u);
    // And it starts again.
    EXPECT_TRUE(b.start());
}

} // namespace
} // namespace velmora::comm
