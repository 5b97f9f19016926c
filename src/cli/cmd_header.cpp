// velmora-cli header FILE.vlp [--time "YYYY-MM-DD HH:MM:SS"]: the program header a download of
// the project would carry, field by field, and its frame.
// velmora-cli header --answer HEX...: the header a controller announced in a received answer 36.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/comm/frame.h"
#include "core/comm/frame_parser.h"
#include "core/comm/sharing_table.h"
#include "core/compiler/program_header.h"
#include "core/hmi/hmi_events.h"
#include "core/hmi/hmi_image.h"
#include "core/tables/symbol_table.h"
#include "core/text/cp1252.h"

#include <memory>
#include <ostream>

namespace velmora::cli {

namespace {

// This text already holds "usage:" and its newlines, so it is printed as is, unlike the usage
// strings of the other commands.
constexpr const char* kUsage =
    "usage: velmora-cli header FILE.vlp [--time \"YYYY-MM-DD HH:MM:SS\"]\n"
    "       velmora-cli header --answer HEX...\n";

// The fields of a received answer-36 frame given as hex pairs over the arguments.
int printAnswer(Context& ctx) {
    // Every argument after "--answer" is joined with spaces, so the hex pairs may be spread over
    // several arguments.
    std::string hex;
    for (std::size_t i = 1; i < ctx.args.size(); ++i) {
        hex += ctx.args[i] + " ";
    }
    // With "--answer" alone there is nothing to parse, and the usage message follows.
    const auto bytes = ctx.args.size() > 1 ? comm::parseHexPairs(hex) : std::nullopt;
    if (!bytes) {
        *ctx.err << kUsage;
        return 2;
    }
    comm::FrameParser parser;
    // Events from feed and finish are merged. The check below then demands exactly one event, a
    // frame with code 36, so extra bytes or a second frame are refused.
    auto events = parser.feed(*bytes);
    for (auto& e : parser.finish()) {
        events.push_back(std::move(e));
    }
    if (events.size() != 1 || events[0].kind != comm::FrameEvent::Kind::Frame ||
        events[0].code() != 36) {
        *ctx.err << "velmora-cli: not one valid answer 36\n";
        return 2;
    }
    // An empty result is reported as a frame that lacks the 64 header bytes.
    const auto header = comm::LeCabecalho(events[0].frame);
    if (!header) {
        *ctx.err << "velmora-cli: an answer 36 carries 64 header bytes\n";
        return 2;
    }
    for (const auto& [name, value] : comm::headerFields(*header)) {
        *ctx.out << name << '\t' << text::cp1252ToUtf8(value) << "\n";
    }
    return 0;
}

} // namespace

int runHeader(Context& ctx) {
    if (!ctx.args.empty() && ctx.args[0] == "--answer") {
        return printAnswer(ctx);
    }
    bool ok = true;
    // An unreadable --time sets ok to false. The single remaining argument must then be the
    // project file.
    const auto clock = takeClockOption(ctx, ok);
    if (!ok) {
        return 2;
    }
    if (ctx.args.size() != 1 || !project::isProjectFileName(ctx.args[0])) {
        *ctx.err << kUsage;
        return 2;
    }
    MemoryMap map;
    project::Project project;
    ladder::TPrograma edited;
    // The map is loaded first; when it fails, the project is not loaded at all.
    if (!loadMap(ctx, map) || !loadProject(ctx, project, edited)) {
        return 2;
    }
    const auto language = loadLanguage(ctx);
    if (!language) {
        return 2;
    }
    compiler::CompileInput input;
    input.editedMain = &edited;
    input.instructionList = project.instructionList;
    // Symbols are resolved from the project's table through this lambda, which holds project by
    // reference for the duration of the compile.
    input.symbol = [&](std::string_view op) {
        return tables::SimboloDoEndereco(project.symbols, op);
    };
    const auto compiled = compiler::CompilaPrograma(project.record, map, input);
    // The result is kept, not returned. The panel image and event diagnostics below are reported
    // as well before any exit.
    bool sendable = reportErrors(ctx, compiled, *language);
    auto say = [&](int message, const std::string& arguments) {
        *ctx.err << "velmora-cli: " << text::cp1252ToUtf8(language->text(message, arguments))
                 << "\n";
    };

    const hmi::HmiImage image = hmi::buildHmiImage(project.hmi, {map, project.recipes});
    for (const auto& d : image.diagnostics) {
        say(d.message, d.arguments);
    }
    // The lines the download sends: the program's, then the panel's events and alarms.
    const hmi::EventLines sent =
        hmi::InstrucoesEventos(compiled.lines, compiled.firstFreeEdge, project.hmi);
    // Each diagnostic from the event lines is printed through `say` before any decision to exit.
    for (const auto& d : sent.diagnostics) {
        say(d.message, d.arguments);
    }
    // Exit 1 when the program, the panel image or the event lines are not sendable. By then all of
    // their diagnostics have been printed.
    if (!sendable || !image.sendable() || !sent.ok()) {
        return 1;
    }

    // The header is built from the event lines, meaning the program's lines followed by the
    // panel's, not from compiled.lines alone. The time comes from the clock option.
    const auto header = compiler::MontaCabecalho(
        {sent.lines, map, image, comm::NumeroEntradasCompartilhamento(project.sharing),
         project.recipes, project.record.config, *clock});
    for (const auto& [name, value] : compiler::headerFields(header.header)) {
        *ctx.out << name << '\t' << text::cp1252ToUtf8(value) << "\n";
    }
    *ctx.out << "frame\t"
             << comm::hexPairs(*comm::MontaQuadro(39, compiler::DadosCabecalho(header.header)))
             << "\n";
    // The header's problems come after the fields and the frame, so those are printed even when
    // the exit is 1.
    for (const auto& p : header.problems) {
        say(p.message, p.arguments);
    }
    return header.sendable() ? 0 : 1;
}

} // namespace velmora::cli
