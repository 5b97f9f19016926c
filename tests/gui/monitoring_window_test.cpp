// Online monitoring from the main window against the virtual controller in process: the
// monitoring look of the buttons and menus, the values drawn on the ladder page (the blue fill
// of a conducting contact, a timer's and a comparison's value), a value changed in the
// controller showing at the next cycle, the stop, the close and the double click while
// monitoring, and the monitoring table window.
#include "adapters/qt_timers.h"
#include "core/comm/in_process_link.h"
#include "core/ladder/drawing/ladder_drawing.h"
#include "core/operands/operand_address.h"
#include "core/project/home.h"
#include "gui/adapters/qt_canvas.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_tab_mon.h"
#include "gui/ladder/ladder_canvas.h"
#include "gui/ladder/ladder_page.h"
#include "plcsim/virtual_controller.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <map>

using namespace velmora;
using namespace velmora::gui;

namespace {

// Values drawn as given, to render what the page must show.
class FixedValues final : public ladder::MonitorHooks {
public:
    // With draws false, running() and drawsValues() report false and value() gives nullopt for
    // every operand, so the element is drawn as it is outside monitoring; the map is moved in.
    explicit FixedValues(std::map<std::string, std::int32_t> values, bool draws = true)
        : values_(std::move(values)), draws_(draws) {}
    bool running() const override { return draws_; }
    bool drawsValues() const override { return draws_; }
    void clearRegistry() override {}
    // These hooks keep no registry: drawing through them records no operand and clears nothing.
    void registerOperand(const ladder::TLogica&, int, int, std::string_view) override {}
    // The view is copied into a std::string for the map lookup. For example, FixedValues({{"%MW8",
    // 275}}) gives 275 for "%MW8" and nullopt for "%MW9", and gives nullopt for both when draws is
    // false.
    std::optional<std::int32_t> value(std::string_view operand) const override {
        const auto it = values_.find(std::string(operand));
        if (!draws_ || it == values_.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    // No operand is ever reported as forced, so the drawing never takes a forced look.
    bool forced(std::string_view) const override { return false; }

private:
    std::map<std::string, std::int32_t> values_;
    bool draws_;
};

} // namespace

// Each test gets its own home folder and main window. It also gets two joined in-process links
// with a virtual controller behind the far one, built in init and taken down in cleanup.
class MonitoringWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
    // There are three separate timer sets, one each for the PC's link, the controller's link and
    // the simulator. They are declared before the links and the controller, so member destruction
    // runs controller, links, then the timers they hold by reference.
    std::unique_ptr<adapters::QtTimers> pcTimers_, plcTimers_, simTimers_;
    std::unique_ptr<comm::InProcessLink> pc_, plc_;
    std::unique_ptr<plcsim::VirtualController> controller_;

    Workspace& ws() { return window_->workspace(); }
    // The ladder page is found by its object name. The result is nullptr when no child has that
    // name, and every caller dereferences it.
    LadderPage* page() { return window_->findChild<LadderPage*>(QStringLiteral("PaginaLadder")); }
    // A QAction with the name is looked for first. If there is none, the QMenu of that name is
    // used through its menuAction, so menu names such as "miProjeto" can be checked like actions.
    // The result is nullptr when neither exists.
    QAction* action(const char* name) {
        QAction* a = window_->findChild<QAction*>(QString::fromLatin1(name));
        if (a == nullptr) {
            if (auto* menu = window_->findChild<QMenu*>(QString::fromLatin1(name))) {
                a = menu->menuAction();
            }
        }
        return a;
    }
    // The status label is found and dereferenced with no null check, so panel i must exist.
    QString panel(int i) {
        return window_->findChild<QLabel*>(QStringLiteral("StatusBarPrincipalPanel%1").arg(i))
            ->text();
    }

