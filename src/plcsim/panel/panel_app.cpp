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
    : language_(loaded(dataFolder)), window_(machine, map, language_) {
    // The window follows the machine a few times a second, not every scan (and also when no
    // real-time scans run and the control channel moves time).
    QObject::connect(&follow_, &QTimer::timeout, &window_, [this] { window_.refresh(); });
    follow_.start(200);
    window_.resize(640, 560);
    window_.show();
}

} // namespace velmora::plcsim
