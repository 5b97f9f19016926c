/*
 * Serial port settings dialog. Every time it is shown it retranslates and refills: the port list
 * from listaDePortas over the devices callback, the stored port selected or typed in, and the
 * track bar from the stored pause. done stores the pause on any close and passes it to an open
 * link. Only Accept hands the typed port to aplicaPortaEscolhida, whose outcome decides whether
 * connecting is enabled. An event filter on the dialog and on every child feeds printable ASCII
 * keys to the service code.
 */
#include "gui/comm/frm_cfg_porta_serial.h"

#include "core/seams/prompts.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QSlider>
#include <QVBoxLayout>

namespace velmora::gui {

namespace {
// kMsgBaixo starts three consecutive texts, used for the left, centre and right labels under the
// track bar.
constexpr int kMsgCaption = 288, kMsgGroupPorta = 289, kMsgGroupVelocidade = 290,
              kMsgGroupTempo = 291, kMsgBaixo = 292;
} // namespace

// Returns an empty list when the system reports no ports.
std::vector<std::string> systemSerialPorts() {
    std::vector<std::string> paths;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        paths.push_back(info.systemLocation().toStdString());
    }
    return paths;
}

// devices defaults to systemSerialPorts, and a caller may replace it before the dialog is shown.
// prompts is a reference to a pointer, so done uses whichever Prompts is installed when it runs.
TFrmCfgPortaSerial::TFrmCfgPortaSerial(Workspace& ws, Prompts*& prompts, comm::PortPlace& place,
                                       QWidget* parent)
    : QDialog(parent), devices(systemSerialPorts), ws_(ws), prompts_(prompts), place_(place),
      groupPorta_(new QGroupBox(this)), groupVelocidade_(new QGroupBox(this)),
      groupTempo_(new QGroupBox(this)), cbPorta_(new QComboBox(groupPorta_)),
      cbVelocidade_(new QComboBox(groupVelocidade_)),
      trackBarTempo_(new QSlider(Qt::Horizontal, groupTempo_)) {
    setObjectName(QStringLiteral("TFrmCfgPortaSerial"));
    setModal(true);
    groupPorta_->setObjectName(QStringLiteral("GroupBoxPorta"));
    groupVelocidade_->setObjectName(QStringLiteral("GroupBoxVelocidade"));
    groupTempo_->setObjectName(QStringLiteral("GroupBoxTempo"));

    cbPorta_->setObjectName(QStringLiteral("CBPorta"));
    cbPorta_->setEditable(true); // a typed path: a pseudo-terminal, a device not listed
    // With NoInsert, a typed path stays only as edit text and is never added to the list; the next
    // fill rebuilds the list anyway.
    cbPorta_->setInsertPolicy(QComboBox::NoInsert);
    cbPorta_->setMinimumWidth(260);
    (new QVBoxLayout(groupPorta_))->addWidget(cbPorta_);

    cbVelocidade_->setObjectName(QStringLiteral("CBVelocidade"));
    cbVelocidade_->addItems(
        {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("115200")});
    // Index 2 is "115200".
    cbVelocidade_->setCurrentIndex(2);
    cbVelocidade_->setEnabled(false); // the speed never changes
    (new QVBoxLayout(groupVelocidade_))->addWidget(cbVelocidade_);

    trackBarTempo_->setObjectName(QStringLiteral("TrackBarTempo"));
    // Five positions, 0 to 4, one per page step, with a tick under each.
    trackBarTempo_->setRange(0, 4);
    trackBarTempo_->setPageStep(1);
    trackBarTempo_->setTickPosition(QSlider::TicksBelow);
    trackBarTempo_->setTickInterval(1);
    auto* tempo = new QGridLayout(groupTempo_);
    tempo->addWidget(trackBarTempo_, 0, 0, 1, 3);
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int i = 0; i < 3; ++i) {
        labels_[i] = new QLabel(groupTempo_);
        labels_[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        tempo->addWidget(labels_[i], 1, i, alignments[i]);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BtCancelar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(groupPorta_);
    layout->addWidget(groupVelocidade_);
    layout->addWidget(groupTempo_);
    layout->addWidget(buttons);

    // Every key typed anywhere in the dialog reaches the service code first.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) {
        w->installEventFilter(this);
    }
    retranslate();
}

void TFrmCfgPortaSerial::retranslate() {
    const Language& l = ws_.language;
    setWindowTitle(toQt(l.text(kMsgCaption)));
    groupPorta_->setTitle(toQt(l.text(kMsgGroupPorta)));
    groupVelocidade_->setTitle(toQt(l.text(kMsgGroupVelocidade)));
    groupTempo_->setTitle(toQt(l.text(kMsgGroupTempo)));
    for (int i = 0; i < 3; ++i) {
        labels_[i]->setText(toQt(l.text(kMsgBaixo + i)));
    }
}

void TFrmCfgPortaSerial::fill() {
    cbPorta_->clear();
    for (const std::string& p :
         comm::listaDePortas(devices ? devices() : std::vector<std::string>{})) {
        cbPorta_->addItem(QString::fromStdString(p));
    }
    const QString current = QString::fromStdString(ws_.settings.porta);
    // A stored port missing from the list, such as a typed pseudo-terminal, selects no item and is
    // shown as edit text instead, so OK keeps it.
    const int at = cbPorta_->findText(current);
    if (at >= 0) {
        cbPorta_->setCurrentIndex(at);
    } else {
        cbPorta_->setCurrentIndex(-1);
        cbPorta_->setEditText(current);
    }
    // posicaoTempo is given the stored pause and the slider's current position to find the
    // position to show.
    trackBarTempo_->setValue(
        comm::posicaoTempo(ws_.settings.tempoEntreBytes, trackBarTempo_->value()));
}

void TFrmCfgPortaSerial::showEvent(QShowEvent* event) {
    retranslate();
    fill();
    QDialog::showEvent(event);
}

void TFrmCfgPortaSerial::done(int result) {
    // OK or Cancel: the pause follows the track bar.
    ws_.settings.tempoEntreBytes = comm::tempoDaPosicao(trackBarTempo_->value());
    // With no link, only the settings keep the pause.
    if (Link* link = ws_.comm.link()) {
        link->setPacing(ws_.settings.tempoEntreBytes);
    }
    if (result == QDialog::Accepted) {
        const comm::PortOutcome out =
            comm::aplicaPortaEscolhida(cbPorta_->currentText().toStdString(), ws_.settings.porta,
                                       ws_.session.portReady, ws_.language, *prompts_, place_);
        // Whether connecting is enabled comes from the port outcome, not from whether the dialog
        // was accepted.
        ws_.session.portReady = out.connectEnabled;
    }
    QDialog::done(result);
}

bool TFrmCfgPortaSerial::eventFilter(QObject* watched, QEvent* event) {
    // A key goes first to the widget with the focus and then up to its parents: count it once.
    QWidget* first = focusWidget() != nullptr ? focusWidget() : this;
    if (event->type() == QEvent::KeyPress && watched == first) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Only single printable ASCII characters reach tecla, so toLatin1 loses nothing. The
        // monitor opens only when tecla reports a match and showMonitor is set.
        if (text.size() == 1 && text.at(0).unicode() < 0x80 && text.at(0).isPrint() &&
            code_.tecla(text.at(0).toLatin1()) && showMonitor) {
            showMonitor();
        }
    }
    // The key is never consumed, so it still reaches the widget, for example as text typed into
    // the port field.
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora::gui
