#pragma once

// velmora-plcsim --panel: the panel window over the machine the transports answer from, the
// real-time scan loop that runs it, and the language table its messages come from.

#include "adapters/qt_timers.h"
#include "core/lang/language.h"
#include "plcsim/panel/panel_rules.h"
#include "plcsim/panel/panel_window.h"
#include "plcsim/panel/real_time_scans.h"

#include <QElapsedTimer>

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
    QElapsedTimer clock_;
    adapters::QtTimers timers_;
    RealTimeScans scans_;
    PanelWindow window_;
};

} // namespace velmora::plcsim
