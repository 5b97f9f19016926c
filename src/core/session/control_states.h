#pragma once

// What the main window shows and allows, decided in one place: a table with one row per
// component (menu, menu item, tool button) saying when it is visible and when it is enabled,
// read from a small set of inputs. Commands never set controls by hand: they change the
// inputs, and the window applies the table again. A component whose command is not built yet
// is on the not-built list and stays disabled whatever the state.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

struct Workspace;

// The pages of the main window's notebook.
enum class NotebookPage : int { Start = 0, Ladder = 1, InstructionList = 2, Hmi = 3 };

// The communication mode and, in mode idle, the state of the link, numbered as the command
// procedures number them.
enum class CommMode : int {
    Idle = 1,
    Download = 2,
    Upload = 3,
    Run = 4,
    Stop = 5,
    Clock = 6,
    Erase = 7,
    Compare = 8,
    Monitoring = 9,
    TimerCounterUpload = 11,
};
enum class LinkState : int { NotConnected = 1, Connecting = 2, Connected = 3 };

// The window state that has no other owner, kept in the Workspace as `session`.
struct SessionState {
    // A project is open. A flag of its own: closing a project keeps its data in memory until
    // the next new or open replaces it, so the name says nothing about it.
    bool projectOpen = false;
    NotebookPage page = NotebookPage::Start;
    // The link's mode and state as the table reads them: uiStateOf takes them from the
    // workspace's link control, whatever is written here.
    CommMode mode = CommMode::Idle;
    LinkState link = LinkState::NotConnected;
    bool controllerRunning = false; // the controller's status panel reads "Run"
    // A port is open or the simulator is on: TbConectar may connect (program start and the
    // port dialog decide).
    bool portReady = false;
    bool logicClipboardFilled = false; // "Colar lógica" has a logic to paste
    // The folder the project dialogs start in: follows every save and open (empty: the
    // start-up folder's projetos/).
    std::filesystem::path projectFolder;
    // The open project was read from the older layout and not yet saved: the first save over
    // its key file asks first.
    bool olderLayoutUnsaved = false;
};

// Every input of the control table.
struct UiState {
    SessionState session;
    bool logicOpen = false;    // the working copy's number is not -1
    std::string kind = "LD";   // the project's kind: "LD" ladder, "ML" instruction list
    bool areaMarked = false;   // an area of the open logic is marked
    bool areaCopied = false;   // an area was copied or cut: the area paste has cells
    bool blockFilled = false;  // the block buffer holds a block
    bool canUndo = false;      // a ladder edit can be undone
    bool canRedo = false;      // an undone ladder edit can be redone
    bool searchGoesOn = false; // "Próxima busca operando" can continue the last search
    bool monitoring = false;   // operands are watched live: the panel page is refused
    // The monitoring look, on from the first answer until monitoring ends: TbPMonitorar in
    // the place of TbMonitorar.
    bool monitoringLook = false;
    bool online = false; // the controller answered a connect (from the link control)
    // Status panel 1, the controller's state: empty at start, "STOP" once a connect went out,
    // then "Stop" or "Run" from the controller's answers.
    std::string controllerPanel;
    // The panel editor's own table (its tool bar, copy and paste of pages), by component.
    std::vector<std::pair<std::string_view, bool>> hmiControls;
};

// The inputs as the workspace holds them now.
UiState uiStateOf(const Workspace& ws);

// The conditions a row can require. A row holds when every condition it names holds.
enum class Condition : unsigned {
    ProjectOpen,
    LogicOpen,
    NoLogicOpen,
    EditingPage, // the ladder page or the instruction-list page
    HmiPage,
    NotHmiPage,
    LadderKind, // the project's kind is "LD"
    OtherKind,  // any other kind
    AreaMarked,
    AreaCopied,
    LogicCopied, // the logic clipboard holds a logic
    BlockFilled,
    CanUndo,
    CanRedo,
    SearchGoesOn,
    Count
};

bool holds(Condition condition, const UiState& state);

// When a row holds: every condition of `all` (none: always), or, for a rule that no set of
// conditions says, the function `odd` instead.
struct Rule {
    std::uint32_t all = 0;
    bool (*odd)(const UiState&) = nullptr;
};

constexpr Rule when(std::initializer_list<Condition> conditions) {
    Rule rule;
    for (const Condition c : conditions) {
        rule.all |= std::uint32_t{1} << static_cast<unsigned>(c);
    }
    return rule;
}
inline constexpr Rule kAlways{};

bool holds(const Rule& rule, const UiState& state);

struct ControlRow {
    std::string_view component;  // the objectName of the menu, item or tool button
    std::optional<Rule> visible; // nothing: visibility stays with the control's owner
    Rule enabled;
};

// What one component must look like.
struct ControlState {
    std::string_view component;
    std::optional<bool> visible; // nothing: left as the owner set it
    bool enabled = false;
    bool operator==(const ControlState&) const = default;
};

// The rows.
std::span<const ControlRow> controlRows();
// Components whose command is not built yet: present and disabled whatever the state. A
// component may have a row as well; it takes effect once the component leaves this list.
std::span<const std::string_view> notBuiltControls();
// Components of the menus and tool bars that no state changes: the program's own items, the
// language, the display modes, the keep-tool button, help, and the ladder tools that do not
// depend on the controller model.
std::span<const std::string_view> alwaysAvailableControls();

bool isNotBuilt(std::string_view component);

// The rows as written, one state per row, in table order.
std::vector<ControlState> tableStates(const UiState& state);
// What the window applies: the rows with every not-built component disabled, then the
// not-built components that have no row.
std::vector<ControlState> controlStates(const UiState& state);
// The state of `component` in `states`, or nothing.
std::optional<ControlState> stateOf(std::span<const ControlState> states,
                                    std::string_view component);

// "Velmora" with no project open, "Velmora - " + name with one.
std::string windowTitle(const UiState& state, std::string_view projectName);

// The page `TbLadder` shows for a project of `kind`: the ladder page for "LD", the
// instruction-list page otherwise.
NotebookPage editingPageOf(std::string_view kind);

// The page F4 shows: the ladder page from the instruction-list page, the instruction-list
// page from any other. With no project open the page stays: there is nothing to edit.
NotebookPage pageAfterF4(const UiState& state);

} // namespace velmora
