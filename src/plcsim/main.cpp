// velmora-plcsim: the virtual controller on a serial device, a pseudo-terminal it makes, or an
// exchange folder.
#include "plcsim/control_channel.h"
#include "plcsim/panel/real_time_scans.h"
#include "plcsim/pty_link.h"
#include "plcsim/state_file.h"
#include "plcsim/virtual_controller.h"

#include "adapters/qt_timers.h"
#include "adapters/serial_link.h"
#include "core/comm/file_exchange_link.h"
#include "core/operands/memory_map.h"
#include "core/project/home.h"
#include "velmora/version.h"

#ifdef VELMORA_PLCSIM_PANEL
#include "plcsim/panel/panel_app.h"
#endif

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Printed to standard output for --help and to standard error for any option that is not
// understood.
constexpr const char* kUsage =
    "usage: velmora-plcsim (--port DEV | --pty | --exchange DIR) [--model NAME] [--trace FILE]\n"
    "                      [--dump] [--baud N] [--fault KIND[:CMD][@N][*COUNT]]...\n"
    "                      [--map FILE] [--set OPERAND=VALUE]... [--stdin] [--state FILE]\n"
    "                      [--scan MS] [--control PATH] [--panel]\n\n"
    "The virtual controller. It answers each command with the next code: 1, 3, 29; 17 runs,\n"
    "19 and 5 stop; 35 gives the stored header (36); 37 keeps the clock's 8 bytes; 5 empties\n"
    "the header, code and pages, 39 stores the header's 64 bytes, 7 appends a code line, 25\n"
    "empties the pages, 27 appends a page's 152 bytes; 91 answers 92 and its model name.\n"
    "Transfers: 9, 45, 57, 69 answer bare; 23 writes 1 or 2 bytes into its memory; 41, 47, 53\n"
    "and 65 empty the strings, sharing entries, recipes and recipe rows that 43, 49, 55 and 67\n"
    "store; 11/13/15, 59/61/63, 81/83/85 and 75/77/79 read the code lines, pages, strings and\n"
    "recipe rows back, 101 the recipe columns; 33 answers each address's value from the same\n"
    "memory: a byte in the areas of one byte per point or byte, the word (low byte first) in\n"
    "word areas, the low word of a long.\n"
    "A fresh controller is stopped and holds the line FF 00 and the default page.\n"
    "  --port DEV      a serial device, or one end of a socat pty pair\n"
    "  --pty           makes a pseudo-terminal and prints its path\n"
    "  --exchange DIR  the exchange folder (VMTOGS.txt in, GSTOVM.txt out), polled every 10 ms\n"
    "  --model NAME    the model 91 answers (default ZT640)\n"
    "  --trace FILE    each frame received (\"< \") and answered (\"> \"), each error, and\n"
    "                  each value set from standard input (\"= \")\n"
    "  --dump          prints the state after every command carried out: run, clock, header,\n"
    "                  a line per code line and per page (hex), then end\n"
    "  --baud N        holds each answer until the request and the answer would have crossed\n"
    "                  a line of N baud, counted from the request's first byte\n"
    "  --fault ...     silence, lost-answer, bad-checksum, bad-end, wrong-code, short, chunks,\n"
    "                  garbage, twice, oversize, late[=MS] (default 1500); on command CMD,\n"
    "                  from its N-th frame, COUNT times (0: for ever)\n"
    "  --map FILE      the memory map the addresses follow (default: the shipped Enderecos.txt)\n"
    "  --set OP=VALUE  the operand's value (%I0.3=1, %T4.V=12, %MW8=275); repeatable\n"
    "  --stdin         while running, sets each OPERAND=VALUE line read from standard input\n"
    "                  (a line that is not one goes to standard error)\n"
    "  --state FILE    the controller's memory across restarts: read at start (a file that is\n"
    "                  not there is a fresh controller; one that is refused is renamed\n"
    "                  FILE.refused, its line and reason go to standard error and the\n"
    "                  controller starts fresh), written again (atomically) after every\n"
    "                  command that changes the run state, clock, program, memory or forces\n"
    "  --scan MS       the scan period while in Run (default 10; each scan is given the time\n"
    "                  measured since the one before); 0: no real-time scans, time moves only\n"
    "                  by the control channel's step and advance\n"
    "  --control PATH  a UNIX socket taking one command a line, one answer line each:\n"
    "                    set OPERAND VALUE   ok\n"
    "                    get OPERAND         the value in decimal\n"
    "                    step N              N scans of one period: ok NOW SCANS\n"
    "                    advance MS          scans until MS ms have passed: ok NOW SCANS\n"
    "                    run                 ok (the program decoded, time 0)\n"
    "                    stop                ok\n"
    "                    status              Run|Stop NOW SCANS\n"
    "                  a refusal answers \"error \" and the reason; an empty line, nothing\n"

    "  --panel         a window beside the transport: the run state, a switch per input, a\n"
    "                  lamp per output, a watch list of operands and the scan time; it follows\n"
    "                  the scans of --scan\n";

} // namespace

