// velmora-cli rebuild [FILE|-] [--presets FILE] [--out FILE.vlp] [--overwrite]: ladder logics
// rebuilt from expression lines, as an upload draws them. A line holding a tab is read from its
// first field, so `code` output can be piped in (its size and checksum
// lines are skipped). The program is printed in the line form of a
// program file; --out writes a new project holding it as slot 1. Lines that were not drawn go
// to stderr as "line N: LINE: reason" and the command exits 1.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/comm/code_tables.h"
#include "core/compiler/reconstruction.h"
#include "core/project/ladder_section.h"
#include "core/project/project_commands.h"
#include "core/project/project_file.h"
#include "core/text/cp1252.h"
#include "core/text/line_file.h"

#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <system_error>

namespace velmora::cli {

namespace {

constexpr const char* kUsage = "usage: velmora-cli rebuild [FILE|-] [--presets FILE] "
                               "[--out FILE.vlp] [--overwrite] [--map FILE]\n";

// Strips spaces, tabs and carriage returns from both ends, so CRLF input trims like LF input.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// The non-empty lines of a text (first tab-separated field) and their line numbers.
void readLines(const std::string& text, std::vector<std::string>& lines,
               std::vector<int>& numbers) {
    std::istringstream in(text);
    std::string raw;
    // n counts every physical line, including skipped ones, so numbers holds the original line of
    // each kept entry.
    for (int n = 1; std::getline(in, raw); ++n) {
        std::string_view field = raw;
        field = field.substr(0, field.find('\t'));
        field = trimmed(field);
        // The closing lines of `code`.
        if (field.starts_with("size ") || field.starts_with("checksum ")) {
            continue;
        }
        if (!field.empty()) {
            // Kept lines are converted to CP1252. lines and numbers grow together, so their
            // indexes match.
            lines.push_back(text::utf8ToCp1252(field));
            numbers.push_back(n);
        }
    }
}

} // namespace

// Exit codes: 2 for usage, read, map, language, name, existing-file and save failures, 1 when the
// rebuild is incomplete, and 0 otherwise.
int runRebuild(Context& ctx) {
    std::optional<std::string> file;
    std::optional<std::string> presets;
    std::optional<std::string> out;
    bool overwrite = false;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (a == "--overwrite") {
            overwrite = true;
        } else if (a == "--presets" || a == "--out") {
            if (i + 1 >= ctx.args.size()) {
                *ctx.err << kUsage;
                return 2;
            }
            (a == "--out" ? out : presets) = ctx.args[++i];
        } else if (!file && (a == "-" || !a.starts_with("--"))) {
            file = a;
        } else {
            *ctx.err << kUsage;
            return 2;
        }
    }
    std::string input;
    // With no file, or with "-", the whole of stdin is read. Without an input stream this is a
    // usage error.
    if (!file || *file == "-") {
        if (ctx.in == nullptr) {
            *ctx.err << kUsage;
            return 2;
        }
        input.assign(std::istreambuf_iterator<char>(*ctx.in), std::istreambuf_iterator<char>());
    } else {
        const auto bytes = text::readFileBytes(*file);
        if (!bytes) {
            *ctx.err << "velmora-cli: cannot read " << *file << "\n";
            return 2;
        }
        input = *bytes;
    }
    compiler::RebuildInput in;
    std::vector<int> numbers;
    readLines(input, in.lines, numbers);
    if (presets) {
        const auto bytes = text::readFileBytes(*presets);
        if (!bytes) {
            *ctx.err << "velmora-cli: cannot read " << *presets << "\n";
            return 2;
        }
        std::vector<int> ignored;
        // Preset line numbers are not needed, so they go into a throwaway vector.
        readLines(*bytes, in.presetLines, ignored);
    }
    MemoryMap map;
    if (!loadMap(ctx, map)) {
        return 2;
    }
    const auto language = loadLanguage(ctx);
    if (!language) {
        return 2;
    }
    in.map = &map;
    // The closing "EP" line is added only to the copy given to TabelasDoCodigo. in.lines is
    // unchanged, so its indexes still match numbers.
    std::vector<std::string> withEnd = in.lines;
    withEnd.emplace_back("EP");
    comm::TabelasDoCodigo(withEnd, in.timers, in.counters);
    // Preset lines are applied after the timer and counter tables have been built from the code.
    comm::AplicaLinhasDeConfiguracao(in.presetLines, in.timers, in.counters);

    // The project --out writes is checked before anything is printed.
    std::optional<project::Project> created;
    std::filesystem::path outPath;
    if (out) {
        outPath = *out;
        std::string name = outPath.filename().string();
        if (project::isProjectFileName(name)) {
            name.resize(name.size() - 4);
        }
        if (project::checkProjectName(name) != project::NameCheck::Ok) {
            *ctx.err << "velmora-cli: " << *out
                     << ": the project name may hold only letters, digits, blank, _ and - (at most "
                     << project::kProjectNameCapacity << ")\n";
            return 2;
        }
        const std::filesystem::path folder =
            outPath.parent_path().empty() ? "." : outPath.parent_path();
        std::error_code ec;
        if (!overwrite &&
            (std::filesystem::exists(outPath, ec) || project::existingProjectFile(folder, name))) {
            *ctx.err << "velmora-cli: " << *out
                     << ": the file exists (--overwrite writes over it)\n";
            return 2;
        }
        // The new project has an empty author and the default model.
        created = project::novoProjetoDe(
            project::NewProjectData{name, folder, "", std::string(project::kDefaultModel)});
    }

    const compiler::RebuildResult result = compiler::ReconstroiPrograma(in);
    ladder::TPrograma program = result.program;
    if (created) {
        // The rebuilt program takes the name of the new project's slot 1, so the saved slot keeps
        // that name.
        program.setName(created->record.program(1).name);
    }
    for (const auto& p : result.problems) {
        const std::string reason = text::cp1252ToUtf8(language->text(p.message, p.arguments));
        // A problem with no line number (0 or less) is printed without a "line N" prefix.
        if (p.line <= 0) {
            *ctx.err << "velmora-cli: " << reason << "\n";
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(p.line - 1);
        const int n = at < numbers.size() ? numbers[at] : p.line;
        *ctx.err << "line " << n << ": " << text::cp1252ToUtf8(p.text) << ": " << reason << "\n";
    }
    // The program is printed even when some lines were not drawn.
    for (const auto& line : project::writeLadderSection(program).lines) {
        *ctx.out << text::cp1252ToUtf8(line) << "\n";
    }
    if (created) {
        created->record.program(1) = program;
        ladder::TPrograma edited = program;
        // The save happens after the program has been printed, so a failed save exits with 2 after
        // stdout is already written.
        const project::FileReport saved = project::SalvaProjeto(outPath, *created, edited);
        if (!saved.ok) {
            for (const auto& n : saved.notices) {
                *ctx.err << "velmora-cli: " << *out
                         << ": cannot write the file: " << text::cp1252ToUtf8(n.arguments) << "\n";
            }
            return 2;
        }
    }
    return result.incomplete() ? 1 : 0;
}

} // namespace velmora::cli
