/*
 * Assembles the main window: menus, tool bars, the four stacked pages, popup menus, a five-panel
 * status bar and the helper windows, then connects the workspace's commands to them. The
 * constructor's order matters: the helper windows exist before startSession and the wire steps,
 * and wireControls comes last so the control refresh follows each command's handler. Captions are
 * not set while building; retranslate finds objects by name from mainWindowCaptions and applies
 * the current language, both at construction and on each activation. closeEvent asks PodeFechar
 * before ending the session. handleUnexpectedError logs the error, stops monitoring, tries project
 * recovery and reports the outcome.
 */
#include "gui/app/main_window.h"

#include "adapters/qt_print_devices.h"
#include "core/lang/captions.h"
#include "core/lang/message_args.h"
#include "core/project/file_report.h"
#include "core/project/recovery.h"
#include "core/session/session.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/instruction_list_window.h"
#include "gui/app/menu_builder.h"
#include "gui/app/splash.h"
#include "gui/comm/frm_apagandomemoria.h"
#include "gui/comm/frm_cfg_porta_serial.h"
#include "gui/comm/frm_comunicacao.h"
#include "gui/comm/frm_config_relogio.h"
#include "gui/comm/frm_load.h"
#include "gui/comm/frm_tabela_force.h"
#include "gui/comm/port_place.h"
#include "gui/hmi/hmi_page.h"
#include "gui/ladder/ladder_input.h"
#include "gui/ladder/ladder_page.h"
#include "gui/ladder/ladder_tools.h"
#include <QPrinter>

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iostream>

namespace velmora::gui {

namespace {
// The boxes after a recovery copy could not be written.
constexpr int kMsgNotSavedPortConfigured = 221, kMsgNotSavedClosed = 222;
} // namespace

// The HMI dialogs get a lambda instead of prompts_ itself, so each call reads prompts_ at that
// moment, after the constructor may have replaced it.
MainWindow::MainWindow(const StartupOptions& options, QWidget* parent)
    : QMainWindow(parent), qtPrompts_(this), qtFileDialogs_(this),
      qtHmiDialogs_(
          ws_, [this]() -> Prompts& { return *prompts_; }, this) {
    setObjectName(QStringLiteral("MainWindow"));
    ws_.home.path = options.home;
    // A prompts object supplied in options replaces the window's own; without one, prompts_ keeps
    // its initial value.
    if (options.prompts != nullptr) {
        prompts_ = options.prompts;
    }
    resize(1280, 800);

    // Everything is created with object names; retranslate later reaches these objects through
    // findChildren by those names.
    buildMenus();
    buildToolBars();
    buildPages();
    buildPopupMenus();

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBarPrincipal"));
    // 0 link, 1 controller, 2 free, 3 pointer cell, 4 the operand under the cursor.
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(status);
        panel->setObjectName(QStringLiteral("StatusBarPrincipalPanel%1").arg(i));
        panel->setMinimumWidth(i == 4 ? 300 : 120);
        status->addWidget(panel, i == 4 ? 1 : 0);
    }
    setStatusBar(status);

    // The helper windows are children of the main window, so Qt deletes them with it. commTimers_
    // is a member, so the pointer given to ws_.comm stays valid for the window's lifetime.
    frmListadeInstrucao_ = new TFrmListadeInstrucao(this);
    frmComunicacao_ = new TFrmComunicacao(ws_, prompts_, this);
    ws_.comm.setTimers(&commTimers_);
    // portPlace_ must exist before the serial-port form, which is given a reference to it.
    portPlace_ = std::make_unique<QtPortPlace>(ws_);
    frmCfgPortaSerial_ = new TFrmCfgPortaSerial(ws_, prompts_, *portPlace_, this);
    frmApagandomemoria_ = new TFrmApagandomemoria(this);
    frmConfigRelogio_ = new TFrmConfigRelogio(ws_, prompts_, this);
    frmLoad_ = new TFrmLoad(ws_.home.path, this);

    // The home-folder problems collected in main reach the session here, after all helper windows
    // exist.
    startSession(ws_, prompts(), options.preparation);
    wireSettings();
    wireLadderTools(*this);
    installLadderInput(*this);
    wirePages();
    wireProjectCommands();
    wireTables();
    wireLink();
    wireTransfers();
    wirePrinting();
    wireMonitoring();
    wireForcing(*this);
    // Last, so that the refresh runs after each command's own handler.
    wireControls();
    // The start page is shown first; main may switch to another page afterwards with --page.
    // retranslate runs last so every object built above gets its text.
    showPage(StartPage);
    retranslate();
}

