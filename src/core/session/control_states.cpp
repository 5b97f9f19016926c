#include "core/session/control_states.h"

#include "core/workspace.h"

#include <algorithm>
#include <iterator>

namespace velmora {

namespace {

using C = Condition;

constexpr ControlRow enabledWhen(std::string_view component, Rule enabled) {
    return ControlRow{component, std::nullopt, enabled};
}
constexpr ControlRow row(std::string_view component, Rule visible, Rule enabled) {
    return ControlRow{component, visible, enabled};
}

// The notebook buttons; their menu items follow them exactly.
constexpr Rule kIhmVisible = when({C::ProjectOpen, C::NotHmiPage});
bool panelPageAllowed(const UiState& s) {
    return s.session.projectOpen && !s.monitoring;
}
constexpr Rule kIhmEnabled = Rule{0, &panelPageAllowed};
// Printing waits while a command procedure runs, monitoring included.
bool printAllowed(const UiState& s) {
    return s.session.projectOpen && s.session.mode == CommMode::Idle && !s.monitoring;
}
constexpr Rule kPrintEnabled = Rule{0, &printAllowed};
constexpr Rule kLadderVisible = when({C::ProjectOpen, C::HmiPage, C::LadderKind});

bool hmiEnabled(const UiState& s, std::string_view component) {
    for (const auto& [name, enabled] : s.hmiControls) {
        if (name == component) {
            return enabled;
        }
    }
    return false;
}

// The panel editor's tool bar follows the editor's own table while a project is open.
constexpr std::string_view kHmiTools[] = {
    "TBNovoGrupo", "TBExcluiGrupo", "TbNovaPagina",  "TbExcluiPagina", "TbSobe",     "TbDesce",
    "TBCampoEdit", "TbCampoVis",    "TbCampoString", "TbCampoSelet",   "tbBarGraph", "tbReceitas"};
template <std::size_t N> bool hmiTool(const UiState& s) {
    return s.session.projectOpen && hmiEnabled(s, kHmiTools[N]);
}

// TbCopiar, TbRecortar and TbColar act by the page shown: on the ladder page on the marked
// area of the open logic, on the instruction-list page on the memo's text. The HMI page's
// commands act on pages.
bool copyOrCutByPage(const UiState& s) {
    if (!s.session.projectOpen) {
        return false;
    }
    if (s.session.page == NotebookPage::Hmi) {
        return hmiEnabled(s, "TbCopiar");
    }
    return s.session.page == NotebookPage::InstructionList ||
           (s.session.page == NotebookPage::Ladder && s.logicOpen && s.areaMarked);
}
bool pasteByPage(const UiState& s) {
    if (!s.session.projectOpen) {
        return false;
    }
    if (s.session.page == NotebookPage::Hmi) {
        return hmiEnabled(s, "TbColar");
    }
    return s.session.page == NotebookPage::InstructionList ||
           (s.session.page == NotebookPage::Ladder && s.logicOpen && s.areaCopied);
}

// The controller. A procedure starts only in mode idle; the controller's own commands need its
// answer to a connect (link connected, online).
bool linkReady(const UiState& s) {
    return s.session.mode == CommMode::Idle && s.session.link == LinkState::Connected && s.online;
}
bool canConnect(const UiState& s) {
    return s.session.portReady && s.session.mode == CommMode::Idle &&
           s.session.link == LinkState::NotConnected;
}
bool canDisconnect(const UiState& s) {
    return s.session.mode == CommMode::Idle && s.session.link != LinkState::NotConnected;
}
bool canDownload(const UiState& s) {
    return s.session.projectOpen && linkReady(s);
}
bool canUpload(const UiState& s) {
    return linkReady(s);
}
// Run while the controller is not known to run; stop while it is not known to be stopped.
bool canRun(const UiState& s) {
    return s.session.projectOpen && linkReady(s) && s.controllerPanel != "Run";
}
bool canStop(const UiState& s) {
    if (s.session.mode != CommMode::Idle) {
        return false;
    }
    // With no project open stop goes out whatever the link (command 19 alone).
    return !s.session.projectOpen || (linkReady(s) && s.controllerPanel != "Stop");
}
bool canMonitor(const UiState& s) {
    return s.session.projectOpen && linkReady(s);
}
// The menu item stays usable while monitoring hides the button (it stops monitoring then).
bool monitorItem(const UiState& s) {
    return canMonitor(s) || s.monitoring;
}
// While monitoring runs the project, editing, tools, settings and help wait; the CLP menu
// stays for the stop.
bool notMonitoring(const UiState& s) {
    return !s.monitoring;
}
bool notMonitoringProject(const UiState& s) {
    return s.session.projectOpen && !s.monitoring;
}
constexpr Rule kNotMonitoring = Rule{0, &notMonitoring};
bool monitorButtonShown(const UiState& s) {
    return !s.monitoringLook;
}
bool stopMonitorShown(const UiState& s) {
    return s.monitoringLook;
}
bool copyOrCutNotMonitoring(const UiState& s) {
    return !s.monitoring && copyOrCutByPage(s);
}
bool pasteNotMonitoring(const UiState& s) {
    return !s.monitoring && pasteByPage(s);
}
// Erase and compare act on the open project's program.
bool canActOnController(const UiState& s) {
    return s.session.projectOpen && linkReady(s);
}
// Another port only while nothing goes over the link.
bool canChoosePort(const UiState& s) {
    return s.session.mode == CommMode::Idle && s.session.link == LinkState::NotConnected;
}

constexpr ControlRow kRows[] = {
    // The project menus: shown while a project is open; closing gives the look of program
    // start again.
    enabledWhen("miProjeto", kNotMonitoring),
    row("miEdicao", when({C::ProjectOpen}), kNotMonitoring),
    row("miExibir", when({C::ProjectOpen}), kAlways),
    row("miFerramentas", when({C::ProjectOpen}), kNotMonitoring),
    row("miCLP", when({C::ProjectOpen}), kAlways),
    enabledWhen("miConfiguracoes", kNotMonitoring),
    enabledWhen("miAjuda", kNotMonitoring),
    enabledWhen("TbHelp", kNotMonitoring),

    // Project commands.
    enabledWhen("TbNovo", kNotMonitoring),
    enabledWhen("miNovo", kAlways),
    enabledWhen("TbAbrir", kNotMonitoring),
    enabledWhen("miABrir", kAlways),
    enabledWhen("miFechar", when({C::ProjectOpen})),
    enabledWhen("miSalvar", when({C::ProjectOpen})),
    enabledWhen("TbSalvar", Rule{0, &notMonitoringProject}),
    enabledWhen("miSalvarComo", when({C::ProjectOpen})),
    enabledWhen("miGerais", when({C::ProjectOpen})),
    enabledWhen("miTabeladeSimbolos", when({C::ProjectOpen})),
    enabledWhen("miTabeladeReceitas", when({C::ProjectOpen})),
    enabledWhen("miTabeladeCompartilhamento", when({C::ProjectOpen})),
    enabledWhen("miTemporizadores", when({C::ProjectOpen})),
    enabledWhen("miContadores", when({C::ProjectOpen})),
    // Programs and panel programs moved between projects.
    enabledWhen("miImportar", when({C::ProjectOpen})),
    enabledWhen("miImportarPrograma", when({C::ProjectOpen})),
    enabledWhen("miImportarIHM", when({C::ProjectOpen})),
    enabledWhen("miExportar", when({C::ProjectOpen})),
    enabledWhen("miExportarPrograma", when({C::ProjectOpen})),
    enabledWhen("miExportarIHM", when({C::ProjectOpen})),
    // The recent entries: shown by the settings while they hold a path, always enabled.
    enabledWhen("miRecente1", kAlways),
    enabledWhen("miRecente2", kAlways),
    enabledWhen("miRecente3", kAlways),
    enabledWhen("miRecente4", kAlways),

    // The logic being edited. Insert logic by the button needs no logic open (by the menu
    // it refuses by itself); committing needs one. Both act on the editing pages only.
    enabledWhen("TbCompila", when({C::LogicOpen, C::EditingPage})),
    enabledWhen("TbInsereLogica", when({C::ProjectOpen, C::NoLogicOpen, C::EditingPage})),
    enabledWhen("miInserirLogica", when({C::ProjectOpen})),
    enabledWhen("miInserirLinha", when({C::ProjectOpen, C::LogicOpen})),
    enabledWhen("miInserirColuna", when({C::ProjectOpen, C::LogicOpen})),
    // The clipboard: areas of the open logic, logics and blocks.
    enabledWhen("TbCopiar", Rule{0, &copyOrCutNotMonitoring}),
    enabledWhen("TbRecortar", Rule{0, &copyOrCutNotMonitoring}),
    enabledWhen("TbColar", Rule{0, &pasteNotMonitoring}),
    enabledWhen("miCopiarAreaMarcada", when({C::ProjectOpen, C::LogicOpen, C::AreaMarked})),
    enabledWhen("miRecortarAreaMarcada", when({C::ProjectOpen, C::LogicOpen, C::AreaMarked})),
    enabledWhen("miColarAreaMarcada", when({C::ProjectOpen, C::LogicOpen, C::AreaCopied})),
    enabledWhen("miCopiarLogica", when({C::ProjectOpen})),
    enabledWhen("miRecortarLogica", when({C::ProjectOpen})),
    enabledWhen("miColarLogica", when({C::ProjectOpen, C::LogicCopied})),
    enabledWhen("miCopiarBlocoLogicas", when({C::ProjectOpen})),
    enabledWhen("miRecortaBlocoLogicas", when({C::ProjectOpen})),
    enabledWhen("miColaBlocoLogicas", when({C::ProjectOpen})),
    enabledWhen("miApartirdoProprioPrograma", when({C::ProjectOpen, C::BlockFilled})),
    enabledWhen("miAPartirdaAreaTransferencia", when({C::ProjectOpen})),
    enabledWhen("miApagaBlocoLogicas", when({C::ProjectOpen})),
    // Undo and redo of the ladder edits.
    enabledWhen("miDesfazer", when({C::ProjectOpen, C::CanUndo})),
    enabledWhen("TbDesfazer", when({C::ProjectOpen, C::CanUndo})),
    enabledWhen("miRefazer", when({C::ProjectOpen, C::CanRedo})),
    enabledWhen("TbRefazer", when({C::ProjectOpen, C::CanRedo})),
    // Operand search and replace, and the cross reference.
    enabledWhen("miBuscaOperando", when({C::ProjectOpen, C::LadderKind})),
    enabledWhen("miProximaBuscaOperando", when({C::ProjectOpen, C::LadderKind, C::SearchGoesOn})),
    enabledWhen("miBuscaOperandoPorSimbolo", when({C::ProjectOpen, C::LadderKind})),
    enabledWhen("miSubstituirOperando", when({C::ProjectOpen, C::LadderKind})),
    enabledWhen("miReferenciaCruzada", when({C::ProjectOpen})),

    // The notebook.
    row("TbIHM", kIhmVisible, kIhmEnabled),
    row("miIHM", kIhmVisible, kIhmEnabled),
    row("TbLadder", kLadderVisible, kAlways),
    row("miLadder", kLadderVisible, kAlways),
    row("TbListaInstrucao", when({C::ProjectOpen, C::HmiPage, C::OtherKind}), kAlways),

    // The buttons that come with the controller model: every model has them all, so they
    // follow the open project alone. Hidden tools keep their hidden look.
    enabledWhen("TBTOFF", when({C::ProjectOpen})),
    enabledWhen("TBTP", when({C::ProjectOpen})),
    enabledWhen("TBCDO", when({C::ProjectOpen})),
    enabledWhen("TBCUD", when({C::ProjectOpen})),
    enabledWhen("TbJUMP", when({C::ProjectOpen})),
    enabledWhen("TbCALL", when({C::ProjectOpen})),
    enabledWhen("TbPID", when({C::ProjectOpen})),
    enabledWhen("TbCR", when({C::ProjectOpen})),
    enabledWhen("Tbmovp_dest_B", when({C::ProjectOpen})),
    enabledWhen("Tbmovp_ori_B", when({C::ProjectOpen})),
    enabledWhen("Tbmovp_dest_W", when({C::ProjectOpen})),
    enabledWhen("Tbmovp_ori_W", when({C::ProjectOpen})),
    enabledWhen("TbTabSimb", when({C::ProjectOpen})),
    enabledWhen("TbImprimir", kPrintEnabled),
    enabledWhen("miImprimir", kPrintEnabled),
    enabledWhen("TbTabComp", when({C::ProjectOpen})),
    enabledWhen("TbTabRec", when({C::ProjectOpen})),
    enabledWhen("TBNovoGrupo", Rule{0, &hmiTool<0>}),
    enabledWhen("TBExcluiGrupo", Rule{0, &hmiTool<1>}),
    enabledWhen("TbNovaPagina", Rule{0, &hmiTool<2>}),
    enabledWhen("TbExcluiPagina", Rule{0, &hmiTool<3>}),
    enabledWhen("TbSobe", Rule{0, &hmiTool<4>}),
    enabledWhen("TbDesce", Rule{0, &hmiTool<5>}),
    enabledWhen("TBCampoEdit", Rule{0, &hmiTool<6>}),
    enabledWhen("TbCampoVis", Rule{0, &hmiTool<7>}),
    enabledWhen("TbCampoString", Rule{0, &hmiTool<8>}),
    enabledWhen("TbCampoSelet", Rule{0, &hmiTool<9>}),
    enabledWhen("tbBarGraph", Rule{0, &hmiTool<10>}),
    enabledWhen("tbReceitas", Rule{0, &hmiTool<11>}),

    // The link and the controller; the CLP menu's items mirror the tool buttons.
    enabledWhen("TbConectar", Rule{0, &canConnect}),
    enabledWhen("miConectar", Rule{0, &canConnect}),
    enabledWhen("TbDesconectar", Rule{0, &canDisconnect}),
    enabledWhen("miDesconectar", Rule{0, &canDisconnect}),
    enabledWhen("TbDownLoad", Rule{0, &canDownload}),
    enabledWhen("miDownLoad", Rule{0, &canDownload}),
    enabledWhen("TbUpload", Rule{0, &canUpload}),
    enabledWhen("miUpLoad", Rule{0, &canUpload}),
    enabledWhen("TbRun", Rule{0, &canRun}),
    enabledWhen("miRun", Rule{0, &canRun}),
    enabledWhen("TbStop", Rule{0, &canStop}),
    enabledWhen("miStop", Rule{0, &canStop}),
    row("TbMonitorar", Rule{0, &monitorButtonShown}, Rule{0, &canMonitor}),
    row("TbPMonitorar", Rule{0, &stopMonitorShown}, Rule{0, &stopMonitorShown}),
    enabledWhen("miMonitorar", Rule{0, &monitorItem}),
    enabledWhen("miTabMon", when({C::ProjectOpen})),
    enabledWhen("miTabeladeForce", when({C::ProjectOpen})),
    enabledWhen("miApagaMemoria", Rule{0, &canActOnController}),
    enabledWhen("miCompara", Rule{0, &canActOnController}),
    enabledWhen("miConfigurarelogio", Rule{0, &canActOnController}),
    enabledWhen("MIConfiguraComunicacao", Rule{0, &canChoosePort}),
};

constexpr std::string_view kNotBuilt[] = {
    // Search and replace.
    "miBuscaInstrucao", "miProximaBuscaIbstrucao",
    // The controller.
    "mimemoriaUsada",
    // The HMI editor's tool bar: buttons with a hint and no command.
    "TBSenha", "TbCentro", "TbEsquerda", "TbDireita"};

constexpr std::string_view kAlwaysAvailable[] = {
    // Menus that are always there, and a sub-menu whose items have rows.
    "miInserirnaLogica",
    // The program's own items.
    "miSair", "miSobreVelmora", "Idioma1", "miExibeEndereco", "miExibeSimbolo", "miEnderecoSimbolo",
    "TbMantendo", "miConteudo", "miConjuntodeInstrucoes",
    // Logic commands that refuse by themselves while they cannot act; their menu shows only
    // with a project open.
    "miApagarLogica", "miIrParLogica",
    // The ladder tools that do not depend on the controller model.
    "TbCRArrow", "TbTho", "TbPreenche", "TbTVE", "TbApagaTVE", "TBCNA", "TbCNF", "TbCBP", "TbCBN",
    "TBBOB", "TBBON", "TBBOS", "TBBOR", "TBTON", "TBCUP", "TBSUM_B", "TBSUB_B", "TBMUL_B",
    "TBDIV_B", "TBSUM_W", "TBSUB_W", "TBMUL_W", "TBDIV_W", "TbSum_L", "TbSub_L", "TbMul_L",
    "TbDiv_L", "TbIgual_B", "TbMaior_B", "TbMaiorIgual_B", "TbMenor_B", "TbMenorIgual_B",
    "TbDiferente_B", "TbIgual_W", "TbMaior_W", "TbMaiorIgual_W", "TbMenor_W", "TbMenorIgual_W",
    "TbDiferente_W", "TbIgual_L", "TbMaior_L", "TbMaiorIgual_L", "TbMenor_L", "TbMenorIgual_L",
    "TbDiferente_L", "TBMBB", "TBMWW", "TBMBW", "TBMWB", "TbOPR"};

bool isEditingPage(NotebookPage page) {
    return page == NotebookPage::Ladder || page == NotebookPage::InstructionList;
}

bool hasRow(std::string_view component) {
    return std::any_of(std::begin(kRows), std::end(kRows),
                       [&](const ControlRow& r) { return r.component == component; });
}

} // namespace

UiState uiStateOf(const Workspace& ws) {
    UiState state;
    state.session = ws.session;
    state.logicOpen = ws.ladder.isOpen();
    state.kind = ws.project.record.kind;
    state.session.logicClipboardFilled = ws.clipboard.logicCopied;
    state.areaMarked = ws.ladderEditor.area.marked;
    state.areaCopied = ws.clipboard.areaCopied;
    state.blockFilled = ws.clipboard.blockFilled;
    state.canUndo = ws.history.canUndo();
    state.canRedo = ws.history.canRedo();
    state.searchGoesOn = ws.search.canContinue;
    state.monitoring = ws.monitoring;
    state.monitoringLook = ws.monitor.look();
    // One source for the link: the link control.
    state.session.mode = static_cast<CommMode>(ws.link.modo());
    state.session.link = static_cast<LinkState>(ws.link.estado());
    state.online = ws.link.online();
    state.controllerPanel = ws.linkView.controllerPanel;
    state.hmiControls = hmi::hmiControlStates(ws.hmiEditor, ws.project.hmi);
    return state;
}

bool holds(Condition condition, const UiState& state) {
    const SessionState& s = state.session;
    switch (condition) {
    case Condition::ProjectOpen:
        return s.projectOpen;
    case Condition::LogicOpen:
        return state.logicOpen;
    case Condition::NoLogicOpen:
        return !state.logicOpen;
    case Condition::EditingPage:
        return isEditingPage(s.page);
    case Condition::HmiPage:
        return s.page == NotebookPage::Hmi;
    case Condition::NotHmiPage:
        return s.page != NotebookPage::Hmi;
    case Condition::LadderKind:
        return state.kind == "LD";
    case Condition::OtherKind:
        return state.kind != "LD";
    case Condition::AreaMarked:
        return state.areaMarked;
    case Condition::AreaCopied:
        return state.areaCopied;
    case Condition::LogicCopied:
        return s.logicClipboardFilled;
    case Condition::BlockFilled:
        return state.blockFilled;
    case Condition::CanUndo:
        return state.canUndo;
    case Condition::CanRedo:
        return state.canRedo;
    case Condition::SearchGoesOn:
        return state.searchGoesOn;
    case Condition::Count:
        break;
    }
    return false;
}

bool holds(const Rule& rule, const UiState& state) {
    if (rule.odd != nullptr) {
        return rule.odd(state);
    }
    for (unsigned c = 0; c < static_cast<unsigned>(Condition::Count); ++c) {
        if ((rule.all & (std::uint32_t{1} << c)) != 0 && !holds(static_cast<Condition>(c), state)) {
            return false;
        }
    }
    return true;
}

std::span<const ControlRow> controlRows() {
    return kRows;
}

std::span<const std::string_view> notBuiltControls() {
    return kNotBuilt;
}

std::span<const std::string_view> alwaysAvailableControls() {
    return kAlwaysAvailable;
}

bool isNotBuilt(std::string_view component) {
    return std::find(std::begin(kNotBuilt), std::end(kNotBuilt), component) != std::end(kNotBuilt);
}

std::vector<ControlState> tableStates(const UiState& state) {
    std::vector<ControlState> states;
    states.reserve(std::size(kRows));
    for (const ControlRow& r : kRows) {
        ControlState s{r.component, std::nullopt, holds(r.enabled, state)};
        if (r.visible) {
            s.visible = holds(*r.visible, state);
        }
        states.push_back(s);
    }
    return states;
}

std::vector<ControlState> controlStates(const UiState& state) {
    std::vector<ControlState> states = tableStates(state);
    for (ControlState& s : states) {
        if (isNotBuilt(s.component)) {
            s.enabled = false;
        }
    }
    for (const std::string_view component : kNotBuilt) {
        if (!hasRow(component)) {
            states.push_back(ControlState{component, std::nullopt, false});
        }
    }
    return states;
}

std::optional<ControlState> stateOf(std::span<const ControlState> states,
                                    std::string_view component) {
    const auto it = std::find_if(states.begin(), states.end(),
                                 [&](const ControlState& s) { return s.component == component; });
    if (it == states.end()) {
        return std::nullopt;
    }
    return *it;
}

std::string windowTitle(const UiState& state, std::string_view projectName) {
    std::string title = "Velmora";
    if (state.session.projectOpen) {
        title += " - ";
        title += projectName;
    }
    return title;
}

NotebookPage editingPageOf(std::string_view kind) {
    return kind == "LD" ? NotebookPage::Ladder : NotebookPage::InstructionList;
}

NotebookPage pageAfterF4(const UiState& state) {
    if (!state.session.projectOpen) {
        return state.session.page;
    }
    return state.session.page == NotebookPage::InstructionList ? NotebookPage::Ladder
                                                               : NotebookPage::InstructionList;
}

} // namespace velmora
