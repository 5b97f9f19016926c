// velmora-cli simulate FILE.vlp --script TEST.txt: the project compiled as a download compiles
// it, downloaded through the download procedure into a fresh virtual controller joined to this
// process, put in Run, and the script played on simulated time. One line per expectation, then
// "N passed, M failed". Exit 0 when every expectation holds, 1 when one fails (or the
// controller stops by itself), 2 for a compile, usage or script error.
#include "cli/commands.h"
#include "cli/shared.h"

#include "adapters/qt_timers.h"
#include "core/comm/comunicacao.h"
#include "core/comm/download.h"
#include "core/comm/in_process_link.h"
#include "core/comm/procedimento.h"
#include "core/text/cp1252.h"
#include "core/text/line_file.h"
#include "plcsim/sim_script.h"
#include "plcsim/virtual_controller.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <ostream>

namespace velmora::cli {

namespace {

constexpr const char* kUsage = "usage: velmora-cli simulate FILE.vlp --script TEST.txt\n";
constexpr int kExitFailed = 1;
constexpr int kExitError = 2;
// The longest a download into the process's own controller may take.
constexpr int kDownloadLimitMs = 60000;

class FixedTime final : public Clock {
public:
    DateTime now() const override { return {2026, 1, 1, 0, 0, 0}; }
};

} // namespace

int runSimulate(Context& ctx) {
    std::optional<std::string> script;
    // Only the first "--script VALUE" pair is taken out, and the loop stops there. A second
    // "--script" stays in the arguments and fails the count check below. For example, "a.vlp
    // --script t.txt --script u.txt" leaves three arguments. A trailing "--script" with no value
    // is never taken, so script stays empty and the usage text is printed.
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == "--script" && i + 1 < ctx.args.size() && !script) {
            script = ctx.args[i + 1];
            ctx.args.erase(ctx.args.begin() + static_cast<std::ptrdiff_t>(i),
                           ctx.args.begin() + static_cast<std::ptrdiff_t>(i + 2));
            break;
        }
    }
    if (!script || ctx.args.size() != 1 || !project::isProjectFileName(ctx.args[0])) {
        *ctx.err << kUsage;
        return kExitError;
    }
    // The script first: a script error costs no compile.
    const auto scriptBytes = text::readFileBytes(*script);
    // The script file is read and parsed before the language table, map or project are loaded. A
    // script error therefore costs no compile.
    if (!scriptBytes) {
        *ctx.err << "velmora-cli: cannot read " << *script << "\n";
        return kExitError;
    }
    const auto steps = plcsim::parseScript(*scriptBytes);
    if (!steps.ok()) {
        *ctx.err << *script << ": line " << steps.line << ": " << steps.reason << "\n";
        return kExitError;
    }

    const auto language = loadLanguage(ctx);
    MemoryMap map;
    project::Project project;
    ladder::TPrograma edited;
    // Short-circuit order: a missing language table stops before the map is read, and a bad map
    // stops before the project is read.
    if (!language || !loadMap(ctx, map) || !loadProject(ctx, project, edited)) {
        return kExitError;
    }
    // The image is compiled against a clock that always returns the same instant. Whatever the
    // image takes from the clock is then the same on every run of the same project.
    FixedTime clock;
    auto image = comm::PreparaDownload(project, {&edited, map, clock, &*language});
    // Non-blocking diagnostics are printed with a "warning:" prefix. They are printed before the
    // sendable check, so they appear even when the download goes ahead.
    for (const auto& d : image.compile) {
        *ctx.err << "velmora-cli: " << (d.blocking ? "" : "warning: ")
                 << text::cp1252ToUtf8(compiler::diagnosticText(d, *language)) << "\n";
    }
    for (const auto& p : image.problems) {
        *ctx.err << "velmora-cli: " << text::cp1252ToUtf8(language->text(p.message, p.arguments))
                 << "\n";
    }
    if (!image.sendable()) {
        return kExitError;
    }

    // The environment's link and the controller, joined in this process.
    std::unique_ptr<QCoreApplication> app;
    // The event loop and the Qt timers below need an application object. One is created only when
    // the process has none yet. argc and argv are static because Qt keeps referring to them for as
    // long as the application lives.
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "velmora-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Each party gets its own timer set: the communication layer, both ends of the link and the
    // simulator.
    adapters::QtTimers commTimers, pcTimers, plcTimers, simTimers;
    // The two in-process ends are joined. The PC side feeds the communication layer, and the
    // virtual controller answers on the PLC side.
    comm::InProcessLink pc{pcTimers}, plc{plcTimers};
    pc.connectTo(plc);
    plcsim::VirtualController sim{plc, simTimers};
    sim.values.setMap(map);
    comm::Comunicacao comm;
    comm.setTimers(&commTimers);
    comm.setLink(&pc);
    comm::ControleLink link{comm};
    std::optional<int> linkError;
    link.erro = [&linkError](int m) { linkError = m; };
    if (!pc.open() || !plc.open()) {
        *ctx.err << "velmora-cli: the in-process link did not open\n";
        return kExitError;
    }

    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Waits until done() holds or kDownloadLimitMs passes. The link's change callback quits the
    // loop as soon as done() becomes true. If done() already holds, no loop is run at all. The
    // callback is cleared afterwards because it refers to this call's done. The result is done()
    // itself, so a timeout returns false.
    auto waitUntil = [&](const std::function<bool()>& done) {
        link.mudou = [&] {
            if (done()) {
                loop.quit();
            }
        };
        if (!done()) {
            guard.start(kDownloadLimitMs);
            loop.exec();
            guard.stop();
        }
        link.mudou = nullptr;
        return done();
    };
    link.conecta();
    // Leaving the Conectando state is not enough: the state it settles in must be Conectado, or
    // the connect counts as unanswered.
    if (!waitUntil([&] { return link.estado() != comm::EstadoLink::Conectando; }) ||
        link.estado() != comm::EstadoLink::Conectado) {
        *ctx.err << "velmora-cli: the virtual controller did not answer the connect\n";
        return kExitError;
    }
    comm::DownloadSettings settings;
    settings.simulator = true;
    std::optional<bool> complete;
    comm::DownloadHooks hooks;
    // The download reports its end through this hook. An empty value after the wait means it timed
    // out; false means it ended incomplete.
    hooks.finished = [&complete](bool c) { complete = c; };
    hooks.box = [&](int message, const std::string& arguments) {
        *ctx.err << "velmora-cli: " << text::cp1252ToUtf8(language->text(message, arguments))
                 << "\n";
    };
    // The image is moved into the download, so it cannot be used after this call. A refused start,
    // a timeout and an incomplete finish all give the same error.
    if (!comm::IniciaDownload(link, comm, std::move(image), settings, hooks) ||
        !waitUntil([&] { return complete.has_value(); }) || !*complete) {
        *ctx.err << "velmora-cli: the download into the virtual controller did not complete\n";
        return kExitError;
    }

    plcsim::ScanMachine& machine = sim.machine;
    // The controller is put in Run. A problem returned here stops the command before any script
    // step is played.
    if (const auto problem = machine.run()) {
        *ctx.err << "velmora-cli: "
                 << text::cp1252ToUtf8(language->text(problem->message, problem->arguments))
                 << "\n";
        return kExitError;
    }
    // Lines the simulation cannot act on are reported on stderr but do not change the exit status.
    for (const auto& line : machine.notSimulated()) {
        *ctx.err << "velmora-cli: runs without effect here: " << text::cp1252ToUtf8(line) << "\n";
    }
    // Script operands are checked against the running machine before playing. A mismatch is
    // reported with its script line as a script error (exit 2).
    if (const auto bad = plcsim::checkOperands(steps.steps, machine)) {
        *ctx.err << *script << ": line " << bad->first << ": " << bad->second << "\n";
        return kExitError;
    }
    int passed = 0, failed = 0;
    // Each expectation result is counted and printed as it arrives, in script order. playScript
    // returns a value only when the controller stopped on its own.
    const auto stopped =
        plcsim::playScript(machine, steps.steps, [&](const plcsim::ExpectResult& r) {
            (r.ok() ? passed : failed) += 1;
            *ctx.out << plcsim::expectationLine(r) << "\n";
        });
    *ctx.out << passed << " passed, " << failed << " failed\n";
    // A controller that stopped by itself exits 1 even when every expectation it reached passed.
    if (stopped) {
        *ctx.err << "velmora-cli: the controller stopped at " << stopped->at << " ms: "
                 << text::cp1252ToUtf8(
                        language->text(stopped->problem.message, stopped->problem.arguments))
                 << "\n";
        return kExitFailed;
    }
    return failed == 0 ? 0 : kExitFailed;
}

} // namespace velmora::cli
