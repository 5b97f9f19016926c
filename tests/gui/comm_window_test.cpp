// The communication monitor: opened by the service code typed in the main window, showing the
// frames that pass the session's link.
#include "adapters/qt_timers.h"
#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"
#include "core/operands/operand_address.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_comunicacao.h"
#include "support/scripted_prompts.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace velmora;
using namespace velmora::gui;

// Checks the communication monitor window the main window creates hidden: its pages and grid
// titles, the service code typed in the main window that shows it, and its grids filling with each
// frame that passes the session's link. Frames go out through the workspace's comm object over an
// in-process link whose far end can be scripted to answer. The address button is driven through
// queued prompt input and compared with resolveAddress on the same memory map.
class CommWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<adapters::QtTimers> commTimers_, pcTimers_, plcTimers_;
    std::unique_ptr<comm::InProcessLink> pc_, plc_;

    QTableView* grid(const char* name) {
        return window_->communicationWindow()->findChild<QTableView*>(QString::fromLatin1(name));
    }
    QString cell(const char* name, int row, int column) {
        return grid(name)->model()->index(row, column).data().toString();
    }
    // Fails the test, not the process, when the button is missing.
    void click(const char* name) {
        auto* b =
            window_->communicationWindow()->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY(b != nullptr);
        b->click();
    }