    // The bitmap's pixels of the element at element column c, row 0 of logic 1 (two rows
    // high at most here), and the same pixels with the element drawn over them by `values`.
    QRect elementArea(int c) {
        // The rectangle is one column wide and two row pitches tall from the cell's top-left. It
        // covers a two-row element such as the timer in column 1, rows 0 and 1.
        const auto& g = page()->state().geometry;
        const auto cell = g.cellRect(c, 0, ws().ladder.program.logic(1).topY);
        return QRect(cell.left, cell.top, g.columnWidth, 2 * g.rowPitch());
    }
    QImage shown(int c) { return page()->image()->bitmap().copy(elementArea(c)); }
    QImage drawnWith(int c, ladder::MonitorHooks& values) {
        // The whole bitmap is copied and the element is drawn over it with the given hooks. The
        // page's own geometry, display, symbols, language and line thickness are used, then the
        // result is cropped. When shown(c) equals this, the page drew exactly what those values
        // produce.
        QImage bitmap = page()->image()->bitmap().copy();
        {
            // The painter lives in this block so all drawing on the copy has ended before it is
            // cropped.
            QPainter painter(&bitmap);
            QtCanvas qtCanvas(painter);
            FontMappingCanvas canvas(qtCanvas);
            const auto& state = page()->state();
            ladder::LadderDrawContext ctx{
                canvas,        state.geometry, state.display,  ws().project.symbols,
                ws().language, values,         ws().thickLines};
            const ladder::TLogica& logic = ws().ladder.program.logic(1);
            // Row 0 of the element is drawn in Normal mode with its stored text as the cell's
            // text.
            ladder::DesenhaCelula(ctx, logic, ladder::storageColumn(c), 0, ladder::CellMode::Normal,
                                  logic.element(c, 0).text);
        }
        return bitmap.copy(elementArea(c));
    }
    // The middle of the contact's blue fill (x + 0.45W ... x + 0.573W at the wire).
    QColor contactFill() {
        const auto& g = page()->state().geometry;
        const auto cell = g.cellRect(0, 0, ws().ladder.program.logic(1).topY);
        // 0.51 of the column width falls inside the fill's 0.45–0.573 span. With a 100-pixel
        // column that is 51 pixels right of the cell's left. The y value is the wire's row, which
        // lies address band plus wire offset below the cell's top.
        const int x = cell.left + static_cast<int>(0.51 * g.columnWidth);
        const int y = cell.top + g.addressBand + g.wireOffset;
        return page()->image()->bitmap().pixelColor(x, y);
    }
    void connectToController() {
        action("TbConectar")->trigger();
        // Going online is not immediate, so the status panel is polled until it reads online.
        QTRY_COMPARE(panel(0), QStringLiteral("Status = Online"));
    }
    void startMonitoring() {
        connectToController();
        action("TbMonitorar")->trigger();
        // The monitoring look arrives after the trigger, so it is waited for.
        QTRY_VERIFY(ws().monitor.look());
    }
    // Waits until `n` more cycles have had their answers.
    void cycles(int n) {
        // The target counts from now. At 5 cycles, cycles(2) waits for 7, and the test fails if
        // that takes more than 3000 ms.
        const int target = ws().monitor.cycles() + n;
        QTRY_VERIFY_WITH_TIMEOUT(ws().monitor.cycles() >= target, 3000);
    }

private slots:
    void init() {
        // Fresh prompts keep messages recorded by the previous test out of this one.
        prompts_ = test::ScriptedPrompts();
        // The home folder is filled from the data folder, and any reported problem fails init.
        QVERIFY(prepareHomeFolder(HomeFolder{home_.path().toStdString()},
                                  std::filesystem::path(VELMORA_DATA_DIR))
                    .problems.empty());
        // The window gets prompts_, so the messages and inputs it asks for are recorded there for
        // the tests to read.
        window_ = std::make_unique<MainWindow>(
            StartupOptions{home_.path().toStdString(), {}, &prompts_, {}});
        window_->show();
        pcTimers_ = std::make_unique<adapters::QtTimers>();
        plcTimers_ = std::make_unique<adapters::QtTimers>();
        simTimers_ = std::make_unique<adapters::QtTimers>();
        pc_ = std::make_unique<comm::InProcessLink>(*pcTimers_);
        plc_ = std::make_unique<comm::InProcessLink>(*plcTimers_);
        // The two links are joined before both are opened. The controller answers on plc_, and the
        // workspace talks through pc_.
        pc_->connectTo(*plc_);
        QVERIFY(pc_->open() && plc_->open());
        controller_ = std::make_unique<plcsim::VirtualController>(*plc_, *simTimers_);
        // The controller shares the workspace's operand map, so the names set below resolve the
        // same way on both sides. These three values are the ones the tests expect at the first
        // cycle.
        controller_->values.setMap(ws().operands.map);
        QVERIFY(controller_->values.set("%I0.3", 1));
        QVERIFY(controller_->values.set("%T4.V", 12));
        QVERIFY(controller_->values.set("%MW8", 275));
        ws().comm.setLink(pc_.get());
        ws().session.portReady = true;
        // A contact, a timer and a word comparison on logic 1; logic 2 below.
        ladder::TLogica& logic = ws().ladder.program.logic(1);
        logic.element(0, 0).set("CNA1001000#%I0.3");
        logic.element(1, 0).set("TON1001000#%T4#100#1#1");
        logic.element(1, 1).set("TON2001000");
        logic.element(2, 0).set("CM71001000#%MW8#100");
        logic.element(2, 1).set("CM72001000");
        // With the project open the page is redrawn, so the bitmap holds the elements before any
        // pixel is read.
        window_->setProjectOpen(true);
        page()->Desenha();
    }
    void cleanup() {
        // window_ is null when init failed before creating it. Otherwise the link is detached from
        // the workspace before pc_ is destroyed below.
        if (window_ != nullptr) {
            ws().comm.setLink(nullptr);
        }
        // The controller goes first, then the links it talks over, then the window.
        controller_.reset();
        pc_.reset();
        plc_.reset();
        window_.reset();
    }