// Reads the options, opens exactly one transport, builds the virtual controller with its memory
// map and optional state file, then the real-time scans, control socket, standard input reader and
// panel, and hands control to the Qt event loop. The exit status is 0 for help and version, 2 for
// a bad option, map or operand, 3 when the transport or control socket cannot be opened, otherwise
// the loop's result.
int main(int argc, char** argv) {
    std::string port, exchange, model = "ZT640", trace, baud;
    bool pty = false, dump = false, fromStdin = false, panel = false;
    std::vector<velmora::plcsim::Fault> faults;
    std::string mapFile;
    std::string stateFile;
    std::string scanText = "10", controlPath;
    // The --set values are kept in order and applied after the map loads, and again after a state
    // file is restored.
    std::vector<std::pair<std::string, std::int64_t>> settings;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the option's value. At the end of argv it returns false, so
        // the chain falls through to the usage error: a trailing "--port" exits with 2.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--version") {
            std::cout << "velmora-plcsim " << velmora::kVersion << "\n";
            return 0;
        } else if (a == "--pty") {
            pty = true;
        } else if (a == "--dump") {
            dump = true;
        } else if (a == "--stdin") {
            fromStdin = true;
        } else if (a == "--panel") {
            panel = true;
        } else if ((a == "--port" && value(port)) || (a == "--exchange" && value(exchange)) ||
                   (a == "--model" && value(model)) || (a == "--trace" && value(trace)) ||
                   (a == "--baud" && value(baud))) {
        } else if (a == "--map" && value(mapFile)) {
        } else if (a == "--state" && value(stateFile)) {
        } else if ((a == "--scan" && value(scanText)) || (a == "--control" && value(controlPath))) {
        } else if (a == "--set" && value(v)) {
            // Settings are parsed while reading options, so bad text exits before any transport
            // opens.
            const auto setting = velmora::plcsim::parseSetting(v);
            if (!setting) {
                std::cerr << "velmora-plcsim: not OPERAND=VALUE: " << v << "\n";
                return 2;
            }
            settings.push_back(*setting);
        } else if (a == "--fault" && value(v)) {
            const auto f = velmora::plcsim::parseFault(v);
            if (!f) {
                std::cerr << "velmora-plcsim: not a fault: " << v << "\n";
                return 2;
            }
            faults.push_back(*f);
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    // Exactly one of --port, --pty and --exchange: none, or two of them, gives the usage and exit
    // 2.
    if (static_cast<int>(!port.empty()) + static_cast<int>(pty) +
            static_cast<int>(!exchange.empty()) !=
        1) {
        std::cerr << kUsage;
        return 2;
    }
    // atoi gives 0 for text that does not start with digits, and 0 or below is refused. No --baud
    // leaves the rate 0.
    const int rate = baud.empty() ? 0 : std::atoi(baud.c_str());
    if (!baud.empty() && rate <= 0) {
        std::cerr << "velmora-plcsim: not a speed: " << baud << "\n";
        return 2;
    }
    char* scanEnd = nullptr;
    // The end pointer must reach the end of the text: "10ms" stops at 'm' and is refused, as is
    // anything outside 0 ... 60000.
    const long scanMs = std::strtol(scanText.c_str(), &scanEnd, 10);
    if (scanText.empty() || *scanEnd != '\0' || scanMs < 0 || scanMs > 60000) {
        std::cerr << "velmora-plcsim: not a scan period from 0 to 60000 ms: " << scanText << "\n";
        return 2;
    }
#ifdef VELMORA_PLCSIM_PANEL
    // The application object comes from makeApplication, given whether the panel was asked for.
    const auto application = velmora::plcsim::makeApplication(argc, argv, panel);
#else
    if (panel) {
        std::cerr << "velmora-plcsim: built without its panel window\n";
        return 2;
    }
    // Without the panel a console application is enough; --panel has already been refused above.
    const auto application = std::make_unique<QCoreApplication>(argc, argv);
#endif
    QCoreApplication& app = *application;
    // Separate timer sources for the transport's polling and for the controller.
    velmora::adapters::QtTimers linkTimers, simTimers;
    std::unique_ptr<velmora::Link> link;
    // A non-owning pointer kept only to print the pseudo-terminal's path after it opens; link owns
    // the object.
    velmora::plcsim::PtyLink* ptyLink = nullptr;
    if (!port.empty()) {
        link = std::make_unique<velmora::adapters::SerialLink>(QString::fromStdString(port));
    } else if (pty) {
        auto p = std::make_unique<velmora::plcsim::PtyLink>();
        ptyLink = p.get();
        link = std::move(p);
    } else {
        // The controller's side of the exchange folder, polled every 10 ms.
        link = std::make_unique<velmora::comm::FileExchangeLink>(
            exchange, linkTimers, velmora::comm::FileExchangeLink::Side::Controller, 10);
    }
    if (!link->open()) {
        std::cerr << "velmora-plcsim: " << link->lastError() << "\n";
        return 3;
    }
    if (ptyLink != nullptr) {
        // endl flushes, so a script reading standard output gets the path at once.
        std::cout << ptyLink->slavePath() << std::endl;
    }
    std::ofstream traceFile;
    if (!trace.empty()) {
        // The trace starts empty on each run; binary mode keeps "\n" as written.
        traceFile.open(trace, std::ios::binary | std::ios::trunc);
    }
    velmora::plcsim::VirtualController sim(*link, simTimers, model);
    for (const auto& f : faults) {
        sim.addFault(f);
    }
    sim.setBaud(rate);
    if (mapFile.empty()) {
        std::error_code ec;
        // With the error_code form a failed read gives an empty path instead of an exception.
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
        mapFile =
            (velmora::shippedDataFolder(self, VELMORA_SOURCE_DATA_DIR) / "Enderecos.txt").string();
    }
    velmora::MemoryMap map;
    // The map must load before any operand can be set; a failure exits with 2.
    if (const auto r = velmora::LeMapaMemoria(map, mapFile); !r.ok) {
        std::cerr << "velmora-plcsim: " << mapFile << ": " << r.error << "\n";
        return 2;
    }
    // The map is given before the settings because set finds an operand's address through it.
    sim.values.setMap(map);
    for (const auto& [operand, number] : settings) {
        if (!sim.values.set(operand, number)) {
            std::cerr << "velmora-plcsim: no address for " << operand << "\n";
            return 2;
        }
    }
    // The file is flushed after each line so the trace is complete up to a kill. The closure
    // refers to traceFile, which lives until main returns.
    sim.trace = [&](const std::string& line) {
        if (traceFile) {
            traceFile << line << "\n" << std::flush;
        }
    };
    if (!stateFile.empty()) {
        auto read = velmora::plcsim::readStateFile(stateFile);
        if (read.state) {
            // Restoring replaces the memory, so the --set values are applied again below.
            sim.restore(std::move(*read.state));
            for (const auto& [operand, number] : settings) {
                sim.values.set(operand, number); // --set wins over the file
            }
            // A restored program that cannot be decoded leaves the controller in Stop, and the
            // reason goes to standard error.
            if (const auto& problem = sim.machine.problem()) {
                std::cerr << "velmora-plcsim: " << stateFile
                          << ": the program cannot run: " << velmora::plcsim::problemText(*problem)
                          << "; in Stop\n";
            }
        } else {
            std::cerr << "velmora-plcsim: " << stateFile;
            if (read.line > 0) {
                std::cerr << ": line " << read.line;
            }
            std::cerr << ": " << read.reason;
            std::error_code ec;
            // The error_code form keeps a failed rename from throwing; the message names the kept
            // copy only when the rename worked.
            std::filesystem::rename(stateFile, stateFile + ".refused", ec);
            if (!ec) {
                std::cerr << "; kept as " << stateFile << ".refused";
            }
            std::cerr << "; the controller starts fresh\n";
        }
        // Writes the whole state after each command that changesStore accepts. stateFile is
        // captured by copy and sim by reference.
        sim.carriedOut = [&sim, stateFile](int command) {
            if (!velmora::plcsim::changesStore(command)) {
                return;
            }
            if (const auto failure = velmora::plcsim::writeStateFile(stateFile, sim.state())) {
                std::cerr << "velmora-plcsim: " << *failure << "\n";
            }
        };
    }
    // The scan in real time, one loop for every transport and the panel: each scan is given the
    // time measured since the one before.
    sim.machine.setPeriod(scanMs > 0 ? static_cast<int>(scanMs) : 10);
    // The monotonic clock the real-time scans read, in milliseconds since start.
    QElapsedTimer sinceStart;
    sinceStart.start();
    velmora::adapters::QtTimers scanTimers;
    std::unique_ptr<velmora::plcsim::RealTimeScans> scans;
    // With --scan 0 no real-time scans exist, and the period of 10 set above is what step uses.
    if (scanMs > 0) {
        scans = std::make_unique<velmora::plcsim::RealTimeScans>(sim.machine, scanTimers, [&] {
            return static_cast<std::int64_t>(sinceStart.elapsed());
        });
        // A program that starts names, once, the lines that run here without effect; a scan
        // that stops the program says why; a change of run state (a stopped scan, the panel's
        // Run and Stop) reaches the state file.
        scans->scanned = [&, wasRunning = sim.machine.running()]() mutable {
            // Called after each scan, it acts only when Run or Stop changed. wasRunning starts
            // from the state after any restore, because the closure is made after it.
            const bool running = sim.machine.running();
            if (running == wasRunning) {
                return;
            }
            wasRunning = running;
            // Reported on every change to Run, not only the first.
            if (running && !sim.machine.notSimulated().empty()) {
                std::cerr << "velmora-plcsim: these lines run without effect here:";
                for (const auto& line : sim.machine.notSimulated()) {
                    std::cerr << " " << line;
                }
                std::cerr << "\n";
            }
            if (!running && sim.machine.problem()) {
                std::cerr << "velmora-plcsim: the scan stopped: "
                          << velmora::plcsim::problemText(*sim.machine.problem()) << "\n";
            }
            // Covers run-state changes made outside the transport: a scan that stops the program,
            // or the panel's Run and Stop.
            if (!stateFile.empty()) {
                if (const auto failure = velmora::plcsim::writeStateFile(stateFile, sim.state())) {
                    std::cerr << "velmora-plcsim: " << *failure << "\n";
                }
            }
        };
    }
    // The control channel: a line in, a line out, on every connection.
    velmora::plcsim::ControlChannel channel(sim.machine);
    // One per control connection; pending holds the bytes after the last newline read.
    struct Client {
        int fd;
        std::unique_ptr<QSocketNotifier> notifier;
        std::string pending;
    };
    std::map<int, Client> clients;
    int listener = -1;
    std::unique_ptr<QSocketNotifier> accepting;
    // The notifier is disabled and handed to deleteLater, not destroyed, because drop may be
    // running inside that notifier's own handler. release keeps erase from deleting it.
    auto drop = [&clients](int fd) {
        // Later: the notifier may be the one calling.
        auto it = clients.find(fd);
        if (it != clients.end()) {
            it->second.notifier->setEnabled(false);
            it->second.notifier.release()->deleteLater();
            ::close(fd);
            clients.erase(it);
        }
    };
    if (!controlPath.empty()) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path must also hold the terminating NUL, so a path as long as the array is refused.
        if (controlPath.size() >= sizeof address.sun_path) {
            std::cerr << "velmora-plcsim: the control path is too long: " << controlPath << "\n";
            return 2;
        }
        // The copy includes the NUL.
        std::memcpy(address.sun_path, controlPath.c_str(), controlPath.size() + 1);
        // Non-blocking, so the accept loop below ends when accept4 has no more connections instead
        // of waiting.
        listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        struct stat old {};
        // Only a socket is removed; any other file at the path stays, and bind then fails with its
        // reason.
        if (::lstat(controlPath.c_str(), &old) == 0 && S_ISSOCK(old.st_mode)) {
            ::unlink(controlPath.c_str()); // a socket left by an earlier run
        }
        // errno comes from whichever of the three calls failed.
        if (listener < 0 ||
            ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 8) != 0) {
            std::cerr << "velmora-plcsim: " << controlPath << ": " << std::strerror(errno) << "\n";
            return 3;
        }
        accepting = std::make_unique<QSocketNotifier>(listener, QSocketNotifier::Read);
        // Accepts every waiting connection in one activation, until accept4 fails.
        QObject::connect(accepting.get(), &QSocketNotifier::activated, [&] {
            for (;;) {
                const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd < 0) {
                    return;
                }
                // The entry is made here; a reused descriptor gets a fresh entry because drop
                // erased the old one.
                auto& client = clients[fd];
                client.fd = fd;
                client.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
                // The descriptor is captured by value; the client record is looked up again on
                // each read because the map may have changed.
                QObject::connect(client.notifier.get(), &QSocketNotifier::activated, [&, fd] {
                    char buffer[1024];
                    const ssize_t n = ::read(fd, buffer, sizeof buffer);
                    // 0 means the peer closed; EAGAIN and EINTR only wait for the next activation,
                    // and any other error drops the client.
                    if (n <= 0) {
                        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                            drop(fd);
                        }
                        return;
                    }
                    auto& c = clients.at(fd);
                    c.pending.append(buffer, static_cast<std::size_t>(n));
                    std::string answers;
                    // Complete lines are answered in order and the rest waits: "get %MW8\nst"
                    // answers one line and keeps "st".
                    for (auto end = c.pending.find('\n'); end != std::string::npos;
                         end = c.pending.find('\n')) {
                        const std::string line = c.pending.substr(0, end);
                        c.pending.erase(0, end + 1);
                        // A run or stop given on the channel reaches the state file here, by
                        // comparing the run state before and after each line.
                        const bool wasRunning = sim.machine.running();
                        // Lines without an answer, such as empty ones, add nothing to the reply.
                        if (const auto answer = channel.answer(line)) {
                            answers += *answer + "\n";
                        }
                        if (sim.machine.running() != wasRunning && !stateFile.empty()) {
                            if (const auto failure =
                                    velmora::plcsim::writeStateFile(stateFile, sim.state())) {
                                std::cerr << "velmora-plcsim: " << *failure << "\n";
                            }
                        }
                    }
                    // Answers are short: a client that does not read them is dropped.
                    std::size_t sent = 0;
                    // The socket is non-blocking, so a client whose buffer is full makes send fail
                    // and is dropped. MSG_NOSIGNAL turns a closed peer into an error instead of a
                    // SIGPIPE.
                    while (sent < answers.size()) {
                        const ssize_t w =
                            ::send(fd, answers.data() + sent, answers.size() - sent, MSG_NOSIGNAL);
                        if (w <= 0) {
                            drop(fd);
                            return;
                        }
                        sent += static_cast<std::size_t>(w);
                    }
                    // More than 4096 bytes without a newline drops the client.
                    if (c.pending.size() > 4096) {
                        drop(fd); // a line that never ends
                    }
                });
            }
        });
    }
    if (dump) {
        // With --dump, each state the controller reports is printed whole and flushed.
        sim.changed = [](const velmora::plcsim::ControllerState& state) {
            std::cout << velmora::plcsim::dumpState(state) << std::flush;
        };
    }
    // Values changed while the controller runs, a line at a time.
    std::string pending;
    // The notifier always exists but reads only with --stdin.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    input.setEnabled(fromStdin);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[512];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            // Disabling it stops the notifier from firing again and again at the end of the input.
            input.setEnabled(false); // the end of the input: the values stay as they are
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            // CR LF input would otherwise leave '\r' in the value.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            const auto setting = velmora::plcsim::parseSetting(line);
            // A line that does not parse, or names an operand without an address, goes to standard
            // error; the others go to the trace with "= ".
            if (!setting || !sim.values.set(setting->first, setting->second)) {
                std::cerr << "velmora-plcsim: not set: " << line << "\n";
            } else if (sim.trace) {
                sim.trace("= " + line);
            }
        }
    });
#ifdef VELMORA_PLCSIM_PANEL
    std::unique_ptr<velmora::plcsim::PanelApp> panelApp;
    if (panel) {
        std::error_code ec;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
        // The panel gets the machine, the loaded map and the data folder found from the
        // executable's directory.
        panelApp = std::make_unique<velmora::plcsim::PanelApp>(
            sim.machine, sim.values.map(),
            velmora::shippedDataFolder(self, VELMORA_SOURCE_DATA_DIR));
    }
#endif
    // From here the event loop drives the transport, scans, sockets and input; its result is the
    // exit status.
    return app.exec();
}
