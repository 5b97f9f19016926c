// velmora-plcsim: the virtual controller on a serial device, a pseudo-terminal it makes, or an
// exchange folder.
#include "plcsim/pty_link.h"
#include "plcsim/virtual_controller.h"

#include "adapters/qt_timers.h"
#include "adapters/serial_link.h"
#include "core/comm/file_exchange_link.h"

#include <QCoreApplication>

#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: velmora-plcsim (--port DEV | --pty | --exchange DIR) [--model NAME] [--trace FILE]\n"
    "                      [--fault KIND[:CMD][@N][*COUNT]]...\n\n"
    "The virtual controller. It answers 1 with 2, 3 with 4 and 91 with 92 and its model name.\n"
    "  --port DEV      a serial device, or one end of a socat pty pair\n"
    "  --pty           makes a pseudo-terminal and prints its path\n"
    "  --exchange DIR  the exchange folder (VMTOGS.txt in, GSTOVM.txt out), polled every 10 ms\n"
    "  --model NAME    the model 91 answers (default ZT640)\n"
    "  --trace FILE    each frame received (\"< \") and answered (\"> \"), and each error\n"
    "  --fault ...     silence, lost-answer, bad-checksum, bad-end, wrong-code, chunks,\n"
    "                  garbage, twice, oversize, late[=MS] (default 1500); on command CMD,\n"
    "                  from its N-th frame, COUNT times (0: for ever)\n";

} // namespace

int main(int argc, char** argv) {
    std::string port, exchange, model = "ZT640", trace;
    bool pty = false;
    std::vector<velmora::plcsim::Fault> faults;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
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
        } else if (a == "--pty") {
            pty = true;
        } else if ((a == "--port" && value(port)) || (a == "--exchange" && value(exchange)) ||
                   (a == "--model" && value(model)) || (a == "--trace" && value(trace))) {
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
    if (static_cast<int>(!port.empty()) + static_cast<int>(pty) +
            static_cast<int>(!exchange.empty()) !=
        1) {
        std::cerr << kUsage;
        return 2;
    }
    QCoreApplication app(argc, argv);
    velmora::adapters::QtTimers linkTimers, simTimers;
    std::unique_ptr<velmora::Link> link;
    velmora::plcsim::PtyLink* ptyLink = nullptr;
    if (!port.empty()) {
        link = std::make_unique<velmora::adapters::SerialLink>(QString::fromStdString(port));
    } else if (pty) {
        auto p = std::make_unique<velmora::plcsim::PtyLink>();
        ptyLink = p.get();
        link = std::move(p);
    } else {
        link = std::make_unique<velmora::comm::FileExchangeLink>(
            exchange, linkTimers, velmora::comm::FileExchangeLink::Side::Controller, 10);
    }
    if (!link->open()) {
        std::cerr << "velmora-plcsim: " << link->lastError() << "\n";
        return 3;
    }
    if (ptyLink != nullptr) {
        std::cout << ptyLink->slavePath() << std::endl;
    }
    std::ofstream traceFile;
    if (!trace.empty()) {
        traceFile.open(trace, std::ios::binary | std::ios::trunc);
    }
    velmora::plcsim::VirtualController sim(*link, simTimers, model);
    for (const auto& f : faults) {
        sim.addFault(f);
    }
    sim.trace = [&](const std::string& line) {
        if (traceFile) {
            traceFile << line << "\n" << std::flush;
        }
    };
    return app.exec();
}
