/*
 * Shows a transfer's progress: a gauge plus an animation of 22 frames, taken from the "download
 * NN.bmp" pictures of the start folder when all of them load, otherwise painted by drawnFrame.
 * start resets the gauge and the completion label, then runs a 50 ms timer that calls step. step
 * moves frame_ forward or backward with wrap-around and repaints through showFrame. setProgress
 * feeds the gauge while the transfer runs. finish stops the timer and either hides at once or
 * shows the completion label for 600 ms first. The direction picked in start decides both the
 * frame order and the side where the painted trails appear.
 */
#include "gui/comm/frm_load.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora::gui {

namespace {
constexpr int kPictureWidth = 260;
constexpr int kPictureHeight = 90;
constexpr int kShowCompleteMs = 600;
} // namespace

TFrmLoad::TFrmLoad(const std::filesystem::path& startFolder, QWidget* parent)
    : QWidget(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("TFrmLoad"));
    setWindowTitle(QString::fromUtf8("Velmora - Transfer\xC3\xAAncia de Dados"));
    // All 22 pictures or none: a partial set would stutter.
    for (int i = 0; i < kFrames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "download %02d.bmp", i);
        QPixmap p(QString::fromStdString((startFolder / name).string()));
        if (p.isNull()) {
            // showFrame indexes pictures_ by frame_ from 0 to 21, so a vector holding only some of
            // the pictures would be indexed past its end; emptying it sends every frame to
            // drawnFrame instead.
            pictures_.clear();
            break;
        }
        pictures_.push_back(p);
    }
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Image1"));
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setMinimumSize(kPictureWidth, kPictureHeight);
    label1_ = new QLabel(QStringLiteral("DownLoad Concluido !!!"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    QFont font = label1_->font();
    font.setPixelSize(16);
    font.setBold(true);
    label1_->setFont(font);
    label1_->hide();
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("GaugeLoad"));
    gauge_->setRange(0, 1);
    gauge_->setValue(0);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("BtnCancel"));
    connect(cancel_, &QPushButton::clicked, this, &QWidget::hide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture_);
    layout->addWidget(label1_);
    layout->addWidget(gauge_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    timer_ = new QTimer(this);
    timer_->setInterval(kFrameMs);
    connect(timer_, &QTimer::timeout, this, &TFrmLoad::step);
    // The first frame is set before the window is ever shown, so the picture is never blank.
    showFrame();
    resize(320, 200);
}

void TFrmLoad::start(bool download) {
    // frame_ is not reset, so a new run carries on from the picture where the last run stopped;
    // only the direction changes.
    forward_ = download;
    gauge_->setRange(0, 1);
    gauge_->setValue(0);
    label1_->hide();
    picture_->show();
    showFrame();
    show();
    raise();
    timer_->start();
}

void TFrmLoad::setProgress(int position, int maximum) {
    // The range must not collapse to 0 ... 0, because a QProgressBar with equal minimum and
    // maximum shows a busy indicator. For example, setProgress(-2, 0) shows 0 of 1 and
    // setProgress(5, 3) shows 3 of 3.
    maximum = std::max(maximum, 1);
    gauge_->setRange(0, maximum);
    gauge_->setValue(std::clamp(position, 0, maximum));
}

void TFrmLoad::finish(bool complete) {
    // The timer is stopped on both paths, so the animation freezes on its current frame.
    timer_->stop();
    if (!complete) {
        hide();
        return;
    }
    gauge_->setValue(gauge_->maximum());
    label1_->show();
    // With this as the context object, the delayed hide is dropped if the window is destroyed
    // first.
    QTimer::singleShot(kShowCompleteMs, this, &QWidget::hide);
}

void TFrmLoad::step() {
    // Adding kFrames keeps the left operand non-negative, because % of a negative value stays
    // negative in C++. Backward from 0 gives (0 + 22 - 1) % 22 = 21, and forward from 21 gives 0.
    frame_ = forward_ ? (frame_ + 1) % kFrames : (frame_ + kFrames - 1) % kFrames;
    showFrame();
}

void TFrmLoad::showFrame() {
    picture_->setPixmap(pictures_.empty() ? drawnFrame(frame_)
                                          : pictures_[static_cast<std::size_t>(frame_)]);
}

// A computer at the left, a controller at the right and a packet between them; the packet's
// place follows the frame, so a backward run carries it the other way.
QPixmap TFrmLoad::drawnFrame(int index) const {
    QPixmap pixmap(kPictureWidth, kPictureHeight);
    pixmap.fill(palette().color(QPalette::Window));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor dark(40, 40, 40);
    // Computer: screen and base.
    p.setPen(QPen(dark, 2));
    p.setBrush(QColor(200, 220, 255));
    p.drawRect(10, 15, 56, 40);
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(26, 58, 24, 6);
    p.drawRect(14, 64, 48, 6);
    // Controller: body, display and terminals.
    p.setBrush(QColor(230, 230, 210));
    p.drawRect(194, 12, 56, 62);
    p.setBrush(QColor(60, 110, 60));
    p.drawRect(202, 20, 40, 16);
    p.setBrush(dark);
    for (int i = 0; i < 5; ++i) {
        p.drawEllipse(QPointF(203 + i * 9.5, 62), 2.5, 2.5);
    }
    // The cable and the packet travelling along it.
    p.setPen(QPen(dark, 1, Qt::DashLine));
    p.drawLine(70, 44, 190, 44);
    // Frame 0 puts the packet centre at 74 and frame 21 at 74 + 112 = 186, so the 14-wide packet
    // runs from 67..81 to 179..193, across the cable drawn from 70 to 190.
    const double x = 74 + (112.0 * index) / (kFrames - 1);
    p.setPen(QPen(dark, 1));
    p.setBrush(QColor(230, 140, 30));
    p.drawRect(QRectF(x - 7, 37, 14, 14));
    // Two fading trails behind the packet, on the side it came from.
    const int behind = forward_ ? -1 : 1;
    for (int t = 1; t <= 2; ++t) {
        QColor c(230, 140, 30, 150 / t);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRect(QRectF(x - 4 + behind * 14 * t, 40, 8, 8));
    }
    return pixmap;
}

} // namespace velmora::gui
