/*
 * Shows an application-modal panel with the opening message while a project loads. The window only
 * supplies the two callbacks of project::TimedOpening: one enters the dialog's modal loop with
 * exec, the other ends it with accept. run hands the load to that object, which drives both
 * callbacks on the QtTimers owned here.
 */
#include "gui/app/frm_dialogo_abertura.h"

#include "core/workspace.h"
#include "gui/adapters/qt_text.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora::gui {

namespace {
constexpr int kMsgOpening = 362;
}

TFrmDialogoAbertura::TFrmDialogoAbertura(const Workspace& ws, QWidget* parent)
    : QDialog(parent), timers_(this) {
    setObjectName(QStringLiteral("TFrmDialogoAbertura"));
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowModality(Qt::ApplicationModal);
    auto* panel = new QLabel(toQt(ws.language.text(kMsgOpening)), this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    resize(300, 90);
    opening_ = std::make_unique<project::TimedOpening>(
        timers_, [this] { exec(); }, [this] { accept(); });
}

void TFrmDialogoAbertura::run(const std::function<void()>& load) {
    opening_->run(load);
}

} // namespace velmora::gui
