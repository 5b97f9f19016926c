// velmora-cli send CODE [BYTE...]: one exchange with a controller (or the virtual one) over a
// serial device or the exchange folder; prints the first valid answer as `frames` does.
#include "cli/commands.h"

#include "adapters/qt_timers.h"
#include "adapters/serial_link.h"
#include "core/comm/comunicacao.h"
#include "core/comm/file_exchange_link.h"
#include "core/project/settings.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <charconv>
#include <fstream>
#include <memory>
#include <ostream>

namespace velmora::cli {

namespace {

constexpr const char* kUsage =
    "send CODE [BYTE...] [--port DEV|SIMULADOR] [--exchange DIR] [--pacing 0..4] "
    "[--trace FILE]";

constexpr std::int32_t kPacingCounts[] = {200000, 500000, 800000, 1100000, 1400000};

struct SendOptions {
    std::optional<std::string> port, exchange, trace;
    std::optional<int> pacing;
};

// Takes the link options out of the arguments; false after printing why.
bool takeOptions(Context& ctx, SendOptions& o) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (a != "--port" && a != "--exchange" && a != "--trace" && a != "--pacing" &&
            a != "--time") {
            rest.push_back(a);
            continue;
        }
        if (i + 1 >= ctx.args.size()) {
            *ctx.err << "velmora-cli: " << a << " needs a value\n";
            return false;
        }
        const std::string& v = ctx.args[++i];
        if (a == "--port") {
            o.port = v;
        } else if (a == "--exchange") {
            o.exchange = v;
        } else if (a == "--trace") {
            o.trace = v;
        } else if (a == "--pacing") {
            int n = -1;
            const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc{} || p != v.data() + v.size() || n < 0 || n > 4) {
                *ctx.err << "velmora-cli: --pacing takes 0 ... 4\n";
                return false;
            }
            o.pacing = n;
        } // --time: a fixed clock, which one exchange does not read
    }
    ctx.args = rest;
    return true;
}

} // namespace

int runSend(Context& ctx) {
    SendOptions o;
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
    std::string port = o.port.value_or(o.exchange ? std::string("SIMULADOR") : settings.porta);
    if (port.empty()) {
        *ctx.err << "velmora-cli: no port chosen (use --port DEV or --port SIMULADOR)\n";
        return 2;
    }
    const std::int32_t pacing =
        o.pacing ? kPacingCounts[*o.pacing] : static_cast<std::int32_t>(settings.tempoEntreBytes);

    std::ofstream traceFile;
    if (o.trace) {
        traceFile.open(*o.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            *ctx.err << "velmora-cli: cannot write " << *o.trace << "\n";
            return 2;
        }
    }

    std::unique_ptr<QCoreApplication> app;
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "velmora-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    adapters::QtTimers commTimers, linkTimers;
    std::unique_ptr<Link> link;
    comm::Comunicacao comm;
    if (port == "SIMULADOR") {
        const std::filesystem::path folder = o.exchange ? std::filesystem::path(*o.exchange)
                                             : settings.pastaSimulador.empty()
                                                 ? ctx.homeFolder()
                                                 : std::filesystem::path(settings.pastaSimulador);
        link = std::make_unique<comm::FileExchangeLink>(folder, linkTimers);
        comm.countReceives = false;
    } else {
        auto serial = std::make_unique<adapters::SerialLink>(QString::fromStdString(port));
        serial->setPacing(pacing);
        link = std::move(serial);
    }
    if (!link->open()) {
        *ctx.err << "velmora-cli: cannot open " << port << ": " << link->lastError() << "\n";
        return 3;
    }

    int status = 3;
    QEventLoop loop;
    comm.setTimers(&commTimers);
    comm.setLink(link.get());
    comm.hooks.trace = [&](const std::string& line) {
        if (traceFile) {
            traceFile << line << "\n" << std::flush;
        }
    };
    comm.hooks.answer = [&](const comm::FrameEvent& e) {
        if (status == 0) {
            return; // only the first
        }
        *ctx.out << comm::eventLine(e) << "\n";
        status = 0;
        loop.quit();
    };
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
    bool failedAtOnce = false;
    if (!comm.EnviaQuadro(*frame)) {
        failedAtOnce = true;
    }
    if (!failedAtOnce) {
        loop.exec();
    }
    comm.setLink(nullptr);
    comm.setTimers(nullptr);
    link->close();
    return status;
}

} // namespace velmora::cli
