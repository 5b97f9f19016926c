/*
 * Provides the common setup for commands that talk to a controller: parsing the link options,
 * choosing the link, answering prompts, and one connect, run and disconnect cycle. takeLinkOptions
 * strips the link options out of ctx.args. makeLink combines those options with the saved settings
 * to build either a serial link or the exchange-folder link. LinkSession wires the link, two timer
 * sets and a trace file into its Workspace, and drives the core's connect and disconnect
 * procedures by spinning a Qt event loop. runOnController calls these in a fixed order: language
 * and settings, prepare, connect, procedure, finish.
 */
#include "cli/link_session.h"

#include "cli/shared.h"

#include "adapters/qt_timers.h"
#include "adapters/serial_link.h"
#include "core/comm/file_exchange_link.h"
#include "core/text/cp1252.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <charconv>
#include <ostream>

namespace velmora::cli {

namespace {

// Longer than any procedure can take before its supervision ends it.
constexpr int kLongestProcedureMs = 60000;
// The longest the exchange link takes to place a frame (four attempts 500 ms apart).
constexpr int kLongestWriteMs = 3000;

} // namespace

// Walks the arguments once and copies every argument it does not own into rest. ctx.args is
// replaced only on success; after a failure it is left as it was. The next argument is always
// taken as the value, whatever it looks like, so "--port --yes" sets the port to "--yes". When an
// option is repeated, the last value wins.
bool takeLinkOptions(Context& ctx, LinkOptions& o, bool withYes) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (withYes && a == "--yes") {
            o.yes = true;
            continue;
        }
        if (a != "--port" && a != "--exchange" && a != "--trace" && a != "--pacing") {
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
        } else {
            int n = -1;
            const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // The whole value must parse as a number from 0 to 4. "3x" stops at 'x' and is
            // refused, and so are "-1" and "5". "2" gives pacing 2, which makeLink turns into
            // kPacingCounts[2] = 800000.
            if (ec != std::errc{} || p != v.data() + v.size() || n < 0 || n > 4) {
                *ctx.err << "velmora-cli: --pacing takes 0 ... 4\n";
                return false;
            }
            o.pacing = n;
        }
    }
    ctx.args = rest;
    return true;
}

std::optional<NamedLink> makeLink(Context& ctx, const LinkOptions& o, const Settings& settings,
                                  Timers& linkTimers) {
    NamedLink named;
    // --port wins. Otherwise --exchange on its own selects simulator mode. Otherwise the port
    // saved in the settings is used. If none of these is given and the saved port is empty, the
    // command stops here.
    named.port = o.port.value_or(o.exchange ? std::string(comm::kPortaSimulador) : settings.porta);
    if (named.port.empty()) {
        *ctx.err << "velmora-cli: no port chosen (use --port DEV or --port SIMULADOR)\n";
        return std::nullopt;
    }
    named.simulator = named.port == comm::kPortaSimulador;
    if (named.simulator) {
        // The exchange folder comes from --exchange, else the folder saved in the settings, else
        // the home folder of the context.
        const std::filesystem::path folder = o.exchange ? std::filesystem::path(*o.exchange)
                                             : settings.pastaSimulador.empty()
                                                 ? ctx.homeFolder()
                                                 : std::filesystem::path(settings.pastaSimulador);
        named.link = std::make_unique<comm::FileExchangeLink>(folder, linkTimers);
    } else {
        auto serial = std::make_unique<adapters::SerialLink>(QString::fromStdString(named.port));
        // --pacing picks one of five fixed counts; without it, the saved inter-byte setting is
        // passed on unchanged. Pacing applies only to the serial link.
        serial->setPacing(o.pacing ? kPacingCounts[*o.pacing]
                                   : static_cast<std::int32_t>(settings.tempoEntreBytes));
        named.link = std::move(serial);
    }
    return named;
}

