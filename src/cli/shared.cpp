/*
 * Provides helpers the subcommands share: loading the memory map, the language table and a
 * project, compiling with diagnostics, formatting hex and taking the --time option. The loaders
 * print their own "velmora-cli: " lines and report failure as false or an empty optional, so a
 * caller only has to pick an exit status. compileProject chains the map and project loaders and
 * gives the compiler a lookup into the project's symbols.
 */
#include "cli/shared.h"

#include "core/seams/clock.h"

#include "core/lang/language_file.h"
#include "core/project/settings.h"
#include "core/tables/symbol_table.h"
#include "core/text/cp1252.h"

#include <cstdio>
#include <ostream>

namespace velmora::cli {

bool loadMap(Context& ctx, MemoryMap& map) {
    const MapReadResult read = LeMapaMemoria(map, ctx.mapFile());
    if (!read) {
        *ctx.err << "velmora-cli: " << read.error << "\n";
        return false;
    }
    return true;
}

std::optional<Language> loadLanguage(Context& ctx) {
    Language language;
    const std::filesystem::path path = ctx.languageFile();
    const LanguageLoadResult read = CarregaIdiomas(path, language.table);
    if (!read) {
        *ctx.err << "velmora-cli: language table " << path.string() << ": " << read.reason << "\n";
        return std::nullopt;
    }
    // The language the user chose, as the program keeps it in the start-up folder; without a
    // readable settings file the table's first language stands.
    Settings settings;
    if (LeConfiguracoes(ctx.homeFolder() / "configvlm.cfg", settings, language).unreadable) {
        language.current = 0;
    }
    return language;
}

// Expects exactly one argument, the project path, and returns false without printing when the
// count differs. Load notices are printed only on failure, translated through a freshly loaded
// language table. If that table fails too, only its own error line appears.
bool loadProject(Context& ctx, project::Project& project, ladder::TPrograma& edited) {
    if (ctx.args.size() != 1) {
        return false;
    }
    const project::LoadResult r = project::CarregaProjeto(ctx.args[0], project, edited);
    if (!r.ok) {
        const auto language = loadLanguage(ctx);
        if (!language) {
            return false;
        }
        for (const auto& n : r.notices) {
            *ctx.err << "velmora-cli: "
                     << text::cp1252ToUtf8(language->text(n.message, n.arguments)) << "\n";
        }
        return false;
    }
    return true;
}

// Prints blocking diagnostics plainly and the others as warnings, plus a failed debug-listing
// write. The result is downloadable(), whatever was printed.
bool reportErrors(Context& ctx, const compiler::ProgramCompile& r, const Language& language) {
    for (const auto& d : r.diagnostics) {
        *ctx.err << "velmora-cli: " << (d.blocking ? "" : "warning: ")
                 << text::cp1252ToUtf8(compiler::diagnosticText(d, language)) << "\n";
    }
    if (r.debugWrite && !*r.debugWrite) {
        *ctx.err << "velmora-cli: slListaInstrucao.txt not written: " << r.debugWrite->error
                 << "\n";
    }
    return r.downloadable();
}

std::optional<compiler::ProgramCompile> compileProject(Context& ctx, MemoryMap& map,
                                                       const char* usage) {
    return compileProject(ctx, map, usage, nullptr);
}

std::optional<compiler::ProgramCompile> compileProject(Context& ctx, MemoryMap& map,
                                                       const char* usage, hmi::tprog_ihm* panel) {
    if (ctx.args.size() != 1) {
        *ctx.err << "usage: velmora-cli " << usage << "\n";
        return std::nullopt;
    }
    project::Project project;
    ladder::TPrograma edited;
    if (!loadMap(ctx, map) || !loadProject(ctx, project, edited)) {
        return std::nullopt;
    }
    compiler::CompileInput input;
    input.editedMain = &edited;
    input.instructionList = project.instructionList;
    // The lookup captures project by reference, so it must not outlive this call. The panel
    // program is moved out below because project is discarded on return.
    input.symbol = [&](std::string_view op) {
        return tables::SimboloDoEndereco(project.symbols, op);
    };
    auto compiled = compiler::CompilaPrograma(project.record, map, input);
    if (panel != nullptr) {
        *panel = std::move(project.hmi);
    }
    return compiled;
}

// Writes upper-case pairs separated by single spaces: {0x0A, 0xFF} gives "0A FF", and an empty
// span gives "".
std::string hexBytes(std::span<const std::uint8_t> bytes) {
    std::string s;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char h[4];
        std::snprintf(h, sizeof h, "%02X", static_cast<unsigned>(bytes[i]));
        if (i > 0) {
            s += ' ';
        }
        s += h;
    }
    return s;
}

namespace {

class FixedTime final : public Clock {
public:
    explicit FixedTime(DateTime t) : time_(t) {}
    DateTime now() const override { return time_; }

private:
    DateTime time_;
};

} // namespace

// Takes --time "YYYY-MM-DD HH:MM:SS" out of the arguments: a fixed clock, else the machine's.
std::unique_ptr<Clock> takeClockOption(Context& ctx, bool& ok) {
    ok = true;
    std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] != "--time") {
            continue;
        }
        const auto t = i + 1 < ctx.args.size() ? parseDateTime(ctx.args[i + 1]) : std::nullopt;
        if (!t) {
            *ctx.err << "velmora-cli: --time takes \"YYYY-MM-DD HH:MM:SS\"\n";
            ok = false;
            return clock;
        }
        clock = std::make_unique<FixedTime>(*t);
        ctx.args.erase(ctx.args.begin() + static_cast<std::ptrdiff_t>(i),
                       ctx.args.begin() + static_cast<std::ptrdiff_t>(i + 2));
        // Every --time pair is removed, and the last one wins. --i makes the loop re-examine the
        // index that now holds the argument after the removed pair. A --time with a missing or
        // unparsable value stops at once with ok false, leaving the rest of the arguments as they
        // were.
        --i;
    }
    return clock;
}

} // namespace velmora::cli
