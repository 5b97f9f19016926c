// velmora-cli export-program FILE.vlp OUT.vlm [--slot N]: one program slot as a program file.
// velmora-cli import-program FILE.vlp IN.vlm: a program file added as the next slot, saved.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/project/program_files.h"
#include "core/text/cp1252.h"
#include "core/text/strings.h"

#include <ostream>

namespace velmora::cli {

namespace {

// Notices of kind Warning get a "warning: " prefix. Others are printed bare, in the chosen
// language.
void printNotices(Context& ctx, const project::FileReport& report, const Language& language) {
    for (const auto& n : report.notices) {
        *ctx.err << "velmora-cli: " << (n.kind == Prompts::Kind::Warning ? "warning: " : "")
                 << text::cp1252ToUtf8(language.text(n.message, n.arguments)) << "\n";
    }
}

} // namespace

// Exit codes: 2 for usage, language or load failures, 1 for an unused slot or a failed write, and
// 0 when the program file is written.
int runExportProgram(Context& ctx) {
    const char* usage = "usage: velmora-cli export-program FILE.vlp OUT.vlm [--slot N]\n";
    std::vector<std::string> files;
    int slot = 1;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (a == "--slot") {
            // --slot needs a digits-only value. Values above kProgramSlots are clamped to
            // kProgramSlots + 1, so the cast to int cannot overflow and the slot check below still
            // rejects them.
            const auto n = i + 1 < ctx.args.size() && text::isDigits(ctx.args[i + 1])
                               ? text::parseInteger(ctx.args[i + 1])
                               : std::nullopt;
            if (!n) {
                *ctx.err << usage;
                return 2;
            }
            slot = *n > project::kProgramSlots ? project::kProgramSlots + 1 : static_cast<int>(*n);
            ++i;
        } else if (!a.starts_with("--")) {
            files.push_back(a);
        } else {
            *ctx.err << usage;
            return 2;
        }
    }
    // Exactly the project file and the output file are required.
    if (files.size() != 2) {
        *ctx.err << usage;
        return 2;
    }
    const auto language = loadLanguage(ctx);
    if (!language) {
        return 2;
    }
    Context load = ctx;
    load.args = {files[0]};
    project::Project project;
    ladder::TPrograma edited;
    if (!loadProject(load, project, edited)) {
        return 2;
    }
    // The slot must be between 1 and programCount. For example, --slot 0 is rejected here.
    if (slot < 1 || slot > project.record.programCount) {
        *ctx.err << "velmora-cli: " << files[0] << ": slot " << slot
                 << " is not in use (slots 1 to " << project.record.programCount << ")\n";
        return 1;
    }
    const project::FileReport written =
        project::exportaPrograma(files[1], project.record.program(slot));
    printNotices(ctx, written, *language);
    return written.ok ? 0 : 1;
}

// Exit codes: 2 for usage, language or read failures, 1 for a refused import or a failed save, and
// 0 with "slot<TAB>name" on stdout.
int runImportProgram(Context& ctx) {
    const char* usage = "usage: velmora-cli import-program FILE.vlp IN.vlm\n";
    if (ctx.args.size() != 2 || ctx.args[0].starts_with("--") || ctx.args[1].starts_with("--")) {
        *ctx.err << usage;
        return 2;
    }
    const auto language = loadLanguage(ctx);
    if (!language) {
        return 2;
    }
    const std::filesystem::path file = ctx.args[0];
    project::Project project;
    ladder::TPrograma edited;
    // CarregaProjeto is called directly, not loadProject, so the file layout it reports can be
    // reused when saving.
    const project::LoadResult read = project::CarregaProjeto(file, project, edited);
    if (!read.ok) {
        printNotices(ctx, read, *language);
        return 2;
    }
    const project::ImportResult imported = project::importaPrograma(ctx.args[1], project.record);
    if (!imported.added()) {
        *ctx.err << "velmora-cli: "
                 << text::cp1252ToUtf8(project::importRefusalText(imported, *language)) << "\n";
        return 1;
    }
    project::SaveOptions options;
    // The file is saved in the layout it was read in: a plain file stays plain, and any other
    // layout is written scrambled.
    options.scrambled = read.layout != project::FileLayout::Plain;
    const project::FileReport saved = project::SalvaProjeto(file, project, edited, options);
    printNotices(ctx, saved, *language);
    if (!saved.ok) {
        return 1;
    }
    *ctx.out << imported.slot << "\t" << text::cp1252ToUtf8(imported.name) << "\n";
    return 0;
}

} // namespace velmora::cli
