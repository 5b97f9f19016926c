// The picture of the communication monitor, for velmora-pictures: a few frames exchanged with
// the virtual controller over an in-process link.

#include "adapters/qt_timers.h"
#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"
#include "core/project/home.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_comunicacao.h"
#include "plcsim/virtual_controller.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmora::pictures {

namespace {

void require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

} // namespace

void shootCommWindow(const QString& folder, const std::filesystem::path& shippedData) {
    QTemporaryDir home;
    require(home.isValid(), "temporary folder");
    require(prepareHomeFolder(HomeFolder{home.path().toStdString()}, shippedData).problems.empty(),
            "start-up folder");
    gui::MainWindow window(gui::StartupOptions{home.path().toStdString(), {}, nullptr, {}});
    window.show();
    require(QTest::qWaitForWindowExposed(&window), "main window not shown");

    adapters::QtTimers commTimers, pcTimers, plcTimers, simTimers;
    comm::InProcessLink pc(pcTimers), plc(plcTimers);
    pc.connectTo(plc);
    require(pc.open() && plc.open(), "in-process link");
    plcsim::VirtualController controller(plc, simTimers);
    comm::Comunicacao& c = window.workspace().comm;
    c.setTimers(&commTimers);
    c.setLink(&pc);

    gui::TFrmComunicacao* monitor = window.communicationWindow();
    require(monitor != nullptr, "communication window");
    window.showCommunicationWindow();
    require(QTest::qWaitForWindowExposed(monitor), "communication window not shown");
    auto* in = monitor->findChild<QTableView*>(QStringLiteral("StrIn"));
    require(in != nullptr, "StrIn");
    // Connect, ask the model, disconnect: each answered before the next goes out.
    int answered = 0;
    for (const int code : {1, 91, 3}) {
        require(c.EnviaQuadro(*comm::MontaQuadro(static_cast<std::uint8_t>(code))), "send");
        ++answered;
        require(QTest::qWaitFor([&] { return in->model()->rowCount() >= answered; }, 3000),
                "no answer from the virtual controller");
    }
    QTest::qWait(50);
    const QString file = folder + "/communication-monitor.png";
    require(monitor->grab().save(file), "cannot write " + file.toStdString());
    std::printf("wrote %s\n", file.toLocal8Bit().constData());
    c.setLink(nullptr);
    c.setTimers(nullptr);
}

} // namespace velmora::pictures
