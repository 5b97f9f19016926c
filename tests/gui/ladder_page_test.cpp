/*
 * Tests LadderPage on its own, over a bare Workspace and without a main window, looking at its
 * named child widgets, its bitmap, its scrolling and the layout summary it keeps from the last
 * drawing. makePage replaces the workspace and the page each time it is called, filling every
 * logic with one contact and one coil through the element catalogue. Checks read three things:
 * state().geometry for sizes and positions, lastLayout() for which logics were drawn and which
 * actions were enabled, and the bitmap for actual pixel colours.
 */
#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "gui/ladder/ladder_page.h"
#include "support/scripted_prompts.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace velmora;
using namespace velmora::gui;

namespace {

// Writes a fresh element of `code` at element column c, row r, with its fields filled.
void put(ladder::TLogica& logic, const char* code, int c, int r,
         std::initializer_list<const char*> fields = {}) {
    // A code the catalogue does not know stops the test here, before anything dereferences the
    // null kind.
    const ladder::ElementKind* kind = ladder::findElement(code);
    QVERIFY(kind != nullptr);
    QVERIFY(ladder::writeElement(logic, *kind, c, r));
    // Coil kinds are always written to the last element column, whatever c was, so the fields must
    // be written to that column too.
    const int col = kind->coilColumn ? ladder::kLastElementColumn : c;
    auto& cell = logic.element(col, r);
    // Fields are numbered from 1, so the first value in fields replaces field 1 of the element's
    // text, the second replaces field 2, and so on.
    int k = 1;
    for (const char* f : fields) {
        cell.set(ladder::TrocaCampo(cell.text, k++, f));
    }
}

} // namespace

class LadderPageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Workspace> ws_;
    std::unique_ptr<LadderPage> page_;

    void makePage(int logics, QSize size = QSize(800, 600)) {
        ws_ = std::make_unique<Workspace>();
        // The logic count is set before the loop, so logics 1 to logics all exist when put writes
        // into them.
        ladder::setLogicCount(ws_->ladder.program, logics);
        for (int i = 1; i <= logics; ++i) {
            put(ws_->ladder.program.logic(i), "CNA", 0, 0, {"%I0.0"});
            put(ws_->ladder.program.logic(i), "BOB", 9, 0, {"%Q0.0"});
        }
        // The page is built after the program is filled, so the first layout already sees every
        // element.
        page_ = std::make_unique<LadderPage>(*ws_);
        page_->resize(size);
        page_->show();
        QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
    }

