#pragma once

#include "adapters/qt_timers.h"
#include "core/comm/transfer.h"
#include "core/project/home.h"
#include "core/project/project_commands.h"
#include "core/workspace.h"
#include "gui/adapters/qt_clipboard.h"
#include "gui/adapters/qt_file_dialogs.h"
#include "gui/adapters/qt_process.h"
#include "gui/adapters/qt_prompts.h"
#include "gui/hmi/qt_hmi_dialogs.h"

#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPrinter;
class QStackedWidget;
class QToolBar;

namespace velmora {
class PrintDevice;
namespace tables {
struct SymbolRow;
}
namespace adapters {
class PrinterDevice;
}
} // namespace velmora

namespace velmora::gui {

class LadderPage;
class TFrmApagandomemoria;
class TFrmConfigRelogio;
class TFrmLoad;
class TFrmTabMon;
class TFrmCfgPortaSerial;
class TFrmConfigImpressao;
class TFrmComunicacao;
class QtPortPlace;
class HmiPage;
class TFrmListadeInstrucao;
class USplash;

struct StartupOptions {
    std::filesystem::path home;              // the start-up folder
    std::filesystem::path shippedData;       // the installed data/ to seed it from
    Prompts* prompts = nullptr;              // boxes go here instead of real ones (tests)
    std::vector<PrepareProblem> preparation; // what preparing the start-up folder could not do
};

// The main window: menus, tool bars, the page notebook and the status bar. It owns the
// session's Workspace for the whole run.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The notebook's pages.
    enum Page { StartPage = 0, LadderPage = 1, InstructionListPage = 2, HmiPage = 3 };

    explicit MainWindow(const StartupOptions& options, QWidget* parent = nullptr);
    ~MainWindow() override;

    Workspace& workspace() { return ws_; }
    Prompts& prompts() { return *prompts_; }
    // Boxes go to `prompts` instead of real message boxes (tests script the answers).
    void usePrompts(Prompts& prompts);
    // The system clipboard's text; tests put a double in its place.
    ClipboardText& clipboardText() { return *clipboard_; }
    void useClipboard(ClipboardText& clipboard) { clipboard_ = &clipboard; }
    // File choosers go to `files` instead of real dialogs (tests script the answers).
    void useFileDialogs(FileDialogs& files) { files_ = &files; }
    // The panel editor's page and field dialogs; tests put a double in their place.
    HmiDialogs& hmiDialogs() { return *hmiDialogs_; }
    void useHmiDialogs(HmiDialogs& dialogs) { hmiDialogs_ = &dialogs; }

    // The hooks the close asks: online monitoring refuses it; a changed HMI page marks the
    // project modified. Their owners set them.
    std::function<bool()> monitoringRunning;
    std::function<bool()> hmiPageChanged;

    // Runs a project command with this window's seams and follows what it did.
    void
    runProjectCommand(const std::function<project::CommandResult(project::ProjectEnv&)>& command);

    // Sets every caption and hint from the language table.
    void retranslate();

    // Shows a page of the notebook: the session records it, the page does its own work, and
    // the controls follow.
    void showPage(Page page);
    Page currentPage() const;

    // A project is open or not, from now on (the project commands call this): the controls,
    // the title and the page follow. Opening shows the editing page of the project's kind;
    // closing shows the start page and gives the look of program start, keeping the data.
    void setProjectOpen(bool open);

    // Applies the control table and the title to the window. Runs after every command, page
    // change, opening or closing of a logic.
    void refreshControls();

    // The last-resort handler for an error nothing else handled: the text kept in
    // MemoException, the open logic dropped, monitoring stopped and, with a project open, a
    // recovery copy written beside the project (its own file is left as it is) and named in a
    // box; when no copy can be written the project is closed. An error raised while it runs is
    // only logged.
    void handleUnexpectedError(const std::string& what);
    // Stops online monitoring (its owner sets it).
    std::function<void()> stopMonitoring;
    // The port dialog was opened in this run: the box after a failed recovery says so.
    void notePortDialogOpened() { portDialogOpened_ = true; }

    // "Sobre o Velmora": the splash window again, created anew if it is gone.
    void showAbout();

