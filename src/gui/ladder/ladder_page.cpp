/*
 * Draws the ladder program into the off-screen bitmap held by ImageLadder and keeps the scroll bar
 * and the comment controls in step with the drawing. Desenha is the full pass: it sizes the bitmap
 * to the image, draws through a QtCanvas wrapped in a FontMappingCanvas, keeps the returned
 * layout, then sets the scroll bar and places the comment button and memo from that layout.
 * repaintCell, redrawOpenLogic, DesenhaCursor and DesenhaArea paint over the existing bitmap and
 * return early while it is null. Scroll bar moves, wheel turns, resizes of ScrollBoxLadder and
 * showing the page all lead back to Desenha.
 */
#include "gui/ladder/ladder_page.h"

#include "gui/adapters/qt_canvas.h"
#include "gui/adapters/qt_text.h"
#include "gui/ladder/ladder_canvas.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace velmora::gui {

namespace {

// A small note; crossed out on the button that closes the comment.
QIcon commentIcon(bool close) {
    // A 16×16 pixmap cleared to transparent, so only the note shape shows on the button.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(128, 128, 0));
    p.setBrush(QColor(255, 255, 160));
    p.drawRect(1, 1, 13, 11);
    p.drawLine(4, 12, 3, 15);
    p.drawLine(3, 15, 8, 12);
    p.setPen(QColor(64, 64, 64));
    // Runs for y = 4 and y = 7 and stops at 10, giving two text strokes inside the note.
    for (int y = 4; y <= 9; y += 3) {
        p.drawLine(4, y, 11, y);
    }
    if (close) {
        // The red cross is 2 px wide and spans the note body, marking the button that closes the
        // comment.
        p.setPen(QPen(QColor(192, 0, 0), 2));
        p.drawLine(3, 2, 12, 11);
        p.drawLine(12, 2, 3, 11);
    }
    return QIcon(pixmap);
}

QToolButton* commentButton(QWidget* parent, const char* name, bool close) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(commentIcon(close));
    button->setAutoRaise(true);
    button->setFixedSize(20, 20);
    // Both comment buttons start hidden; placeCommentControls shows one only when a layout pass
    // sets abrirComVisible.
    button->hide();
    return button;
}

} // namespace

ImageLadder::ImageLadder(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImageLadder"));
    // paintEvent covers the whole event rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageLadder::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // The white fill covers any part of the rect the bitmap does not reach, for example while it
    // is still null.
    p.fillRect(event->rect(), Qt::white);
    p.drawImage(event->rect().topLeft(), bitmap_, event->rect());
}

void ImageLadder::wheelEvent(QWheelEvent* event) {
    // The raw vertical delta goes out, with 120 per standard notch; the page turns it into scroll
    // steps.
    emit wheelScrolled(event->angleDelta().y());
    event->accept();
}

