// The pictures of the PID dialog, the clock dialog and the sharing table window, for
// velmora-pictures: a PID block's parameters, the clock dialog opened at a fixed date and
// time, and a sharing table of three entries.

#include "core/comm/pid_form.h"
#include "core/ladder/input/acceptance.h"
#include "core/ladder/model/program.h"
#include "core/project/home.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_config_relogio.h"
#include "gui/ladder/frm_bloco_pid.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace velmora::pictures {

namespace {

void require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

class FixedClock final : public Clock {
public:
    DateTime now() const override { return {2009, 12, 31, 23, 59, 58, 4}; }
};

void saved(QWidget& w, const QString& file) {
    require(w.grab().save(file), "cannot write " + file.toStdString());
    std::printf("wrote %s\n", file.toLocal8Bit().constData());
}

// Grabs the modal window `open` shows, then closes it.
void shootModal(const std::function<void()>& open, const QString& file) {
    bool done = false;
    QTimer::singleShot(300, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            saved(*dialog, file);
            done = true;
            dialog->close();
        }
    });
    open();
    require(done, "no window for " + file.toStdString());
}

} // namespace

void shootControllerDialogs(const QString& folder, const std::filesystem::path& shippedData) {
    QTemporaryDir home;
    require(home.isValid(), "temporary folder");
    require(prepareHomeFolder(HomeFolder{home.path().toStdString()}, shippedData).problems.empty(),
            "start-up folder");
    gui::MainWindow window(gui::StartupOptions{home.path().toStdString(), {}, nullptr, {}});
    window.show();
    require(QTest::qWaitForWindowExposed(&window), "main window not shown");
    window.setProjectOpen(true);
    Workspace& ws = window.workspace();

    // PID 2 with gains 1.500, 0.250 and 0.010 and its variables.
    gui::TFrmBlocoPID pid(ws.language, window.prompts(), &window);
    ladder::TPrograma program;
    ladder::setLogicCount(program, 1);
    const ladder::EntryContext where{ws.operands, program, 1, 5, 0};
    shootModal(
        [&] {
            (void)pid.edita("PID1001000#%PID2#1500#250#10#500#100#900#%IW0#0#4095#%QW0#0#4095",
                            where, {}, ',');
        },
        folder + "/pid-dialog.png");

    // The clock dialog at Thursday 31 December 2009, 23:59:58.
    FixedClock clock;
    ws.comm.clock = &clock;
    gui::TFrmConfigRelogio* relogio = window.clockDialog();
    shootModal([&] { relogio->exec(); }, folder + "/clock-dialog.png");
    ws.comm.clock = nullptr;

    // Three entries, the last from a file with a name the list does not offer.
    ws.project.sharing.rows = {
        {"Read holding register", "1", "0010", "0020", "0005", "0001"},
        {"Preset single register", "2", "0100", "", "0040", ""},
        {"Force multiple coil", "17", "0200", "020F", "0000", "000F"},
    };
    auto* a = window.findChild<QAction*>(QStringLiteral("TbTabComp"));
    require(a != nullptr && a->isEnabled(), "TbTabComp not available");
    shootModal([&] { a->trigger(); }, folder + "/sharing-table.png");
}

} // namespace velmora::pictures