MainWindow::~MainWindow() {
    // The pages go after this part of the window: nothing of theirs may refresh it then.
    if (ladderPage_ != nullptr) {
        disconnect(ladderPage_, nullptr, this, nullptr);
    }
    if (hmiPage_ != nullptr) {
        disconnect(hmiPage_, nullptr, this, nullptr);
    }
    controls_.clear();
}

// Each menu and item is made by object name through MenuBuilder, and "-" entries mark separators;
// no texts are set here, because retranslate supplies them.
void MainWindow::buildMenus() {
    MenuBuilder b(this);
    QMenuBar* bar = menuBar();

    QMenu* projeto = b.menu(bar, "miProjeto");
    b.items(projeto, {"miNovo", "miABrir", "miFechar", "-", "miSalvar", "miSalvarComo"});
    b.items(b.menu(projeto, "miImportar"), {"miImportarPrograma", "miImportarIHM"});
    b.items(b.menu(projeto, "miExportar"), {"miExportarPrograma", "miExportarIHM"});
    b.items(projeto, {"-", "miImprimir"});
    // The recent projects, hidden until there are any; each entry keeps its own path.
    for (int i = 1; i <= 4; ++i) {
        QAction* recent = b.item(projeto, QStringLiteral("miRecente%1").arg(i));
        recent->setVisible(false);
    }
    b.items(projeto, {"-", "miSair"});

    QMenu* edicao = b.menu(bar, "miEdicao");
    b.items(edicao, {"miDesfazer", "miRefazer", "-", "miInserirLogica", "miIrParLogica", "-",
                     "miCopiarLogica", "miRecortarLogica", "miColarLogica", "miApagarLogica", "-",
                     "miCopiarBlocoLogicas", "miRecortaBlocoLogicas"});
    QMenu* colaBloco = b.menu(edicao, "miColaBlocoLogicas");
    b.items(colaBloco, {"miApartirdoProprioPrograma", "miAPartirdaAreaTransferencia"});
    b.items(edicao, {"miApagaBlocoLogicas", "-", "miCopiarAreaMarcada", "miRecortarAreaMarcada",
                     "miColarAreaMarcada"});
    QMenu* inserir = b.menu(edicao, "miInserirnaLogica");
    b.items(inserir, {"miInserirLinha", "miInserirColuna"});
    b.items(edicao,
            {"-", "miBuscaInstrucao", "miProximaBuscaIbstrucao", "miBuscaOperando",
             "miProximaBuscaOperando", "miBuscaOperandoPorSimbolo", "miSubstituirOperando"});

    QMenu* exibir = b.menu(bar, "miExibir");
    b.items(exibir, {"miLadder", "miIHM", "-"});
    // The three display modes are checkable and share one QActionGroup, which is exclusive by
    // default, so only one of them can be checked at a time.
    auto* modes = new QActionGroup(this);
    for (const char* name : {"miExibeEndereco", "miExibeSimbolo", "miEnderecoSimbolo"}) {
        QAction* a = b.item(exibir, name);
        a->setCheckable(true);
        modes->addAction(a);
    }

    QMenu* ferramentas = b.menu(bar, "miFerramentas");
    b.items(ferramentas, {"miTabeladeSimbolos", "miTabeladeCompartilhamento", "miTabeladeReceitas",
                          "-", "miReferenciaCruzada"});

    QMenu* clp = b.menu(bar, "miCLP");
    b.items(clp, {"miConectar", "miDesconectar", "-", "miDownLoad", "miUpLoad", "-", "miRun",
                  "miStop", "miMonitorar", "miTabMon", "miTabeladeForce", "miCompara", "-",
                  "miApagaMemoria", "mimemoriaUsada", "miConfigurarelogio"});

    QMenu* config = b.menu(bar, "miConfiguracoes");
    b.items(config, {"MIConfiguraComunicacao", "miGerais", "miTemporizadores", "miContadores", "-",
                     "Idioma1"});

    QMenu* ajuda = b.menu(bar, "miAjuda");
    b.items(ajuda, {"miConteudo", "miConjuntodeInstrucoes", "-", "miSobreVelmora"});

    // About is the only item this method connects; it opens the shared about window.
    connect(b.find("miSobreVelmora"), &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::buildToolBars() {
    MenuBuilder b(this);
    QToolBar* main = b.toolBar("ToolBarPrincipal");
    addToolBar(Qt::TopToolBarArea, main);
    b.tools(main, {"TbNovo",
                   "TbAbrir",
                   "TbSalvar",
                   "TbImprimir",
                   "-",
                   "TbRecortar",
                   "TbCopiar",
                   "TbColar",
                   "TbDesfazer",
                   "TbRefazer",
                   "-",
                   "TbCompila",
                   "TbInsereLogica",
                   "-",
                   "TbConectar",
                   "TbDesconectar",
                   "TbDownLoad",
                   "TbUpload",
                   "TbRun",
                   "TbStop",
                   "TbMonitorar",
                   "TbPMonitorar",
                   "-",
                   "TbTabSimb",
                   "TbTabComp",
                   "TbTabRec",
                   "-",
                   "TbLadder",
                   "TbListaInstrucao",
                   "TbIHM",
                   "-",
                   "TbHelp"});

    // The break puts the ladder tool bar on its own row below the main tool bar.
    addToolBarBreak();
    QToolBar* ladder = b.toolBar("ToolBarLadder");
    addToolBar(Qt::TopToolBarArea, ladder);
    b.tools(ladder, {"TbMantendo",
                     "-",
                     "TbTho",
                     "TbPreenche",
                     "TbTVE",
                     "TbApagaTVE",
                     "-",
                     "TBCNA",
                     "TbCNF",
                     "TbCBP",
                     "TbCBN",
                     "-",
                     "TBBOB",
                     "TBBON",
                     "TBBOS",
                     "TBBOR",
                     "-",
                     "TBTON",
                     "TBTOFF",
                     "TBTP",
                     "-",
                     "TBCUP",
                     "TBCDO",
                     "TBCUD",
                     "-",
                     "TBSUM_B",
                     "TBSUB_B",
                     "TBMUL_B",
                     "TBDIV_B",
                     "TBSUM_W",
                     "TBSUB_W",
                     "TBMUL_W",
                     "TBDIV_W",
                     "-",
                     "TbIgual_B",
                     "TbMaior_B",
                     "TbMaiorIgual_B",
                     "TbMenor_B",
                     "TbMenorIgual_B",
                     "TbDiferente_B",
                     "TbIgual_W",
                     "TbMaior_W",
                     "TbMaiorIgual_W",
                     "TbMenor_W",
                     "TbMenorIgual_W",
                     "TbDiferente_W",
                     "-",
                     "TBMBB",
                     "TBMWW",
                     "TBMBW",
                     "TBMWB",
                     "Tbmovp_dest_B",
                     "Tbmovp_ori_B",
                     "Tbmovp_dest_W",
                     "Tbmovp_ori_W",
                     "-",
                     "TbCR",
                     "TbJUMP",
                     "TbCALL",
                     "TbPID",
                     "TbOPR"});
    // TbMantendo is made checkable so it keeps an on/off state between clicks.
    b.find("TbMantendo")->setCheckable(true);
}

void MainWindow::buildPages() {
    // Pages are added in the order start, ladder, instruction list, HMI, the same order the --page
    // numbers 0 to 3 follow.
    notebook_ = new QStackedWidget(this);
    notebook_->setObjectName(QStringLiteral("NotebookPrincipal"));

    auto* start = new QLabel(notebook_);
    start->setObjectName(QStringLiteral("PaginaInicial"));
    start->setAlignment(Qt::AlignCenter);
    start->setText(
        QStringLiteral("<span style='font-size:64px; color:#000080'><b>Velmora</b></span>"));
    notebook_->addWidget(start);

    ladderPage_ = new gui::LadderPage(ws_, notebook_); // objectName "PaginaLadder"
    notebook_->addWidget(ladderPage_);

    auto* il = new QWidget(notebook_);
    il->setObjectName(QStringLiteral("PaginaListaInstrucao"));
    auto* ilLayout = new QVBoxLayout(il);
    auto* memo = new QPlainTextEdit(il);
    memo->setObjectName(QStringLiteral("MemoLI"));
    ilLayout->addWidget(memo);
    notebook_->addWidget(il);

    // The HMI page receives accessors rather than objects, so it always reaches the current
    // prompts and HMI dialogs.
    hmiPage_ = new gui::HmiPage(
        ws_, [this]() -> Prompts& { return prompts(); },
        [this]() -> HmiDialogs& { return hmiDialogs(); }, notebook_); // "PaginaIHM"
    MenuBuilder b(this);
    QToolBar* hmiTools = b.toolBar("ToolBarIHM");
    b.tools(hmiTools,
            {"TBNovoGrupo", "TBExcluiGrupo", "TbNovaPagina", "TbExcluiPagina", "TbSobe", "TbDesce",
             "-", "TBSenha", "TBCampoEdit", "TbCampoVis", "TbCampoString", "TbCampoSelet",
             "tbBarGraph", "tbReceitas", "-", "TbCentro", "TbEsquerda", "TbDireita"});
    // ToolBarIHM is handed to the HMI page to place; it is not added to the main window.
    hmiPage_->placeToolBar(hmiTools);
    notebook_->addWidget(hmiPage_);

    setCentralWidget(notebook_);
}

void MainWindow::buildPopupMenus() {
    MenuBuilder b(this);
    // Adds a separator, then the four trace items; each popup has its own trace and
    // cross-reference items under distinct names.
    auto traces = [&](QMenu* m, const std::vector<const char*>& names) {
        b.items(m, {"-"});
        b.items(m, names);
    };
    QMenu* entradas = b.popup("PopupEntradas");
    b.items(entradas, {"miContatoNormalmenteAberto", "miContantoNormalmenteFechado",
                       "miContatoporBordaPositiva", "miContatoporBordaNegativa", "-",
                       "miAlteraSimboloContato", "miAlterarEnderecoContato"});
    traces(entradas, {"miInseretracoVertical", "miApagatracoVertical", "miInserirtracoHorizontal",
                      "miCompletatracoHorizontal"});
    b.items(entradas, {"-", "miReferenciaCruzada1"});

    QMenu* saidas = b.popup("PopupSaidas");
    b.items(saidas, {"miSaidaSimples", "miSaidaComplementar", "miBobinaSet", "miBobinaReset", "-",
                     "miAlterarSimboloSaidas", "miAlterarEnderecoSaidas"});
    traces(saidas, {"miInserirtracoVertical2", "miApagatracovertical2", "miInserirtracohorizontal2",
                    "miCompletatracohorizontal2"});
    b.items(saidas, {"-", "miReferenciaCruzada2"});

    QMenu* temp = b.popup("PopupMenuTemp");
    b.items(temp, {"miTON", "miTOFF", "miTP", "-", "miIdentificadorTime", "miPresetTimer"});
    QMenu* base = b.menu(temp, "miBaseTimer");
    // The four timer-base items are only made checkable here; they are not put in an action group.
    for (const char* name : {"miBase1s", "miBase01s", "miBase001s", "miBase0001s"}) {
        b.item(base, name)->setCheckable(true);
    }
    traces(temp, {"miInserirtracoVertical3", "miApagatracovertical3", "miInserirtracohorizontal3",
                  "miCompletatracohorizontal3"});
    b.items(temp, {"-", "miReferenciaCruzada3"});

    QMenu* cont = b.popup("PopupCont");
    b.items(cont, {"miContadorUP", "miContadorDown", "-", "miIdentificador", "miPreset"});
    traces(cont, {"miInserirtracoVertical4", "miApagatracovertical4", "miInserirtracohorizontal4",
                  "miCompletatracohorizontal4"});
    b.items(cont, {"-", "miReferenciaCruzada4"});

    QMenu* opMat = b.popup("PopupOpMat");
    b.items(opMat, {"MISoma_B", "MISubtracao_B", "MIMultiplicacao_B", "MIDivisao_B", "MISoma_W",
                    "MISubtracao_W", "MIMultiplicacao_W", "MIDivisao_W", "-", "miAltOp1",
                    "miAltOp2", "miAltOp3"});
    traces(opMat, {"miInsereTracovertical5", "miApagaTracoVertical5", "miInsereTracoHorizontal5",
                   "miCompletaTracoHorizontal5"});
    b.items(opMat, {"-", "miReferenciaCruzada5"});

    QMenu* comp = b.popup("PopupComp");
    b.items(comp, {"MIigual", "MiMaior", "MiMaiorIgual", "MiMenor", "Mimenorigual", "Midiferente",
                   "-", "MiAltOp1Comp", "MiAltOp2Comp"});
    traces(comp, {"miInserirtracoVertical6", "miApagartracovertical6", "miInserirTracoHorizontal6",
                  "miCompletaTracoHorizontal6"});
    b.items(comp, {"-", "miReferenciaCruzada6"});

    QMenu* avancadas = b.popup("PopupAvancadas");
    b.items(avancadas, {"miMove", "miMovPDest", "miMovPOri", "miCr1", "-", "miAltOpr1", "miAltOpr2",
                        "miEditar"});
    traces(avancadas, {"miInserirTracoVertical7", "miApagarTracoVertical7",
                       "miInserirTracoHorizontal7", "miCompletaTracoHorizontal7"});
    b.items(avancadas, {"-", "miReferenciaCruzada7"});

    QMenu* hmiTree = b.popup("PopupMenu1");
    b.items(hmiTree, {"miApagarGrupo", "miEditarGrupo", "miGrupoMestre", "-", "miApagarPagina",
                      "miEditarPagina"});

    // The ladder input sets PopupForce's items each time it opens it.
    b.items(b.popup("PopupForce"), {"Forceopr01", "Excluiopr01", "Traco01", "Forceopr02",
                                    "Excluiopr02", "Traco02", "Forceopr03", "Excluiopr03"});
}

// For every caption entry, the text for the current language is applied to each child whose object
// name matches the entry's component, as a hint when the role is Hint. An entry that matches no
// child changes nothing. The HMI page then updates its own texts.
void MainWindow::retranslate() {
    const LanguageTable& table = ws_.language.table;
    const int current = ws_.language.current;
    for (const CaptionEntry& e : mainWindowCaptions()) {
        const QString text = toQt(TextoMensagem(table, current, e.message));
        const QString name =
            QString::fromLatin1(e.component.data(), static_cast<qsizetype>(e.component.size()));
        for (QObject* o : findChildren<QObject*>(name)) {
            applyCaption(o, text, e.role == CaptionRole::Hint);
        }
    }
    if (hmiPage_ != nullptr) {
        hmiPage_->retranslate();
    }
}

// The check runs as a project command; when PodeFechar allows closing, the result also switches to
// the start page. On a refusal the event is ignored and the window stays open. endSession runs
// only when closing is allowed, before the base handler.
void MainWindow::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    runProjectCommand([&mayClose](project::ProjectEnv& env) {
        mayClose = project::PodeFechar(env);
        project::CommandResult result;
        if (mayClose) {
            result.page = NotebookPage::Start;
        }
        return result;
    });
    if (!mayClose) {
        event->ignore();
        return;
    }
    endSession(ws_, prompts());
    QMainWindow::closeEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    // Captions are applied again each time the window becomes active, not when it loses
    // activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        retranslate();
    }
    QMainWindow::changeEvent(event);
}

