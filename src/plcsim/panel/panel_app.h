#pragma once

// velmora-plcsim --panel: the panel window over the machine the transports answer from and
// the language table its messages come from. The executable's one real-time loop scans the
// machine; the window follows it a few times a second.

#include "core/lang/language.h"
#include "plcsim/panel/panel_rules.h"
#include "plcsim/panel/panel_window.h"

#include <QTimer>

#include <filesystem>
#include <memory>

class QCoreApplication;

namespace velmora::plcsim {

// A QApplication for the panel, else a QCoreApplication.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv, bool panel);

class PanelApp {
public:
    // Texts from `dataFolder`'s language table (English); the window is shown at once.
    PanelApp(ScanMachine& machine, const MemoryMap& map, const std::filesystem::path& dataFolder);
    PanelWindow& window() { return window_; }

private:
    Language language_;
    PanelWindow window_;
    QTimer follow_;
};

} // namespace velmora::plcsim
