// velmora-pictures <folder>: writes the documentation's pictures of the ladder page into
// <folder>. Run under a real (virtual) display with QT_QPA_PLATFORM=xcb; scripts/screenshot.sh
// does that. The clicks and keys are the ones a technician makes, sent through QTest.

#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"
#include "core/lang/language_file.h"
#include "core/project/home.h"
#include "core/project/project_file.h"
#include "core/workspace.h"
#include "gui/app/frm_config_geral.h"
#include "gui/app/main_window.h"
#include "gui/ladder/frm_copiabloco.h"
#include "gui/ladder/frm_referencia_cruzada.h"
#include "gui/ladder/frm_substitui_endereco.h"
#include "gui/ladder/ladder_page.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

using namespace velmora;
using namespace velmora::gui;

namespace velmora::pictures {
// hmi_pictures.cpp: the panel editor's page and field dialogs.
void shootHmiDialogs(const QString& folder, const std::filesystem::path& shippedData);
// Defined in hmi_pictures.cpp, together with shootHmiDialogs.
void shootHmiEditor(const QString& folder, const std::filesystem::path& shippedData);
void shootCommWindow(const QString& folder, const std::filesystem::path& shippedData);
void shootPortDialog(const QString& folder, const std::filesystem::path& shippedData);
void shootEraseWindow(const QString& folder, const std::filesystem::path& shippedData);
void shootLoadWindow(const QString& folder, const std::filesystem::path& shippedData);
// print_pictures.cpp: the print dialog's pages.
void shootPrintDialog(const QString& folder, const std::filesystem::path& shippedData);
void shootTableWindows(const QString& folder, const std::filesystem::path& shippedData);
// guide_pictures.cpp: the technician's guide, step by step.
void shootGuide(const QString& folder, const std::filesystem::path& shippedData);
void shootControllerDialogs(const QString& folder, const std::filesystem::path& shippedData);
// monitoring_pictures.cpp: the ladder page while monitoring and the monitoring table.
void shootMonitoring(const QString& folder, const std::filesystem::path& shippedData);
// forcing_pictures.cpp: the ladder page with forced operands and the force table.
void shootForcing(const QString& folder, const std::filesystem::path& shippedData);
// plcsim_panel_pictures.cpp: the virtual controller's panel beside the ladder page monitoring it.
void shootPlcsimPanel(const QString& folder, const std::filesystem::path& shippedData);
} // namespace velmora::pictures

