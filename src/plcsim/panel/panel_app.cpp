#include "plcsim/panel/panel_app.h"

#include "core/lang/language_file.h"

#include <QApplication>

#include <iostream>

namespace velmora::plcsim {

namespace {

Language loaded(const std::filesystem::path& dataFolder) {
    Language l;
    if (!CarregaIdiomas(dataFolder / "ConfigIdiomas.txt", l.table)) {
        // The panel still works; a problem then shows as its message number.
        std::cerr << "velmora-plcsim: no language table in " << dataFolder.string() << "\n";
    }
    l.current = l.table.languageCount() > 1 ? 1 : 0; // English where the table has it
    return l;
}

} // namespace

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv, bool panel) {
    if (panel) {
        return std::make_unique<QApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

PanelApp::PanelApp(ScanMachine& machine, const MemoryMap& map,
                   const std::filesystem::path& dataFolder)
    : language_(loaded(dataFolder)), clock_([] {
          QElapsedTimer t;
          t.start();
          return t;
      }()),
      scans_(machine, timers_, [this] { return static_cast<std::int64_t>(clock_.elapsed()); }),
      window_(machine, map, language_) {
    // The window follows the machine a few times a second, not every scan.
    scans_.scanned = [this, n = 0]() mutable {
        if (++n % 5 == 0) {
            window_.refresh();
        }
    };
    window_.resize(640, 560);
    window_.show();
}

} // namespace velmora::plcsim