private slots:
    void init() {
        window_ = std::make_unique<MainWindow>(
            StartupOptions{home_.path().toStdString(), {}, &prompts_, {}});
        // The scripted prompts also answer the window's input requests, such as the address asked
        // for by BtVerEndereco.
        window_->usePrompts(prompts_);
        window_->show();
        commTimers_ = std::make_unique<adapters::QtTimers>();
        pcTimers_ = std::make_unique<adapters::QtTimers>();
        plcTimers_ = std::make_unique<adapters::QtTimers>();
        pc_ = std::make_unique<comm::InProcessLink>(*pcTimers_);
        plc_ = std::make_unique<comm::InProcessLink>(*plcTimers_);
        pc_->connectTo(*plc_);
        QVERIFY(pc_->open() && plc_->open());
        auto& c = window_->workspace().comm;
        // The comm object gets its own timers apart from the two links' timers.
        c.setTimers(commTimers_.get());
        c.setLink(pc_.get());
    }
    void cleanup() {
        auto& c = window_->workspace().comm;
        // Detaches the link and timers before freeing them, so the comm object keeps no dangling
        // pointer.
        c.setLink(nullptr);
        c.setTimers(nullptr);
        pc_.reset();
        plc_.reset();
        window_.reset();
    }

    void createdHiddenWithItsPages() {
        TFrmComunicacao* w = window_->communicationWindow();
        QVERIFY(w != nullptr);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Monitoramento Serial"));
        auto* pages = w->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        QVERIFY(pages != nullptr);
        QCOMPARE(pages->count(), 7);
        // The literal is split so the hex escape ends before the letters that follow; written
        // together they would be read as more hex digits.
        QCOMPARE(pages->tabText(0), QString::fromUtf8("Buffer de Sa\xC3\xAD"
                                                      "da"));
        QCOMPARE(pages->tabText(5), QStringLiteral("ComPortRxChar"));
        QCOMPARE(grid("StrOut")->model()->headerData(1, Qt::Horizontal).toString(),
                 QString::fromUtf8("FUN\xC3\x87\xC3\x83O"));
        QCOMPARE(grid("StrOut")->model()->rowCount(), 1); // the empty row under the titles
    }

    void theServiceCodeOpensItAndFramesFillTheGrids() {
        // The code is typed after Return; the window stays hidden until its last character
        // arrives.
        QTest::keyClick(window_.get(), Qt::Key_Return);
        QTest::keyClicks(window_.get(), QStringLiteral("zunderak plovig"));
        QVERIFY(!window_->communicationWindow()->isVisible());
        QTest::keyClicks(window_.get(), QStringLiteral("e"));
        QTRY_VERIFY(window_->communicationWindow()->isVisible());

        auto& c = window_->workspace().comm;
        // The far end answers each frame it receives with a frame of code 2, which shows up in the
        // StrIn grid.
        plc_->onReceive([this](const Bytes&) { plc_->write(*comm::MontaQuadro(2)); });
        QVERIFY(c.EnviaQuadro(*comm::MontaQuadro(1)));
        QTRY_COMPARE(cell("StrIn", 0, 1), QStringLiteral("02"));
        // The first column holds the whole frame as hex pairs, the second the code and the third
        // the data bytes.
        QCOMPARE(cell("StrOut", 0, 0), QStringLiteral("63 00 01 00 02 01 00 01 15 "));
        QCOMPARE(cell("StrOut", 0, 1), QStringLiteral("01"));
        QCOMPARE(cell("StrOut", 0, 2), QStringLiteral("00 "));
        QTRY_COMPARE(window_->communicationWindow()
                         ->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))
                         ->toPlainText(),
                     QStringLiteral("9"));

        // Cleared, the next frame lands in row 1 and the one after in row 2.
        click("BtApagarTabelas");
        QCOMPARE(grid("StrOut")->model()->rowCount(), 1);
        QCOMPARE(cell("StrOut", 0, 0), QString());
        // No answer from here on, so only the two sent frames reach the grids.
        plc_->onReceive(nullptr);
        c.EnviaQuadro(*comm::MontaQuadro(39, Bytes(64, 0x11)));
        c.EnviaQuadro(*comm::MontaQuadro(3));
        QTRY_COMPARE(grid("StrOut")->model()->rowCount(), 2);
        QCOMPARE(cell("StrOut", 0, 1), QStringLiteral("39"));
        // 64 data bytes of 0x11, each shown as "11 " of three characters: 192.
        QCOMPARE(cell("StrOut", 0, 2).size(), 64 * 3);
        QCOMPARE(cell("StrOut", 1, 1), QStringLiteral("03"));

        // A double-click shows the cell's text in the detail page.
        QTableView* out = grid("StrOut");
        const QPoint at = out->visualRect(out->model()->index(1, 0)).center();
        // The single click selects the cell first; the double-click then opens it in the detail
        // page.
        QTest::mouseClick(out->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(out->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(window_->communicationWindow()
                     ->findChild<QPlainTextEdit*>(QStringLiteral("MemoDetalhamento"))
                     ->toPlainText(),
                 QStringLiteral("63 00 01 00 02 03 00 03 15 "));

        // Saves an image of the window only when the variable names a file; otherwise the test
        // does nothing extra.
        if (const QByteArray shot = qgetenv("VELMORA_SCREENSHOT"); !shot.isEmpty()) {
            window_->communicationWindow()->findChild<QTabWidget*>()->setCurrentIndex(0);
            window_->communicationWindow()->grab().save(QString::fromLocal8Bit(shot));
        }
        click("BtFechar");
        QVERIFY(!window_->communicationWindow()->isVisible());
    }

    void verEnderecoShowsTheAddressInHex() {
        window_->showCommunicationWindow();
        MemoryMap& map = window_->workspace().operands.map;
        // Word memory starts at 0x0500 with room for 0x0200 words, enough for %MW2 to resolve.
        map[MapKey::ADDWORDMEMORY] = 0x0500;
        map[MapKey::TAMWORDMEMORY] = 0x0200;
        const auto expected = resolveAddress(map, "%MW2");
        QCOMPARE(expected.status, AddressResult::Status::Ok);
        char hex[8];
        // The window's answer is the address as uppercase hex with at least two digits.
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(expected.address));
        // Queued before the click, so the window's input prompt receives %MW2.
        prompts_.queueInput(std::string("%MW2"));
        click("BtVerEndereco");
        QCOMPARE(prompts_.inputs.size(), std::size_t{1});
        QCOMPARE(prompts_.inputs[0].caption, window_->workspace().language.text(410));
        QCOMPARE(prompts_.inputs[0].prompt, window_->workspace().language.text(411));
        QVERIFY(!prompts_.shown.empty());
        QCOMPARE(prompts_.shown.back().text, std::string(hex));
        QVERIFY(prompts_.shown.back().kind == Prompts::Kind::Plain);
        QVERIFY(expected.address > 0);
    }
};

QTEST_MAIN(CommWindowTest)
#include "comm_window_test.moc"