    void monitoringDrawsTheValuesAndANewValueAtTheNextCycle() {
        FixedValues none({}, false);
        // This baseline is the timer drawn with no value, taken before monitoring starts.
        const QImage timerBefore = shown(1);
        QCOMPARE(timerBefore, drawnWith(1, none)); // the preset, no value
        QCOMPARE(contactFill(), QColor(Qt::white));

        startMonitoring();
        cycles(1);
        // Once a cycle has been answered, %I0.3 = 1 fills the contact blue.
        QCOMPARE(contactFill(), QColor(0, 0, 255));
        FixedValues live({{"%I0.3", 1}, {"%T4.V", 12}, {"%MW8", 275}});
        // other differs from live by one in the timer's and the word's values, showing that a
        // single unit changes the drawn pixels.
        FixedValues other({{"%I0.3", 1}, {"%T4.V", 13}, {"%MW8", 276}});
        QCOMPARE(shown(1), drawnWith(1, live));
        QVERIFY(shown(1) != drawnWith(1, other)); // the comparison tells values apart
        QVERIFY(shown(1) != timerBefore);
        QCOMPARE(shown(2), drawnWith(2, live));
        QVERIFY(shown(2) != drawnWith(2, other));

        // The controller's values change: the next cycle draws them.
        QVERIFY(controller_->values.set("%I0.3", 0));
        QVERIFY(controller_->values.set("%MW8", 300));
        // Only %I0.3 and %MW8 changed, so %T4.V stays 12 in the expected values.
        cycles(2);
        QCOMPARE(contactFill(), QColor(Qt::white));
        FixedValues changed({{"%I0.3", 0}, {"%T4.V", 12}, {"%MW8", 300}});
        QCOMPARE(shown(2), drawnWith(2, changed));
        // Timer value 12 is unchanged, so the timer draws the same as under live.
        QCOMPARE(shown(1), drawnWith(1, changed));

        // The stop: the normal look and no values.
        action("TbPMonitorar")->trigger();
        QTRY_VERIFY(!ws().monitor.active());
        // After the stop the timer's pixels match the pre-monitoring baseline exactly.
        QCOMPARE(shown(1), timerBefore);
        QCOMPARE(shown(2), drawnWith(2, none));
        QVERIFY(action("TbMonitorar")->isVisible());
        QVERIFY(!action("TbPMonitorar")->isVisible());
        QVERIFY(!action("miMonitorar")->isChecked());
        QCOMPARE(ws().link.modo(), comm::Modo::Ocioso);
        // The count of messages the PC has written is taken, and after 500 ms it must be
        // unchanged. This shows no further request went out.
        const int asked = static_cast<int>(pc_->written.size());
        QTest::qWait(500);
        QCOMPARE(static_cast<int>(pc_->written.size()), asked); // no more cycles
        // No message was shown at any point in this test.
        QVERIFY(prompts_.shown.empty());
    }