// Every error text goes to the exception memo first, including errors raised while a previous one
// is being handled; handlingError_ keeps those from starting a second recovery.
void MainWindow::handleUnexpectedError(const std::string& what) {
    frmListadeInstrucao_->appendException(toQt(what));
    if (handlingError_) {
        // Raised by the handler's own steps: kept in the memo and logged, never another box.
        std::cerr << "velmora: error while recovering: " << what << "\n";
        return;
    }
    handlingError_ = true;
    // Stopping monitoring may itself throw; the exception is logged and swallowed so recovery
    // still runs.
    try {
        if (stopMonitoring) {
            stopMonitoring();
        }
    } catch (const std::exception& again) {
        frmListadeInstrucao_->appendException(toQt(again.what()));
        std::cerr << "velmora: error while recovering: " << again.what() << "\n";
    }
    // Three outcomes: with no project open, the raw error text is shown. When a recovery copy was
    // written, the editing page is shown and the message carries the error and the path joined by
    // ";". Otherwise the project is marked closed and the message depends on whether the port
    // dialog was opened.
    const RecoveryOutcome outcome = recuperaProjeto(ws_);
    if (!outcome.projectOpen) {
        prompts_->error(what);
    } else if (outcome.written) {
        showPage(static_cast<Page>(editingPageOf(ws_.project.record.kind)));
        prompts_->error(
            ws_.language.text(msg::kRecoveryWritten, project::messageArgument(what) + ";" +
                                                         project::pathArgument(*outcome.written)));
    } else {
        setProjectOpen(false);
        prompts_->error(
            ws_.language.text(portDialogOpened_ ? kMsgNotSavedPortConfigured : kMsgNotSavedClosed));
    }
    // Redraw and refresh are guarded too, so a failure here is only logged; handlingError_ is then
    // reset so the next error is handled again.
    try {
        if (ladderPage_ != nullptr) {
            ladderPage_->Desenha();
        }
        refreshControls();
    } catch (const std::exception& again) {
        frmListadeInstrucao_->appendException(toQt(again.what()));
        std::cerr << "velmora: error while recovering: " << again.what() << "\n";
    }
    handlingError_ = false;
}

// The same communication window is shown and raised each time; it is never created anew here.
void MainWindow::showCommunicationWindow() {
    frmComunicacao_->show();
    frmComunicacao_->raise();
}

void MainWindow::showAbout() {
    // The about window is a splash created on first use and reused afterwards; the Window flag
    // makes it a separate window even though the main window is its parent.
    if (about_.isNull()) {
        about_ = new USplash(this);
        about_->setWindowFlag(Qt::Window);
    }
    about_->show();
    about_->raise();
}

} // namespace velmora::gui