LadderPage::LadderPage(Workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
    setObjectName(QStringLiteral("PaginaLadder"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    scrollBox_ = new QWidget(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBoxLadder"));
    // The page watches ScrollBoxLadder's resizes so the image, the geometry and the drawing follow
    // its size.
    scrollBox_->installEventFilter(this);
    image_ = new ImageLadder(scrollBox_);
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setObjectName(QStringLiteral("ScrollBarLadder"));
    // Showing and hiding the bar must not change the width the drawing is fitted to.
    QSizePolicy policy = scrollBar_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    scrollBar_->setSizePolicy(policy);
    // One step is 20 pixels; a wheel notch moves three steps.
    scrollBar_->setSingleStep(20);
    scrollBar_->hide();

    abrirCom_ = commentButton(scrollBox_, "ImageAbrirCom", false);
    fecharCom_ = commentButton(scrollBox_, "ImageFecharCom", true);
    memo_ = new QPlainTextEdit(scrollBox_);
    memo_->setObjectName(QStringLiteral("MemoComentario"));
    memo_->setReadOnly(true);
    memo_->hide();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(scrollBox_, 1);
    row->addWidget(scrollBar_);

    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        // Desenha sets the value with signals blocked, and equal values are ignored, so a layout
        // pass does not start another one.
        if (value != state_.scrollPosition) {
            state_.scrollPosition = value;
            Desenha();
        }
    });
    connect(image_, &ImageLadder::wheelScrolled, this, [this](int delta) {
        if (scrollBar_->isVisible()) {
            // Example: a notch away from the user gives delta 120, so the value drops by 120 / 120
            // * 3 * 20 = 60. A notch toward the user raises it by 60. Because of integer division,
            // a delta under 120 moves nothing. The wheel does nothing while the bar is hidden.
            scrollBar_->setValue(scrollBar_->value() - delta / 120 * 3 * scrollBar_->singleStep());
        }
    });
    connect(abrirCom_, &QToolButton::clicked, this, &LadderPage::openComment);
    connect(fecharCom_, &QToolButton::clicked, this, &LadderPage::closeComment);
}

ladder::LadderPageSources LadderPage::sources() {
    // monitor_ is never null, because setMonitor falls back to noMonitoring_.
    return ladder::LadderPageSources{ws_.ladder.program, ws_.ladder.workingCopy,
                                     ws_.project.symbols, ws_.language, *monitor_};
}

template <class Draw> void LadderPage::paintOnBitmap(Draw draw) {
    QImage& bitmap = image_->bitmap();
    QPainter painter(&bitmap);
    QtCanvas qtCanvas(painter);
    FontMappingCanvas canvas(qtCanvas);
    draw(canvas);
    // The painter is ended before update, so the repaint sees the finished pixels.
    painter.end();
    image_->update();
}

void LadderPage::Desenha() {
    // The size is at least 1×1, so an image not yet laid out still gets a usable bitmap. The
    // bitmap is reallocated only when the size changes.
    const QSize size(std::max(1, image_->width()), std::max(1, image_->height()));
    QImage& bitmap = image_->bitmap();
    if (bitmap.size() != size) {
        bitmap = QImage(size, QImage::Format_RGB32);
    }
    state_.thickLines = ws_.thickLines;
    paintOnBitmap([&](Canvas& canvas) {
        auto src = sources();
        // The returned layout is kept; the scroll bar and comment controls below read it.
        layout_ = ladder::Desenha(state_, src, canvas, {size.width(), size.height()},
                                  scrollBox_->width());
    });

    {
        const QSignalBlocker blocker(scrollBar_);
        scrollBar_->setMaximum(layout_.scrollBarMaximum);
        // The page step equals the image height, so a click in the bar's trough scrolls one full
        // image.
        scrollBar_->setPageStep(std::max(1, size.height()));
        scrollBar_->setValue(layout_.scrollBarPosition);
        scrollBar_->setVisible(layout_.scrollBarVisible);
    }
    // The image is raised first, so the comment controls raised afterwards stay above it.
    image_->raise();
    placeCommentControls();
    emit layoutDone();
}

void LadderPage::placeCommentControls() {
    // Both buttons sit at the same point; at most one of them is shown at a time.
    const QPoint at(layout_.abrirComPosition.x, layout_.abrirComPosition.y);
    if (!layout_.abrirComVisible) {
        abrirCom_->hide();
        fecharCom_->hide();
        memo_->hide();
        return;
    }
    abrirCom_->move(at);
    fecharCom_->move(at);
    // While the memo is open, openComment sets its geometry again for the logic's new place.
    if (memo_->isVisible()) {
        openComment(); // follows the logic as it scrolls
        return;
    }
    abrirCom_->show();
    abrirCom_->raise();
}

void LadderPage::openComment() {
    const ladder::LadderGeometry& g = state_.geometry;
    // The memo sits below the open logic's header. Example: openLogicHeight 200, header 30, bottom
    // margin 10 gives a height of 160. A short logic whose result falls under 20 still gets 20.
    const int top = layout_.openLogicTop + g.headerHeight;
    memo_->setGeometry(g.leftMargin, top, g.drawingWidth() - g.leftMargin,
                       std::max(20, g.openLogicHeight() - g.headerHeight - g.bottomMargin));
    QString text = toQt(ws_.ladder.workingCopy.comment);
    // CRLF becomes LF for QPlainTextEdit. The text is reset only when it differs, since this runs
    // on every layout pass while the memo is open.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (memo_->toPlainText() != text) {
        memo_->setPlainText(text);
    }
    memo_->show();
    memo_->raise();
    abrirCom_->hide();
    fecharCom_->show();
    fecharCom_->raise();
}

void LadderPage::closeComment() {
    memo_->hide();
    fecharCom_->hide();
    // The opening button returns only if the last layout gave the logic one.
    if (layout_.abrirComVisible) {
        abrirCom_->show();
        abrirCom_->raise();
    }
}

void LadderPage::RolaParaLogica(int n) {
    const auto& session = ws_.ladder;
    // The new scroll position depends on the program, the open logic and whether monitoring is
    // running; a full pass then draws it.
    state_.scrollPosition = ladder::RolaParaLogica(state_, session.program, session.openLogic(),
                                                   monitor_->running(), n);
    Desenha();
}

void LadderPage::setDisplay(ladder::OperandDisplay mode) {
    // The geometry is reset for the mode and fitted to the current image size before the pass.
    state_.setDisplay(mode, image_->width(), image_->height());
    Desenha();
}

