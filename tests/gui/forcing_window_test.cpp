// Forcing from the main window against the virtual controller in process, while monitoring:
// the force pop-up over a closed logic's contact (its items, the value asked, the entry in the
// list, the "f" on the drawing, the controller holding the value at the right place), and the
// force table that follows the list and releases one operand or all of them, with the empty
// frames going out.
#include "adapters/qt_timers.h"
#include "core/comm/forcing.h"
#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"
#include "core/ladder/drawing/ladder_drawing.h"
#include "core/operands/operand_address.h"
#include "core/project/home.h"
#include "gui/adapters/qt_canvas.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_load.h"
#include "gui/comm/frm_tabela_force.h"
#include "gui/ladder/ladder_canvas.h"
#include "gui/ladder/ladder_page.h"
#include "plcsim/virtual_controller.h"
#include "support/ladder_builder.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

using namespace velmora;
using namespace velmora::gui;
namespace fs = std::filesystem;

namespace {

// Values and force marks drawn as given, to render what the page must show.
class GivenValues final : public ladder::MonitorHooks {
public:
    // Monitor hooks that draw fixed values: always running and drawing values, ignoring
    // registration, returning a value only for operands in the map and a force mark only for
    // operands in the set.
    GivenValues(std::map<std::string, std::int32_t> values, std::set<std::string> forced)
        : values_(std::move(values)), forced_(std::move(forced)) {}
    bool running() const override { return true; }
    bool drawsValues() const override { return true; }
    void clearRegistry() override {}
    void registerOperand(const ladder::TLogica&, int, int, std::string_view) override {}
    std::optional<std::int32_t> value(std::string_view operand) const override {
        const auto it = values_.find(std::string(operand));
        return it == values_.end() ? std::nullopt : std::optional<std::int32_t>(it->second);
    }
    bool forced(std::string_view operand) const override {
        return forced_.count(std::string(operand)) > 0;
    }

private:
    std::map<std::string, std::int32_t> values_;
    std::set<std::string> forced_;
};

// Logic 1 writes %Q0.0; logic 2 reads it through a contact and writes %Q0.1.
ladder::TPrograma twoRungs() {
    using compiler::test::LogicBuilder;
    // Logic a has contact %I0.0 wired to coil %Q0.0; logic b has contacts %Q0.0 and %I0.2 (the
    // latter marked CNF) wired to coil %Q0.1.
    LogicBuilder a, b;
    a.contact(0, 0, "%I0.0").wires(1, 8, 0).coil(0, "%Q0.0");
    b.contact(0, 0, "%Q0.0").contact(1, 0, "%I0.2", "CNF").wires(2, 8, 0).coil(0, "%Q0.1");
    ladder::TPrograma p;
    ladder::setLogicCount(p, 2);
    p.logic(1) = a.logic;
    p.logic(2) = b.logic;
    // Logic 2 gets its number set after the builder's logic is copied in.
    p.logic(2).number = 2;
    return p;
}

// Where `needle` occurs in `hay` from `from` on, in order.
std::vector<std::size_t> occurrences(const Bytes& hay, const Bytes& needle, std::size_t from) {
    // Searching resumes one byte past each match, so overlapping matches are counted too: in
    // {1,1,1}, looking for {1,1} from 0 gives {0, 1}; `from` must not exceed the size of `hay`.
    std::vector<std::size_t> out;
    for (auto it = hay.begin() + static_cast<std::ptrdiff_t>(from);;) {
        it = std::search(it, hay.end(), needle.begin(), needle.end());
        if (it == hay.end()) {
            return out;
        }
        out.push_back(static_cast<std::size_t>(it - hay.begin()));
        ++it;
    }
}

// Counts pixels of exactly RGB (0, 128, 0); the tests take a non-zero count in a cell as the
// visible force mark and zero as its absence.
int greenPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixelColor(x, y) == QColor(0, 128, 0) ? 1 : 0;
        }
    }
    return n;
}

} // namespace

