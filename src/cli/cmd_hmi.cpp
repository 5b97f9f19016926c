// velmora-cli hmi FILE [--text | --standalone]: the operator-panel program of a project (.vlp)
// or of a stand-alone HMI file (.IHM) as an outline, or in either of its text forms.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/hmi/hmi_text.h"
#include "core/project/hmi_section.h"
#include "core/project/project_file.h"
#include "core/text/cp1252.h"
#include "core/text/fs_text.h"
#include "core/text/line_file.h"
#include "core/text/strings.h"

#include <ostream>

namespace velmora::cli {

namespace {

constexpr const char* kUsage = "usage: velmora-cli hmi FILE.vlp|FILE.IHM [--text|--standalone]\n";

// Language is loaded for each notice. When none loads, this function prints nothing for the
// notice.
void printNotice(Context& ctx, const project::Notice& n) {
    if (const auto language = loadLanguage(ctx)) {
        *ctx.err << "velmora-cli: " << text::cp1252ToUtf8(language->text(n.message, n.arguments))
                 << "\n";
    }
}

// The program of the file, and the name of its project; false after saying why there is none.
bool loadProgram(Context& ctx, const std::filesystem::path& path, hmi::tprog_ihm& program,
                 std::string& projectName) {
    // For a project, the whole project is loaded, its panel program is moved out and the project's
    // recorded name is used.
    if (project::isProjectFileName(path)) {
        project::Project project;
        ladder::TPrograma edited;
        const project::LoadResult r = project::CarregaProjeto(path, project, edited);
        if (!r.ok) {
            for (const auto& n : r.notices) {
                printNotice(ctx, n);
            }
            return false;
        }
        program = std::move(project.hmi);
        projectName = project.record.name;
        return true;
    }
    // For an .IHM file, the name is the file stem: "Line1.IHM" gives "Line1". It is passed on to
    // the import.
    projectName = text::pathText(path.stem());
    hmi::HmiReadResult r = hmi::ImportaIHM(path, projectName);
    if (!r) {
        std::string arguments = project::pathArgument(path);
        // Only on a read failure is the reason added, as a second argument after ';'.
        if (r.message == project::kMsgHmiCannotRead) {
            arguments += ";" + project::messageArgument(r.reason);
        }
        printNotice(ctx, project::Notice{Prompts::Kind::Error, r.message, arguments});
        return false;
    }
    program = std::move(*r.program);
    return true;
}

} // namespace

// Flags may come anywhere. A second positional argument clears the path and ends the loop, which
// leads to the usage message.
int runHmi(Context& ctx) {
    std::optional<std::string> path;
    bool textForm = false;
    bool standAlone = false;
    for (const auto& a : ctx.args) {
        if (a == "--text") {
            textForm = true;
        } else if (a == "--standalone") {
            standAlone = true;
        } else if (!path) {
            path = a;
        } else {
            path.reset();
            break;
        }
    }
    // The .ihm extension is matched without regard to case, so ".IHM" and ".ihm" are both
    // accepted.
    const bool known =
        path && (project::isProjectFileName(*path) || text::endsWithIgnoreCase(*path, ".ihm"));
    // --text and --standalone together are refused with the usage message.
    if (!known || (textForm && standAlone)) {
        *ctx.err << kUsage;
        return 2;
    }
    hmi::tprog_ihm program;
    std::string projectName;
    if (!loadProgram(ctx, *path, program, projectName)) {
        return 2;
    }
    // The two text forms are joined with CR LF and written without UTF-8 conversion. Only the
    // outline is converted line by line.
    if (textForm) {
        *ctx.out << text::joinCrLf(hmi::LinhasIHM(program));
    } else if (standAlone) {
        *ctx.out << text::joinCrLf(hmi::linhasIHMAvulso(program, projectName));
    } else {
        for (const auto& line : hmi::hmiOutline(program)) {
            *ctx.out << text::cp1252ToUtf8(line) << "\n";
        }
    }
    return 0;
}

} // namespace velmora::cli
