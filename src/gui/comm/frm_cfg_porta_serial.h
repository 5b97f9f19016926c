#pragma once

#include "core/comm/port_setup.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;

namespace velmora {
class Prompts;
struct Workspace;
} // namespace velmora

namespace velmora::gui {

// The port dialog: the port list (the simulator, the devices the system reports, or a typed
// path such as a pseudo-terminal), the speed (fixed at 115200) and the pause between bytes.
// Every close takes the track bar's pause over; OK puts the chosen port in place. Typing the
// service code shows the communication monitor.
class TFrmCfgPortaSerial final : public QDialog {
    Q_OBJECT
public:
    TFrmCfgPortaSerial(Workspace& ws, Prompts*& prompts, comm::PortPlace& place,
                       QWidget* parent = nullptr);

    // The devices the list offers after "SIMULADOR"; the system's serial ports by default.
    std::function<std::vector<std::string>()> devices;
    // What the service code opens.
    std::function<void()> showMonitor;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void fill();

    Workspace& ws_;
    Prompts*& prompts_;
    comm::PortPlace& place_;
    comm::CodigoServicoPorta code_; // lives as long as the program
    QGroupBox* groupPorta_;
    QGroupBox* groupVelocidade_;
    QGroupBox* groupTempo_;
    QComboBox* cbPorta_;
    QComboBox* cbVelocidade_;
    QSlider* trackBarTempo_;
    QLabel* labels_[3];
};

// The device paths of the serial ports the system reports.
std::vector<std::string> systemSerialPorts();

} // namespace velmora::gui