void LadderPage::setMonitor(ladder::MonitorHooks* monitor) {
    // Passing null restores the built-in no-monitoring hooks.
    monitor_ = monitor != nullptr ? monitor : &noMonitoring_;
}

void LadderPage::repaintCell(int n, int s, int r) {
    const auto& program = ws_.ladder.program;
    QImage& bitmap = image_->bitmap();
    // n counts from 1. Nothing is drawn for an empty cell, a position outside the grid, or before
    // the first layout pass.
    if (n < 1 || n > program.count() || !ladder::inGrid(s, r) || bitmap.isNull()) {
        return;
    }
    const ladder::TLogica& logic = program.logic(n);
    const std::string& text = logic.cell(s, r).text;
    const ladder::LadderGeometry& g = state_.geometry;
    const auto cell = g.cellRect(ladder::elementColumn(s), r, logic.topY);
    // The widest element spans three columns, the tallest five rows.
    const QRect area = QRect(cell.left, cell.top, 3 * g.columnPitch(), 5 * g.rowPitch())
                           .intersected(bitmap.rect());
    if (text.empty() || area.isEmpty()) {
        return;
    }
    {
        QPainter painter(&bitmap);
        QtCanvas qtCanvas(painter);
        FontMappingCanvas canvas(qtCanvas);
        auto src = sources();
        ladder::LadderDrawContext ctx{canvas,       state_.geometry, state_.display, src.symbols,
                                      src.language, src.monitor,     ws_.thickLines};
        ladder::DesenhaCelula(ctx, logic, s, r, ladder::CellMode::Normal, text);
    }
    image_->update(area);
}

void LadderPage::redrawOpenLogic() {
    auto& session = ws_.ladder;
    if (!session.isOpen() || image_->bitmap().isNull()) {
        return;
    }
    paintOnBitmap([&](Canvas& canvas) {
        auto src = sources();
        ladder::LadderDrawContext ctx{canvas,       state_.geometry, state_.display, src.symbols,
                                      src.language, src.monitor,     ws_.thickLines};
        // Only the working copy is drawn, at its own topY, over what the last pass left.
        ladder::DesenhaLogicaAberta(ctx, session.workingCopy, session.workingCopy.topY);
    });
}

void LadderPage::DesenhaCursor(ladder::CellPosition last, ladder::CellPosition cursor) {
    auto& session = ws_.ladder;
    if (!session.isOpen() || image_->bitmap().isNull()) {
        return;
    }
    std::string status;
    paintOnBitmap([&](Canvas& canvas) {
        auto src = sources();
        ladder::LadderDrawContext ctx{canvas,       state_.geometry, state_.display, src.symbols,
                                      src.language, src.monitor,     ws_.thickLines};
        // The status text is emitted only after the painter has finished.
        status = ladder::DesenhaCursor(ctx, session.workingCopy, last, cursor);
    });
    emit cursorStatus(toQt(status));
}

void LadderPage::DesenhaArea(ladder::CellArea area) {
    auto& session = ws_.ladder;
    if (!session.isOpen() || image_->bitmap().isNull()) {
        return;
    }
    paintOnBitmap([&](Canvas& canvas) {
        auto src = sources();
        ladder::LadderDrawContext ctx{canvas,       state_.geometry, state_.display, src.symbols,
                                      src.language, src.monitor,     ws_.thickLines};
        ladder::DesenhaArea(ctx, session.workingCopy, area);
    });
}

void LadderPage::fitToImage() {
    state_.resize(image_->width(), image_->height());
}

bool LadderPage::eventFilter(QObject* watched, QEvent* event) {
    // On a resize the image fills the box, the geometry is refitted and a full pass runs. The
    // event still goes on to the base filter.
    if (watched == scrollBox_ && event->type() == QEvent::Resize) {
        image_->setGeometry(scrollBox_->rect());
        fitToImage();
        Desenha();
    }
    return QWidget::eventFilter(watched, event);
}

void LadderPage::showEvent(QShowEvent* event) {
    // Every show of the page runs a full layout pass.
    QWidget::showEvent(event);
    Desenha();
}

void LadderPage::follow(const ladder::ViewUpdate& update) {
    // Only one branch runs, in this order of priority. Both scroll cases call RolaParaLogica,
    // which already runs Desenha.
    if (update.scrollToTop != 0) {
        RolaParaLogica(update.scrollToTop);
    } else if (update.scrollTo != 0) {
        RolaParaLogica(update.scrollTo);
    } else if (update.layout) {
        Desenha();
    } else if (update.redrawOpenLogic) {
        redrawOpenLogic();
    }
}

} // namespace velmora::gui
