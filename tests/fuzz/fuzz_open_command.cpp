// The open command on arbitrary bytes: whatever opens into a Workspace saves and opens again to
// the same project; whatever does not open leaves the workspace as it was.
#include "core/project/project_commands.h"
#include "core/text/atomic_file.h"
#include "core/workspace.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace velmora;

namespace {

// Every box answered No; every file dialog answers the fuzz file.
class NoPrompts : public Prompts {
public:
    Answer ask(Kind, const std::string&, Buttons buttons) override {
        return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::nullopt;
    }
};

class FixedFile : public FileDialogs {
public:
    std::filesystem::path path;
    std::optional<std::filesystem::path> openFile(const Request&) override { return path; }
    std::optional<std::filesystem::path> saveFile(const Request&) override { return path; }
    std::optional<std::filesystem::path> chooseFolder(const Request&) override {
        return path.parent_path();
    }
};

std::vector<std::string> textOf(Workspace& ws) {
    return project::projectLines(ws.project, ws.ladder.program).lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("velmora-fuzz-open-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    const std::filesystem::path file = folder / "fuzz.vlp";
    if (!text::writeFileAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size))) {
        return 0;
    }
    Workspace ws;
    ws.home.path = folder;
    NoPrompts prompts;
    FixedFile files;
    files.path = file;
    project::ImmediateOpening opening;
    project::ProjectEnv env{ws, prompts, files, opening, {}, {}, {}};

    const auto before = textOf(ws);
    if (!project::AbreProjeto(env).done) {
        if (textOf(ws) != before || ws.session.projectOpen) {
            std::abort(); // a refused file changed the workspace
        }
        return 0;
    }
    if (ws.ladder.isOpen() || ws.project.record.modified || !ws.session.projectOpen) {
        std::abort(); // the state after an open
    }
    const auto opened = textOf(ws);
    // The older layout asks before its key file is replaced: answered No, so save as the same.
    ws.session.olderLayoutUnsaved = false;
    if (!project::SalvaProjetoComando(env).done) {
        std::abort();
    }
    if (!project::AbreProjeto(env).done || textOf(ws) != opened) {
        std::abort();
    }
    return 0;
}
