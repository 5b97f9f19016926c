/*
 * Tests the table that maps a UI state to each named control's visibility and enabled flag, and
 * also checks the window title, F4 page switching and how uiStateOf reads a Workspace. The helpers
 * ui, clip and linked build UiState values with chosen inputs. tableStates gives the table's rows,
 * controlStates gives the applied list, in which not-built controls are forced disabled, and
 * stateOf looks a component up in either list. A parameterised suite walks named workflow
 * situations against expected pairs, and other tests sweep every combination from everyState for
 * rules that must hold in all of them. Later tests drive a Workspace over a pair of in-process
 * links to show that the link inputs come from the link control.
 */
#include "core/session/control_states.h"

#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"
#include "core/workspace.h"

#include "support/manual_timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace velmora {
namespace {

// Sets only the project flag, page, open-logic flag and kind, and leaves every other input at
// UiState's defaults. The default kind "LD" is the one editingPageOf maps to the Ladder page.
UiState ui(bool projectOpen, NotebookPage page, bool logicOpen = false, const char* kind = "LD") {
    UiState s;
    s.session.projectOpen = projectOpen;
    s.session.page = page;
    s.logicOpen = logicOpen;
    s.kind = kind;
    return s;
}

// A state with the clipboard's inputs: an area marked and copied, a logic and a block copied,
// steps to undo and redo, as `filled` says.
UiState clip(NotebookPage page, bool logicOpen, bool marked, bool copied, bool filled,
             bool projectOpen = true) {
    UiState s = ui(projectOpen, page, logicOpen);
    s.areaMarked = marked;
    s.areaCopied = copied;
    // One flag fills both the logic clipboard and the block and also sets undo and redo, so no
    // situation here can tell these four inputs apart.
    s.session.logicClipboardFilled = filled;
    s.blockFilled = filled;
    s.canUndo = filled;
    s.canRedo = filled;
    return s;
}

// One expected (visible, enabled) pair; visible nothing: the table leaves it to the owner.
struct Expect {
    const char* component;
    // This is compared with EXPECT_EQ against the row's visibility. So kNone does not mean "don't
    // care": it asserts that the row itself leaves visibility unset.
    std::optional<bool> visible;
    bool enabled;
};

// Used in the Expect tables wherever a row must leave visibility to the owner.
constexpr auto kNone = std::nullopt;

// The items that follow "project open" alone, on every page.
std::vector<Expect> projectLook(bool open) {
    // These are the expectations shared by every situation and decided by the project flag alone.
    // Page, logic and kind play no part in them.
    std::vector<Expect> e;
    // The four top menus are shown only with a project open, but stay enabled either way.
    for (const char* menu : {"miEdicao", "miExibir", "miFerramentas", "miCLP"}) {
        e.push_back({menu, open, true});
    }
    // These items keep the owner's visibility and are enabled only with a project open.
    for (const char* item :
         {"miFechar", "miSalvar", "miSalvarComo", "TbSalvar", "miGerais", "miInserirLogica",
          "miTabeladeSimbolos", "miTabeladeReceitas", "miTabeladeCompartilhamento"}) {
        e.push_back({item, kNone, open});
    }
    // New and open are enabled whether or not a project is open.
    for (const char* item : {"TbNovo", "TbAbrir", "miNovo", "miABrir"}) {
        e.push_back({item, kNone, true});
    }
    // The model's buttons.
    for (const char* tool :
         {"TBTOFF", "TBTP", "TBCDO", "TBCUD", "TbJUMP", "TbCALL", "TbPID", "TbCR", "Tbmovp_dest_B",
          "Tbmovp_ori_B", "Tbmovp_dest_W", "Tbmovp_ori_W", "TbTabSimb", "TbTabComp", "TbTabRec"}) {
        // Like the file items, these tools are enabled only while a project is open.
        e.push_back({tool, kNone, open});
    }
    return e;
}

// The left operand is taken by value, so the append goes into a copy and shared lists such as
// kEditingNotebook are left unchanged. If a component appears in both parts, each entry is checked
// against the same row.
std::vector<Expect> operator+(std::vector<Expect> a, const std::vector<Expect>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One parameter of the workflow suite: a named state, the pairs expected for some of its controls,
// and the expected title. Controls that are not listed are not checked in that situation.
struct Situation {
    const char* name;
    UiState state;
    std::vector<Expect> expected;
    const char* title; // with the project named "linha"
};

// GoogleTest finds this overload through argument-dependent lookup and uses it to print a
// parameter in failure messages. A failing case therefore shows its name rather than the struct's
// bytes.
void PrintTo(const Situation& s, std::ostream* os) {
    *os << s.name;
}

// Page 1 or 2 of an open project: the notebook buttons offer the HMI page only.
const std::vector<Expect> kEditingNotebook = {{"TbIHM", true, true},
                                              {"miIHM", true, true},
                                              {"TbLadder", false, true},
                                              {"miLadder", false, true},
                                              {"TbListaInstrucao", false, true}};

// ProgramStart uses a default UiState, which has no project, so the title carries no name. On the
// Hmi page the visible way back follows the kind. "LD" shows TbLadder and "ML" shows
// TbListaInstrucao, while TbIHM is hidden but still enabled.
const std::vector<Situation> kSituations = {
    {"ProgramStart", UiState{},
     projectLook(false) + std::vector<Expect>{{"TbCompila", kNone, false},
                                              {"TbInsereLogica", kNone, false},
                                              {"miInserirLinha", kNone, false},
                                              {"miInserirColuna", kNone, false},
                                              {"TbIHM", false, false},
                                              {"miIHM", false, false},
                                              {"TbLadder", false, true},
                                              {"miLadder", false, true},
                                              {"TbListaInstrucao", false, true},
                                              {"TbColar", kNone, false}},
     "Velmora"},
    {"LadderProjectNoLogic", ui(true, NotebookPage::Ladder),
     projectLook(true) + kEditingNotebook +
         std::vector<Expect>{{"TbCompila", kNone, false},
                             {"TbInsereLogica", kNone, true},
                             {"miInserirLinha", kNone, false},
                             {"miInserirColuna", kNone, false},
                             {"TbColar", kNone, false}},
     "Velmora - linha"},
    {"LadderProjectLogicOpen", ui(true, NotebookPage::Ladder, true),
     projectLook(true) + kEditingNotebook +
         std::vector<Expect>{{"TbCompila", kNone, true},
                             {"TbInsereLogica", kNone, false},
                             {"miInserirLinha", kNone, true},
                             {"miInserirColuna", kNone, true},
                             {"TbColar", kNone, false}},
     "Velmora - linha"},
    {"ListProjectOnPage2", ui(true, NotebookPage::InstructionList, false, "ML"),
     projectLook(true) + kEditingNotebook +
         std::vector<Expect>{{"TbCompila", kNone, false},
                             {"TbInsereLogica", kNone, true},
                             {"TbColar", kNone, true}},
     "Velmora - linha"},
    {"ListProjectOnPage2LogicOpen", ui(true, NotebookPage::InstructionList, true, "ML"),
     projectLook(true) + kEditingNotebook +
         std::vector<Expect>{{"TbCompila", kNone, true},
                             {"TbInsereLogica", kNone, false},
                             {"TbColar", kNone, true}},
     "Velmora - linha"},
    {"HmiPageOfLadderProjectLogicOpen", ui(true, NotebookPage::Hmi, true, "LD"),
     projectLook(true) + std::vector<Expect>{{"TbLadder", true, true},
                                             {"miLadder", true, true},
                                             {"TbListaInstrucao", false, true},
                                             {"TbIHM", false, true},
                                             {"miIHM", false, true},
                                             {"TbColar", kNone, false},
                                             {"TbCompila", kNone, false},
                                             {"TbInsereLogica", kNone, false}},
     "Velmora - linha"},
    {"HmiPageOfLadderProjectNoLogic", ui(true, NotebookPage::Hmi, false, "LD"),
     projectLook(true) + std::vector<Expect>{{"TbLadder", true, true},
                                             {"TbListaInstrucao", false, true},
                                             {"TbIHM", false, true},
                                             {"TbColar", kNone, false},
                                             {"TbCompila", kNone, false},
                                             {"TbInsereLogica", kNone, false}},
     "Velmora - linha"},
    {"HmiPageOfListProjectNoLogic", ui(true, NotebookPage::Hmi, false, "ML"),
     projectLook(true) + std::vector<Expect>{{"TbLadder", false, true},
                                             {"miLadder", false, true},
                                             {"TbListaInstrucao", true, true},
                                             {"TbIHM", false, true},
                                             {"miIHM", false, true},
                                             {"TbColar", kNone, false},
                                             {"TbCompila", kNone, false},
                                             {"TbInsereLogica", kNone, false}},
     "Velmora - linha"},
    {"HmiPageOfListProjectLogicOpen", ui(true, NotebookPage::Hmi, true, "ML"),
     projectLook(true) + std::vector<Expect>{{"TbListaInstrucao", true, true},
                                             {"TbLadder", false, true},
                                             {"TbCompila", kNone, false},
                                             {"TbInsereLogica", kNone, false}},
     "Velmora - linha"},
    // The clipboard and the history.
    {"LadderLogicOpenNothingCopied", ui(true, NotebookPage::Ladder, true),
     projectLook(true) + std::vector<Expect>{{"TbCopiar", kNone, false},
                                             {"TbRecortar", kNone, false},
                                             {"TbColar", kNone, false},
                                             {"miCopiarAreaMarcada", kNone, false},
                                             {"miColarAreaMarcada", kNone, false},
                                             {"miColarLogica", kNone, false},
                                             {"miApartirdoProprioPrograma", kNone, false},
                                             {"miAPartirdaAreaTransferencia", kNone, true},
                                             {"miCopiarLogica", kNone, true},
                                             {"miRecortaBlocoLogicas", kNone, true},
                                             {"miDesfazer", kNone, false},
                                             {"TbRefazer", kNone, false}},
     "Velmora - linha"},
    {"LadderAreaMarkedAndCopied", clip(NotebookPage::Ladder, true, true, true, true),
     projectLook(true) + std::vector<Expect>{{"TbCopiar", kNone, true},
                                             {"TbRecortar", kNone, true},
                                             {"TbColar", kNone, true},
                                             {"miCopiarAreaMarcada", kNone, true},
                                             {"miRecortarAreaMarcada", kNone, true},
                                             {"miColarAreaMarcada", kNone, true},
                                             {"miColarLogica", kNone, true},
                                             {"miApartirdoProprioPrograma", kNone, true},
                                             {"miDesfazer", kNone, true},
                                             {"TbDesfazer", kNone, true},
                                             {"miRefazer", kNone, true},
                                             {"TbRefazer", kNone, true}},
     "Velmora - linha"},
    {"AreaCopiedNoLogicOpen", clip(NotebookPage::Ladder, false, true, true, false),
     projectLook(true) + std::vector<Expect>{{"TbCopiar", kNone, false},
                                             {"TbColar", kNone, false},
                                             {"miColarAreaMarcada", kNone, false}},
     "Velmora - linha"},
    {"HmiPageAreaCopied", clip(NotebookPage::Hmi, true, true, true, false),
     projectLook(true) + std::vector<Expect>{{"TbCopiar", kNone, false},
                                             {"TbRecortar", kNone, false},
                                             {"TbColar", kNone, false}},
     "Velmora - linha"},
    {"ClosedWithHistory", clip(NotebookPage::Start, false, false, false, true, false),
     projectLook(false) + std::vector<Expect>{{"miDesfazer", kNone, false},
                                              {"miRefazer", kNone, false},
                                              {"miColarLogica", kNone, false},
                                              {"TbColar", kNone, false}},
     "Velmora"},
};

// The fixture adds nothing; each test reads everything from its Situation parameter.
class ControlSituation : public ::testing::TestWithParam<Situation> {};

// Each listed component must have a row. The ASSERT ends the situation at the first missing row,
// and visible and enabled are then compared exactly. With the project name "linha", an open
// project gives "Velmora - linha" and a closed one gives "Velmora".
TEST_P(ControlSituation, GivesTheLookTheWorkflowDescribes) {
    const Situation& s = GetParam();
    // This reads tableStates, not controlStates, so the not-built override does not apply: the
    // situations check the rows as the table writes them.
    const std::vector<ControlState> states = tableStates(s.state);
    for (const Expect& e : s.expected) {
        const auto got = stateOf(states, e.component);
        ASSERT_TRUE(got.has_value()) << e.component;
        EXPECT_EQ(got->visible, e.visible) << e.component;
        EXPECT_EQ(got->enabled, e.enabled) << e.component;
    }
    EXPECT_EQ(windowTitle(s.state, "linha"), s.title);
}

// Each test is named after Situation::name. GoogleTest requires these names to be unique and made
// only of letters, digits and underscores, which every kSituations name is.
INSTANTIATE_TEST_SUITE_P(Workflow, ControlSituation, ::testing::ValuesIn(kSituations),
                         [](const auto& info) { return std::string(info.param.name); });

// Every combination of the inputs this table reads.
std::vector<UiState> everyState() {
    // Builds 2 projects × 2 logic flags × 2 kinds × 4 pages = 32 states. Pages are made by casting
    // 0 to 3 to NotebookPage.
    std::vector<UiState> all;
    for (const bool project : {false, true}) {
        for (const bool logic : {false, true}) {
            for (const char* kind : {"LD", "ML"}) {
                for (int page = 0; page <= 3; ++page) {
                    all.push_back(ui(project, static_cast<NotebookPage>(page), logic, kind));
                }
            }
        }
    }
    return all;
}

// With the project closed on the Start page, an open logic and either kind must still give exactly
// the default state's full row list. This holds both before and after the not-built override, and
// the title drops the name.
TEST(ControlStates, CloseGivesExactlyTheLookOfProgramStart) {
    // Close keeps the data: the kind, a link, even a logic left open. Only the flag and the
    // page change.
    const auto start = tableStates(UiState{});
    for (const bool logic : {false, true}) {
        for (const char* kind : {"LD", "ML"}) {
            UiState closed = ui(false, NotebookPage::Start, logic, kind);
            EXPECT_EQ(tableStates(closed), start) << kind << logic;
            EXPECT_EQ(controlStates(closed), controlStates(UiState{}));
            EXPECT_EQ(windowTitle(closed, "linha"), "Velmora");
        }
    }
}

// In all 32 states, miIHM and miLadder must match TbIHM and TbLadder in visibility and enabled.
// The direct dereference requires all four to have a row in every state.
TEST(ControlStates, MenuItemsFollowTheirNotebookButtons) {
    for (const UiState& s : everyState()) {
        const auto states = tableStates(s);
        EXPECT_EQ(stateOf(states, "miIHM")->visible, stateOf(states, "TbIHM")->visible);
        EXPECT_EQ(stateOf(states, "miIHM")->enabled, stateOf(states, "TbIHM")->enabled);
        EXPECT_EQ(stateOf(states, "miLadder")->visible, stateOf(states, "TbLadder")->visible);
        EXPECT_EQ(stateOf(states, "miLadder")->enabled, stateOf(states, "TbLadder")->enabled);
    }
}

// Each visibility optional is dereferenced, so all three buttons must have a definite visibility
// in every state. With no project, none is shown. With one, exactly one is shown: for example, an
// LD project on the Hmi page shows only TbLadder, giving 1. On the Start page of an open project,
// the one shown is TbIHM.
TEST(ControlStates, AtMostOneNotebookButtonOffersAnotherPage) {
    // On page 3 exactly one way back; on the other pages of a project only the HMI button.
    for (const UiState& s : everyState()) {
        const auto states = tableStates(s);
        const int shown = int(*stateOf(states, "TbIHM")->visible) +
                          int(*stateOf(states, "TbLadder")->visible) +
                          int(*stateOf(states, "TbListaInstrucao")->visible);
        const bool project = s.session.projectOpen;
        const bool onStart = s.session.page == NotebookPage::Start;
        EXPECT_EQ(shown, project ? 1 : 0);
        if (project && onStart) {
            EXPECT_TRUE(*stateOf(states, "TbIHM")->visible);
        }
    }
}

// In all 32 states, each not-built control appears in the applied list and is disabled. All other
// rows must appear in the applied list exactly as in the table, with optional and flags equal.
TEST(ControlStates, NotBuiltComponentsStayDisabledWhateverTheState) {
    for (const UiState& s : everyState()) {
        const auto table = tableStates(s);
        const auto applied = controlStates(s);
        for (const std::string_view name : notBuiltControls()) {
            const auto got = stateOf(applied, name);
            ASSERT_TRUE(got.has_value()) << name;
            EXPECT_FALSE(got->enabled) << name;
            // A row's visibility still applies; without a row the owner keeps it.
            const auto row = stateOf(table, name);
            EXPECT_EQ(got->visible, row ? row->visible : std::nullopt) << name;
        }
        // Built rows are applied as written.
        for (const ControlState& t : table) {
            if (!isNotBuilt(t.component)) {
                EXPECT_EQ(stateOf(applied, t.component), t);
            }
        }
    }
    // The project menus are shown while the commands inside are still being built.
    const auto applied = controlStates(ui(true, NotebookPage::Ladder));
    EXPECT_EQ(stateOf(applied, "miCLP")->visible, true);
    EXPECT_TRUE(stateOf(applied, "miSalvar")->enabled);
    // With a project open on the Ladder page, miBuscaInstrucao is expected disabled while
    // miSalvar, TBTOFF and TbInsereLogica stay enabled.
    EXPECT_FALSE(stateOf(applied, "miBuscaInstrucao")->enabled);
    EXPECT_TRUE(stateOf(applied, "TBTOFF")->enabled);
    EXPECT_TRUE(stateOf(applied, "TbInsereLogica")->enabled);
}

// Printing is enabled only with a project open, the mode Idle and monitoring off; an open logic
// makes no difference. A busy link is modelled here by CommMode::Download. The test reads
// controlStates, so any not-built override is included.
TEST(ControlStates, PrintingWaitsWhileACommandProcedureRuns) {
    struct Case {
        bool projectOpen, logicOpen, linkBusy, monitoring, enabled;
    };
    const std::vector<Case> cases = {
        {true, false, false, false, true},   {true, true, false, false, true},
        {true, false, true, false, false},   {true, false, false, true, false},
        {false, false, false, false, false},
    };
    for (const Case& c : cases) {
        UiState s = ui(c.projectOpen, NotebookPage::Ladder, c.logicOpen);
        s.session.mode = c.linkBusy ? CommMode::Download : CommMode::Idle;
        s.monitoring = c.monitoring;
        const auto applied = controlStates(s);
        for (const char* name : {"TbImprimir", "miImprimir"}) {
            ASSERT_TRUE(stateOf(applied, name).has_value()) << name;
            EXPECT_EQ(stateOf(applied, name)->enabled, c.enabled)
                << name << " busy " << c.linkBusy << " monitoring " << c.monitoring;
        }
    }
}

// Checks that the rows, the not-built names and the always-available names each hold no
// duplicates. An always-available name may have no row and may not be marked not built. The
// applied list for the default state must equal the union of row and not-built names, each once,
// so always-available controls never appear in it.
TEST(ControlStates, EachComponentIsNamedOnceAcrossTheLists) {
    std::set<std::string_view> rows;
    for (const ControlRow& r : controlRows()) {
        EXPECT_TRUE(rows.insert(r.component).second) << "two rows for " << r.component;
    }
    std::set<std::string_view> notBuilt;
    for (const std::string_view name : notBuiltControls()) {
        EXPECT_TRUE(notBuilt.insert(name).second) << "twice not built: " << name;
    }
    std::set<std::string_view> always;
    for (const std::string_view name : alwaysAvailableControls()) {
        EXPECT_TRUE(always.insert(name).second) << "twice always available: " << name;
        EXPECT_FALSE(rows.count(name)) << name << " has a row and is always available";
        EXPECT_FALSE(notBuilt.count(name)) << name << " is not built and always available";
    }
    std::set<std::string_view> applied;
    for (const ControlState& s : controlStates(UiState{})) {
        EXPECT_TRUE(applied.insert(s.component).second) << "applied twice: " << s.component;
    }
    std::set<std::string_view> expected = rows;
    expected.insert(notBuilt.begin(), notBuilt.end());
    EXPECT_EQ(applied, expected);
}

TEST(ControlStates, RulesHoldWhenEveryConditionDoes) {
    // when builds a rule that holds only if every listed condition holds. The next three checks
    // drop each condition in turn and then supply both.
    const Rule both = when({Condition::ProjectOpen, Condition::LogicOpen});
    EXPECT_FALSE(holds(both, ui(true, NotebookPage::Ladder)));
    EXPECT_FALSE(holds(both, ui(false, NotebookPage::Ladder, true)));
    EXPECT_TRUE(holds(both, ui(true, NotebookPage::Ladder, true)));
    // In all 32 states, each pair of opposite conditions must disagree, and EditingPage must hold
    // exactly on the Ladder and InstructionList pages.
    for (const UiState& s : everyState()) {
        EXPECT_TRUE(holds(kAlways, s));
        EXPECT_NE(holds(Condition::LogicOpen, s), holds(Condition::NoLogicOpen, s));
        EXPECT_NE(holds(Condition::HmiPage, s), holds(Condition::NotHmiPage, s));
        EXPECT_NE(holds(Condition::LadderKind, s), holds(Condition::OtherKind, s));
        EXPECT_EQ(holds(Condition::EditingPage, s),
                  s.session.page == NotebookPage::Ladder ||
                      s.session.page == NotebookPage::InstructionList);
    }
    // An odd rule decides by itself; the set beside it is not read.
    Rule odd = when({Condition::ProjectOpen});
    // This predicate reads only the link. It holds with no project open even though ProjectOpen is
    // in the set, and it fails with a project open but no connection.
    odd.odd = [](const UiState& s) { return s.session.link == LinkState::Connected; };
    UiState connected = ui(false, NotebookPage::Start);
    connected.session.link = LinkState::Connected;
    EXPECT_TRUE(holds(odd, connected));
    EXPECT_FALSE(holds(odd, ui(true, NotebookPage::Start)));
}

// With a project open, the title is "Velmora - " followed by the name; without one it is
// "Velmora". editingPageOf maps "LD" to Ladder and any other kind shown here, including the empty
// one, to InstructionList.
TEST(ControlStates, TitleAndTheLadderButtonsPage) {
    UiState open = ui(true, NotebookPage::Ladder);
    EXPECT_EQ(windowTitle(open, "linha"), "Velmora - linha");
    EXPECT_EQ(windowTitle(open, "obra \xE7"), "Velmora - obra \xE7"); // the name's own bytes
    EXPECT_EQ(windowTitle(UiState{}, "linha"), "Velmora");
    EXPECT_EQ(editingPageOf("LD"), NotebookPage::Ladder);
    EXPECT_EQ(editingPageOf("ML"), NotebookPage::InstructionList);
    EXPECT_EQ(editingPageOf(""), NotebookPage::InstructionList);
}

// In an open project, F4 swaps Ladder and InstructionList and sends Hmi and Start to
// InstructionList. Without a project, the page does not change. Every case uses the default "LD"
// kind, so from Hmi it still goes to InstructionList rather than to the kind's own page.
TEST(ControlStates, F4SwitchesTheEditingPagesOfAnOpenProjectOnly) {
    struct Case {
        bool project;
        NotebookPage from;
        NotebookPage to;
    } cases[] = {
        {true, NotebookPage::Ladder, NotebookPage::InstructionList},
        {true, NotebookPage::InstructionList, NotebookPage::Ladder},
        {true, NotebookPage::Hmi, NotebookPage::InstructionList},
        {true, NotebookPage::Start, NotebookPage::InstructionList},
        {false, NotebookPage::Start, NotebookPage::Start},
        {false, NotebookPage::Ladder, NotebookPage::Ladder},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pageAfterF4(ui(c.project, c.from)), c.to)
            << c.project << " " << static_cast<int>(c.from);
    }
}

// The link's inputs of a state.
UiState linked(bool project, CommMode mode, LinkState link, bool online, const char* panel,
               bool portReady = true, bool monitoring = false) {
    // Always on the Ladder page. The port is ready and monitoring is off unless stated. The panel
    // text is case-sensitive in effect: "Stop" disables TbStop and "Run" disables TbRun, while
    // "STOP" disables neither.
    UiState s = ui(project, NotebookPage::Ladder);
    s.session.mode = mode;
    s.session.link = link;
    s.online = online;
    s.controllerPanel = panel;
    s.session.portReady = portReady;
    s.monitoring = monitoring;
    return s;
}

// The ten controls whose enabled flags TheLinkButtonsFollow... compares as one set.
const char* const kLinkButtons[] = {
    "TbConectar", "TbDesconectar", "TbDownLoad",     "TbUpload",  "TbRun",
    "TbStop",     "TbMonitorar",   "miApagaMemoria", "miCompara", "MIConfiguraComunicacao"};

// Collects the names enabled in the table rows. The direct dereference requires each of the ten to
// have a row.
std::set<std::string> enabledLinkButtons(const UiState& s) {
    std::set<std::string> on;
    const auto states = tableStates(s);
    for (const char* name : kLinkButtons) {
        if (stateOf(states, name)->enabled) {
            on.insert(name);
        }
    }
    return on;
}

TEST(ControlStates, TheLinkButtonsFollowModeLinkOnlineProjectAndTheControllerPanel) {
    using M = CommMode;
    using L = LinkState;
    // These are the eight buttons enabled when connected, online and idle with a project open and
    // "STOP" on the panel. They exclude only TbConectar and MIConfiguraComunicacao.
    const std::set<std::string> controller = {"TbDesconectar",  "TbDownLoad", "TbUpload",
                                              "TbRun",          "TbStop",     "TbMonitorar",
                                              "miApagaMemoria", "miCompara"};
    // Both TbConectar and MIConfiguraComunicacao appear only while not connected, and TbConectar
    // also needs a ready port. Without a project, TbStop is on at program start but not once a
    // project is open. Any mode other than Idle turns all ten off.
    struct Case {
        const char* name;
        UiState state;
        std::set<std::string> enabled;
    } cases[] = {
        // Program start: of the link buttons only stop; connect once a port is in place.
        {"StartNoPort",
         linked(false, M::Idle, L::NotConnected, false, "", false),
         {"TbStop", "MIConfiguraComunicacao"}},
        {"StartWithPort",
         linked(false, M::Idle, L::NotConnected, false, ""),
         {"TbConectar", "TbStop", "MIConfiguraComunicacao"}},
        {"ProjectNotConnected",
         linked(true, M::Idle, L::NotConnected, false, ""),
         {"TbConectar", "MIConfiguraComunicacao"}},
        // Connecting: only disconnect.
        {"Connecting", linked(true, M::Idle, L::Connecting, false, "STOP"), {"TbDesconectar"}},
        {"ConnectedState unknown", linked(true, M::Idle, L::Connected, true, "STOP"), controller},
        // No project: of what connect enables, only upload and disconnect (stop goes out
        // without a project anyway).
        {"ConnectedNoProject",
         linked(false, M::Idle, L::Connected, true, "STOP"),
         {"TbDesconectar", "TbUpload", "TbStop"}},
        // "Run" keeps run disabled, also on a reconnect; "Stop" keeps stop disabled.
        {"Running",
         linked(true, M::Idle, L::Connected, true, "Run"),
         {"TbDesconectar", "TbDownLoad", "TbUpload", "TbStop", "TbMonitorar", "miApagaMemoria",
          "miCompara"}},
        {"Stopped",
         linked(true, M::Idle, L::Connected, true, "Stop"),
         {"TbDesconectar", "TbDownLoad", "TbUpload", "TbRun", "TbMonitorar", "miApagaMemoria",
          "miCompara"}},
        // A procedure in progress: nothing starts another.
        {"RunInProgress", linked(true, M::Run, L::Connected, true, "STOP"), {}},
        {"EraseInProgress", linked(true, M::Erase, L::Connected, true, "Run"), {}},
        {"StopWithoutProject", linked(false, M::Stop, L::Connected, true, "STOP"), {}},
        // After the controller fell silent: the look of a disconnected link.
        {"AfterTimeOut",
         linked(true, M::Idle, L::NotConnected, false, "Run"),
         {"TbConectar", "MIConfiguraComunicacao"}},
        {"AfterTimeOutNoPort",
         linked(true, M::Idle, L::NotConnected, false, "Run", false),
         {"MIConfiguraComunicacao"}},
        // Connected without the online flag: nothing of the controller's.
        {"ConnectedOffline", linked(true, M::Idle, L::Connected, false, "STOP"), {"TbDesconectar"}},
    };
    // The whole enabled set is compared, so an extra enabled button fails a case as surely as a
    // missing one.
    for (const Case& c : cases) {
        EXPECT_EQ(enabledLinkButtons(c.state), c.enabled) << c.name;
    }
}

// Sweeps 2 × 3 × 3 × 2 × 4 × 2 = 288 states, all with the port ready.
TEST(ControlStates, TheClpMenuMirrorsTheLinkButtons) {
    const std::pair<const char*, const char*> mirrors[] = {
        {"miConectar", "TbConectar"}, {"miDesconectar", "TbDesconectar"},
        {"miDownLoad", "TbDownLoad"}, {"miUpLoad", "TbUpload"},
        {"miRun", "TbRun"},           {"miStop", "TbStop"}};
    for (const bool project : {false, true}) {
        for (const CommMode mode : {CommMode::Idle, CommMode::Run, CommMode::Monitoring}) {
            for (const LinkState link :
                 {LinkState::NotConnected, LinkState::Connecting, LinkState::Connected}) {
                for (const bool online : {false, true}) {
                    for (const char* panel : {"", "STOP", "Stop", "Run"}) {
                        for (const bool monitoring : {false, true}) {
                            const UiState s =
                                linked(project, mode, link, online, panel, true, monitoring);
                            const auto states = tableStates(s);
                            // Each of the six CLP menu items must be enabled exactly when its
                            // toolbar button is.
                            for (const auto& [item, button] : mirrors) {
                                EXPECT_EQ(stateOf(states, item)->enabled,
                                          stateOf(states, button)->enabled)
                                    << item;
                            }
                            // The monitor item also while monitoring hides the button.
                            EXPECT_EQ(stateOf(states, "miMonitorar")->enabled,
                                      stateOf(states, "TbMonitorar")->enabled || monitoring);
                        }
                    }
                }
            }
        }
    }
}

TEST(ControlStates, TheLinkInputsComeFromTheLinkControlOnly) {
    // Each link end has its own timers, and the workspace's comm gets a third set, so each side
    // advances only when the test pumps it.
    test::ManualTimers commTimers, pcTimers, plcTimers;
    comm::InProcessLink pc{pcTimers}, plc{plcTimers};
    pc.connectTo(plc);
    ASSERT_TRUE(pc.open() && plc.open());
    // The controller end answers every frame it receives with the frame MontaQuadro(2) builds.
    plc.onReceive([&](const Bytes&) { plc.write(*comm::MontaQuadro(2)); });
    Workspace ws;
    ws.comm.setTimers(&commTimers);
    ws.comm.setLink(&pc);
    // Six rounds of zero-time advances on both ends let the exchange started by conecta finish
    // before the state is read. The test time never moves.
    auto pump = [&] {
        for (int i = 0; i < 6; ++i) {
            pcTimers.advance(0);
            plcTimers.advance(0);
        }
    };
    // What the session writes is not read: the link control says not connected.
    ws.session.link = LinkState::Connected;
    ws.session.mode = CommMode::Run;
    UiState s = uiStateOf(ws);
    EXPECT_EQ(s.session.link, LinkState::NotConnected);
    EXPECT_EQ(s.session.mode, CommMode::Idle);
    EXPECT_FALSE(s.online);
    // conecta must succeed, and the state reads Connecting until the controller's answer has gone
    // through.
    ASSERT_TRUE(ws.link.conecta());
    EXPECT_EQ(uiStateOf(ws).session.link, LinkState::Connecting);
    pump();
    s = uiStateOf(ws);
    EXPECT_EQ(s.session.link, LinkState::Connected);
    EXPECT_TRUE(s.online);
    // Disconnecting takes effect at once: no pumping is needed before the state reads NotConnected
    // and not online.
    ws.link.desconecta();
    s = uiStateOf(ws);
    EXPECT_EQ(s.session.link, LinkState::NotConnected);
    EXPECT_FALSE(s.online);
    ws.comm.setLink(nullptr);
    ws.comm.setTimers(nullptr);
}

TEST(ControlStates, TheWorkspaceGivesTheInputs) {
    Workspace ws;
    // A fresh Workspace must produce the same rows as a default UiState.
    EXPECT_EQ(tableStates(uiStateOf(ws)), tableStates(UiState{}));
    ws.session.projectOpen = true;
    ws.session.page = NotebookPage::Hmi;
    ws.project.record.kind = "ML";
    // AbreLogica(1) must succeed on a fresh workspace; the logic it opens is what uiStateOf
    // reports as logicOpen.
    ASSERT_TRUE(ws.ladder.AbreLogica(1));
    const UiState s = uiStateOf(ws);
    EXPECT_TRUE(s.session.projectOpen);
    EXPECT_EQ(s.session.page, NotebookPage::Hmi);
    EXPECT_TRUE(s.logicOpen);
    EXPECT_EQ(s.kind, "ML");
    // The project's name is not what makes it open.
    ws.session.projectOpen = false;
    ws.project.record.name = "linha";
    EXPECT_FALSE(uiStateOf(ws).session.projectOpen);
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

// A closed project enables nothing. An open "LD" project enables the three search items, and the
// next-search item only when the search can continue. An "ML" project disables all four even when
// the search can continue. miReferenciaCruzada follows the open flag alone, kind aside. The test
// reads controlStates, so not-built overrides apply.
TEST(ControlStates, TheOperandSearchCommandsFollowTheProjectAndTheSearch) {
    struct Case {
        bool open;
        const char* kind;
        bool goesOn;
        bool search;
        bool next;
    };
    for (const Case& c :
         {Case{false, "LD", true, false, false}, Case{true, "LD", false, true, false},
          Case{true, "LD", true, true, true}, Case{true, "ML", true, false, false}}) {
        Workspace ws;
        ws.session.projectOpen = c.open;
        ws.project.record.kind = c.kind;
        // canContinue alone is not enough: the first case sets it on a closed project and still
        // expects the next-search item off.
        ws.search.canContinue = c.goesOn;
        const auto states = controlStates(uiStateOf(ws));
        for (const char* name :
             {"miBuscaOperando", "miBuscaOperandoPorSimbolo", "miSubstituirOperando"}) {
            ASSERT_TRUE(stateOf(states, name)) << name;
            EXPECT_EQ(stateOf(states, name)->enabled, c.search) << name << " " << c.kind;
        }
        EXPECT_EQ(stateOf(states, "miProximaBuscaOperando")->enabled, c.next);
        EXPECT_EQ(stateOf(states, "miReferenciaCruzada")->enabled, c.open);
    }
}

// The clock item needs an Idle mode, a connection, the online flag and a project open. The panel
// text does not matter, since "Run" and "STOP" both enable it. Any other mode turns it off,
// including Clock itself.
TEST(ControlStates, TheClockItemIsOnlyForAnIdleConnectedControllerWithAProject) {
    using M = CommMode;
    using L = LinkState;
    const struct {
        const char* name;
        UiState state;
        bool enabled;
    } cases[] = {
        {"Start", linked(false, M::Idle, L::NotConnected, false, ""), false},
        {"ProjectNotConnected", linked(true, M::Idle, L::NotConnected, false, ""), false},
        {"Connecting", linked(true, M::Idle, L::Connecting, false, "STOP"), false},
        {"Connected", linked(true, M::Idle, L::Connected, true, "STOP"), true},
        {"Running", linked(true, M::Idle, L::Connected, true, "Run"), true},
        {"ConnectedNoProject", linked(false, M::Idle, L::Connected, true, "STOP"), false},
        {"ClockInProgress", linked(true, M::Clock, L::Connected, true, "STOP"), false},
        {"ConnectedOffline", linked(true, M::Idle, L::Connected, false, "STOP"), false},
        {"Monitoring", linked(true, M::Monitoring, L::Connected, true, "Run", true, true), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stateOf(tableStates(c.state), "miConfigurarelogio")->enabled, c.enabled)
            << c.name;
    }
}

// The monitoring look: while monitoring runs (mode monitoring, connected and online) the
// project, editing, tool, settings and help commands wait and the CLP menu stays; from the
// first answer TbPMonitorar takes TbMonitorar's place. Afterwards, idle and connected again,
// everything is back.
TEST(ControlStates, TheMonitoringLook) {
    // monitoring is the flag the table reads for waiting, and look sets monitoringLook, which
    // swaps the two monitor buttons. FirstExchange has monitoring on but the look off, so
    // TbMonitorar is still shown yet disabled and TbPMonitorar is hidden.
    struct Case {
        const char* name;
        bool monitoring, look;
        CommMode mode;
    };
    const Case cases[] = {
        {"Before", false, false, CommMode::Idle},
        {"FirstExchange", true, false, CommMode::Monitoring},
        {"Monitoring", true, true, CommMode::Monitoring},
        {"After", false, false, CommMode::Idle},
    };
    const char* const waiting[] = {
        "TbNovo",        "TbAbrir",       "TbSalvar", "TbImprimir",      "TbRecortar",
        "TbCopiar",      "TbColar",       "TbHelp",   "TbIHM",           "TbDesconectar",
        "TbDownLoad",    "TbUpload",      "TbRun",    "TbStop",          "miProjeto",
        "miEdicao",      "miFerramentas", "miAjuda",  "miConfiguracoes", "miCompara",
        "miApagaMemoria"};
    for (const Case& c : cases) {
        // With "Stop" on the panel, TbStop is disabled in every case. That is why the waiting
        // check below leaves it out of the free set.
        UiState s = linked(true, c.mode, LinkState::Connected, true, "Stop", true, c.monitoring);
        s.session.page = NotebookPage::InstructionList; // copy and paste act on the memo here
        s.monitoringLook = c.look;
        const auto states = controlStates(s);
        // free is true in Before and After. The listed commands are enabled then, and disabled in
        // both monitoring cases.
        const bool free = !c.monitoring;
        for (const char* name : waiting) {
            const auto got = stateOf(states, name);
            ASSERT_TRUE(got.has_value()) << name;
            // Stop is disabled by "Stop" on the panel whatever monitoring does.
            EXPECT_EQ(got->enabled, free && std::string(name) != "TbStop") << c.name << " " << name;
        }
        // The CLP menu, the monitor item, miTabMon and miTabeladeForce stay enabled in all four
        // cases, monitoring or not.
        EXPECT_TRUE(stateOf(states, "miCLP")->enabled) << c.name;
        EXPECT_TRUE(stateOf(states, "miMonitorar")->enabled) << c.name;
        EXPECT_EQ(stateOf(states, "TbMonitorar")->visible, !c.look) << c.name;
        // TbMonitorar is disabled during both monitoring cases, including FirstExchange, where it
        // is still visible.
        EXPECT_EQ(stateOf(states, "TbMonitorar")->enabled, free) << c.name;
        EXPECT_EQ(stateOf(states, "TbPMonitorar")->visible, c.look) << c.name;
        EXPECT_EQ(stateOf(states, "TbPMonitorar")->enabled, c.look) << c.name;
        EXPECT_FALSE(stateOf(states, "TbCompila")->enabled) << c.name; // no logic open
        EXPECT_TRUE(stateOf(states, "miTabMon")->enabled) << c.name;
        EXPECT_TRUE(stateOf(states, "miTabeladeForce")->enabled) << c.name;
    }
}

} // namespace
} // namespace velmora