// Each test gets a fresh main window with a project set directly in the workspace, and two
// in-process links joined to each other: the workspace talks over pc_, and a virtual controller
// answers on plc_.
class ForcingWindowTest : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init can make a new temporary folder for every test.
    std::unique_ptr<QTemporaryDir> home_;
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
    // Separate timer sources for the PC link, the controller link and the simulator.
    std::unique_ptr<adapters::QtTimers> pcTimers_, plcTimers_, simTimers_;
    std::unique_ptr<comm::InProcessLink> pc_, plc_;
    std::unique_ptr<plcsim::VirtualController> controller_;

    Workspace& ws() { return window_->workspace(); }
    LadderPage* page() { return window_->findChild<LadderPage*>(QStringLiteral("PaginaLadder")); }
    QAction* action(const char* name) {
        return window_->findChild<QAction*>(QString::fromLatin1(name));
    }
    QMenu* forceMenu() { return window_->findChild<QMenu*>(QStringLiteral("PopupForce")); }
    // Resolves an operand through the workspace's operand map, the same map the controller is
    // given in init, so the addresses compared agree.
    std::uint16_t address(const char* op) { return resolveAddress(ws().operands.map, op).address; }
    using Pairs = std::vector<std::pair<std::uint16_t, std::uint16_t>>;

    // The element at element column c, row 0 of logic n: its area on the bitmap.
    QRect elementArea(int n, int c) {
        // The cell's rectangle uses the logic's topY, the geometry's column width and the row
        // pitch.
        const auto& g = page()->state().geometry;
        const auto cell = g.cellRect(c, 0, ws().ladder.program.logic(n).topY);
        return QRect(cell.left, cell.top, g.columnWidth, g.rowPitch());
    }
    QImage shown(int n, int c) { return page()->image()->bitmap().copy(elementArea(n, c)); }
    QImage drawnWith(int n, int c, ladder::MonitorHooks& values) {
        // Copies the whole bitmap and redraws only this cell over it with the given hooks, so the
        // two images differ only in that cell.
        QImage bitmap = page()->image()->bitmap().copy();
        {
            // The painter and the canvases live in this block so painting is finished before the
            // bitmap is copied.
            QPainter painter(&bitmap);
            QtCanvas qtCanvas(painter);
            FontMappingCanvas canvas(qtCanvas);
            const auto& state = page()->state();
            ladder::LadderDrawContext ctx{
                canvas,        state.geometry, state.display,  ws().project.symbols,
                ws().language, values,         ws().thickLines};
            const ladder::TLogica& logic = ws().ladder.program.logic(n);
            // The element column is converted with storageColumn before the cell is drawn, and the
            // element's own text is drawn.
            ladder::DesenhaCelula(ctx, logic, ladder::storageColumn(c), 0, ladder::CellMode::Normal,
                                  logic.element(c, 0).text);
        }
        return bitmap.copy(elementArea(n, c));
    }
    // A right click on element column c, row 0 of logic n.
    void rightClick(int n, int c) {
        // Moves the mouse first, then clicks 5 px inside the cell's top-left corner.
        const QRect area = elementArea(n, c);
        const QPoint at(area.left() + 5, area.top() + 5);
        QTest::mouseMove(page()->image(), at);
        QTest::mouseClick(page()->image(), Qt::RightButton, {}, at);
    }
    void cycles(int n) {
        // Waits, up to 3 s, until the monitor's cycle count has grown by n from its current value.
        const int target = ws().monitor.cycles() + n;
        QTRY_VERIFY_WITH_TIMEOUT(ws().monitor.cycles() >= target, 3000);
    }
    // The project "obra" holding `program`, downloaded to the controller, then monitored.
    void downloadAndMonitor() {
        action("TbConectar")->trigger();
        QTRY_VERIFY(action("TbDownLoad")->isEnabled());
        // The queued Yes answers the question the download asks.
        prompts_.queueAnswer(Prompts::Answer::Yes); // 261
        action("TbDownLoad")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(window_->loadWindow()->isVisible(), 5000);
        // The download is done when the link goes back to Ocioso; the load window then hides.
        QTRY_VERIFY_WITH_TIMEOUT(ws().link.modo() == comm::Modo::Ocioso, 20000);
        QTRY_VERIFY(!window_->loadWindow()->isVisible());
        // The controller must hold more than two program lines after the download.
        QVERIFY(controller_->state().lines.size() > 2);
        // Boxes from the download are dropped, so later checks see only the test's own.
        prompts_.shown.clear();
        action("TbMonitorar")->trigger();
        // Monitoring must be looking, and one full cycle must pass, before a test starts.
        QTRY_VERIFY(ws().monitor.look());
        cycles(1);
    }