    void theMonitoringLookAndBackAgain() {
        // This test stops through the menu item instead of the stop button.
        connectToController();
        // Before: what an online project may do.
        for (const char* name :
             {"TbNovo", "TbAbrir", "TbSalvar", "TbDownLoad", "TbUpload", "TbRun", "TbDesconectar",
              "TbIHM", "TbHelp", "miProjeto", "miEdicao", "miFerramentas", "miConfiguracoes",
              "miAjuda", "miCompara", "miApagaMemoria", "TbMonitorar", "miMonitorar"}) {
            QVERIFY2(action(name)->isEnabled(), name);
        }
        QVERIFY(action("TbMonitorar")->isVisible());
        QVERIFY(!action("TbPMonitorar")->isVisible());

        action("TbMonitorar")->trigger();
        // Entering the look is asynchronous, so it is polled.
        QTRY_VERIFY(ws().monitor.look());
        for (const char* name :
             {"TbNovo",     "TbAbrir",        "TbSalvar",       "TbImprimir",
              "TbRecortar", "TbCopiar",       "TbColar",        "TbHelp",
              "TbIHM",      "TbDesconectar",  "TbDownLoad",     "TbUpload",
              "TbRun",      "TbStop",         "TbCompila",      "miProjeto",
              "miEdicao",   "miFerramentas",  "miAjuda",        "miConfiguracoes",
              "miCompara",  "miApagaMemoria", "mimemoriaUsada", "miConfigurarelogio"}) {
            QVERIFY2(!action(name)->isEnabled(), name);
        }
        QVERIFY(!action("TbMonitorar")->isVisible());
        QVERIFY(action("TbPMonitorar")->isVisible());
        QVERIFY(action("TbPMonitorar")->isEnabled());
        // miCLP and miMonitorar are the only menus checked here as still enabled while monitoring.
        QVERIFY(action("miCLP")->isEnabled());
        QVERIFY(action("miMonitorar")->isEnabled());
        QVERIFY(action("miMonitorar")->isChecked());
        // The ladder page's ImageAbrirCom button is hidden during monitoring and shown again after
        // the double click in a later test.
        QVERIFY(!page()->findChild<QToolButton*>(QStringLiteral("ImageAbrirCom"))->isVisible());

        // The menu item stops (at the next answer, or at once in the pause).
        action("miMonitorar")->trigger();
        QTRY_VERIFY(!ws().monitor.active());
        QVERIFY(!action("miMonitorar")->isChecked());
        QVERIFY(action("TbMonitorar")->isVisible());
        QVERIFY(!action("TbPMonitorar")->isVisible());
        for (const char* name : {"TbNovo", "TbAbrir", "TbSalvar", "TbDownLoad", "TbRun",
                                 "miProjeto", "miEdicao", "miConfiguracoes", "miAjuda", "TbHelp"}) {
            QVERIFY2(action(name)->isEnabled(), name);
        }
        // Ending monitoring keeps the connection online.
        QCOMPARE(panel(0), QStringLiteral("Status = Online"));
    }

    void aRefusedStartLeavesTheMenuItemUnchecked() {
        connectToController();
        // A logic open for editing makes the start be refused. The refusal shows message 233, and
        // the state stays as it was: menu unchecked, no monitoring, link idle.
        QVERIFY(ws().ladder.AbreLogica(1));
        action("miMonitorar")->trigger();
        QCOMPARE(prompts_.texts(), std::vector<std::string>{ws().language.text(233)});
        QVERIFY(!action("miMonitorar")->isChecked());
        QVERIFY(!ws().monitoring);
        QVERIFY(!ws().monitor.active());
        QCOMPARE(ws().link.modo(), comm::Modo::Ocioso);
    }

