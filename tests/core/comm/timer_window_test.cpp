// The timers window's core: how the tables follow the editor and the open, the window's edits,
// OK and Cancel, the update into the ladder and the value table, and the one base table.
#include "core/comm/timer_window.h"

#include "core/comm/code_tables.h"
#include "core/comm/monitoring.h"
#include "core/operands/memory_map.h"
#include "core/project/project_file.h"
#include "core/workspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora::comm {
namespace {

// kNao held as a std::string, so the last check of the edits test compares the send column's text
// of a row that is not sent.
const std::string kNaoText(kNao);

// Builds a program with one logic per entry of logics. Logic 1 is filled as it is, and each later
// logic is first inserted at number i + 1. A logic's texts go into row 0 at columns 0, 2, 4 and so
// on. For example {{"A", "B"}, {"C"}} puts A at (0,0) and B at (2,0) of logic 1, and C at (0,0) of
// logic 2.
ladder::TPrograma programOf(const std::vector<std::vector<std::string>>& logics) {
    ladder::TPrograma p;
    for (std::size_t i = 0; i < logics.size(); ++i) {
        if (i > 0) {
            ladder::TLogica l;
            ladder::InsereLogica(p, l, static_cast<int>(i) + 1);
        }
        int c = 0;
        for (const auto& t : logics[i]) {
            p.logic(static_cast<int>(i) + 1).element(c, 0).set(t);
            c += 2;
        }
    }
    return p;
}

// --- the one base table, every direction

struct BaseCase {
    // The base as the window's base column shows it, such as "0.1s".
    const char* text;
    const char* field; // the cell's field 3
    std::uint8_t code; // the controller's %Tn.B, the TIMERB line, the value table
};

// Runs EveryDirectionAgrees once for each base in the instantiation below.
class BaseTable : public ::testing::TestWithParam<BaseCase> {};

// Follows one base through the cell field, the window text, the download line, the upload and
// configuration lines, the read-back and the value table. For BaseCase{"0.1s", "2", 1}, the cell's
// field 3 is "2", the download writes TIMERB(7,1) and the value table holds 1 at 0x1007.
TEST_P(BaseTable, EveryDirectionAgrees) {
    const BaseCase c = GetParam();
    const std::string code = std::to_string(c.code);
    EXPECT_EQ(timerBaseText(c.field), c.text);
    EXPECT_EQ(timerBaseTextOfCode(c.code), c.text);
    // ASSERT rather than EXPECT, because the next line dereferences the result.
    ASSERT_NE(timerBaseOfText(c.text), nullptr);
    EXPECT_EQ(timerBaseOfText(c.text)->field, c.field);

    // The download writes the code ...
    TimersTable t;
    // Timer 7 with preset 10, with the case's field put in field 3 of the cell.
    const auto p = programOf({{std::string("TON1001000#%T7#10#") + c.field + "#1"}});
    const TimerLines lines = LinhasTemporizadores(t, p, 0);
    EXPECT_EQ(lines.presets, (std::vector<std::string>{"TIMERP(7,10)", "TIMERB(7," + code + ")"}));

    // ... the read-back, the upload and the configuration lines read the same code back ...
    TimersTable up;
    CountersTable cu;
    // The uploaded TIMERON line names timer 7, so up gets one row for it, and the read-back then
    // fills that row with the code and preset 10.
    TabelasDoCodigo({"TIMERON(%I0.0,7,B0)", "EP"}, up, cu);
    GravaValoresTemporizador(up, "7", c.code, 10);
    EXPECT_EQ(up.rows[0].base, c.text);
    TimersTable lined = up;
    // Cleared so that the next check shows AplicaLinhasDeConfiguracao set the base, rather than it
    // being left over from the read-back.
    lined.rows[0].base.clear();
    AplicaLinhasDeConfiguracao({"TIMERB(7," + code + ")"}, lined, cu);
    EXPECT_EQ(lined.rows[0].base, c.text);

    TimerWindow w;
    w.ativa(p, 0, {});
    // Row 0 is timer 7, the only timer in p.
    w.gravaLeitura(0, c.code, 10);
    EXPECT_EQ(w.timers().rows[0].base, c.text);

    // ... and the update window writes it into the value table.
    MemoryMap map;
    // The checks at the end read timer 7's base at 0x1000 + 7 and its preset at 0x2000 + 14, which
    // is twice the timer number.
    map[MapKey::ADDTIMERBASE] = 0x1000;
    map[MapKey::ADDTIMERPRESET] = 0x2000;
    Monitoring values(map);
    GravaTabelaDeValores(values, map, w.timers());
    EXPECT_EQ(values.valueAt(0x1007), c.code);
    EXPECT_EQ(values.valueAt(0x2000 + 14), 10);
}

// Field 3 values 1 to 4 pair with codes 0 to 3 and with texts from 1s down to 0.001s.
INSTANTIATE_TEST_SUITE_P(Bases, BaseTable,
                         ::testing::Values(BaseCase{"1s", "1", 0}, BaseCase{"0.1s", "2", 1},
                                           BaseCase{"0.01s", "3", 2}, BaseCase{"0.001s", "4", 3}));

// Only codes 0 to 3 change the base, and only the low byte of the value is read, while the preset
// is written whatever the code. 0x0104 has low byte 4, so the base stays 0.1s. 0x0302 has low byte
// 2, so the base becomes 0.01s.
TEST(BaseTable, OtherCodesLeaveTheBaseAsItWas) {
    TimersTable t;
    CountersTable c;
    TabelasDoCodigo({"TIMERON(%I0.0,3,B0)", "EP"}, t, c);
    // A known starting base, so that a refused code shows up as no change.
    t.rows[0].base = "0.1s";
    for (const std::uint16_t code : {4, 0xFF, 0x0104 /* high byte: the next timer's */}) {
        GravaValoresTemporizador(t, "3", code, 9);
        EXPECT_EQ(t.rows[0].base, "0.1s") << code;
        EXPECT_EQ(t.rows[0].preset, "9");
    }
    GravaValoresTemporizador(t, "3", 0x0302, 9); // the high byte does not count
    EXPECT_EQ(t.rows[0].base, "0.01s");
}

// --- the tables follow the editor and the open

struct FollowCase {
    // Each case starts from timer 3 and counter 4 and then changes one cell's text from before to
    // after.
    const char* name;
    const char* before;
    const char* after;
    std::vector<std::string> timerIds;
    std::vector<std::string> counterIds;
};

// A new %T9 cell adds timer 9 after timer 3. A renumbered cell turns 3 into 8, and a preset change
// keeps 3. The cell TON2001000 adds nothing to either table. A CUD cell adds counter 6. A timer
// cell changed into CUP %C5 removes timer 3 and adds counter 5.
TEST(TablesFollowTheEditor, BeforeAndAfterText) {
    const std::vector<FollowCase> cases = {
        {"new timer", "", "TON1001000#%T9#5#1#1", {"3", "9"}, {"4"}},
        {"renumbered", "TON1001000#%T3#100#2#1", "TON1001000#%T8#100#2#1", {"8"}, {"4"}},
        {"preset only", "TON1001000#%T3#100#2#1", "TON1001000#%T3#7#2#1", {"3"}, {"4"}},
        {"second cell", "TON2001000", "TON2001000", {"3"}, {"4"}},
        {"new counter", "", "CUD1001000#%C6#2", {"3"}, {"4", "6"}},
        {"timer became a counter", "TON1001000#%T3#100#2#1", "CUP1001000#%C5#1", {}, {"4", "5"}},
    };
    for (const auto& c : cases) {
        TimersTable t;
        CountersTable k;
        RegistraTemporizador(t, "TON1001000#%T3#100#2#1");
        RegistraContador(k, "CUP1001000#%C4#10");
        AcompanhaTemporizador(t, k, c.before, c.after);
        std::vector<std::string> ids, cids;
        // Timer rows with an empty id are not collected, so the expected lists name only real
        // timers. Every counter row is collected.
        for (const auto& r : t.rows) {
            if (!r.id.empty()) {
                ids.push_back(r.id);
            }
        }
        for (const auto& r : k.rows) {
            cids.push_back(r.id);
        }
        EXPECT_EQ(ids, c.timerIds) << c.name;
        EXPECT_EQ(cids, c.counterIds) << c.name;
    }
}

// Opens the shipped example project, whose ladder cells give two timers and one counter. The first
// timer is TON with preset 50 at 0.1s, the second is TOFF with 20 at 1s, and both are marked to be
// sent.
TEST(TablesFollowTheOpen, TheLadderCellsFillBothTables) {
    project::Project project;
    ladder::TPrograma edited;
    const auto r = project::CarregaProjeto(std::filesystem::path(VELMORA_DATA_DIR) / "examples" /
                                               "temporizadores.vlp",
                                           project, edited);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(project.timers.rows.size(), 2u);
    EXPECT_EQ(project.timers.rows[0], (TimerRow{"1", "", "TON", "50", "0.1s", true}));
    EXPECT_EQ(project.timers.rows[1], (TimerRow{"2", "", "TOFF", "20", "1s", true}));
    ASSERT_EQ(project.counters.rows.size(), 1u);
    EXPECT_EQ(project.counters.rows[0], (CounterRow{"1", "Contador UP", "10", ""}));
}

// --- the window

TEST(TimerWindow, ActivationRebuildsBothTablesFromTheLadder) {
    // ativa rebuilds both tables from the program, stores the partial send setting and asks the
    // given function for each timer's tag. Here %T3 gets "Forno", and any other operand keeps its
    // own text.
    TimerWindow w;
    auto p = programOf({{"CUP1001000#%C1#10", "CUD1001000#%C2#3", "TON1001000#%T3#100#2#1"}});
    w.ativa(p, 2, [](std::string_view op) { return op == "%T3" ? "Forno" : std::string(op); });
    EXPECT_EQ(w.partialSend(), 2);
    ASSERT_EQ(w.counters().rows.size(), 2u);
    EXPECT_EQ(w.counters().rows[1], (CounterRow{"2", "Contador Up-Down", "3", ""}));
    EXPECT_EQ(w.timers().rows[0].tag, "Forno");
    // A counter deleted from the ladder is gone at the next activation.
    p.logic(1).element(0, 0).clear();
    w.editaPreset(0, "5");
    w.ativa(p, 0, {});
    ASSERT_EQ(w.counters().rows.size(), 1u);
    EXPECT_EQ(w.counters().rows[0].id, "2");
    EXPECT_TRUE(w.changedRows().empty());
    EXPECT_EQ(w.timers().rows[0].preset, "100"); // edits not applied are discarded
    // No counters: one empty row.
    w.ativa(ladder::TPrograma{}, 0, {});
    ASSERT_EQ(w.counters().rows.size(), 1u);
    EXPECT_TRUE(w.counters().rows[0].empty());
}

// Runs the edits in order on timers 3 and 4. Accepted: presets up to 65535 in plain digits, known
// bases, known kinds such as TP and TOFF, and rows inside the table. Refused: 65536, -1, blank,
// 1e3, 2s, TOF, and rows 5 and -1.
TEST(TimerWindow, EditsAddTheirRowOnceAndRefuseWhatTheColumnCannotHold) {
    struct Edit {
        const char* column;
        int row;
        const char* value;
        bool accepted;
    };
    const std::vector<Edit> edits = {
        {"PRESET", 1, "250", true},    {"BASE", 1, "0.01s", true}, {"TIPO", 0, "TP", true},
        {"ENVIAR", 1, "", true},       {"TIPO", 1, "TOFF", true},  {"PRESET", 0, "65535", true},
        {"PRESET", 0, "65536", false}, {"PRESET", 0, "-1", false}, {"PRESET", 0, "", false},
        {"PRESET", 0, "1e3", false},   {"BASE", 0, "2s", false},   {"TIPO", 0, "TOF", false},
        {"PRESET", 5, "1", false},     {"ENVIAR", -1, "", false},
    };
    // Timer 3 has preset 100 with field 3 = 2 (0.1s). Timer 4 has preset 1 with field 3 = 1 (1s).
    TimerWindow w;
    w.ativa(programOf({{"TON1001000#%T3#100#2#1", "TON1001000#%T4#1#1#1"}}), 0, {});
    for (const auto& e : edits) {
        const std::string col = e.column;
        bool ok = false;
        if (col == "PRESET") {
            ok = w.editaPreset(e.row, e.value);
        } else if (col == "BASE") {
            ok = w.editaBase(e.row, e.value);
        } else if (col == "TIPO") {
            ok = w.editaTipo(e.row, e.value);
        } else {
            // Clicking row 1's send column turns its send flag from the cell's 1 to off.
            ok = w.clicaEnviar(e.row);
        }
        EXPECT_EQ(ok, e.accepted) << col << " " << e.row << " " << e.value;
    }
    // Each row is listed once, in the order of its first accepted edit: row 1 was edited first,
    // then row 0. Refused edits add nothing.
    EXPECT_EQ(w.changedRows(), (std::vector<int>{1, 0}));
    // Row 0 keeps base 0.1s from field 3 of its cell, while row 1 holds every accepted edit made
    // to it.
    EXPECT_EQ(w.timers().rows[0], (TimerRow{"3", "%T3", "TP", "65535", "0.1s", true}));
    EXPECT_EQ(w.timers().rows[1], (TimerRow{"4", "%T4", "TOFF", "250", "0.01s", false}));
    EXPECT_EQ(w.timers().rows[1].sendText(), kNaoText);
}

// Runs once for OK and once for Cancel. The project's setting starts at 0, the window's at 1, and
// one preset edit is made. OK copies the setting and the timers into the project, marks it
// modified and leaves an update pending. Cancel changes none of these.
TEST(TimerWindow, OkStoresTheSettingAndRequestsTheUpdateCancelDoesNeither) {
    for (const bool ok : {true, false}) {
        project::Project project;
        project.record.config.envioParcial = 0;
        TimerWindow w;
        w.ativa(programOf({{"TON1001000#%T3#100#2#1"}}), 0, {});
        w.setPartialSend(1);
        w.editaPreset(0, "5");
        if (ok) {
            w.ok(project);
        } else {
            w.cancela();
        }
        EXPECT_EQ(project.record.config.envioParcial, ok ? 1 : 0);
        EXPECT_EQ(project.record.modified, ok);
        EXPECT_EQ(w.atualizacaoPendente(), ok);
        EXPECT_EQ(project.timers.rows[0].preset, ok ? "5" : "");
    }
}

// --- the update into the ladder

struct UpdateCase {
    const char* name;
    // The timer's cell in logic 2 before the update.
    std::string cell;
    // The window row for timer 3, which is marked changed.
    TimerRow row;
    // The cell's text after the update.
    std::string expected;
    std::string below; // the cell under the first cell after the update ("" when none)
};

// Logic 1 holds an OPR whose last operand is %T3. Logic 2 holds the timer cell at (0,0), with a
// cell of the same code at (0,1) under it. A changed row rewrites only the timer's own cell: field
// 2 takes the preset, field 3 the base's field, and field 4 the send flag as 1 or 0, appended when
// the cell had four fields. With TP at 0.001s the code becomes TPP, field 3 becomes 4, and the
// cell below follows as TPP2001000.
TEST(AtualizaTemporizadores, ChangedRowsReachTheTimersOwnCell) {
    const std::vector<UpdateCase> cases = {
        {"field 4 appended, SIM",
         "TON1001010#%T3#100#2",
         {"3", "", "TON", "100", "0.1s", true},
         "TON1001010#%T3#100#2#1",
         "TON2001000"},
        {"field 4 appended, NAO",
         "TON1001010#%T3#100#2",
         {"3", "", "TON", "100", "0.1s", false},
         "TON1001010#%T3#100#2#0",
         "TON2001000"},
        {"every column",
         "TON1001000#%T3#100#2#1",
         {"3", "", "TP", "7", "0.001s", false},
         "TPP1001000#%T3#7#4#0",
         "TPP2001000"},
        {"unknown kind and base leave code and field 3",
         "TOF1001000#%T3#100#2#1",
         {"3", "", "?", "9", "x", true},
         "TOF1001000#%T3#9#2#1",
         "TOF2001000"},
    };
    for (const auto& c : cases) {
        ladder::EditorSession s;
        s.program = programOf({{"OPR1001000#%MW1#+#%T3"}, {c.cell}});
        // The cell below is named from the timer cell's three-letter code followed by 2001000.
        s.program.logic(2).element(0, 1).set(c.cell.substr(0, 3) + "2001000");
        TimersTable t;
        t.rows = {c.row};
        // Row 0 is marked changed. The call empties the list once it has written the row.
        std::vector<int> changed{0};
        EXPECT_TRUE(AtualizaTemporizadores(s, t, changed)) << c.name;
        EXPECT_TRUE(changed.empty());
        EXPECT_EQ(s.program.logic(2).element(0, 0).text, c.expected) << c.name;
        EXPECT_EQ(s.program.logic(2).element(0, 1).text, c.below) << c.name;
        // The OPR ending in %T3 in the earlier logic is left alone.
        EXPECT_EQ(s.program.logic(1).element(0, 0).text, "OPR1001000#%MW1#+#%T3") << c.name;
    }
}

// Logic 1 is open with an uncommitted cell at (3,0). Row 0 sets timer 3 to 55 at 1s, row 1 is
// empty, and row 2 names timer 99, which has no cell. The open logic stays open, keeps its working
// copy and takes the new text in both the working copy and the program. Timer 4 in logic 2 is
// untouched.
TEST(AtualizaTemporizadores, TheOpenLogicStaysOpenAndFollows) {
    ladder::EditorSession s;
    s.program = programOf({{"TON1001000#%T3#100#2#1"}, {"TON1001000#%T4#1#1#1"}});
    ASSERT_TRUE(s.AbreLogica(1));
    // An uncommitted edit of the open logic is kept.
    s.workingCopy.element(3, 0).set("CNA1001000#%I0.1");
    TimersTable t;
    t.rows = {{"3", "", "TON", "55", "1s", true},
              {"", "", "", "", "", false},
              {"99", "", "TON", "1", "1s", true}};
    std::vector<int> changed{2, 1, 0};
    EXPECT_TRUE(AtualizaTemporizadores(s, t, changed));
    EXPECT_EQ(s.openLogic(), 1);
    EXPECT_EQ(s.workingCopy.element(3, 0).text, "CNA1001000#%I0.1");
    EXPECT_EQ(s.workingCopy.element(0, 0).text, "TON1001000#%T3#55#1#1");
    EXPECT_EQ(s.program.logic(1).element(0, 0).text, "TON1001000#%T3#55#1#1");
    EXPECT_EQ(s.program.logic(2).element(0, 0).text, "TON1001000#%T4#1#1#1");
    // Nothing to change: false.
    std::vector<int> again{0};
    EXPECT_FALSE(AtualizaTemporizadores(s, t, again));
}

// In each case timer 3 gets base 0.001s (field 4, controller code 3) through OK, and then one tick
// runs. With a project open, the tick returns true, sets the cell's field 3 to 4 and marks the
// project modified. It also writes code 3 at 0x1000 + 3 and the preset at 0x2000 + 2 × 3 = 0x2006,
// but not a preset that is no number. Without a project it writes nothing. The pending update ends
// either way.
TEST(UpdateTick, WritesValuesAndCellsMarksModifiedAndAlwaysEnds) {
    struct Case {
        const char* name;
        bool projectOpen;
        std::string cell;
        std::string expected;      // the cell after the tick
        std::optional<int> preset; // the value table at the preset's address
    };
    const std::vector<Case> cases = {
        {"project open", true, "TON1001000#%T3#100#2#1", "TON1001000#%T3#100#4#1", 100},
        {"no project open", false, "TON1001000#%T3#100#2#1", "TON1001000#%T3#100#2#1", {}},
        {"preset not a number", true, "TON1001000#%T3#abc#2#1", "TON1001000#%T3#abc#4#1", {}},
    };
    for (const auto& c : cases) {
        Workspace ws;
        ws.operands.map[MapKey::ADDTIMERBASE] = 0x1000;
        ws.operands.map[MapKey::ADDTIMERPRESET] = 0x2000;
        ws.session.projectOpen = c.projectOpen;
        ws.ladder.program = programOf({{c.cell}});
        TimerWindow& w = ws.timerWindow;
        w.ativa(ws.ladder.program, 0, {});
        ASSERT_TRUE(w.editaBase(0, "0.001s"));
        w.ok(ws.project);
        // Cleared after OK so that the check below sees only what the tick marks.
        ws.project.record.modified = false;
        EXPECT_EQ(w.tiqueAtualizacao(ws), c.projectOpen) << c.name;
        EXPECT_FALSE(w.atualizacaoPendente()) << c.name;
        EXPECT_EQ(ws.project.record.modified, c.projectOpen) << c.name;
        EXPECT_EQ(ws.ladder.program.logic(1).element(0, 0).text, c.expected) << c.name;
        const auto base = ws.monitor.valueAt(0x1003);
        EXPECT_EQ(base.has_value(), c.projectOpen) << c.name;
        if (base) {
            EXPECT_EQ(*base, 3) << c.name; // the controller's code, not field 3
        }
        const auto preset = ws.monitor.valueAt(0x2006);
        // Compared as optional<int>, so a missing value matches the expected {}.
        EXPECT_EQ(preset ? std::optional<int>(*preset) : std::nullopt, c.preset) << c.name;
    }
}

// Timer 3's blank preset writes no preset, but its 1s base still goes to 0x1003 as code 0. Row
// 70000 does not stop timer 4 after it. Timer 4's unknown base writes no base, but its preset 12
// reaches 0x2000 + 8.
TEST(UpdateTick, BlankPresetWritesNoValueAndTheUpdateGoesOn) {
    Workspace ws;
    ws.operands.map[MapKey::ADDTIMERBASE] = 0x1000;
    ws.operands.map[MapKey::ADDTIMERPRESET] = 0x2000;
    TimersTable t;
    t.rows = {{"3", "", "TON", "", "1s", true},
              {"70000", "", "TON", "1", "1s", true},
              {"4", "", "TON", "12", "bad", true}};
    GravaTabelaDeValores(ws.monitor, ws.operands.map, t);
    EXPECT_FALSE(ws.monitor.valueAt(0x2006));
    EXPECT_EQ(ws.monitor.valueAt(0x1003), 0);
    EXPECT_EQ(ws.monitor.valueAt(0x2008), 12);
    EXPECT_FALSE(ws.monitor.valueAt(0x1004));
    // Outside the value table: ignored.
    EXPECT_FALSE(ws.monitor.gravaValor(0x10000, 1));
    EXPECT_FALSE(ws.monitor.gravaValor(-1, 1));
}

// --- uploaded code

TEST(CodeTables, LinesWithTooFewParametersAddNoRow) {
    TimersTable t;
    CountersTable c;
    TabelasDoCodigo({"COUNTERUP(%I0.2)", "COUNTERUD(%I0.1,%I0.2,1)", "TIMERON(%I0.0)", "TIMERP",
                     "TIMEROFF(%I0.1,x)", "TIMERP(%I0.1,123456789012345678901)",
                     "TIMERON(%I0.0,4,B0)", "EP"},
                    t, c);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].id, "4");
    ASSERT_EQ(c.rows.size(), 1u);
    EXPECT_TRUE(c.rows[0].empty());
}

} // namespace
} // namespace velmora::comm
