#pragma once

// What every command that talks to a controller shares: the link options (--port, --exchange,
// --pacing, --trace, --yes), the link they name (a serial device, or the exchange folder in
// simulator mode), and a workspace wired to it, so that a command opens the link, connects with
// command 1 as the connect button does, runs one of the core's procedures, waits for its end and
// finishes as the disconnect button does (command 3 in simulator mode).
//
// Exit statuses: 0 done, 1 refused or negative, 2 usage or file error, 3 link failure (the port
// not opened, no answer, a write failure).

#include "cli/cli.h"

#include "core/comm/procedures.h"
#include "core/project/settings.h"
#include "core/seams/link.h"
#include "core/seams/prompts.h"
#include "core/seams/timers.h"
#include "core/workspace.h"

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCoreApplication;

namespace velmora::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitNegative = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitLink = 3;

struct LinkOptions {
    std::optional<std::string> port;     // --port DEV|SIMULADOR
    std::optional<std::string> exchange; // --exchange DIR (simulator mode)
    std::optional<std::string> trace;    // --trace FILE: every frame sent and received
    std::optional<int> pacing;           // --pacing 0..4
    bool yes = false;                    // --yes: confirmations answered Yes
};

// Takes the link options out of ctx.args (and --yes when `withYes`); false after printing why.
bool takeLinkOptions(Context& ctx, LinkOptions& options, bool withYes = true);

// The inter-byte counts of the pacing positions 0 ... 4.
inline constexpr std::int32_t kPacingCounts[] = {200000, 500000, 800000, 1100000, 1400000};

// The link the options and the settings name. `port` is the port name ("SIMULADOR" for the
// exchange folder); nothing after printing why (no port chosen).
struct NamedLink {
    std::string port;
    std::unique_ptr<Link> link;
    bool simulator = false;
};
std::optional<NamedLink> makeLink(Context& ctx, const LinkOptions& options,
                                  const Settings& settings, Timers& linkTimers);

// Boxes on a command line: every box's text goes to stderr ("velmora-cli: " and the text), or
// to stdout when it is one of `toOut`; a confirmation is answered Yes only with --yes.
class CliPrompts final : public Prompts {
public:
    CliPrompts(Context& ctx, bool yes) : ctx_(ctx), yes_(yes) {}
    Answer ask(Kind kind, const std::string& text, Buttons buttons) override;
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::nullopt;
    }
    std::vector<std::string> toOut; // Windows-1252 texts printed to stdout
    int declined = 0;               // confirmations answered No

private:
    Context& ctx_;
    bool yes_;
};

// A workspace on the named link for one command.
class LinkSession {
public:
    LinkSession(Context& ctx, const LinkOptions& options);
    ~LinkSession();
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    Workspace ws;
    CliPrompts prompts;

    // Reads the settings and the language table, makes and opens the link, wires the workspace
    // and connects. kExitDone when connected, else the exit status (the reason printed).
    int connect();
    // Runs the event loop until the procedure in progress has ended (the link idle and not
    // connecting). False when it had to be cut short (the reason printed).
    bool waitForEnd();
    // Disconnects as the button does and closes the link.
    void finish();

    // The status of a command's start and end: Iniciado waits for the end and gives kExitDone
    // when the procedure `mode` completed, kExitLink when the link failed; the others give their
    // status at once.
    int outcome(comm::Comando started, comm::Modo mode);

private:
    Context& ctx_;
    LinkOptions options_;
    std::unique_ptr<QCoreApplication> app_;
    std::unique_ptr<Timers> commTimers_, linkTimers_;
    std::optional<NamedLink> link_;
    std::ofstream trace_;
};

// The shared run of a controller command: `prepare` (before anything is opened: load files,
// check arguments; a non-zero status ends there), connect, `procedure` (its status), finish.
int runOnController(Context& ctx, const LinkOptions& options,
                    const std::function<int(LinkSession&)>& prepare,
                    const std::function<int(LinkSession&)>& procedure);

} // namespace velmora::cli
