// The print dialog, opened from the main window, printing to a recording device.
#include "core/ladder/drawing/ladder_drawing.h"
#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"
#include "core/print/symbol_printout.h"
#include "core/project/home.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "gui/print/frm_config_impressao.h"
#include "gui/tables/frm_tab_simb.h"
#include "support/recording_print_device.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>

using namespace velmora;
using namespace velmora::gui;

namespace {

// Places an element of kind code at column c, row r, then sets its first field to operand. A kind
// with coilColumn set sits in kLastElementColumn whatever c is, so the cell is read back there.
void put(ladder::TLogica& logic, const char* code, int c, int r, const char* operand) {
    const ladder::ElementKind* kind = ladder::findElement(code);
    QVERIFY(kind != nullptr);
    QVERIFY(ladder::writeElement(logic, *kind, c, r));
    const int col = kind->coilColumn ? ladder::kLastElementColumn : c;
    auto& cell = logic.element(col, r);
    // TrocaCampo gives the cell text with field 1 replaced, and set stores that text back in the
    // cell.
    cell.set(ladder::TrocaCampo(cell.text, 1, operand));
}

// Counts, over every page of every recorded document, the text items equal to header. Each
// comparison adds 1 or 0.
int countHeaders(const test::RecordingPrintDevice& device, const std::string& header) {
    int n = 0;
    for (const auto& doc : device.documents) {
        for (const auto& page : doc.pages) {
            for (const auto& text : page.texts()) {
                n += text == header;
            }
        }
    }
    return n;
}

} // namespace

// Each test has a fresh window that prints to a recording device and takes file names from
// scripted file dialogs. Three stored logics are titled logic1 to logic3.
class PrintDialogTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    test::ScriptedPrompts prompts_;
    test::ScriptedFileDialogs files_;
    // Everything printed is recorded here as documents of pages, which the tests read back.
    std::unique_ptr<test::RecordingPrintDevice> device_;
    std::unique_ptr<MainWindow> window_;

    Workspace& ws() { return window_->workspace(); }
    TFrmConfigImpressao* dialog() { return window_->printDialog(); }
    // Finds a child of the print dialog by object name. It gives null if the child is missing or
    // of another type.
    template <class W> W* child(const char* name) {
        return dialog()->findChild<W*>(QString::fromLatin1(name));
    }
    void click(const char* name) {
        // QAbstractButton covers both the push buttons and the radio buttons clicked by name.
        auto* b = child<QAbstractButton>(name);
        QVERIFY2(b != nullptr, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Opens the dialog with `name` and runs `drive` on it once it shows.
    void openWith(const char* name, const std::function<void()>& drive) {
        bool driven = false;
        // The zero-delay timer fires inside the modal loop that trigger() starts, after the dialog
        // shows. A check failing in drive leaves the dialog open, and the reject below closes it
        // so trigger() can return.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(dialog()->isVisible());
            drive();
            driven = true;
            if (dialog()->isVisible()) {
                dialog()->reject();
            }
        });
        auto* a = window_->findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(a != nullptr, name);
        // QAction::trigger does nothing on a disabled action, so without this check the timer
        // would later run with no dialog shown.
        QVERIFY2(a->isEnabled(), name);
        a->trigger();
        QVERIFY(driven);
    }
    std::string header(int n) {
        // The heading printed for logic n, built from the stored logic and the current language.
        // countHeaders looks for it on the pages.
        return ladder::headerText(ws().language, ws().ladder.program.logic(n));
    }