namespace {

// The data folder is fixed at build time by VELMORA_SOURCE_DATA_DIR. It is read directly for the
// language table and the examples, and passed as shippedData to each shooter of the pictures
// namespace.
const std::filesystem::path kData = VELMORA_SOURCE_DATA_DIR;

// Throws std::runtime_error with `what`; main turns it into an error line and exit code 1.
void require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

// Grabs the widget as it is currently painted, without showing it or waiting, so callers must have
// exposed it first. The path is printed only after a successful save.
void save(QWidget& widget, const QString& folder, const QString& name) {
    const QString file = folder + "/" + name;
    require(widget.grab().save(file), "cannot write " + file.toStdString());
    std::printf("wrote %s\n", file.toLocal8Bit().constData());
}

// Writes a fresh element of `code` at element column c, row r, with its fields filled.
void put(ladder::TLogica& logic, const char* code, int c, int r,
         std::initializer_list<const char*> fields = {}) {
    // The code doubles as the error text, so an unknown code or a refused write names the element
    // that failed.
    const ladder::ElementKind* kind = ladder::findElement(code);
    require(kind != nullptr, code);
    require(ladder::writeElement(logic, *kind, c, r), code);
    // Kinds with coilColumn are stored at kLastElementColumn whatever c says. For example,
    // put(seal, "BOB", 9, 0) fills the fields of the cell at (kLastElementColumn, 0).
    const int col = kind->coilColumn ? ladder::kLastElementColumn : c;
    auto& cell = logic.element(col, r);
    // Fields are numbered from 1 and applied in order, and each TrocaCampo call works on the text
    // left by the one before. With {"%T1", "50"}, field 1 becomes %T1 and then field 2 becomes 50.
    int k = 1;
    for (const char* f : fields) {
        cell.set(ladder::TrocaCampo(cell.text, k++, f));
    }
}

// Lays a CRT element in every column from `from` to `to` inclusive. The range 2 to 8 gives seven
// of them, filling the gap between the element at column 1 and the one written at column 9.
void wireThrough(ladder::TLogica& logic, int from, int to, int r) {
    for (int c = from; c <= to; ++c) {
        put(logic, "CRT", c, r);
    }
}

// One logic of each kind a technician meets first.
void demoProgram(Workspace& ws) {
    auto& p = ws.ladder.program;
    // Logics are numbered from 1, so after setting four the valid indexes are 1 to 4.
    ladder::setLogicCount(p, 4);
    ladder::TLogica& seal = p.logic(1);
    seal.setTitle("Partida do motor");
    put(seal, "CNA", 0, 0, {"%I0.0"});
    put(seal, "CNF", 1, 0, {"%I0.1"});
    wireThrough(seal, 2, 8, 0);
    put(seal, "BOB", 9, 0, {"%Q0.0"});
    put(seal, "CNA", 0, 1, {"%Q0.0"});
    seal.cell(2, 0).set(ladder::kLinkDown);

    ladder::TLogica& timer = p.logic(2);
    timer.setTitle("Retardo");
    put(timer, "CNA", 0, 0, {"%Q0.0"});
    put(timer, "TON", 1, 0, {"%T1", "50"});
    wireThrough(timer, 2, 8, 0);
    put(timer, "BOB", 9, 0, {"%Q0.1"});

    ladder::TLogica& compare = p.logic(3);
    compare.setTitle("Nivel alto");
    put(compare, "CNA", 0, 0, {"%M10"});
    put(compare, "CM7", 1, 0, {"%MW10", "1200"});
    wireThrough(compare, 2, 8, 0);
    put(compare, "BOS", 9, 0, {"%Q0.2"});

    ladder::TLogica& open = p.logic(4);
    open.setTitle("Em edicao");
    // The comment uses \r\n between its two lines.
    open.setComment("Soma das pecas\r\ndos dois turnos");
    put(open, "CBP", 0, 0, {"%I0.3"});
    put(open, "SMW", 1, 0, {"%MW1", "%MW2", "%MW3"});
    // A second rung on row 3 of the same logic, below the one on row 0.
    put(open, "CNA", 0, 3, {"%I0.4"});
    put(open, "MWW", 1, 3, {"0", "%MW3"});

    // The symbols are written into the project table after the program. These are the names
    // available to the symbol displays of shootDisplays for these five operands.
    tables::DefineSimbolo(ws.project.symbols, "%I0.0", "PARTIDA");
    tables::DefineSimbolo(ws.project.symbols, "%I0.1", "PARADA");
    tables::DefineSimbolo(ws.project.symbols, "%Q0.0", "MOTOR");
    tables::DefineSimbolo(ws.project.symbols, "%MW10", "NIVEL");
    tables::DefineSimbolo(ws.project.symbols, "%MW3", "TOTAL");
}

// The page of `ws` at 800x900 in each operand display, as <prefix>-<mode>.png.
void shootDisplays(Workspace& ws, const QString& folder, const QString& prefix) {
    const struct {
        ladder::OperandDisplay mode;
        const char* name;
    } modes[] = {{ladder::OperandDisplay::Endereco, "endereco"},
                 {ladder::OperandDisplay::Simbolo, "simbolo"},
                 {ladder::OperandDisplay::SimboloEndereco, "simboloendereco"}};
    // A LadderPage built directly on the workspace, outside any main window, and resized to
    // 800x900 before it is shown.
    LadderPage page(ws);
    page.resize(800, 900);
    page.show();
    require(QTest::qWaitForWindowExposed(&page), "ladder page not shown");
    // The same page is switched to each mode in turn and grabbed, which writes files such as
    // ladder-demo-endereco.png, ladder-demo-simbolo.png and ladder-demo-simboloendereco.png.
    for (const auto& m : modes) {
        page.setDisplay(m.mode);
        save(page, folder, QString("%1-%2.png").arg(prefix, m.name));
    }
}

// The example project with its timers, counter, jump and sealed siren, logic 5 open.
void shootExample(const QString& folder) {
    // A bare Workspace with no main window and no start-up folder, so the language table has to be
    // loaded by hand here.
    Workspace ws;
    require(static_cast<bool>(CarregaIdiomas(kData / "ConfigIdiomas.txt", ws.language.table)),
            "language table");
    const auto loaded = project::CarregaProjeto(kData / "examples" / "temporizadores.vlp",
                                                ws.project, ws.ladder.program);
    require(loaded.ok, "example project");
    // These are defined after the load, on the symbol table the load filled.
    tables::DefineSimbolo(ws.project.symbols, "%I0.0", "PARTIDA");
    tables::DefineSimbolo(ws.project.symbols, "%Q0.0", "MOTOR");
    tables::DefineSimbolo(ws.project.symbols, "%Q0.3", "SIRENE");
    // Fails unless the example has a logic 5 that can be opened.
    require(ws.ladder.AbreLogica(5), "logic 5");
    shootDisplays(ws, folder, "ladder-example");
}

// Every common element together, with a comparison and an arithmetic box.
void shootDemo(const QString& folder) {
    Workspace ws;
    require(static_cast<bool>(CarregaIdiomas(kData / "ConfigIdiomas.txt", ws.language.table)),
            "language table");
    demoProgram(ws);
    // Logic 4 is the one with a comment and no coil.
    require(ws.ladder.AbreLogica(4), "logic 4");
    shootDisplays(ws, folder, "ladder-demo");
}

// The main window on a fresh start-up folder with an "LD" project open: the ladder page.
class LadderWindow {
public:
    // home_ is constructed before the body runs, so its validity is checked first. window_ is then
    // created on that folder, and it must be shown, exposed and active before the project is
    // marked open.
    LadderWindow() {
        require(home_.isValid(), "temporary folder");
        require(prepareHomeFolder(HomeFolder{home_.path().toStdString()}, kData).problems.empty(),
                "start-up folder");
        window_ = std::make_unique<MainWindow>(
            StartupOptions{home_.path().toStdString(), {}, nullptr, {}});
        window_->show();
        require(QTest::qWaitForWindowExposed(window_.get()), "main window not shown");
        // Active, as on a desktop: the entry then shows its focus frame and text cursor.
        window_->activateWindow();
        require(QTest::qWaitForWindowActive(window_.get()), "main window not active");
        window_->setProjectOpen(true);
        // A non-owning pointer, found by object name; the page belongs to the window.
        page_ = window_->findChild<LadderPage*>("PaginaLadder");
        require(page_ != nullptr, "ladder page");
        // Desenha lays the page out, and cellPoint depends on that because it reads the last
        // layout.
        page_->Desenha();
    }