    TFrmListadeInstrucao* instructionListWindow() const { return frmListadeInstrucao_; }
    gui::HmiPage* hmiPage() const { return hmiPage_; }
    // The communication monitor, created at start and hidden.
    TFrmComunicacao* communicationWindow() const { return frmComunicacao_; }
    // Shows it (not modally), as the service code asks.
    void showCommunicationWindow();
    // The port dialog, created at start and hidden.
    TFrmCfgPortaSerial* portDialog() const { return frmCfgPortaSerial_; }
    // The window the erase shows on top while it runs, created at start and hidden.
    TFrmApagandomemoria* eraseWindow() const { return frmApagandomemoria_; }
    // The clock dialog, created at start and hidden; the clock menu item shows it modally.
    TFrmConfigRelogio* clockDialog() const { return frmConfigRelogio_; }
    // The transfers' progress window, created at start and hidden.
    TFrmLoad* loadWindow() const { return frmLoad_; }
    // The monitoring table, created at start and hidden; miTabMon shows it.
    TFrmTabMon* monitoringTable() const { return frmTabMon_; }
    // Shows the port dialog modally; the controls follow what it did.
    void showPortDialog();
    // What program start does with the stored port: opens it, or switches the simulator on,
    // or asks for one (information 265, then the port dialog). The program entry calls it once
    // the window is shown.
    void abrePortaInicial();
    // The files named on the command line (velmora FILE...), in order: a project opens as Open
    // project opens it, a program or panel program is imported into the open project; what
    // cannot be opened is a box, and the window goes on.
    void abreArquivosDaLinhaDeComando(const std::vector<std::filesystem::path>& files);
    // The links the port rules put in place.
    QtPortPlace& portPlace() { return *portPlace_; }
    // The symbol table window, modal (at `row` when given); closing it lays the ladder page
    // out again so that new symbols show at once.
    void showSymbolTable(int row = -1);
    // The recipe table window (modal).
    void showRecipeTable();
    // The sharing table window (modal).
    void showSharingTable();

    // Printing. Documents go to the printer PrintDialog1 chooses, or to `device` (tests).
    void usePrintDevice(PrintDevice& device) { printDevice_ = &device; }
    PrintDevice& printDevice();
    QPrinter& printer() { return *printer_; }
    // The print dialog, created once; its choices stay for the run.
    TFrmConfigImpressao* printDialog() const { return frmConfigImpressao_; }
    // Opens the print dialog modally (miImprimir; TbImprimir refuses while a logic is open).
    void openPrintDialog();
    // BitBtnImprimir of the symbol table window: refused while a command procedure runs;
    // otherwise PrintDialog1 (unless a test device is in place), then the rows.
    void printSymbolRows(const std::vector<tables::SymbolRow>& rows);

signals:
    // The controls were refreshed: a command, page change, opening or closing ran. Views of
    // the project data that are not redrawn by the command itself follow this.
    void refreshed();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolBars();
    void buildPages();
    void buildPopupMenus();
    // The notebook buttons and their menu items.
    void wirePages();
    // Finds the table's components once and has every command refresh them.
    void wireControls();
    // Language dialog, display-mode marks, TbMantendo and the recent entries.
    void wireSettings();
    void applySettings();
    // New, open, recent, close, save, save as, exit.
    void wireProjectCommands();
    void followCommand(const project::CommandResult& result);
    // The table windows' menu items and buttons.
    void wireTables();
    // The link: its boxes, the look that follows it, the port dialog and the CLP commands.
    void wireLink();
    // Status panels 0 (the link) and 1 (the controller).
    void showLinkStatus();
    // TbDownLoad and TbUpload with their window, memo and follow-up.
    void wireTransfers();
    comm::TransferView transferView();
    void followUpload(const comm::TransferOutcome& outcome);
    // miImprimir and TbImprimir.
    void wirePrinting();
    // TbMonitorar, TbPMonitorar, miMonitorar and miTabMon; the drawing's values and repaints;
    // the close and the double click while monitoring.
    void wireMonitoring();

    // Declared before the workspace, which stops the time-out on them when it goes.
    adapters::QtTimers commTimers_;
    adapters::QtTimers monitorTimers_; // the monitoring's pause
    Workspace ws_;
    // After the workspace: it lets go of the session's link first.
    std::unique_ptr<QtPortPlace> portPlace_;
    QtPrompts qtPrompts_;
    Prompts* prompts_ = &qtPrompts_;
    QtClipboardText qtClipboard_;
    ClipboardText* clipboard_ = &qtClipboard_;
    QtFileDialogs qtFileDialogs_;
    FileDialogs* files_ = &qtFileDialogs_;
    QtHmiDialogs qtHmiDialogs_;
    HmiDialogs* hmiDialogs_ = &qtHmiDialogs_;
    QtProcess qtProcess_; // starts the virtual controller the link offers
    QStackedWidget* notebook_ = nullptr;
    gui::LadderPage* ladderPage_ = nullptr;
    gui::HmiPage* hmiPage_ = nullptr;
    // The action of each component of controlStates(), in its order (null when missing).
    std::vector<QAction*> controls_;
    TFrmListadeInstrucao* frmListadeInstrucao_ = nullptr;
    TFrmComunicacao* frmComunicacao_ = nullptr;
    TFrmCfgPortaSerial* frmCfgPortaSerial_ = nullptr;
    TFrmApagandomemoria* frmApagandomemoria_ = nullptr;
    TFrmConfigRelogio* frmConfigRelogio_ = nullptr;
    TFrmLoad* frmLoad_ = nullptr;
    TFrmTabMon* frmTabMon_ = nullptr;
    QPointer<USplash> about_;
    std::unique_ptr<QPrinter> printer_; // PrintDialog1's printer
    std::unique_ptr<adapters::PrinterDevice> printerDevice_;
    PrintDevice* printDevice_ = nullptr;
    TFrmConfigImpressao* frmConfigImpressao_ = nullptr;
    bool handlingError_ = false;
    bool portDialogOpened_ = false;
};

} // namespace velmora::gui
