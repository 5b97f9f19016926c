#pragma once

// The virtual controller's panel: the run state (with the problem that stopped the machine),
// a switch per input of the map's input area, a lamp per output, a watch list of operands the
// user types, and the scan time. It shows the machine the transports answer from; refresh()
// reads it again (the scan loop calls it).

#include "core/lang/language.h"
#include "core/operands/memory_map.h"
#include "plcsim/scan_machine.h"

#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmora::plcsim {

class PanelWindow final : public QWidget {
    Q_OBJECT
public:
    PanelWindow(ScanMachine& machine, const MemoryMap& map, const Language& language,
                QWidget* parent = nullptr);

    // The widgets' objectNames: "InputSwitch_%I0.0", "OutputLamp_%Q0.0".
    static QString switchName(const std::string& operand);
    static QString lampName(const std::string& operand);

public slots:
    void refresh();

private:
    void addWatch();

    ScanMachine& machine_;
    const MemoryMap& map_;
    const Language& language_;
    QLabel* runState_ = nullptr;
    QLabel* scanTime_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* stop_ = nullptr;
    std::vector<std::pair<std::string, QCheckBox*>> switches_;
    std::vector<std::pair<std::string, QLabel*>> lamps_;
    QLineEdit* watchEntry_ = nullptr;
    QLabel* watchMessage_ = nullptr;
    QTableWidget* watchList_ = nullptr;
    std::vector<std::string> watched_;
};

} // namespace velmora::plcsim