// A box with more than an OK button is a confirmation. With --yes it is answered Yes without
// printing anything. Without --yes, its text goes to stderr, declined is incremented, and the
// answer is Cancel for a Yes/No/Cancel box and No otherwise. OK-only boxes are messages: their
// text is matched exactly against toOut before the Windows-1252 to UTF-8 conversion.
Prompts::Answer CliPrompts::ask(Kind kind, const std::string& text, Buttons buttons) {
    const std::string shown = text::cp1252ToUtf8(text);
    if (buttons != Buttons::Ok) {
        if (yes_) {
            return Answer::Yes;
        }
        ++declined;
        *ctx_.err << "velmora-cli: " << shown << " (not confirmed: use --yes)\n";
        return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
    for (const auto& t : toOut) {
        if (t == text) {
            *ctx_.out << shown << "\n";
            return Answer::Ok;
        }
    }
    (void)kind;
    *ctx_.err << "velmora-cli: " << shown << "\n";
    return Answer::Ok;
}

LinkSession::LinkSession(Context& ctx, const LinkOptions& options)
    : prompts(ctx, options.yes), ctx_(ctx), options_(options) {}

// Members are destroyed in reverse declaration order, so trace_, link_ and both timer sets are
// gone before ws. Clearing the trace hook and the link and timer pointers in ws.comm first means
// the workspace holds no pointer to them while it is torn down.
LinkSession::~LinkSession() {
    ws.comm.hooks.trace = nullptr;
    ws.comm.setLink(nullptr);
    ws.comm.setTimers(nullptr);
}

int LinkSession::connect() {
    if (options_.trace) {
        trace_.open(*options_.trace, std::ios::binary | std::ios::trunc);
        if (!trace_) {
            *ctx_.err << "velmora-cli: cannot write " << *options_.trace << "\n";
            return kExitUsage;
        }
    }
    // Qt timers and event loops need an application object, so one is made only if none exists
    // yet. argc and argv are static because QCoreApplication keeps references to them for its
    // whole lifetime.
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "velmora-cli";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    // There are two timer sources: commTimers_ drives the communication layer, and linkTimers_ is
    // given only to the exchange-folder link.
    commTimers_ = std::make_unique<adapters::QtTimers>();
    linkTimers_ = std::make_unique<adapters::QtTimers>();
    link_ = makeLink(ctx_, options_, ws.settings, *linkTimers_);
    if (!link_) {
        return kExitUsage;
    }
    ws.settings.porta = link_->port;
    ws.comm.countReceives = !link_->simulator;
    ws.comm.setTimers(commTimers_.get());
    ws.comm.setLink(link_->link.get());
    ws.comm.hooks.trace = [this](const std::string& line) {
        if (trace_) {
            trace_ << line << "\n" << std::flush;
        }
    };
    comm::ligaProcedimentos(ws, prompts);
    // The exchange folder stands in for the port: it is open while simulator mode is on.
    if (link_->simulator && !link_->link->open()) {
        *ctx_.err << "velmora-cli: cannot open " << link_->port << ": " << link_->link->lastError()
                  << "\n";
        return kExitLink;
    }
    // TbConectarClick only starts command 1; the answer arrives later through the event loop.
    // waitForEnd therefore spins the loop until the link is idle, and only the Conectado state
    // counts as connected. Any result other than Iniciado means a box has already printed the
    // reason.
    const comm::Comando started = comm::TbConectarClick(ws, prompts);
    if (started != comm::Comando::Iniciado) {
        return kExitLink; // the box said why
    }
    if (!waitForEnd() || ws.link.estado() != comm::EstadoLink::Conectado) {
        return kExitLink;
    }
    return kExitDone;
}

bool LinkSession::waitForEnd() {
    auto ended = [this] {
        return ws.link.modo() == comm::Modo::Ocioso &&
               ws.link.estado() != comm::EstadoLink::Conectando;
    };
    // When no procedure is running, the method returns at once without starting a loop.
    if (ended()) {
        return true;
    }
    QEventLoop loop;
    ws.linkView.changed = [&] {
        if (ended()) {
            loop.quit();
        }
    };
    bool cut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        cut = true;
        loop.quit();
    });
    guard.start(kLongestProcedureMs);
    loop.exec();
    // The hook captures the local loop by reference, so it is cleared before the loop goes out of
    // scope. The guard quits after kLongestProcedureMs (60 s) and sets cut.
    ws.linkView.changed = nullptr;
    if (cut) {
        *ctx_.err << "velmora-cli: the procedure did not end\n";
    }
    return !cut;
}

// Disconnects only when no procedure is running. If a write is still in progress, it polls every
// 10 ms until the write ends, for at most kLongestWriteMs (3000 ms), and then closes the link.
// When makeLink never produced a link, it does nothing.
void LinkSession::finish() {
    if (!link_ || !link_->link) {
        return;
    }
    if (ws.link.modo() == comm::Modo::Ocioso) {
        (void)comm::TbDesconectarClick(ws, prompts);
    }
    // Command 3 must leave the exchange folder before the link goes.
    if (ws.comm.writing()) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!ws.comm.writing()) {
                loop.quit();
            }
        });
        poll.start(10);
        QTimer::singleShot(kLongestWriteMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    link_->link->close();
}

// Recusado and NaoConfirmado give 1, and Ignorado and Falhou give 3, all without waiting. Only
// Iniciado waits for the procedure to end. It then gives 0 only when the completed procedure
// equals `mode`; a different completion, or a wait that was cut short, gives 3.
int LinkSession::outcome(comm::Comando started, comm::Modo mode) {
    switch (started) {
    case comm::Comando::Recusado:
    case comm::Comando::NaoConfirmado:
        return kExitNegative;
    case comm::Comando::Ignorado:
    case comm::Comando::Falhou:
        return kExitLink;
    case comm::Comando::Iniciado:
        break;
    }
    if (!waitForEnd()) {
        return kExitLink;
    }
    return ws.linkView.completed == mode ? kExitDone : kExitLink;
}

// If the language table fails to load, the run ends with 2 before anything else happens. prepare
// runs before connect, so argument and file errors end the command without opening a port. finish
// runs after connect whether connect or the procedure failed. A non-zero status from prepare
// returns at once, and the destructor does the unhooking.
int runOnController(Context& ctx, const LinkOptions& options,
                    const std::function<int(LinkSession&)>& prepare,
                    const std::function<int(LinkSession&)>& procedure) {
    LinkSession session(ctx, options);
    auto language = loadLanguage(ctx);
    if (!language) {
        return kExitUsage;
    }
    session.ws.language = std::move(*language);
    // The settings file is read with its result ignored, so a missing file leaves the defaults. A
    // separate Language absorbs the language choice, which keeps the one loadLanguage already set.
    Language ignored;
    (void)LeConfiguracoes(ctx.homeFolder() / "configvlm.cfg", session.ws.settings, ignored);
    if (prepare) {
        if (const int status = prepare(session); status != kExitDone) {
            return status;
        }
    }
    int status = session.connect();
    if (status == kExitDone) {
        status = procedure(session);
    }
    session.finish();
    return status;
}

} // namespace velmora::cli