    void aDoubleClickStopsAtOnceAndOpensTheLogic() {
        // Column 4 of row 0 is double clicked 5 pixels inside the cell, after a move to that
        // point.
        startMonitoring();
        cycles(1);
        const auto& g = page()->state().geometry;
        const auto cell = g.cellRect(4, 0, ws().ladder.program.logic(1).topY);
        const QPoint at(cell.left + 5, cell.top + 5);
        QTest::mouseMove(page()->image(), at);
        QTest::mouseDClick(page()->image(), Qt::LeftButton, {}, at);
        // These checks follow the double click with no wait, showing that the stop is immediate.
        QVERIFY(!ws().monitor.active());
        QVERIFY(!ws().monitoring);
        QVERIFY(!action("TbPMonitorar")->isVisible());
        QCOMPARE(ws().ladder.openLogic(), 1);
        QVERIFY(page()->findChild<QToolButton*>(QStringLiteral("ImageAbrirCom"))->isVisible());
        // No values drawn any more (the editing cursor's silver is on the contact now).
        QCOMPARE(contactFill(), QColor(192, 192, 192));
        // The late answer ends the exchange; no new cycle starts.
        QTRY_COMPARE(ws().link.modo(), comm::Modo::Ocioso);
        // The written count is then held for 500 ms, so no new cycle was asked after the stop.
        const int asked = static_cast<int>(pc_->written.size());
        QTest::qWait(500);
        QCOMPARE(static_cast<int>(pc_->written.size()), asked);
    }

    void aCloseWhileMonitoringIsCarriedOutWhenItEnds() {
        // No stop is triggered by the test. After the refused close, monitoring ends and the
        // window closes on its own within 3000 ms.
        startMonitoring();
        window_->close();
        QVERIFY(window_->isVisible()); // refused once, noted
        QTRY_VERIFY_WITH_TIMEOUT(!window_->isVisible(), 3000);
        QVERIFY(!ws().monitor.active());
        QVERIFY(prompts_.shown.empty()); // nothing to save, nothing asked
    }

    void theMonitoringTableListsTheWatchedOperands() {
        // Opened before monitoring, the table is non-modal, has no rows and shows its label.
        action("miTabMon")->trigger();
        auto* table = window_->monitoringTable();
        QVERIFY(table->isVisible());
        QVERIFY(!table->isModal());
        auto* grid = table->findChild<QTableWidget*>(QStringLiteral("SGTabMon"));
        QCOMPARE(grid->rowCount(), 0);
        QVERIFY(table->findChild<QLabel*>(QStringLiteral("LabelTabMon"))->isVisible());
        QCOMPARE(table->windowTitle(), QStringLiteral("Tabela de monitoramento"));

        startMonitoring();
        cycles(1);
        // Each row becomes its first three columns joined by '|', with an empty string for a
        // missing item.
        auto rows = [grid] {
            QStringList out;
            for (int r = 0; r < grid->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < 3; ++c) {
                    cells << (grid->item(r, c) != nullptr ? grid->item(r, c)->text() : QString());
                }
                out << cells.join(QLatin1Char('|'));
            }
            return out;
        };
        // The timer's expected address is built from the resolved address as four uppercase hex
        // digits with leading zeros. For example, 0x1a becomes "001A".
        const auto timer = resolveAddress(ws().operands.map, "%T4.V").address;
        const QString timerHex = QStringLiteral("%1").arg(timer, 4, 16, QLatin1Char('0')).toUpper();
        QCOMPARE(rows(),
                 (QStringList{"%I0.3|01B3|1", "%T4.V|" + timerHex + "|12", "%MW8|0F50|275"}));
        QVERIFY(!table->findChild<QLabel*>(QStringLiteral("LabelTabMon"))->isVisible());

        QVERIFY(controller_->values.set("%MW8", 1234));
        cycles(2);
        // Row 2 is %MW8, since the rows keep the order of the list above.
        QCOMPARE(rows().at(2), QStringLiteral("%MW8|0F50|1234"));

        action("TbPMonitorar")->trigger();
        // Stopping empties the grid, which happens asynchronously, so it is polled.
        QTRY_COMPARE(grid->rowCount(), 0);
        QVERIFY(table->isVisible()); // it stays open
    }
};

QTEST_MAIN(MonitoringWindowTest)
#include "monitoring_window_test.moc"