    MainWindow& window() { return *window_; }
    LadderPage& page() { return *page_; }
    Workspace& ws() { return window_->workspace(); }
    QWidget* image() { return page_->image(); }
    // Looked up on every call; it is null if no such entry exists, and callers pass it straight to
    // QTest.
    QLineEdit* editValor() { return window_->findChild<QLineEdit*>("EditValor"); }

    // The middle of cell (c, r) of logic n as last laid out.
    QPoint cellPoint(int n, int c, int r) {
        // For example, a cell rect with left 100, right 140, top 20 and bottom 44 gives the point
        // (120, 32); integer division drops any half.
        const auto& g = page_->state().geometry;
        const auto cell = g.cellRect(c, r, ws().ladder.program.logic(n).topY);
        return QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }

    void chooseTool(const char* name) {
        // Clicks the tool bar's button for the action, as a mouse user would, rather than
        // triggering the action directly. If the bar, the action or the button is missing, it
        // throws with the action's name.
        auto* bar = window_->findChild<QToolBar*>("ToolBarLadder");
        auto* action = window_->findChild<QAction*>(name);
        require(bar != nullptr && action != nullptr, name);
        QWidget* button = bar->widgetForAction(action);
        require(button != nullptr, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private:
    // Declared before window_, so the window is destroyed before the temporary folder is removed.
    QTemporaryDir home_;
    std::unique_ptr<MainWindow> window_;
    LadderPage* page_ = nullptr;
};

// The value entry open over a timer's preset, half typed.
void shootEntryOverATimer(const QString& folder) {
    LadderWindow w;
    // A double click on the first cell of logic 1, made before any tool is chosen.
    QTest::mouseDClick(w.image(), Qt::LeftButton, {}, w.cellPoint(1, 0, 0));
    w.chooseTool("TBCNA");
    QTest::mouseClick(w.image(), Qt::LeftButton, {}, w.cellPoint(1, 0, 0));
    QTest::keyClicks(w.editValor(), "I0.0");
    QTest::keyClick(w.editValor(), Qt::Key_Return);
    w.chooseTool("TBTON");
    QTest::mouseClick(w.image(), Qt::LeftButton, {}, w.cellPoint(1, 1, 0));
    QTest::keyClicks(w.editValor(), "5");
    QTest::keyClick(w.editValor(), Qt::Key_Return);
    // The timer's first value was confirmed with Return, but 150 is typed without one. The entry
    // must therefore still be open when the page is grabbed.
    QTest::keyClicks(w.editValor(), "150");
    require(w.editValor()->isVisible(), "value entry not open");
    save(w.page(), folder, "ladder-editvalor-timer.png");
}

// The copy-block dialog over a program of three logics.
void shootCopyBlockDialog(const QString& folder) {
    LadderWindow w;
    ladder::TPrograma& p = w.ws().ladder.program;
    ladder::setLogicCount(p, 3);
    for (int i = 1; i <= 3; ++i) {
        // Raw element texts with i appended, so logic 2 gets %I0.2 and %M2 and the title L2.
        // Desenha then redraws the changed program.
        p.logic(i).element(0, 0).set("CNA1001010#%I0." + std::to_string(i));
        p.logic(i).element(1, 0).set("CNF1001000#%M" + std::to_string(i));
        p.logic(i).setTitle("L" + std::to_string(i));
    }
    w.page().Desenha();
    // The 3 matches the three logics set above.
    TFrmCopiabloco dialog(w.ws().language, 3, &w.window());
    dialog.show();
    require(QTest::qWaitForWindowExposed(&dialog), "dialog not shown");
    save(dialog, folder, "copy-block-dialog.png");
}

// Both pages of the general configuration of a new project.
void shootConfigGeral(const QString& folder) {
    LadderWindow w;
    // The defaults are put into the project before the dialog is built, so the dialog is built on
    // them.
    w.ws().project.record.config = project::configGeralPadrao();
    TFrmConfigGeral dialog(w.ws(), &w.window());
    dialog.show();
    require(QTest::qWaitForWindowExposed(&dialog), "dialog not shown");
    auto* pages = dialog.findChild<QTabWidget*>("PageControl1");
    require(pages != nullptr, "configuration pages");
    save(dialog, folder, "config-geral-senhas.png");
    // Page index 0 was grabbed first. The qWait(50) lets the second tab paint before its grab.
    pages->setCurrentIndex(1);
    QTest::qWait(50);
    save(dialog, folder, "config-geral-canais.png");
}

// The Projeto menu with its Import and Export entries.
void shootProjectMenu(const QString& folder) {
    LadderWindow w;
    // The controls are refreshed before the menu is looked up and shown.
    w.window().refreshControls();
    auto* menu = w.window().findChild<QMenu*>("miProjeto");
    require(menu != nullptr, "miProjeto");
    // Popped up at the window's top-left corner in screen coordinates, and hidden again after the
    // grab.
    menu->popup(w.window().mapToGlobal(QPoint(0, 0)));
    require(QTest::qWaitForWindowExposed(menu), "menu not shown");
    save(*menu, folder, "menu-projeto-importar-exportar.png");
    menu->hide();
}

// A small project for the search pictures: a start/stop rung, a timer, a word move and an
// add, symbols and a recipe column.
void searchSample(LadderWindow& w) {
    ladder::TPrograma& p = w.ws().ladder.program;
    ladder::setLogicCount(p, 3);
    put(p.logic(1), "CNA", 0, 0, {"%I0.0"});
    put(p.logic(1), "CNF", 1, 0, {"%I0.1"});
    put(p.logic(1), "BOB", 9, 0, {"%Q0.3"});
    put(p.logic(2), "CNA", 0, 0, {"%Q0.3"});
    put(p.logic(2), "TON", 1, 0, {"%T5", "100"});
    put(p.logic(2), "CNA", 0, 2, {"%T5.Q"});
    put(p.logic(2), "BOB", 9, 2, {"%Q0.4"});
    put(p.logic(3), "MWW", 0, 0, {"%MW1", "%MW2"});
    put(p.logic(3), "SMW", 2, 0, {"%MW2", "5", "%MW3"});
    // Replaces the whole symbol table with three filled rows and a trailing empty row.
    w.ws().project.symbols.rows = {
        {"%Q0.3", "MOTOR", "Motor da bomba"}, {"%T5", "ATRASO", ""}, {"%MW2", "NIVEL", ""}, {}};
    w.ws().project.recipes.cell(0, 0) = "%MW2";
    w.page().Desenha();
}

// The replace dialog, filled in.
void shootReplaceDialog(const QString& folder) {
    LadderWindow w;
    searchSample(w);
    TFrmSubstituiEndereco dialog(w.ws().language, w.window().prompts(), w.ws().operands.limits,
                                 w.ws().ladder.program, &w.window());
    // The fields are filled before the dialog is shown. Each lookup by object name is used at
    // once, without a check.
    dialog.findChild<QLineEdit*>("EditEndAtual")->setText("%Q0.3");
    dialog.findChild<QLineEdit*>("EditEndNovo")->setText("%Q0.5");
    dialog.findChild<QCheckBox*>("cbSubstituiTabSimb")->setChecked(true);
    dialog.show();
    require(QTest::qWaitForWindowExposed(&dialog), "dialog not shown");
    save(dialog, folder, "replace-operand-dialog.png");
}

// The cross reference of the whole sample project.
void shootCrossReference(const QString& folder) {
    LadderWindow w;
    searchSample(w);
    TFrmReferenciaCruzada xref(w.ws(), &w.window());
    // With Qt::Window the widget becomes a top-level window of its own despite having a parent, so
    // it can be resized and exposed separately.
    xref.setWindowFlag(Qt::Window);
    xref.resize(760, 420);
    xref.show();
    require(QTest::qWaitForWindowExposed(&xref), "cross reference not shown");
    save(xref, folder, "cross-reference.png");
}

} // namespace

int main(int argc, char** argv) {
    // QApplication is created before the argument check, because every shooter needs one.
    QApplication app(argc, argv);
    // Exactly one argument, the output folder, is accepted; anything else exits with code 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-pictures <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath creates any missing parent folders, and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // The pictures are written in this order. The first failure throws, skips every later picture
    // and exits with code 1.
    try {
        shootExample(folder);
        shootDemo(folder);
        shootEntryOverATimer(folder);
        shootCopyBlockDialog(folder);
        pictures::shootHmiDialogs(folder, kData);
        shootConfigGeral(folder);
        shootProjectMenu(folder);
        shootReplaceDialog(folder);
        shootCrossReference(folder);
        pictures::shootHmiEditor(folder, kData);
        pictures::shootCommWindow(folder, kData);
        pictures::shootPortDialog(folder, kData);
        pictures::shootEraseWindow(folder, kData);
        pictures::shootLoadWindow(folder, kData);
        pictures::shootPrintDialog(folder, kData);
        pictures::shootTableWindows(folder, kData);
        pictures::shootGuide(folder, kData);
        pictures::shootControllerDialogs(folder, kData);
        pictures::shootMonitoring(folder, kData);
        pictures::shootForcing(folder, kData);
        pictures::shootPlcsimPanel(folder, kData);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
