// The pictures of the link windows, for velmora-pictures: the communication monitor after a few
// frames exchanged with the virtual controller over an in-process link, the port dialog, and
// the erase window while the virtual controller's memory is erased, and the transfer's progress
// window part way through a download.

#include "adapters/qt_timers.h"
#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"
#include "core/project/home.h"
#include "core/seams/prompts.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_apagandomemoria.h"
#include "gui/comm/frm_cfg_porta_serial.h"
#include "gui/comm/frm_comunicacao.h"
#include "gui/comm/frm_load.h"
#include "plcsim/virtual_controller.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::pictures {

namespace {

// Every failed step throws with its own message, so the caller of a shoot function learns which
// step went wrong.
void require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

} // namespace

// Drives the real main window, using a fresh home folder prepared from the shipped data. Its
// Comunicacao is routed through an in-process link to a virtual controller that runs on Qt timers.
// The link, the timers and the controller are locals of this function.
void shootCommWindow(const QString& folder, const std::filesystem::path& shippedData) {
    QTemporaryDir home;
    require(home.isValid(), "temporary folder");
    require(prepareHomeFolder(HomeFolder{home.path().toStdString()}, shippedData).problems.empty(),
            "start-up folder");
    gui::MainWindow window(gui::StartupOptions{home.path().toStdString(), {}, nullptr, {}});
    window.show();
    require(QTest::qWaitForWindowExposed(&window), "main window not shown");

    // Each end of the link and the controller get their own timer set; commTimers is handed to the
    // Comunicacao itself.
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
    // After the first frame StrIn must hold 1 row, after the second 2, after the third 3. Each
    // frame gets up to 3000 ms for its row to appear, or the run ends with an exception.
    for (const int code : {1, 91, 3}) {
        require(c.EnviaQuadro(*comm::MontaQuadro(static_cast<std::uint8_t>(code))), "send");
        ++answered;
        require(QTest::qWaitFor([&] { return in->model()->rowCount() >= answered; }, 3000),
                "no answer from the virtual controller");
    }
    // A short pause lets the last row paint before the grab.
    QTest::qWait(50);
    const QString file = folder + "/communication-monitor.png";
    require(monitor->grab().save(file), "cannot write " + file.toStdString());
    std::printf("wrote %s\n", file.toLocal8Bit().constData());
    // The window was declared before the link and the timers, so it is destroyed after them;
    // clearing both pointers here keeps it from holding pointers to them while the locals are
    // destroyed.
    c.setLink(nullptr);
    c.setTimers(nullptr);
}

namespace {

// Answers every question Yes (the erase's confirmation) and shows nothing.
class YesPrompts final : public Prompts {
public:
    // Boxes with only an OK button get Ok, and every other box gets Yes, so the erase's
    // confirmation goes ahead without a click.
    Answer ask(Kind, const std::string&, Buttons buttons) override {
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        // No text is ever typed: each input request returns no value.
        return std::nullopt;
    }
};

} // namespace

