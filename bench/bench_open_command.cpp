// Opening a 999-logic project by the open command, from the command to the end of the layout
// pass (the opening window's timer ticks excluded: the load runs at once). Target: under 50 ms.
#include "core/ladder/drawing/ladder_layout.h"
#include "core/ladder/model/program.h"
#include "core/project/project_commands.h"
#include "core/workspace.h"

#include "counting_canvas.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace velmora;
using bench::CountingCanvas;

// Every question is answered No and every input request gets no value, so the open command never
// waits on a person inside the timed loop.
class SilentPrompts : public Prompts {
public:
    Answer ask(Kind, const std::string&, Buttons) override { return Answer::No; }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::nullopt;
    }
};

// Each of the three dialogs returns an empty optional; the benchmark hands the project's path
// straight to AbreRecente instead.
class NoDialogs : public FileDialogs {
public:
    std::optional<std::filesystem::path> openFile(const Request&) override { return {}; }
    std::optional<std::filesystem::path> saveFile(const Request&) override { return {}; }
    std::optional<std::filesystem::path> chooseFolder(const Request&) override { return {}; }
};

// 999 logics of a contact row and a coil, with a title and a comment each.
std::filesystem::path writeBigProject() {
    project::Project project;
    ladder::TPrograma p;
    // Logics are numbered from 1, so the loop below fills indexes 1 through kMaxLogics.
    ladder::setLogicCount(p, ladder::kMaxLogics);
    for (int q = 1; q <= p.count(); ++q) {
        auto& logic = p.logic(q);
        for (int c = 0; c < 9; ++c) {
            logic.element(c, 0).set(c == 0 ? "CNA1001010#%I0.0" : "CRT1001000");
        }
        // q % 8 spreads the coils over %Q0.0 to %Q0.7; logic 13, for example, gets %Q0.5.
        logic.element(9, 0).set("BOB1001000#%Q0." + std::to_string(q % 8));
        logic.setTitle("Logica " + std::to_string(q));
        logic.setComment("Liga a bomba quando o nivel baixa");
    }
    p.setName("Principal");
    // The process id in the file name keeps two benchmark processes from writing the same
    // temporary file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("velmora-bench-open-" + std::to_string(::getpid()) + ".vlp");
    project::SalvaProjeto(path, project, p);
    return path;
}

void BM_OpenProject999ToLayout(benchmark::State& state) {
    const auto path = writeBigProject();
    Workspace ws;
    // The home folder is the temporary file's folder.
    ws.home.path = path.parent_path();
    SilentPrompts prompts;
    NoDialogs files;
    project::ImmediateOpening opening;
    project::ProjectEnv env{ws, prompts, files, opening, {}, {}, {}};
    ladder::NoMonitoring monitor;
    CountingCanvas canvas;
    for (auto _ : state) {
        // Every iteration opens the same file into the same workspace. The run stops with an error
        // unless the command reports done and all kMaxLogics logics arrived.
        const project::CommandResult r = project::AbreRecente(env, path);
        if (!r.done || ws.ladder.program.count() != ladder::kMaxLogics) {
            state.SkipWithError("open failed");
            break;
        }
        // The page state is built anew on each iteration, so the layout pass keeps nothing from an
        // earlier pass.
        ladder::LadderPageState page;
        ladder::LadderPageSources src{ws.ladder.program, ws.ladder.workingCopy, ws.project.symbols,
                                      ws.language, monitor};
        benchmark::DoNotOptimize(ladder::Desenha(page, src, canvas, {1005, 900}, 1020));
    }
    // This is reached after the error break too, so the temporary file is removed either way.
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenProject999ToLayout)->Unit(benchmark::kMillisecond);

} // namespace
