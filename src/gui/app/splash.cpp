/*
 * Shows the splash window: a fixed 420 by 240 frameless window painted dark blue with a white
 * one-pixel border, with the program's name large and bold and centred, and the version at the
 * bottom right. Any mouse press or key press hides it and emits dismissed; hiding does not delete
 * it.
 */
#include "gui/app/splash.h"

#include "velmora/version.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora::gui {

USplash::USplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("USplash"));
    setFixedSize(420, 240);
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("Velmora"), this);
    name->setObjectName(QStringLiteral("LabelNome"));
    QFont big(QStringLiteral("Liberation Sans"));
    big.setPixelSize(44);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QString::fromLatin1(velmora::kVersion), this);
    version->setObjectName(QStringLiteral("LabelVersao"));
    name->setStyleSheet(QStringLiteral("color: white"));
    version->setStyleSheet(QStringLiteral("color: white"));
    version->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // The stretches above and below the name centre it vertically and push the version label to
    // the bottom edge.
    layout->addStretch();
    layout->addWidget(name);
    layout->addStretch();
    layout->addWidget(version);
}

void USplash::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    hide();
    emit dismissed();
}

void USplash::keyPressEvent(QKeyEvent* event) {
    QWidget::keyPressEvent(event);
    hide();
    emit dismissed();
}

void USplash::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 128));
    p.setPen(QColor(255, 255, 255));
    // The rectangle is shrunk by one pixel so that the right and bottom lines fall inside the
    // widget: for 420 by 240 it runs from (0,0) to (419,239).
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QWidget::paintEvent(event);
}

} // namespace velmora::gui