// The port and the inter-byte time are written into the settings before the dialog is shown.
// devices is replaced by a fixed list of two ports, so the picture does not depend on the serial
// ports of the machine it runs on.
void shootPortDialog(const QString& folder, const std::filesystem::path& shippedData) {
    QTemporaryDir home;
    require(home.isValid(), "temporary folder");
    require(prepareHomeFolder(HomeFolder{home.path().toStdString()}, shippedData).problems.empty(),
            "start-up folder");
    gui::MainWindow window(gui::StartupOptions{home.path().toStdString(), {}, nullptr, {}});
    window.show();
    require(QTest::qWaitForWindowExposed(&window), "main window not shown");
    window.workspace().settings.porta = "/dev/ttyUSB0";
    window.workspace().settings.tempoEntreBytes = 800000;
    gui::TFrmCfgPortaSerial* dialog = window.portDialog();
    dialog->devices = [] { return std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0"}; };
    dialog->show();
    require(QTest::qWaitForWindowExposed(dialog), "port dialog not shown");
    QTest::qWait(50);
    const QString file = folder + "/port-dialog.png";
    require(dialog->grab().save(file), "cannot write " + file.toStdString());
    std::printf("wrote %s\n", file.toLocal8Bit().constData());
    dialog->reject();
}

// Connects through the window's own TbConectar action, then triggers miApagaMemoria. YesPrompts
// answers the confirmation that the erase asks for, and the injected fault keeps the erase window
// open long enough to grab it.
void shootEraseWindow(const QString& folder, const std::filesystem::path& shippedData) {
    QTemporaryDir home;
    require(home.isValid(), "temporary folder");
    require(prepareHomeFolder(HomeFolder{home.path().toStdString()}, shippedData).problems.empty(),
            "start-up folder");
    YesPrompts yes;
    gui::MainWindow window(gui::StartupOptions{home.path().toStdString(), {}, &yes, {}});
    window.show();
    require(QTest::qWaitForWindowExposed(&window), "main window not shown");
    window.setProjectOpen(true);

    adapters::QtTimers pcTimers, plcTimers, simTimers;
    comm::InProcessLink pc(pcTimers), plc(plcTimers);
    pc.connectTo(plc);
    require(pc.open() && plc.open(), "in-process link");
    plcsim::VirtualController controller(plc, simTimers);
    // The controller takes its time over the header, so the window stays up for the picture.
    controller.addFault(*plcsim::parseFault("late=3000:39"));
    Workspace& ws = window.workspace();
    ws.comm.setLink(&pc);
    ws.session.portReady = true;
    // The controls are refreshed after the project is opened and the port is marked ready, so the
    // state they read includes both.
    window.refreshControls();
    window.findChild<QAction*>(QStringLiteral("TbConectar"))->trigger();
    require(QTest::qWaitFor([&] { return ws.link.online(); }, 3000), "no connection");
    window.findChild<QAction*>(QStringLiteral("miApagaMemoria"))->trigger();
    QWidget* erase = window.eraseWindow();
    // Visibility is polled rather than exposure, giving the connect and the erase's start up to
    // 3000 ms together.
    require(QTest::qWaitFor([&] { return erase->isVisible(); }, 3000), "erase window not shown");
    QTest::qWait(100);
    const QString file = folder + "/erase-window.png";
    require(erase->grab().save(file), "cannot write " + file.toStdString());
    std::printf("wrote %s\n", file.toLocal8Bit().constData());
    // Up to 6000 ms for the erase to finish and its window to close, so the link is not detached
    // in the middle of an exchange.
    require(QTest::qWaitFor([&] { return !erase->isVisible(); }, 6000), "erase window stays");
    ws.comm.setLink(nullptr);
}

// Shows only the progress window, without a link or a transfer: its title is language text 365,
// the animation is started, and the gauge is set to 37 of 100. The main window is never shown
// here.
void shootLoadWindow(const QString& folder, const std::filesystem::path& shippedData) {
    QTemporaryDir home;
    require(home.isValid(), "temporary folder");
    require(prepareHomeFolder(HomeFolder{home.path().toStdString()}, shippedData).problems.empty(),
            "start-up folder");
    YesPrompts yes;
    gui::MainWindow window(gui::StartupOptions{home.path().toStdString(), {}, &yes, {}});
    gui::TFrmLoad* load = window.loadWindow();
    // As a download shows it: the caption of the language table, the animation running, the
    // gauge some way along.
    load->setWindowTitle(QString::fromStdString(window.workspace().language.text(365)));
    load->start(true);
    require(QTest::qWaitForWindowExposed(load), "progress window not shown");
    load->setProgress(37, 100);
    // Eight frame periods let the animation move a few frames along before the grab; finish(false)
    // then closes the window.
    QTest::qWait(8 * gui::TFrmLoad::kFrameMs);
    const QString file = folder + "/transfer-progress.png";
    require(load->grab().save(file), "cannot write " + file.toStdString());
    std::printf("wrote %s\n", file.toLocal8Bit().constData());
    load->finish(false);
}

} // namespace velmora::pictures
