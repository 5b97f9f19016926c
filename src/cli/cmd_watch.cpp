// velmora-cli watch [FILE.vlp] [OPERAND...]: the watch list of online monitoring, its command 33
// frames (--frames), the values of given answers (--answer HEX, once per frame), or live values
// from the controller (--cycles N with the link options).
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/comm/frame.h"
#include "core/comm/frame_parser.h"
#include "core/comm/monitoring.h"
#include "core/comm/values_request.h"
#include "core/operands/operand_address.h"
#include "core/operands/operand_class.h"
#include "core/project/project_file.h"

#ifdef VELMORA_LINK_COMMANDS
#include "adapters/qt_timers.h"
#include "cli/link_session.h"
#endif

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::cli {

namespace {

constexpr const char* kUsage =
    "watch [FILE.vlp] [OPERAND...] [--frames | --answer HEX... | --cycles N [--port DEV|SIMULADOR] "
    "[--exchange DIR] [--pacing 0..4] [--trace FILE]]";

struct Entry {
    std::string operand;
    std::uint16_t address = 0;
};

// Entries are unique by controller address. The first operand name seen for an address is the one
// kept and printed.
void add(std::vector<Entry>& list, const std::string& operand, std::uint16_t address) {
    for (const auto& e : list) {
        if (e.address == address) {
            return;
        }
    }
    list.push_back({operand, address});
}

// The operands as the drawing registers them: every logic, column by column, row by row.
void programEntries(const ladder::TPrograma& program, const MemoryMap& map,
                    std::vector<Entry>& list) {
    // Logics are numbered from 1. Only odd columns before the right rail are read, and rows from 0
    // up to kEditedRows - 1, so the order matches the drawing's registration order.
    for (int i = 1; i <= program.count(); ++i) {
        const ladder::TLogica& logic = program.logic(i);
        for (int s = 1; s < ladder::kRightRailColumn; s += 2) {
            for (int r = 0; r < ladder::kEditedRows; ++r) {
                for (const auto& operand : comm::OperandosDoElemento(logic.cell(s, r).text)) {
                    const AddressResult a = resolveAddress(map, operand);
                    // Operands that do not resolve, or that resolve to address 0, are skipped
                    // without a message.
                    if (a.status == AddressResult::Status::Ok && a.address != 0) {
                        add(list, operand, a.address);
                    }
                }
            }
        }
    }
}

std::vector<std::uint16_t> addresses(const std::vector<Entry>& list, std::size_t from,
                                     std::size_t count) {
    std::vector<std::uint16_t> out;
    // The slice is clamped at the end of the list. A range starting past the end gives an empty
    // vector.
    for (std::size_t i = from; i < from + count && i < list.size(); ++i) {
        out.push_back(list[i].address);
    }
    return out;
}

void printValue(Context& ctx, const Entry& e, std::uint16_t value) {
    char address[8];
    // The address is printed as four uppercase hex digits, zero-padded: address 26 gives "001A".
    std::snprintf(address, sizeof address, "%04X", static_cast<unsigned>(e.address));
    *ctx.out << e.operand << "\t" << address << "\t" << value << "\n";
}

// Takes "--answer HEX" pairs out of the arguments.
std::vector<std::string> takeAnswers(Context& ctx, bool& ok) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] != "--answer") {
            continue;
        }
        if (i + 1 >= ctx.args.size()) {
            ok = false;
            return out;
        }
        out.push_back(ctx.args[i + 1]);
        ctx.args.erase(ctx.args.begin() + static_cast<std::ptrdiff_t>(i),
                       ctx.args.begin() + static_cast<std::ptrdiff_t>(i + 2));
        // The next pair now sits at the same index, so the index is stepped back before the loop
        // advances it.
        --i;
    }
    return out;
}

// The values of one answer frame for the entries [from, from + count): false when refused.
bool decodeAnswer(const std::string& hex, std::size_t count, std::vector<std::uint16_t>& values) {
    const auto bytes = comm::parseHexPairs(hex);
    if (!bytes) {
        return false;
    }
    comm::FrameParser parser;
    const auto events = parser.feed(*bytes);
    // The bytes must form exactly one complete frame. Leftover bytes, a partial frame or a second
    // frame refuse the answer.
    if (events.size() != 1 || events[0].kind != comm::FrameEvent::Kind::Frame) {
        return false;
    }
    return comm::RespostaLeValores(events[0].code(), events[0].data(), count, values);
}

} // namespace

