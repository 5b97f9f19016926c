// velmora-cli new FILE.vlp [--model M] [--author A] [--replace]: writes the project the New
// project command creates (scrambled) and prints nothing.
#include "cli/cli.h"

#include "core/lang/language.h"
#include "core/project/project_commands.h"
#include "core/project/project_file.h"
#include "core/text/cp1252.h"

#include <ostream>
#include <system_error>

namespace velmora::cli {

// Exit codes: 2 for a usage error (a missing value, an unknown model, a second file or an unknown
// "--" option), 1 when the name is refused, the file exists or the save fails, and 0 on success
// with nothing on stdout.
int runNew(Context& ctx) {
    std::ostream& err = *ctx.err;
    const char* usage = "usage: velmora-cli new FILE.vlp [--model M] [--author A] [--replace]\n";
    std::optional<std::string> file;
    // The model stays at the default unless --model names one that modelFromList accepts. A later
    // --model replaces an earlier one.
    std::string model{project::kDefaultModel};
    std::string author;
    bool replace = false;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (a == "--replace") {
            replace = true;
        } else if (a == "--model" || a == "--author") {
            // A --model or --author given as the last argument has no value, so it is a usage
            // error.
            if (i + 1 >= ctx.args.size()) {
                err << usage;
                return 2;
            }
            const std::string& value = ctx.args[++i];
            if (a == "--author") {
                // The author is turned from UTF-8 into CP1252 here, so the project data always
                // holds the converted text.
                author = text::utf8ToCp1252(value);
                continue;
            }
            const auto listed = project::modelFromList(value);
            if (!listed) {
                err << "velmora-cli: unknown model \"" << value << "\" (Pelta, ZT 320 or ZT 640)\n";
                return 2;
            }
            model = *listed;
        } else if (!file && !a.starts_with("--")) {
            file = a;
        } else {
            err << usage;
            return 2;
        }
    }
    if (!file) {
        err << usage;
        return 2;
    }
    const std::filesystem::path path(*file);
    std::string name = path.filename().string();
    // The project name is the file name with its last four characters dropped when
    // isProjectFileName accepts it, so a name such as "Tank 1.vlp" becomes "Tank 1".
    if (project::isProjectFileName(name)) {
        name.resize(name.size() - 4);
    }
    if (project::checkProjectName(name) != project::NameCheck::Ok) {
        err << "velmora-cli: " << *file
            << ": the project name may hold only letters, digits, blank, _ and - (at most "
            << project::kProjectNameCapacity << ")\n";
        return 1;
    }
    // A bare file name has an empty parent path, so "." is used and existingProjectFile still gets
    // a folder to look in.
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code ec;
    // Without --replace, the command refuses if the path itself exists or another project file
    // with this name is in the folder. If exists() fails, it reports the error through ec and
    // returns false, so that case counts as absent.
    if (!replace &&
        (std::filesystem::exists(path, ec) || project::existingProjectFile(folder, name))) {
        err << "velmora-cli: " << *file << ": the file exists (--replace writes over it)\n";
        return 1;
    }
    project::NewProjectData data{name, folder, author, model};
    project::Project created = project::novoProjetoDe(data);
    // Program slot 1 of the new project is handed to SalvaProjeto as the edited program.
    ladder::TPrograma edited = created.record.program(1);
    const project::FileReport saved = project::SalvaProjeto(path, created, edited);
    if (!saved.ok) {
        // Each notice's arguments are printed on a separate line.
        for (const auto& n : saved.notices) {
            err << "velmora-cli: " << *file
                << ": cannot write the file: " << text::cp1252ToUtf8(n.arguments) << "\n";
        }
        return 1;
    }
    return 0;
}

} // namespace velmora::cli
