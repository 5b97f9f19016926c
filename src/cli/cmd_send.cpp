// velmora-cli send CODE [BYTE...]: one exchange with a controller (or the virtual one) over a
// serial device or the exchange folder; prints the first valid answer as `frames` does.
#include "cli/commands.h"
#include "cli/link_session.h"

#include "adapters/qt_timers.h"
#include "core/comm/comunicacao.h"
#include "core/project/settings.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <fstream>
#include <memory>
#include <ostream>

namespace velmora::cli {

namespace {

// Passed to commandFrame as it stands, without a "usage: " prefix.
constexpr const char* kUsage =
    "send CODE [BYTE...] [--port DEV|SIMULADOR] [--exchange DIR] [--pacing 0..4] "
    "[--trace FILE]";

// Takes the link options out of the arguments (and --time with its value: a fixed clock, which
// one exchange does not read); false after printing why.
bool takeOptions(Context& ctx, LinkOptions& o) {
    // Each "--time VALUE" pair is erased, and i steps back so the argument that moves into this
    // slot is checked too. A trailing --time with no value stays for takeLinkOptions.
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == "--time" && i + 1 < ctx.args.size()) {
            ctx.args.erase(ctx.args.begin() + static_cast<std::ptrdiff_t>(i),
                           ctx.args.begin() + static_cast<std::ptrdiff_t>(i + 2));
            --i;
        }
    }
    return takeLinkOptions(ctx, o, false);
}

} // namespace

// Exit codes: 2 for option, frame, trace-file or link-setup failures, 3 when the link does not
// open, sending fails or no answer comes, and 0 after printing the first answer.
int runSend(Context& ctx) {
    LinkOptions o;
    if (!takeOptions(ctx, o)) {
        return 2;
    }
    const auto frame = commandFrame(ctx, kUsage);
    if (!frame) {
        return 2;
    }
    Settings settings;
    Language ignored;
    (void)LeConfiguracoes(ctx.homeFolder() / "configvlm.cfg", settings, ignored);

    std::ofstream traceFile;
    if (o.trace) {
        traceFile.open(*o.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            *ctx.err << "velmora-cli: cannot write " << *o.trace << "\n";
            return 2;
        }
    }

    // QEventLoop and the Qt timers need an application object, so one is created when none exists.
    // argc and argv are static because Qt needs them valid for the object's lifetime.
    std::unique_ptr<QCoreApplication> app;
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "velmora-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    adapters::QtTimers commTimers, linkTimers;
    auto named = makeLink(ctx, o, settings, linkTimers);
    if (!named) {
        return 2;
    }
    const std::string port = named->port;
    std::unique_ptr<Link> link = std::move(named->link);
    comm::Comunicacao comm;
    // Receives are not counted when the link is the simulator.
    comm.countReceives = !named->simulator;
    if (!link->open()) {
        *ctx.err << "velmora-cli: cannot open " << port << ": " << link->lastError() << "\n";
        return 3;
    }

    // status starts at 3, so a run that ends in abandon still exits with 3.
    int status = 3;
    QEventLoop loop;
    comm.setTimers(&commTimers);
    comm.setLink(link.get());
    comm.hooks.trace = [&](const std::string& line) {
        if (traceFile) {
            traceFile << line << "\n" << std::flush;
        }
    };
    // Only the first answer is printed. After that, status is 0 and later answers are ignored.
    comm.hooks.answer = [&](const comm::FrameEvent& e) {
        if (status == 0) {
            return; // only the first
        }
        *ctx.out << comm::eventLine(e) << "\n";
        status = 0;
        loop.quit();
    };
    // A resend sends the same frame again.
    comm.hooks.resend = [&] { comm.EnviaQuadro(*frame); };
    comm.hooks.abandon = [&] {
        *ctx.err << "velmora-cli: no answer from " << port << "\n";
        loop.quit();
    };
    comm.hooks.sendFailed = [&](const std::string& why) {
        *ctx.err << "velmora-cli: the frame could not be sent: " << why << "\n";
        status = 3;
        loop.quit();
    };
    // When the first send fails at once, the event loop is never entered. A quit() called before
    // exec() would not stop a later exec(), so entering the loop here could wait with nothing to
    // end it.
    bool failedAtOnce = false;
    if (!comm.EnviaQuadro(*frame)) {
        failedAtOnce = true;
    }
    if (!failedAtOnce) {
        loop.exec();
    }
    // The link and timers are detached from comm before the link is closed, and the link object is
    // destroyed on return.
    comm.setLink(nullptr);
    comm.setTimers(nullptr);
    link->close();
    return status;
}

} // namespace velmora::cli