int runWatch(Context& ctx) {
    bool ok = true;
    const auto answers = takeAnswers(ctx, ok);
    bool frames = false;
    std::optional<int> cycles;
    std::vector<std::string> rest;
    std::vector<std::string> linkArgs;
    // The scan stops at the first bad argument. "--cycles" as the last argument falls through to
    // the unknown-option branch.
    for (std::size_t i = 0; ok && i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (a == "--frames") {
            frames = true;
        } else if (a == "--cycles" && i + 1 < ctx.args.size()) {
            const auto n = toInt32(ctx.args[++i]);
            // Cycles must be an integer of at least 1. cycles is still set, so a bad value counts
            // as cycles mode but ok is false.
            ok = n && *n >= 1;
            cycles = n.value_or(0);
        } else if (a == "--port" || a == "--exchange" || a == "--pacing" || a == "--trace") {
            linkArgs.push_back(a);
            // A link option without a value is kept alone. takeLinkOptions rejects it later.
            if (i + 1 < ctx.args.size()) {
                linkArgs.push_back(ctx.args[++i]);
            }
        } else if (a.rfind("--", 0) == 0) {
            ok = false;
        } else {
            rest.push_back(a);
        }
    }
    const int modes = static_cast<int>(frames) + static_cast<int>(!answers.empty()) +
                      static_cast<int>(cycles.has_value());
    // Exactly one of --frames, --answer or --cycles must be given. Link options are allowed only
    // with --cycles.
    if (!ok || modes != 1 || (!linkArgs.empty() && !cycles)) {
        *ctx.err << "usage: velmora-cli " << kUsage << "\n";
        return 2;
    }

    MemoryMap map;
    if (!loadMap(ctx, map)) {
        return 2;
    }
    std::vector<Entry> list;
    std::size_t first = 0;
    // A project file counts only as the first positional argument. Its operands come first in the
    // list, then the named operands.
    if (!rest.empty() && project::isProjectFileName(rest[0])) {
        ctx.args = {rest[0]};
        project::Project project;
        ladder::TPrograma edited;
        if (!loadProject(ctx, project, edited)) {
            return 2;
        }
        programEntries(edited, map, list);
        first = 1;
    }
    for (std::size_t i = first; i < rest.size(); ++i) {
        std::string operand = rest[i];
        // Operands are upper-cased before resolving, but error messages show them as typed.
        for (auto& c : operand) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        const AddressResult a = resolveAddress(map, operand);
        if (a.status != AddressResult::Status::Ok || a.address == 0) {
            *ctx.err << "velmora-cli: " << rest[i] << " has no controller address\n";
            return 2;
        }
        add(list, operand, a.address);
    }

    const auto all = addresses(list, 0, list.size());
    if (frames) {
        for (const auto& f : comm::QuadrosLeValores(all)) {
            *ctx.out << comm::hexPairs(f) << "\n";
        }
        return 0;
    }
    if (!answers.empty()) {
        int status = 0;
        for (std::size_t k = 0; k < answers.size(); ++k) {
            // Answer k covers entries from k × kMaxEnderecosPorQuadro onwards, at most
            // kMaxEnderecosPorQuadro of them. With an empty list, the first answer is still
            // decoded with count 0. Any later answer past the end of the list is refused.
            const std::size_t from = k * comm::kMaxEnderecosPorQuadro;
            const std::size_t count =
                from < list.size() ? std::min(comm::kMaxEnderecosPorQuadro, list.size() - from) : 0;
            std::vector<std::uint16_t> values;
            if ((from >= list.size() && k > 0) || !decodeAnswer(answers[k], count, values)) {
                *ctx.err << "velmora-cli: answer " << k + 1 << " refused\n";
                // A refused answer sets exit 1, and the remaining answers are still decoded.
                status = 1;
                continue;
            }
            for (std::size_t i = 0; i < count; ++i) {
                printValue(ctx, list[from + i], values[i]);
            }
        }
        return status;
    }
#ifdef VELMORA_LINK_COMMANDS
    ctx.args = linkArgs;
    LinkOptions o;
    // Only the collected link arguments are parsed here. Anything takeLinkOptions leaves behind is
    // a usage error.
    if (!takeLinkOptions(ctx, o, false) || !ctx.args.empty()) {
        *ctx.err << "usage: velmora-cli " << kUsage << "\n";
        return 2;
    }
    return runOnController(ctx, o, nullptr, [&](LinkSession& s) {
        // The session's workspace gets the map that resolved the addresses, so the values are read
        // at those same addresses.
        s.ws.operands.map = map;
        adapters::QtTimers timers;
        comm::Monitoring& m = s.ws.monitor;
        m.liga(&timers, &s.ws.link);
        // On each redraw the watched set is cleared and every entry registered again, so it always
        // matches the list exactly.
        m.view.redraw = [&] {
            m.LimpaObservados();
            for (const auto& e : list) {
                m.RegistraObservado(e.address, 0, 0, 0);
            }
        };
        int printed = 0;
        // Cycles are separated by a blank line, and an address with no value yet prints 0.
        // Reaching the requested count of cycles stops monitoring.
        m.view.answered = [&] {
            if (printed > 0) {
                *ctx.out << "\n";
            }
            for (const auto& e : list) {
                printValue(ctx, e, m.valueAt(e.address).value_or(0));
            }
            *ctx.out << std::flush;
            if (++printed >= *cycles) {
                m.TbPMonitorarClick();
            }
        };
        // Monitoring is started without being forced. If it does not start, timers and link are
        // unbound and the command exits 3.
        if (!m.TbMonitorarClick(false, s.prompts)) {
            m.liga(nullptr, nullptr);
            return 3;
        }
        const bool ended = s.waitForEnd();
        // The view callbacks refer to this function's locals. They are cleared before monitoring
        // is unbound so they cannot run after it returns.
        m.view = {};
        m.liga(nullptr, nullptr);
        // Success needs both the session ending normally and at least the requested number of
        // printed cycles.
        return ended && printed >= *cycles ? 0 : 3;
    });
#else
    *ctx.err << "velmora-cli: this build has no link\n";
    return 2;
#endif
}

} // namespace velmora::cli
