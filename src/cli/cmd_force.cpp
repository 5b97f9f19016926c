// velmora-cli force FILE.vlp OPERAND=VALUE... : the force list in the order given, with the
// places of the forced operands in the project's freshly compiled code; --frames prints the
// frames 93 and 95, otherwise the exchange runs over the link (--clear: the empty list).
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/comm/forcing.h"
#include "core/comm/frame.h"
#include "core/compiler/compile_driver.h"
#include "core/project/project_file.h"
#include "core/text/cp1252.h"

#ifdef VELMORA_LINK_COMMANDS
#include "cli/link_session.h"
#endif

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::cli {

namespace {

// The brackets in the usage text mean that --frames and the link options exclude each other; the
// argument check below refuses --frames when any link option was given.
constexpr const char* kUsage =
    "force FILE.vlp (OPERAND=VALUE... | --clear) [--frames | [--port DEV|SIMULADOR] "
    "[--exchange DIR] [--pacing 0..4] [--trace FILE]]";

// Converts one byte at a time, going through unsigned char because std::toupper on a negative char
// is undefined, and CP1252 bytes above 127 are negative in a signed char. Example: "abc" becomes
// "ABC".
std::string upper(std::string s) {
    for (auto& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// A refusal with message number 0 carries its own text. Any other number is looked up in the
// language with the refusal's arguments. Either way the text is CP1252 and is converted to UTF-8
// for stderr.
void refuse(Context& ctx, const Language& language, const comm::RecusaForce& why) {
    const std::string text =
        why.message == 0 ? why.text : language.text(why.message, why.arguments);
    *ctx.err << "velmora-cli: " << text::cp1252ToUtf8(text) << "\n";
}

// The places come from a fresh compile of the project.
comm::Forcing::Compilado compileOf(project::Project& project, ladder::TPrograma& edited,
                                   const MemoryMap& map, const Language& language) {
    // On a blocking diagnostic only `failure` is set and `lines` and `start` stay default. The
    // caller tells success from failure by that field.
    comm::Forcing::Compilado out;
    compiler::CompileInput input;
    input.editedMain = &edited;
    const auto c = compiler::CompilaPrograma(project.record, map, input);
    // The first blocking diagnostic decides and its text is the failure. Diagnostics that do not
    // block are ignored here.
    for (const auto& d : c.diagnostics) {
        if (d.blocking) {
            out.failure = compiler::diagnosticText(d, language);
            return out;
        }
    }
    out.lines = c.lines;
    out.start = c.programStart;
    return out;
}

} // namespace

int runForce(Context& ctx) {
    bool frames = false;
    bool clear = false;
    std::vector<std::string> rest;
    std::vector<std::string> linkArgs;
    bool ok = true;
    // Parsing stops at the first bad argument, because the loop condition tests ok.
    for (std::size_t i = 0; ok && i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (a == "--frames") {
            frames = true;
        } else if (a == "--clear") {
            clear = true;
        } else if (a == "--port" || a == "--exchange" || a == "--pacing" || a == "--trace") {
            linkArgs.push_back(a);
            // A value option given as the last argument, such as a lone "--port", leaves ok false
            // and leads to the usage message.
            ok = i + 1 < ctx.args.size();
            if (ok) {
                linkArgs.push_back(ctx.args[++i]);
            }
        } else if (a.rfind("--", 0) == 0) {
            ok = false;
        } else {
            rest.push_back(a);
        }
    }
    // rest[0] must be the project file. Comparing clear with (rest.size() > 1) refuses both
    // --clear followed by pairs and no --clear with no pairs. Example: "p.vlp --clear" has size 1
    // with clear true, so it is accepted.
    if (!ok || rest.empty() || !project::isProjectFileName(rest[0]) ||
        (clear == (rest.size() > 1)) || (frames && !linkArgs.empty())) {
        *ctx.err << "usage: velmora-cli " << kUsage << "\n";
        return 2;
    }
    MemoryMap map;
    if (!loadMap(ctx, map)) {
        return 2;
    }
    const auto language = loadLanguage(ctx);
    if (!language) {
        return 2;
    }
    // With --clear this stays empty, and the empty list is what gets verified or sent.
    std::vector<comm::TForce> list;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        const auto eq = rest[i].find('=');
        // eq == 0 refuses an empty operand such as "=5". An empty value, as in "X=", is passed on
        // to LeValorForce to judge.
        if (eq == std::string::npos || eq == 0) {
            *ctx.err << "usage: velmora-cli " << kUsage << "\n";
            return 2;
        }
        // Only the operand is uppercased; the value text after '=' goes on exactly as typed.
        const std::string operand = upper(rest[i].substr(0, eq));
        comm::RecusaForce why;
        // The address is checked before the value is read. The first pair that fails ends the
        // command with exit 1, and nothing is sent.
        if (!comm::enderecoForce(map, operand, &why)) {
            refuse(ctx, *language, why);
            return 1;
        }
        const auto value = comm::LeValorForce(operand, rest[i].substr(eq + 1), why);
        if (!value) {
            refuse(ctx, *language, why);
            return 1;
        }
        // The list is moved in and the new list taken back, so `list` is only valid through this
        // assignment.
        list = comm::comForce(std::move(list), operand, *value);
    }
    // Narrows the arguments to the project file alone before loadProject, which receives the
    // context.
    ctx.args = {rest[0]};
    project::Project project;
    ladder::TPrograma edited;
    if (!loadProject(ctx, project, edited)) {
        return 2;
    }
    // The frames path uses no link. It verifies the list against a fresh compile, then prints the
    // force-list frame and the places frame.
    if (frames) {
        comm::Forcing forcing(map);
        // The hook captures project, edited, map and language by reference. All of them outlive
        // `forcing`, which is used only within this block.
        forcing.hooks.compile = [&] { return compileOf(project, edited, map, *language); };
        std::vector<comm::PontoForce> places;
        // An empty optional means the list is accepted and `places` is filled; otherwise the
        // refusal is printed and the exit is 1.
        if (const auto why = forcing.verificaLista(list, places)) {
            refuse(ctx, *language, *why);
            return 1;
        }
        *ctx.out << comm::hexPairs(comm::QuadroForces(list, map)) << "\n"
                 << comm::hexPairs(comm::QuadroPontosForce(places)) << "\n";
        return 0;
    }
#ifdef VELMORA_LINK_COMMANDS
    // The link options collected earlier are put back as the only arguments so takeLinkOptions can
    // parse them. Anything it leaves behind is a usage error.
    ctx.args = linkArgs;
    LinkOptions o;
    if (!takeLinkOptions(ctx, o, false) || !ctx.args.empty()) {
        *ctx.err << "usage: velmora-cli " << kUsage << "\n";
        return 2;
    }
    // project and edited are moved into the session's workspace. After this they are no longer
    // usable in runForce.
    return runOnController(ctx, o, nullptr, [&](LinkSession& s) {
        s.ws.operands.map = map;
        s.ws.project = std::move(project);
        s.ws.ladder.program = std::move(edited);
        comm::ligaForce(s.ws);
        if (const auto why = s.ws.forcing.defineLista(list)) {
            refuse(ctx, s.ws.language, *why);
            return 1;
        }
        // Exit 3 means the session did not reach its end or no exchange took place, so nothing can
        // be reported as sent.
        if (!s.waitForEnd() || s.ws.forcing.trocas() < 1) {
            return 3;
        }
        *ctx.out << text::cp1252ToUtf8(s.ws.language.text(
                        comm::kMsgForceSent,
                        joinArguments({std::to_string(s.ws.forcing.lista().size()),
                                       std::to_string(s.ws.forcing.pontos().size())})))
                 << "\n";
        return 0;
    });
#else
    *ctx.err << "velmora-cli: this build has no link\n";
    // In this build every invocation that is not --frames ends here with exit 2, after its
    // arguments were already checked.
    return 2;
#endif
}

} // namespace velmora::cli
