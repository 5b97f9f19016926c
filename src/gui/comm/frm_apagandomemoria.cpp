/*
 * Builds a fixed notice window: a bold, centred, raised panel label inside a tool window that
 * stays above the others and whose flags ask for a title bar alone. Its text is set here directly
 * rather than taken from the language table, and the window has no behaviour of its own.
 */
#include "gui/comm/frm_apagandomemoria.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora::gui {

TFrmApagandomemoria::TFrmApagandomemoria(QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("TFrmApagandomemoria"));
    setWindowTitle(QStringLiteral("Velmora"));
    auto* panel =
        new QLabel(QString::fromUtf8("Apagando a mem\xC3\xB3ria do CLP, aguarde !"), this);
    panel->setObjectName(QStringLiteral("Label1"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    QFont font = panel->font();
    font.setPixelSize(16);
    font.setBold(true);
    panel->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    resize(380, 90);
}

} // namespace velmora::gui