private slots:
    void init() {
        // The prompt recorder is rebuilt so queued answers and recorded boxes do not carry over
        // between tests.
        prompts_ = test::ScriptedPrompts();
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        const fs::path home(home_->path().toStdString());
        QVERIFY(prepareHomeFolder(HomeFolder{home}, fs::path(VELMORA_DATA_DIR)).problems.empty());
        window_ = std::make_unique<MainWindow>(StartupOptions{home, {}, &prompts_, {}});
        window_->show();
        pcTimers_ = std::make_unique<adapters::QtTimers>();
        plcTimers_ = std::make_unique<adapters::QtTimers>();
        simTimers_ = std::make_unique<adapters::QtTimers>();
        pc_ = std::make_unique<comm::InProcessLink>(*pcTimers_);
        plc_ = std::make_unique<comm::InProcessLink>(*plcTimers_);
        // The links are joined before opening; both must open.
        pc_->connectTo(*plc_);
        QVERIFY(pc_->open() && plc_->open());
        controller_ = std::make_unique<plcsim::VirtualController>(*plc_, *simTimers_);
        // The controller resolves operands with the workspace's map, so both sides use the same
        // addresses.
        controller_->values.setMap(ws().operands.map);
        ws().comm.setLink(pc_.get());
        ws().session.portReady = true;
        // The project is set directly in the workspace, with no file: the record and the ladder
        // get the same program, and the record stays unmodified.
        const ladder::TPrograma program = twoRungs();
        ws().project.record.name = "obra";
        ws().project.record.location = home.string();
        ws().project.record.program(1) = program;
        ws().ladder.program = program;
        ws().project.record.modified = false;
        window_->setProjectOpen(true);
        // Draws the page so the cell images are there before any click.
        page()->Desenha();
    }
    void cleanup() {
        // The workspace drops the link before the controller and both links are destroyed; the
        // check covers an init that failed before the window existed.
        if (window_ != nullptr) {
            ws().comm.setLink(nullptr);
        }
        controller_.reset();
        pc_.reset();
        plc_.reset();
        window_.reset();
        home_.reset();
    }

    void aContactForcedFromTheDrawingAndReleasedFromTheTable() {
        downloadAndMonitor();
        const QImage before = shown(2, 0);
        // Before forcing, the contact's cell shows no force mark.
        QCOMPARE(greenPixels(before), 0);

        // The pop-up over logic 2's contact of %Q0.0: one operand, not forced yet.
        rightClick(2, 0);
        QTRY_VERIFY(forceMenu()->isVisible());
        QCOMPARE(action("Forceopr01")->text(), QStringLiteral("Forçar operando 01"));
        QVERIFY(action("Forceopr01")->isEnabled());
        // Release stays disabled because the operand is not forced; the contact has one operand,
        // so the second and third slots are disabled.
        QVERIFY(!action("Excluiopr01")->isEnabled());
        for (const char* off : {"Forceopr02", "Excluiopr02", "Forceopr03", "Excluiopr03"}) {
            QVERIFY2(!action(off)->isEnabled(), off);
        }
        // Bytes written so far; only frames sent after this mark are searched.
        const std::size_t mark = pc_->written.size();
        // The queued input answers the value prompt; the menu is hidden and the action triggered
        // directly, so no menu loop is left open.
        prompts_.queueInput("1");
        forceMenu()->hide();
        action("Forceopr01")->trigger();
        QCOMPARE(prompts_.inputs.size(), std::size_t{1});
        QCOMPARE(prompts_.inputs[0].caption, std::string(comm::kCaptionForce));
        QCOMPARE(prompts_.inputs[0].prompt, std::string(comm::kPromptForce));
        // The force list holds exactly the operand and the value typed.
        QVERIFY(ws().forcing.lista() == (std::vector<comm::TForce>{{"%Q0.0", 1}}));

        // The controller holds it, at the one place that writes %Q0.0 (logic 1's coil).
        QTRY_VERIFY(controller_->state().forces == (Pairs{{address("%Q0.0"), 1}}));
        // The only coil that writes %Q0.0 is in logic 1, so there is exactly one force place.
        QCOMPARE(controller_->state().forcePlaces.size(), std::size_t{1});
        QCOMPARE(controller_->state().forcePlaces[0].first, address("%Q0.0"));
        QVERIFY(controller_->placeMismatches.empty());
        QVERIFY(prompts_.shown.empty());
        // A read of %Q0.0 answers the forced value, whatever the memory holds.
        QVERIFY(controller_->values.set("%Q0.0", 0));
        comm::FrameEvent read;
        const std::uint16_t q = address("%Q0.0");
        // The operand's address is sent low byte first; the controller's answer must carry the
        // forced value although the memory was just set to 0.
        read.frame = *comm::MontaQuadro(
            33, Bytes{static_cast<std::uint8_t>(q & 0xFF), static_cast<std::uint8_t>(q >> 8)});
        comm::FrameEvent answer;
        answer.frame = *controller_->answerTo(read);
        QVERIFY(answer.data() == (Bytes{0x01, 0x00}));

        // Between two cycles: the list (93), then its place (95), each once.
        const auto sent93 = occurrences(pc_->written, ws().forcing.quadroForces(), mark);
        // The frames searched for are the ones the workspace's forcing builds from its current
        // list and places.
        const auto sent95 = occurrences(pc_->written, ws().forcing.quadroPontos(), mark);
        QCOMPARE(sent93.size(), std::size_t{1});
        QCOMPARE(sent95.size(), std::size_t{1});
        QVERIFY(sent93[0] < sent95[0]);
        QCOMPARE(ws().forcing.pontos().size(), std::size_t{1});
        // After two more cycles the monitor reads the forced value.
        cycles(2);
        QVERIFY(ws().monitor.value("%Q0.0") == std::optional<std::int32_t>(1));
        // Both references draw the same value and differ only in the force mark, so matching one
        // and not the other shows the mark on the page.
        GivenValues forced({{"%Q0.0", 1}}, {"%Q0.0"});
        GivenValues unforced({{"%Q0.0", 1}}, {});
        QCOMPARE(shown(2, 0), drawnWith(2, 0, forced));
        QVERIFY(shown(2, 0) != drawnWith(2, 0, unforced));
        QVERIFY(greenPixels(shown(2, 0)) > 0);

        // The pop-up again: now it can also release it.
        rightClick(2, 0);
        QTRY_VERIFY(forceMenu()->isVisible());
        QVERIFY(action("Forceopr01")->isEnabled());
        QVERIFY(action("Excluiopr01")->isEnabled());
        forceMenu()->hide();

        // The table, open while monitoring, lists it.
        QVERIFY(action("miTabeladeForce")->isEnabled());
        // The menu text comes from the language table entry kMsgForceTable.
        QCOMPARE(action("miTabeladeForce")->text(), toQt(ws().language.text(comm::kMsgForceTable)));
        action("miTabeladeForce")->trigger();
        TFrmTabeladeForce* table = window_->findChild<TFrmTabeladeForce*>();
        QVERIFY(table->isVisible());
        QVERIFY(!table->isModal());
        // The table is a window of its own, not modal, and monitoring keeps running while it is
        // open.
        QCOMPARE(table->windowTitle(), QStringLiteral("Tabela de force"));
        auto* grid = table->findChild<QTableWidget*>(QStringLiteral("SGTabelaForce"));
        auto* remove = table->findChild<QPushButton*>(QStringLiteral("BtnRetirar"));
        auto* removeAll = table->findChild<QPushButton*>(QStringLiteral("BtnRetirarTodos"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Endereço"));
        QCOMPARE(remove->text(), QStringLiteral("Retirar"));
        QCOMPARE(removeAll->text(), QStringLiteral("Retirar todos"));
        auto rows = [grid] {
            QStringList out;
            for (int r = 0; r < grid->rowCount(); ++r) {
                out << grid->item(r, 0)->text() + "|" + grid->item(r, 1)->text() + "|" +
                           grid->item(r, 2)->text();
            }
            return out;
        };
        // The address column shows four upper-case hex digits with leading zeros; an address of 42
        // would read 002A.
        const QString qHex = QStringLiteral("%1").arg(q, 4, 16, QLatin1Char('0')).toUpper();
        // Each row reads operand, address and value.
        QCOMPARE(rows(), QStringList{"%Q0.0|" + qHex + "|1"});
        QVERIFY(removeAll->isEnabled());
        QVERIFY(!remove->isEnabled()); // nothing chosen yet

        // Released from the table: the empty list (93) and no places (95), in that order.
        grid->selectRow(0);
        // Choosing a row is what enables Retirar.
        QVERIFY(remove->isEnabled());
        // A new mark, so only frames sent for the release are searched.
        const std::size_t released = pc_->written.size();
        QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(ws().forcing.lista().empty());
        QCOMPARE(grid->rowCount(), 0);
        QVERIFY(!removeAll->isEnabled());
        QTRY_VERIFY(controller_->state().forces.empty());
        QTRY_VERIFY(controller_->state().forcePlaces.empty());
        const Bytes empty93{0x63, 0x00, 0x01, 0x00, 0x02, 0x5D, 0x00, 0x5D, 0x15};
        const Bytes empty95{0x63, 0x00, 0x01, 0x00, 0x02, 0x5F, 0x00, 0x5F, 0x15};
        // Waiting for the empty places frame covers the whole exchange; the empty list frame must
        // then already be there, once, and earlier.
        QTRY_COMPARE(occurrences(pc_->written, empty95, released).size(), std::size_t{1});
        const auto at93 = occurrences(pc_->written, empty93, released);
        QCOMPARE(at93.size(), std::size_t{1});
        QVERIFY(at93[0] < occurrences(pc_->written, empty95, released)[0]);
        // Two cycles later the cell shows no force mark, no box appeared, and monitoring is still
        // active.
        cycles(2);
        QCOMPARE(greenPixels(shown(2, 0)), 0);
        QVERIFY(prompts_.shown.empty());
        QVERIFY(ws().monitor.active());
    }

    void theTableFollowsTheListAndReleasesEverything() {
        downloadAndMonitor();
        action("miTabeladeForce")->trigger();
        TFrmTabeladeForce* table = window_->findChild<TFrmTabeladeForce*>();
        auto* grid = table->findChild<QTableWidget*>(QStringLiteral("SGTabelaForce"));
        auto* removeAll = table->findChild<QPushButton*>(QStringLiteral("BtnRetirarTodos"));
        QCOMPARE(grid->rowCount(), 0);
        QVERIFY(!removeAll->isEnabled());

        // Forced from the drawing with the table open: each entry shows at once.
        for (const auto& [n, c, answer] :
             {std::tuple{2, 0, "1"}, std::tuple{2, 1, "0"}, std::tuple{1, 0, "1"}}) {
            // Each triple is logic, element column and typed value: the %Q0.0 contact, the %I0.2
            // contact and the %I0.0 contact, forced while the table is open.
            rightClick(n, c);
            QTRY_VERIFY(forceMenu()->isVisible());
            forceMenu()->hide();
            prompts_.queueInput(answer);
            action("Forceopr01")->trigger();
        }
        // Rows follow the order of forcing, and the value column shows the typed 0 for %I0.2.
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("%Q0.0"));
        QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("%I0.2"));
        QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("0"));
        QCOMPARE(grid->item(2, 0)->text(), QStringLiteral("%I0.0"));
        // The controller receives the forces over the link, so the count is waited for.
        QTRY_COMPARE(controller_->state().forces.size(), std::size_t{3});

        // A bad answer changes nothing.
        rightClick(1, 0);
        // The answer 2 is refused with one box; the list and the grid keep their three rows.
        QTRY_VERIFY(forceMenu()->isVisible());
        forceMenu()->hide();
        prompts_.queueInput("2");
        action("Forceopr01")->trigger();
        QCOMPARE(prompts_.shown.size(), std::size_t{1});
        QCOMPARE(grid->rowCount(), 3);

        // Remove all: the list and the controller empty.
        QVERIFY(removeAll->isEnabled());
        QTest::mouseClick(removeAll, Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 0);
        QVERIFY(ws().forcing.lista().empty());
        QTRY_VERIFY(controller_->state().forces.empty());
        QVERIFY(controller_->state().forcePlaces.empty());
        // The only box is still the one from the refused answer.
        QCOMPARE(prompts_.shown.size(), std::size_t{1});
    }

    void thePopUpDoesNotOpenOverAnElementWithoutOperands() {
        downloadAndMonitor();
        // The test cannot wait for something that should not appear, so it waits a fixed 100 ms
        // and then checks that the menu is still closed.
        rightClick(1, 4); // a horizontal wire
        QTest::qWait(100);
        QVERIFY(!forceMenu()->isVisible());
        // A right click on the contact of the same logic still opens the menu, so the wire click
        // did reach the page.
        rightClick(1, 0); // the contact still opens it
        QTRY_VERIFY(forceMenu()->isVisible());
        forceMenu()->hide();
    }
};

QTEST_MAIN(ForcingWindowTest)
#include "forcing_window_test.moc"
