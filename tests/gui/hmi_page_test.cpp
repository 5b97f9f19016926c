// The panel editor on the main window's HMI page, with the shipped panel example open:
// groups, pages, typing, fields, key links, copy and paste, all through the real widgets.
#include "core/project/home.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/main_window.h"
#include "gui/hmi/hmi_page.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_hmi_dialogs.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace velmora;
using namespace velmora::gui;

// Each slot starts with the shipped example opened through scripted file dialogs and the HMI page
// shown. Only the tests that call useHmiDialogs answer the page and field dialogs from a queue;
// the others drive the real dialogs.
class HmiPageTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    test::ScriptedPrompts prompts_;
    test::ScriptedFileDialogs files_;
    test::ScriptedHmiDialogs dialogs_;
    std::unique_ptr<MainWindow> window_;

    Workspace& ws() { return window_->workspace(); }
    std::filesystem::path home() const { return home_.path().toStdString(); }
    QTreeWidget* tree() { return window_->findChild<QTreeWidget*>("treeviewIHM"); }
    QWidget* grid() { return window_->findChild<QWidget*>("SGDisplay"); }

    // A missing or disabled action records a failure and skips the trigger; the calling slot
    // carries on afterwards.
    void trigger(const char* name) {
        QAction* a = window_->findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(a != nullptr, name);
        QVERIFY2(a->isEnabled(), name);
        a->trigger();
    }
    // A missing action also reads as disabled here.
    bool enabled(const char* name) {
        QAction* a = window_->findChild<QAction*>(QString::fromLatin1(name));
        return a != nullptr && a->isEnabled();
    }
    // The tree item whose text is `text` (first match, depth first).
    QTreeWidgetItem* item(const QString& text) {
        const auto found = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    void choose(const QString& text) {
        QTreeWidgetItem* i = item(text);
        QVERIFY2(i != nullptr, qPrintable(text));
        tree()->setCurrentItem(i);
    }
    QPoint cellCentre(int cell) {
        // The grid draws 16 x 4 cells of equal size after a 2-pixel margin.
        const QWidget* g = grid();
        // Example: a grid 324 pixels wide gives cw 20, so cell 35 (column 3, row 2) has its centre
        // at x = 2 + 60 + 10 = 72.
        const int cw = (g->width() - 4) / 16;
        const int ch = (g->height() - 7) / 4;
        return QPoint(2 + (cell % 16) * cw + cw / 2, 2 + (cell / 16) * ch + ch / 2);
    }
    // A group "A1" with a page "P1" (number 90) shown on the panel, through the scripted page
    // dialog.
    hmi::tpagina* groupWithPage() {
        // The navigation list node must be current for TBNovoGrupo to be enabled; the queued input
        // "a1" answers the group-name prompt and shows as A1 in the tree.
        choose(toQt(ws().language.text(333)));
        prompts_.queueInput("a1");
        trigger("TBNovoGrupo");
        choose(QStringLiteral("A1"));
        hmi::PageDialogValues v;
        v.nome = "P1";
        v.numero = 90;
        // The queued values answer the page dialog in place of showing it, which works only once
        // useHmiDialogs has been called.
        dialogs_.queuePage(v);
        trigger("TbNovaPagina");
        // The page just created, as the editor now shows it.
        return ws().hmiEditor.currentPage();
    }

private slots:
    void init() {
        QVERIFY(home_.isValid());
        QVERIFY(prepareHomeFolder(HomeFolder{home()}, VELMORA_DATA_DIR).problems.empty());
        prompts_ = test::ScriptedPrompts();
        dialogs_ = test::ScriptedHmiDialogs();
        window_ = std::make_unique<MainWindow>(StartupOptions{home(), {}, &prompts_, {}});
        window_->useFileDialogs(files_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // The path is queued before TbAbrir so that the file dialog it opens answers with the
        // example.
        files_.queue(home() / "examples" / "ihm.vlp");
        trigger("TbAbrir");
        trigger("TbIHM");
        QCOMPARE(window_->currentPage(), MainWindow::HmiPage);
    }
    void cleanup() { window_.reset(); }

    void theTreeShowsTheOpenedProgram() {
        QCOMPARE(tree()->topLevelItemCount(), 3);
        QCOMPARE(tree()->topLevelItem(0)->text(0), toQt(ws().language.text(333)));
        QCOMPARE(tree()->topLevelItem(1)->text(0), toQt(ws().language.text(335)));
        QCOMPARE(tree()->topLevelItem(2)->text(0), toQt(ws().language.text(334)));
        // The navigation node has one child fewer than there are groups in the navigation list.
        QCOMPARE(static_cast<std::size_t>(tree()->topLevelItem(0)->childCount()),
                 ws().project.hmi.list(hmi::GroupList::Navigation).size() - 1);
        QVERIFY(!enabled("TbColar")); // entering the page waits for a copy
    }

    // No scripted HMI dialogs here, so the real page dialog opens and the timer below drives it
    // inside its own modal loop.
    void newGroupA1AndNewPageThroughThePageDialog() {
        choose(toQt(ws().language.text(333)));
        QVERIFY(enabled("TBNovoGrupo"));
        QVERIFY(!enabled("TbNovaPagina"));
        prompts_.queueInput("a1");
        trigger("TBNovoGrupo");
        // The new group may appear as either "A1" or "A1 (Mestre)".
        QVERIFY(item(QStringLiteral("A1")) != nullptr || item(QStringLiteral("A1 (Mestre)")));
        QVERIFY(ws().project.record.modified);
        QVERIFY(enabled("TbNovaPagina"));
        QTimer::singleShot(0, this, [] {
            QWidget* d = QApplication::activeModalWidget();
            QVERIFY(d != nullptr);
            QCOMPARE(d->objectName(), QStringLiteral("TFrmConfigPagina"));
            QTest::keyClicks(d->findChild<QLineEdit*>("EditNome"), "Start");
            d->findChild<QSpinBox*>("SpinEditNumero")->setValue(77);
            QTest::mouseClick(d->findChild<QPushButton*>("BitBtnOK"), Qt::LeftButton);
        });
        trigger("TbNovaPagina");
        hmi::tpagina* page = ws().hmiEditor.currentPage();
        QVERIFY(page != nullptr);
        QCOMPARE(page->NOME, std::string("Start"));
        QCOMPARE(page->ID_PAGINA, 77);
        // Page nodes are labelled "name (number)".
        QVERIFY(item(QStringLiteral("Start (77)")) != nullptr);
        QVERIFY(tree()->currentItem() == item(QStringLiteral("Start (77)")));
        QVERIFY(window_->findChild<QWidget*>("ImageIHM")->isVisible());
        QVERIFY(window_->findChild<QLabel*>("LabelNumeroPagina")->text().endsWith(": 77"));
    }

    void typingIntoTheDisplay() {
        window_->useHmiDialogs(dialogs_);
        hmi::tpagina* page = groupWithPage();
        QVERIFY(page != nullptr);
        // Cell 17 is row 1, column 1; typed characters are written into TEXTO from that index on.
        QTest::mouseClick(grid(), Qt::LeftButton, {}, cellCentre(17));
        QTest::keyClicks(grid(), "Hi!");
        QCOMPARE(page->TEXTO.substr(17, 3), std::string("Hi!"));
        // Backspace blanks the last typed character, turning "Hi!" into "Hi ".
        QTest::keyClick(grid(), Qt::Key_Backspace);
        QCOMPARE(page->TEXTO.substr(17, 3), std::string("Hi "));
        QVERIFY(ws().project.record.modified);
    }

    void aFieldPlacedWithTheEditButtonThenMovedRight() {
        window_->useHmiDialogs(dialogs_);
        hmi::tpagina* page = groupWithPage();
        QVERIFY(page != nullptr);
        // The edit tool is armed first; the next click on the grid places a field there, and the
        // queued callback fills in the field dialog's values.
        trigger("TBCampoEdit");
        dialogs_.queueFieldOk([](hmi::tcampo& f) {
            f.TAMANHO = 4;
            f.setFormato("####");
            f.setEndereco("%MW1");
        });
        // Cell 35; with a size of 4 the field covers cells 35 to 38.
        QTest::mouseClick(grid(), Qt::LeftButton, {}, cellCentre(2 * 16 + 3));
        QCOMPARE(page->userFieldCount(), std::size_t{1});
        QCOMPARE(page->fields[1]->INICIO, 35);
        auto* panel = window_->findChild<QLabel*>("PCampo1");
        QVERIFY(panel != nullptr && panel->isVisible());
        QVERIFY(panel->styleSheet().contains(QStringLiteral("#008000"))); // green
        QCOMPARE(panel->text(), QStringLiteral("1"));
        const QPoint first = cellCentre(35);
        const QPoint last = cellCentre(38);
        QVERIFY(panel->geometry().contains(first));
        QVERIFY(panel->geometry().contains(last));
        QVERIFY(!panel->geometry().contains(cellCentre(39)));
        QTest::mouseClick(panel, Qt::LeftButton);
        QCOMPARE(ws().hmiEditor.selectedField(), 1);
        // With field 1 selected, Right moves its start by one cell.
        QTest::keyClick(grid(), Qt::Key_Right);
        QCOMPARE(page->fields[1]->INICIO, 36);
        // Looked up again by name instead of trusting the earlier pointer, after the move.
        panel = window_->findChild<QLabel*>("PCampo1");
        QVERIFY(panel->geometry().contains(cellCentre(39)));
    }

    void linkingOp1ThroughTheKeyList() {
        window_->useHmiDialogs(dialogs_);
        hmi::tpagina* page = groupWithPage();
        choose(toQt(ws().language.text(333)));
        // A second group, SUB, gives the OP1 key list an entry to link to besides "--".
        prompts_.queueInput("sub");
        trigger("TBNovoGrupo");
        choose(QStringLiteral("P1 (90)"));
        auto* list = window_->findChild<QComboBox*>("CBOP1");
        QVERIFY(list != nullptr && list->isVisible());
        const int at = list->findText(QStringLiteral("SUB"));
        QVERIFY(at > 0);
        QCOMPARE(list->itemText(0), QStringLiteral("--"));
        list->setCurrentIndex(at);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
        // link handler.
        emit list->activated(at);
        QVERIFY(page->LINK_OP1 != nullptr);
        QCOMPARE(page->LINK_OP1->name, std::string("SUB"));
        QCOMPARE(list->currentText(), QStringLiteral("SUB"));
    }

    void copyAndPasteAPage() {
        window_->useHmiDialogs(dialogs_);
        hmi::tpagina* page = groupWithPage();
        // Text placed on the page so that the copy can be recognised after pasting.
        page->setTexto("COPY ME");
        choose(QStringLiteral("P1 (90)"));
        QVERIFY(enabled("TbCopiar"));
        QVERIFY(!enabled("TbColar"));
        trigger("TbCopiar");
        QVERIFY(enabled("TbColar"));
        // The paste makes a new page under the name P12 with its own number and makes it the
        // current page and tree item.
        trigger("TbColar");
        hmi::tpagina* pasted = ws().hmiEditor.currentPage();
        QVERIFY(pasted != nullptr && pasted != page);
        QCOMPARE(pasted->NOME, std::string("P12"));
        QCOMPARE(pasted->TEXTO.substr(0, 7), std::string("COPY ME"));
        const QString node = QStringLiteral("P12 (%1)").arg(pasted->ID_PAGINA);
        QVERIFY(item(node) != nullptr);
        QCOMPARE(tree()->currentItem(), item(node));
    }

    void deleteOnAGroupNode() {
        window_->useHmiDialogs(dialogs_);
        groupWithPage();
        choose(QStringLiteral("A1"));
        // With a group node current there is no current page.
        QVERIFY(ws().hmiEditor.currentPage() == nullptr);
        // Queued Yes answers the delete confirmation.
        prompts_.queueAnswer(Prompts::Answer::Yes);
        tree()->setFocus();
        QTest::keyClick(tree(), Qt::Key_Delete);
        QVERIFY(item(QStringLiteral("A1")) == nullptr);
        QVERIFY(hmi::findGroup(ws().project.hmi, "A1") == nullptr);
        // The confirmation text names the group.
        QCOMPARE(prompts_.texts().back(), ws().language.text(240, "A1"));
        QVERIFY(!window_->findChild<QWidget*>("ImageIHM")->isVisible());
    }

    void monitoringRefusesThePage() {
        // The ladder page is shown first, so the later refusal shows up as the HMI page not
        // becoming current.
        trigger("TbLadder");
        ws().monitoring = true;
        // refreshControls re-reads the monitoring flag and disables TbIHM; showPage refuses the
        // page as well.
        window_->refreshControls();
        QVERIFY(!enabled("TbIHM"));
        window_->showPage(MainWindow::HmiPage);
        QVERIFY(window_->currentPage() != MainWindow::HmiPage);
    }
};

QTEST_MAIN(HmiPageTest)
#include "hmi_page_test.moc"