private slots:
    void cleanup() {
        page_.reset();
        ws_.reset();
    }

    void hasTheNamedComponents() {
        makePage(1);
        QCOMPARE(page_->objectName(), QString("PaginaLadder"));
        // Only the objects' names are checked here, not their types.
        for (const char* name : {"ScrollBoxLadder", "ImageLadder", "ImageAbrirCom",
                                 "ImageFecharCom", "MemoComentario"}) {
            QVERIFY2(page_->findChild<QWidget*>(name) != nullptr, name);
        }
        QVERIFY(page_->findChild<QScrollBar*>("ScrollBarLadder") != nullptr);
    }

    void bitmapIsAsLargeAsTheImageAndOnlyVisibleLogicsAreDrawn() {
        makePage(999);
        // Scrolls so that logic 500 sits near the top of the image.
        page_->RolaParaLogica(500);
        const auto& program = ws_->ladder.program;
        // The logic is placed 5 pixels below the top edge, which leaves room for a strip of the
        // previous logic.
        QCOMPARE(program.logic(500).topY, 5);
        QCOMPARE(page_->image()->bitmap().size(), page_->image()->size());
        const auto& layout = page_->lastLayout();
        // The top margin shows the last pixels of logic 499.
        QCOMPARE(layout.firstDrawn, 499);
        // The last logic drawn depends on the row height and the 600-pixel page, so only a range
        // is asserted.
        QVERIFY(layout.lastDrawn >= 504 && layout.lastDrawn <= 510);
        QVERIFY(page_->scrollBar()->isVisible());
        // The scroll bar's value and maximum must match the page state and the layout pass rather
        // than being tracked separately.
        QCOMPARE(page_->scrollBar()->value(), page_->state().scrollPosition);
        QCOMPARE(page_->scrollBar()->maximum(), layout.scrollBarMaximum);
    }

    void drawingReachesTheBitmap() {
        makePage(2);
        const QImage& bitmap = page_->image()->bitmap();
        const auto& g = page_->state().geometry;
        const int top = ws_->ladder.program.logic(1).topY;
        // The wire into the first contact, and the background beside the left rail.
        QCOMPARE(bitmap.pixelColor(g.leftMargin + 2, g.wireY(0, top)), QColor(Qt::black));
        // x = 2 lies to the left of the margin, where only the white background is drawn.
        QCOMPARE(bitmap.pixelColor(2, g.wireY(0, top)), QColor(Qt::white));
        // The grey rail.
        QCOMPARE(bitmap.pixelColor(g.leftRailX(), g.wireY(0, top) + 8), QColor(128, 128, 128));
    }

    void scrollBarScrollsThePage() {
        makePage(30, QSize(800, 300));
        QVERIFY(page_->scrollBar()->isVisible());
        // The height of logic 1 in pixels, which is also where logic 2 starts in scroll
        // coordinates.
        const int first =
            ladder::AlturaLogica(page_->state().geometry, ws_->ladder.program.logic(1));
        // Logic 1 scrolled just out of the image.
        page_->scrollBar()->setValue(first + 5);
        QCOMPARE(page_->state().scrollPosition, first + 5);
        QCOMPARE(ws_->ladder.program.logic(1).bottomY, 0);
        QCOMPARE(ws_->ladder.program.logic(2).topY, 0);
        QCOMPARE(page_->lastLayout().firstDrawn, 2);
        // The wheel moves it on.
        QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(page_->image(), &wheel);
        // One notch moves the page by 60 pixels.
        QCOMPARE(page_->state().scrollPosition, first + 5 + 60);
        // Few logics: no scroll bar.
        makePage(2);
        // Two logics fit in the page, so the scroll bar is hidden.
        QVERIFY(!page_->scrollBar()->isVisible());
    }

    void openLogicShowsItsCommentOnRequest() {
        makePage(3);
        // The stored comment uses CRLF line breaks, which the memo shows as plain newlines.
        ws_->ladder.program.logic(2).setComment("linha um\r\nlinha dois");
        QVERIFY(ws_->ladder.AbreLogica(2));
        page_->Desenha();
        auto* abrir = page_->findChild<QToolButton*>("ImageAbrirCom");
        auto* fechar = page_->findChild<QToolButton*>("ImageFecharCom");
        auto* memo = page_->findChild<QPlainTextEdit*>("MemoComentario");
        QVERIFY(abrir->isVisible());
        // The open-comment icon sits 70 pixels from the right edge of the scroll box and 10 pixels
        // below the open logic's top.
        QCOMPARE(abrir->pos(), QPoint(page_->findChild<QWidget*>("ScrollBoxLadder")->width() - 70,
                                      ws_->ladder.program.logic(2).topY + 10));
        // While a logic is open, compiling is enabled and inserting a new logic is not.
        QVERIFY(page_->lastLayout().compilaEnabled);
        QVERIFY(!page_->lastLayout().insereLogicaEnabled);
        QTest::mouseClick(abrir, Qt::LeftButton);
        QVERIFY(memo->isVisible());
        QCOMPARE(memo->toPlainText(), QString("linha um\nlinha dois"));
        QVERIFY(!abrir->isVisible());
        QVERIFY(fechar->isVisible());
        QTest::mouseClick(fechar, Qt::LeftButton);
        QVERIFY(!memo->isVisible());
        QVERIFY(abrir->isVisible());
        // Closed again: no icon.
        ws_->ladder.DescartaLogica();
        page_->Desenha();
        QVERIFY(!abrir->isVisible());
    }

    void cursorStatusAndDisplayMode() {
        makePage(1);
        // A symbol for the contact's address, so the status line can show both the address and the
        // symbol.
        tables::DefineSimbolo(ws_->project.symbols, "%I0.0", "PARTIDA");
        QVERIFY(ws_->ladder.AbreLogica(1));
        page_->Desenha();
        QString status;
        // The slot keeps only the most recent status text.
        connect(page_.get(), &LadderPage::cursorStatus, [&](const QString& s) { status = s; });
        page_->DesenhaCursor({0, 0}, {0, 0});
        QCOMPARE(status, QString("%I0.0 : PARTIDA"));
        const auto& g = page_->state().geometry;
        // A small square at the top-left corner of cell (0, 0), just below the logic's header.
        const QRect cell(g.leftMargin, ws_->ladder.workingCopy.topY + g.headerHeight, 4, 4);
        // Silver marks the cell under the edit cursor.
        QCOMPARE(page_->image()->bitmap().pixelColor(cell.topLeft() + QPoint(1, 1)),
                 QColor(192, 192, 192));
        // With (3, 2) as the second point the cursor is on an empty cell, so an empty status is
        // sent.
        page_->DesenhaCursor({0, 0}, {3, 2});
        QCOMPARE(status, QString());

        page_->setDisplay(ladder::OperandDisplay::SimboloEndereco);
        // Showing the symbol as well as the address makes each row taller than the address-only
        // display below.
        QCOMPARE(page_->state().geometry.rowHeight, 51);
        page_->setDisplay(ladder::OperandDisplay::Endereco);
        QCOMPARE(page_->state().geometry.rowHeight, 39);
    }

    void tinyWindowKeepsTheGeometry() {
        makePage(3);
        const auto before = page_->state().geometry;
        QSignalSpy layouts(page_.get(), &LadderPage::layoutDone);
        page_->resize(20, 10);
        // Lets the queued resize handling run before the checks.
        QTest::qWait(10);
        // The resize was handled: a layout pass ran for the new height.
        QVERIFY(layouts.count() >= 1);
        // The bitmap follows the image's height but never drops below 1 pixel.
        QCOMPARE(page_->state().geometry.bitmapHeight, std::max(1, page_->image()->height()));
        // A tiny window does not shrink the columns, and the font stays at 12 or more.
        QCOMPARE(page_->state().geometry.columnWidth, before.columnWidth);
        QVERIFY(page_->state().geometry.fontSize >= 12);
        layouts.clear();
        page_->resize(800, 600);
        QTest::qWait(10);
        QVERIFY(layouts.count() >= 1);
        QCOMPARE(page_->state().geometry.bitmapHeight, page_->image()->height());
    }

    void mainWindowShowsTheLadderPage() {
        QTemporaryDir home;
        test::ScriptedPrompts prompts;
        // The window is only constructed and never shown; the ladder page must exist as its child
        // from the start.
        MainWindow window(StartupOptions{home.path().toStdString(), {}, &prompts, {}});
        auto* page = window.findChild<LadderPage*>("PaginaLadder");
        QVERIFY(page != nullptr);
    }
};

QTEST_MAIN(LadderPageTest)
#include "ladder_page_test.moc"