private slots:
    void init() {
        QVERIFY(home_.isValid());
        QVERIFY(prepareHomeFolder(HomeFolder{home_.path().toStdString()}, VELMORA_DATA_DIR).ok);
        window_ = std::make_unique<MainWindow>(
            StartupOptions{home_.path().toStdString(), {}, &prompts_, {}});
        device_ = std::make_unique<test::RecordingPrintDevice>(2480, 3508);
        // The device and file dialogs are handed over before show, so every print and save from
        // here on goes through them.
        window_->usePrintDevice(*device_);
        window_->useFileDialogs(files_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->setProjectOpen(true);
        auto& program = ws().ladder.program;
        // Three logics, each with a CNA at column 0, row 0 on %I0.1 and its own title, so each
        // prints under its own heading.
        ladder::setLogicCount(program, 3);
        for (int j = 1; j <= 3; ++j) {
            put(program.logic(j), "CNA", 0, 0, "%I0.1");
            program.logic(j).setTitle("logic" + std::to_string(j));
        }
        // Messages from building the window are dropped, so the tests count only their own.
        prompts_.shown.clear();
    }

    void cleanup() {
        window_.reset();
        // window_ goes before device_ because the window was handed a reference to the device.
        device_.reset();
        prompts_.shown.clear();
    }

    void firstOpensOnTheThirdPageWithItsCaptions() {
        openWith("miImprimir", [&] {
            auto* notebook = child<QTabWidget>("tbnbkImpressao");
            QVERIFY(notebook != nullptr);
            // Index 2 is the third tab, where the dialog first opens.
            QCOMPARE(notebook->currentIndex(), 2);
            QCOMPARE(child<QPushButton>("BitBtnOK")->text(),
                     QString::fromStdString(ws().language.text(327)));
            // Each named control must exist in the dialog, whichever tab it sits on.
            for (const char* name : {"CBImprimirLadder",
                                     "CheckBoxReforco",
                                     "RBLTodas",
                                     "RBLAtual",
                                     "RBLIntervalo",
                                     "EditIntervalo",
                                     "CBSimbolo",
                                     "CBEndereco",
                                     "CBImprimirIHM",
                                     "RBIHMTodas",
                                     "RBIHMNav",
                                     "RBIHMEve",
                                     "RBIHMAla",
                                     "RBIHMTAtual",
                                     "RBIHMInter",
                                     "EIHMInter",
                                     "RBIHMSimb",
                                     "RBIHMEND",
                                     "CBImprimirTabSimbolos",
                                     "rbInterSimbTodos",
                                     "rbEspecifico",
                                     "ComboBox1",
                                     "rbSimboloOrdTab",
                                     "rbEnderecoOrdTab",
                                     "BitBtnSetup",
                                     "BitBtnCancel",
                                     "BitBtnVisualizar",
                                     "BitBtnExportarPDF"}) {
                QVERIFY2(dialog()->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
            }
        });
    }

    void printingARangeKeepsTheOpenLogicAndItsEdits() {
        // Logic 3 is opened, then changed in the working copy without being stored. This shows
        // whether printing stores or drops that edit.
        QVERIFY(ws().ladder.AbreLogica(3));
        put(ws().ladder.workingCopy, "CNF", 1, 0, "%I0.2"); // not committed
        const ladder::TLogica before = ws().ladder.workingCopy;
        ws().ladderEditor.cursor = {4, 2};
        ws().ladderEditor.tool = 3;
        const ladder::EditorState editorBefore = ws().ladderEditor;
        // A copy of every stored logic, compared again after printing.
        const auto storedBefore = ws().ladder.program.logics;
        openWith("miImprimir", [&] {
            child<QCheckBox>("CBImprimirLadder")->setChecked(true);
            click("RBLIntervalo");
            // The range 1-2 prints logics 1 and 2, so each of their headings counts once and logic
            // 3's not at all.
            child<QLineEdit>("EditIntervalo")->setText(QStringLiteral("1-2"));
            click("BitBtnOK");
            QVERIFY(!dialog()->isVisible());
        });
        QCOMPARE(device_->documents.size(), std::size_t{1});
        QCOMPARE(countHeaders(*device_, header(1)), 1);
        QCOMPARE(countHeaders(*device_, header(2)), 1);
        QCOMPARE(countHeaders(*device_, header(3)), 0);
        // After printing, logic 3 is still the open logic. The unstored CNF is still in the
        // working copy and absent from stored logic 3, and the editor's cursor, tool and area are
        // as before.
        QCOMPARE(ws().ladder.openLogic(), 3);
        QVERIFY(ws().ladder.workingCopy.cells == before.cells);
        QVERIFY(ws().ladder.program.logic(3).element(1, 0).empty());
        QVERIFY(ws().ladderEditor.cursor == editorBefore.cursor);
        QCOMPARE(ws().ladderEditor.tool, editorBefore.tool);
        QVERIFY(ws().ladderEditor.area == editorBefore.area);
        QCOMPARE(ws().ladder.program.count(), 3);
        for (int j = 1; j <= 3; ++j) {
            QVERIFY(ws().ladder.program.logic(j).cells == storedBefore[j].cells);
        }
        QVERIFY(prompts_.shown.empty());
    }

    void anUnreadableRangeKeepsTheDialogOpen() {
        openWith("miImprimir", [&] {
            child<QCheckBox>("CBImprimirLadder")->setChecked(true);
            click("RBLIntervalo");
            // "1-x" cannot be read as a range. OK leaves the dialog open, puts focus in the range
            // box and turns to tab 0.
            child<QLineEdit>("EditIntervalo")->setText(QStringLiteral("1-x"));
            click("BitBtnOK");
            QVERIFY(dialog()->isVisible());
            QCOMPARE(dialog()->focusWidget(), child<QWidget>("EditIntervalo"));
            QCOMPARE(child<QTabWidget>("tbnbkImpressao")->currentIndex(), 0);
        });
        QVERIFY(device_->documents.empty());
        QCOMPARE(prompts_.shown.size(), std::size_t{1});
        // Message 872 quotes the range text as typed.
        QCOMPARE(prompts_.shown[0].text, ws().language.text(872, "\"1-x\""));
    }

    void theToolButtonRefusesWhileALogicIsOpen() {
        QVERIFY(ws().ladder.AbreLogica(1));
        // With a logic open, refreshControls leaves the tool action enabled. Triggering it shows
        // message 245 instead of the dialog.
        window_->refreshControls();
        auto* a = window_->findChild<QAction*>(QStringLiteral("TbImprimir"));
        QVERIFY(a != nullptr && a->isEnabled());
        // Triggered directly rather than through openWith, because no dialog shows.
        a->trigger();
        QCOMPARE(prompts_.shown.size(), std::size_t{1});
        QCOMPARE(prompts_.shown[0].text, ws().language.text(245));
        QVERIFY(!dialog()->isVisible());
    }

    void thePreviewShowsEveryChosenPage() {
        int previewPages = -1;
        openWith("TbImprimir", [&] {
            child<QCheckBox>("CBImprimirLadder")->setChecked(true);
            child<QCheckBox>("CBImprimirIHM")->setChecked(true);
            child<QCheckBox>("CBImprimirTabSimbolos")->setChecked(true);
            // This second timer is queued while the dialog runs. It fires in the preview's own
            // modal loop, started by BitBtnVisualizar, and finds the preview among the top-level
            // widgets.
            QTimer::singleShot(0, this, [&] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (auto* preview = qobject_cast<QPrintPreviewDialog*>(w)) {
                        if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) {
                            // updatePreview makes the widget lay out its pages, so pageCount reads
                            // the full count before the preview is rejected.
                            widget->updatePreview();
                            previewPages = widget->pageCount();
                        }
                        preview->reject();
                    }
                }
            });
            click("BitBtnVisualizar");
        });
        QVERIFY(previewPages > 0);
        // The dialog keeps the page count of its last preview, and it must match the preview
        // widget's count.
        QCOMPARE(previewPages, dialog()->lastPreviewPages());
        // The same choices printed: as many pages, one job per document.
        openWith("miImprimir", [&] { click("BitBtnOK"); });
        int printed = 0;
        for (const auto& doc : device_->documents) {
            printed += static_cast<int>(doc.pages.size());
        }
        // Three documents, one per checked part, holding as many pages between them as the preview
        // showed.
        QCOMPARE(device_->documents.size(), std::size_t{3});
        QCOMPARE(printed, previewPages);
    }

    void theExportWritesOnePdf() {
        const std::filesystem::path pdf =
            std::filesystem::path(home_.path().toStdString()) / "export.pdf";
        // The scripted file dialog answers the next save request with this path.
        files_.queue(pdf);
        openWith("miImprimir", [&] {
            child<QCheckBox>("CBImprimirLadder")->setChecked(true);
            child<QCheckBox>("CBImprimirTabSimbolos")->setChecked(true);
            click("BitBtnExportarPDF");
        });
        QVERIFY(std::filesystem::exists(pdf));
        QVERIFY(std::filesystem::file_size(pdf) > 1000);
        // No file named with .part added is left over, and nothing went to the print device.
        QVERIFY(!std::filesystem::exists(pdf.string() + ".part"));
        QVERIFY(device_->documents.empty());
        QVERIFY(prompts_.shown.empty());
    }

    void theSymbolTableButtonPrintsTheRowsAndWaitsForTheLink() {
        // One filled row and one empty row. The semicolon in "a;b" is printed as part of the text.
        ws().project.symbols.rows = {{"%I0.1", "START", "a;b"}, {}};
        window_->printSymbolRows(print::printableRows(ws().project.symbols));
        QCOMPARE(device_->documents.size(), std::size_t{1});
        QCOMPARE(device_->documents[0].pages.size(), std::size_t{1});
        const auto texts = device_->documents[0].pages[0].texts();
        QVERIFY(std::find(texts.begin(), texts.end(), "a;b") != texts.end());
        // One page, whose footer reads page 1 of 1.
        QVERIFY(std::find(texts.begin(), texts.end(), "Pag. 1 de 1") != texts.end());
        // While monitoring, the same call prints nothing: the document count stays 1 and message
        // 874 is shown.
        ws().monitoring = true;
        window_->refreshControls();
        window_->printSymbolRows(print::printableRows(ws().project.symbols));
        QCOMPARE(device_->documents.size(), std::size_t{1});
        QCOMPARE(prompts_.shown.size(), std::size_t{1});
        QCOMPARE(prompts_.shown[0].text, ws().language.text(874));
        // After refreshControls with monitoring on, both print actions are disabled.
        for (const char* name : {"TbImprimir", "miImprimir"}) {
            QVERIFY(!window_->findChild<QAction*>(QString::fromLatin1(name))->isEnabled());
        }
    }
};

QTEST_MAIN(PrintDialogTest)
#include "print_dialog_test.moc"
