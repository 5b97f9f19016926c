/*
 * Carries out the main window's project commands on the shared Workspace and returns CommandResult
 * flags that tell the view what to redraw. Most commands follow one order: refuse while a logic is
 * open, ask the save question through PerguntaSalvar, pick a file through the dialogs, then either
 * write through SalvaProjeto or load through the Opening window into a separate Project. The
 * workspace changes only after the write or load succeeds. ws.session holds the shared state:
 * projectOpen, projectFolder (where the next dialog starts) and olderLayoutUnsaved (which makes
 * the next save ask before replacing the file).
 */
#include "core/project/project_commands.h"

#include "core/hmi/hmi_program.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_limits.h"
#include "core/text/strings.h"
#include "core/workspace.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace velmora::project {

namespace {

// Message numbers looked up in ws.language: 75 is the save question, 225 asks to close the logic
// first, 235 reports a recent file that is gone, and 247 refuses a save while a logic is open.
constexpr int kMsgSaveChanges = 75;
constexpr int kMsgCloseLogicFirst = 225;
constexpr int kMsgRecentMissing = 235;
constexpr int kMsgCannotSaveOpenLogic = 247;

// The cast to unsigned char keeps bytes of 128 and above from reaching std::tolower as negative
// values, which is undefined behaviour.
char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The sizes are compared first, so std::equal never reads past the end of b; "ZT640" and "zt640"
// compare equal.
bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

std::string text(const Workspace& ws, int number, std::string_view arguments = {}) {
    return ws.language.text(number, arguments);
}

// An empty projectFolder means no project folder is known yet, so dialogs start in the home
// projects folder.
std::filesystem::path currentFolder(const Workspace& ws) {
    return ws.session.projectFolder.empty() ? ws.home.projects() : ws.session.projectFolder;
}

// The open logic differs from its stored logic (uncommitted edits).
bool openLogicEdited(const Workspace& ws) {
    // openLogic() returns 0 when no logic is open; otherwise the working copy is compared with the
    // logic stored under that number.
    const int n = ws.ladder.openLogic();
    return n != 0 && !ladder::LogicasIguais(ws.ladder.workingCopy, ws.ladder.program.logic(n));
}

// Commands that must not run while a logic is open say so (message 225).
bool refusedWhileLogicOpen(ProjectEnv& env) {
    // Returns true only after showing message 225, so each caller can simply return early.
    if (!env.ws.ladder.isOpen()) {
        return false;
    }
    env.prompts.information(text(env.ws, kMsgCloseLogicFirst));
    return true;
}

// Every kind other than "LD" (an "ML" project, for example) opens on the instruction-list page.
NotebookPage pageOfKind(std::string_view kind) {
    return kind == "LD" ? NotebookPage::Ladder : NotebookPage::InstructionList;
}

// Heads the recent list with `path`. A path the settings file cannot hold (one with a line
// break) is refused and stays out of the list; the project itself is not affected by that.
void rememberRecent(Workspace& ws, const std::filesystem::path& path) {
    // A refused path is not an error for the command, so the result of AtualizaRecentes is
    // discarded on purpose.
    static_cast<void>(AtualizaRecentes(ws.settings, path.string()));
}

// Writes the open project to `path`; on success the folder and the recent list follow.
bool writeProject(ProjectEnv& env, const std::filesystem::path& path, CommandResult& result) {
    // The report is shown whether or not the write worked, because a successful save can still
    // carry warnings such as dropped cells or cleaned sections.
    Workspace& ws = env.ws;
    SaveOptions options;
    options.onSaved = [&ws](const std::filesystem::path& saved) { rememberRecent(ws, saved); };
    const FileReport report = SalvaProjeto(path, ws.project, ws.ladder.program, options);
    showReport(report, ws.language, env.prompts);
    if (!report.ok) {
        return false;
    }
    // Once written, the project is in the new layout, so olderLayoutUnsaved is cleared and later
    // saves stop asking before replacing the file.
    ws.session.projectFolder = path.parent_path();
    ws.session.olderLayoutUnsaved = false;
    result.recentMenu = true;
    return true;
}

// Save step 2: an open empty logic goes as Enter removes it; any other open logic refuses the
// save (message 247). False when the save must not go on.
bool closeOpenLogicForSave(ProjectEnv& env, CommandResult& result) {
    Workspace& ws = env.ws;
    if (!ws.ladder.isOpen()) {
        return true;
    }
    // A logic with used rows would lose its edits, and the only logic cannot be removed without
    // emptying the program, so both cases refuse the save.
    if (ladder::LinhasUsadas(ws.ladder.workingCopy) > 0 || ws.ladder.program.count() < 2) {
        env.prompts.information(text(ws, kMsgCannotSaveOpenLogic));
        return false;
    }
    // Empty and not the only logic: Enter removes it (and renumbers the jumps after it).
    const ladder::ViewUpdate update =
        ws.ladder.confirmByEnter([](ladder::TLogica&) { return true; }, env.prompts, ws.language);
    // Only a removal that changed the program marks the project modified; the ladder is redrawn in
    // either case.
    if (update.modified) {
        ws.project.record.modified = true;
    }
    result.layout = true;
    return true;
}

// Message 243 for `path` (an information box with Yes and No): true on Yes.
bool confirmReplace(ProjectEnv& env, const std::filesystem::path& path) {
    return env.prompts.ask(Prompts::Kind::Information,
                           text(env.ws, msg::kConfirmReplaceFile, pathArgument(path.filename())),
                           Prompts::Buttons::YesNo) == Prompts::Answer::Yes;
}

// The state every successful open leaves, once the file is read.
void applyLoaded(Workspace& ws, Project&& loaded, const std::filesystem::path& path,
                 FileLayout layout) {
    // The loaded project is moved in first, because every later step reads from ws.project.record.
    ws.project = std::move(loaded);
    ws.project.record.modified = false;
    ws.ladder.reset();
    ws.ladder.program = ws.project.record.program(1); // the main program, whatever the layout
    ws.ladderEditor = {};                             // no marked area, cursor home
    // Operand limits are recomputed from the operand map, so values left over from the previous
    // project are not kept.
    ws.operands.limits = LimitesOperandos(ws.operands.map);
    rememberRecent(ws, path);
    ws.session.projectOpen = true;
    ws.session.logicClipboardFilled = false;
    ws.session.projectFolder = path.parent_path();
    // Set only for the older layout, so SalvaProjetoComando asks before the first save overwrites
    // that file.
    ws.session.olderLayoutUnsaved = layout == FileLayout::Older;
    ws.session.page = pageOfKind(ws.project.record.kind);
}

} // namespace

// ---- The new-project dialog's rules ----

std::string modelKey(std::string_view model) {
    // Only the ' ' character is removed; tabs and other blanks stay, so "ZT 640" becomes "ZT640".
    std::string key;
    for (const char c : model) {
        if (c != ' ') {
            key += c;
        }
    }
    return key;
}

bool sameModel(std::string_view a, std::string_view b) {
    return equalNoCase(modelKey(a), modelKey(b));
}

// Both the shown item and its blank-free form are tried, so "zt 640" and "ZT640" both give
// "ZT640"; text outside the list gives nothing.
std::optional<std::string> modelFromList(std::string_view textValue) {
    for (const std::string_view item : kModelItems) {
        if (equalNoCase(item, textValue) || equalNoCase(modelKey(item), textValue)) {
            return modelKey(item);
        }
    }
    return std::nullopt;
}

bool projectNameKeyAccepted(char key) {
    // The u < 128 guard limits isalnum to ASCII, so accented letters are refused whatever the
    // locale is.
    const auto u = static_cast<unsigned char>(key);
    return (u < 128 && std::isalnum(u) != 0) || key == ' ' || key == '_' || key == '-' ||
           key == '\b';
}

NameCheck checkProjectName(std::string_view name) {
    // npos here covers both the empty name and a name made only of blanks.
    if (name.find_first_not_of(' ') == std::string_view::npos) {
        return NameCheck::Empty;
    }
    // The capacity is counted in bytes, and this check runs before the character check.
    if (name.size() > kProjectNameCapacity) {
        return NameCheck::Invalid;
    }
    for (const char c : name) {
        // Backspace is accepted as a key but is invalid inside a name, because pasted text could
        // contain it.
        if (c == '\b' || !projectNameKeyAccepted(c)) {
            return NameCheck::Invalid;
        }
    }
    return NameCheck::Ok;
}

std::filesystem::path projectFileFor(const std::filesystem::path& folder, std::string_view name) {
    return folder / (std::string(name) + ".vlp");
}

std::optional<std::filesystem::path> existingProjectFile(const std::filesystem::path& folder,
                                                         std::string_view name) {
    // The folder is scanned with a case-insensitive comparison, so "Tank" finds "TANK.VLP" even on
    // a case-sensitive file system.
    const std::string wanted = std::string(name) + ".vlp";
    std::error_code ec;
    // A folder that is missing or cannot be read sets ec and ends the loop, giving nothing rather
    // than an error.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (equalNoCase(it->path().filename().string(), wanted)) {
            return it->path();
        }
    }
    return std::nullopt;
}

NewProjectOk newProjectOk(std::string_view name, const std::filesystem::path& folder) {
    // The name is checked before the folder, so an invalid name is refused without any look at the
    // disk.
    switch (checkProjectName(name)) {
    case NameCheck::Empty:
        return NewProjectOk::RefuseEmpty;
    case NameCheck::Invalid:
        return NewProjectOk::RefuseInvalid;
    case NameCheck::Ok:
        break;
    }
    return existingProjectFile(folder, name) ? NewProjectOk::AskReplace : NewProjectOk::Accept;
}

Project novoProjetoDe(const NewProjectData& data) {
    Project p;
    // The record is reset first, so every field not set below has its default value.
    resetProject(p.record);
    TProjeto& r = p.record;
    r.name = data.name; // uncut: it names the file
    r.location = data.folder;
    // The author is cut to its capacity, but the name is not, because the name gives the file
    // name.
    r.author = text::cut(data.author, kAuthorCapacity);
    r.model = data.model;
    r.config = configGeralPadrao();
    r.kind = "LD";
    r.program(1).slot = 1;
    r.program(1).setName(data.name + " 01");
    p.hmi = hmi::NovoProgramaIHM();
    p.hmi.name = text::cut(data.name, hmi::kProgramNameCapacity);
    return p;
}

// ---- The opening window ----

TimedOpening::TimedOpening(Timers& timers, std::function<void()> showModal,
                           std::function<void()> close)
    : timers_(timers), showModal_(std::move(showModal)), close_(std::move(close)) {
    // The handler captures this and ignores other timer ids, so the object must outlive its
    // registration with timers_.
    timers_.onTimer([this](int id) {
        if (id == kTimerId) {
            tick();
        }
    });
}

void TimedOpening::run(const std::function<void()>& load) {
    load_ = load;
    // Setting ticks_ to 0 marks the window as active; showModal_ returns only after tick() has
    // called close_.
    ticks_ = 0;
    timers_.start(kTimerId, kIntervalMs, true);
    showModal_();
}

void TimedOpening::tick() {
    // A negative count means the window is not running, so ticks that arrive after closing are
    // ignored.
    if (ticks_ < 0) {
        return;
    }
    ++ticks_;
    // The first tick (ticks_ 1) runs the load while the window is shown; the second (ticks_ 2)
    // stops the timer, drops the load and closes the window, which lets run return.
    if (ticks_ == 1) {
        load_();
        return;
    }
    timers_.stop(kTimerId);
    ticks_ = -1;
    load_ = nullptr;
    close_();
}

// ---- The commands ----

FileDialogs::Request projectFileRequest(std::string title, std::filesystem::path folder,
                                        std::string fileName) {
    FileDialogs::Request r;
    r.title = std::move(title);
    r.initialFolder = std::move(folder);
    r.fileName = std::move(fileName);
    // The filter and default suffix make the dialog show and complete only .vlp files.
    r.filters = {{"Projetos Velmora", {"*.vlp"}}};
    r.defaultSuffix = "vlp";
    return r;
}

SaveAnswer PerguntaSalvar(ProjectEnv& env, Prompts::Buttons buttons, bool openLogicCounts) {
    Workspace& ws = env.ws;
    // With no project open there is nothing to lose, so the caller goes on without a question.
    if (!ws.session.projectOpen) {
        return SaveAnswer::Go;
    }
    const bool modified = ws.project.record.modified || (openLogicCounts && openLogicEdited(ws));
    if (!modified) {
        return SaveAnswer::Go;
    }
    switch (env.prompts.ask(Prompts::Kind::Confirmation, text(ws, kMsgSaveChanges), buttons)) {
    case Prompts::Answer::Yes:
        // After Yes, the outcome depends on the save itself; a refused or failed save stops the
        // caller.
        return SalvaProjetoComando(env).done ? SaveAnswer::Go : SaveAnswer::Stop;
    case Prompts::Answer::No:
        return SaveAnswer::Go;
    // Cancel, and any other answer, counts as Stop.
    default:
        return SaveAnswer::Stop;
    }
}

CommandResult SalvaProjetoComando(ProjectEnv& env) {
    CommandResult result;
    Workspace& ws = env.ws;
    // The open logic is dealt with before anything else, and an empty logic may be removed here
    // even if the save later fails.
    if (!ws.session.projectOpen || !closeOpenLogicForSave(env, result)) {
        return result;
    }
    const std::filesystem::path path = ws.project.record.filePath();
    // A project opened from the older layout would have its file rewritten in the new layout, so
    // an existing file is confirmed first.
    if (ws.session.olderLayoutUnsaved) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec) && !confirmReplace(env, path)) {
            return result;
        }
    }
    result.done = writeProject(env, path, result);
    return result;
}

CommandResult SalvaComo(ProjectEnv& env) {
    CommandResult result;
    Workspace& ws = env.ws;
    if (!ws.session.projectOpen || !closeOpenLogicForSave(env, result)) {
        return result;
    }
    const auto chosen = env.files.saveFile(
        projectFileRequest("Salvando", currentFolder(ws), ws.project.record.name));
    // A choice with no file name (a bare folder) ends the command.
    if (!chosen || chosen->filename().empty()) {
        return result;
    }
    std::string name = chosen->filename().string();
    // The suffix is removed in any letter case, so "Tank.VLP" gives "Tank", and projectFileFor
    // then adds ".vlp" again.
    if (isProjectFileName(name)) {
        name.resize(name.size() - 4);
    }
    // A file name of only ".vlp" leaves an empty name, and nothing is saved.
    if (name.empty()) {
        return result;
    }
    const std::filesystem::path folder = chosen->parent_path();
    const std::filesystem::path path = projectFileFor(folder, name);
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !confirmReplace(env, path)) {
        return result;
    }
    // The error is ignored here, because a folder that could not be made makes the write fail and
    // show its own error.
    std::filesystem::create_directories(folder, ec); // a failure shows in the write
    TProjeto& r = ws.project.record;
    std::string oldName = r.name;
    std::filesystem::path oldLocation = r.location;
    // The record takes the new name and folder before the write, and gets the old ones back if the
    // write fails, so the project stays tied to its previous file.
    r.name = name;
    r.location = folder;
    if (!writeProject(env, path, result)) {
        r.name = std::move(oldName);
        r.location = std::move(oldLocation);
        return result;
    }
    result.done = true;
    // The title is refreshed, because the project name may have changed.
    result.title = true;
    return result;
}

CommandResult CarregaNoWorkspace(ProjectEnv& env, const std::filesystem::path& path) {
    CommandResult result;
    // The lambda writes result by reference; this is sound because run returns only after the load
    // has run, either at once or after the opening window closes.
    env.opening.run([&] {
        Workspace& ws = env.ws;
        // The file is read into a separate Project, so a load that fails leaves the workspace
        // exactly as it was.
        Project loaded;
        ladder::TPrograma edited;
        const LoadResult read = CarregaProjeto(path, loaded, edited);
        showReport(read, ws.language, env.prompts);
        if (!read.ok) {
            return; // the error said it; nothing changed
        }
        applyLoaded(ws, std::move(loaded), path, read.layout);
        result.done = true;
        result.layout = true;
        result.recentMenu = true;
        result.title = true;
        result.page = ws.session.page;
    });
    return result;
}

CommandResult AbreProjeto(ProjectEnv& env) {
    Workspace& ws = env.ws;
    // The logic check comes before the save question, so no question is asked while a logic is
    // still open.
    if (refusedWhileLogicOpen(env) ||
        PerguntaSalvar(env, Prompts::Buttons::YesNo) == SaveAnswer::Stop) {
        return {};
    }
    const std::filesystem::path folder = currentFolder(ws);
    std::error_code ec;
    // The folder is created so the dialog can start in it even on a first run.
    std::filesystem::create_directories(folder, ec);
    const auto chosen = env.files.openFile(projectFileRequest("", folder, ""));
    if (!chosen) {
        return {};
    }
    ws.session.projectFolder = chosen->parent_path();
    ws.session.logicClipboardFilled = false;
    // The save question is asked again once a file is chosen, just before the load.
    if (PerguntaSalvar(env, Prompts::Buttons::YesNo) == SaveAnswer::Stop) {
        return {};
    }
    return CarregaNoWorkspace(env, *chosen);
}

CommandResult AbreProjetoDe(ProjectEnv& env, const std::filesystem::path& path) {
    if (refusedWhileLogicOpen(env) ||
        PerguntaSalvar(env, Prompts::Buttons::YesNo) == SaveAnswer::Stop) {
        return {};
    }
    // No dialog is shown: the path is given, and its folder becomes the start of later dialogs.
    env.ws.session.projectFolder = path.parent_path();
    env.ws.session.logicClipboardFilled = false;
    return CarregaNoWorkspace(env, path);
}

CommandResult AbreRecente(ProjectEnv& env, const std::filesystem::path& path) {
    if (refusedWhileLogicOpen(env)) {
        return {};
    }
    std::error_code ec;
    // The file is checked before the save question, so a stale recent entry shows message 235
    // without asking anything.
    if (!std::filesystem::is_regular_file(path, ec)) {
        env.prompts.information(text(env.ws, kMsgRecentMissing));
        return {};
    }
    if (PerguntaSalvar(env, Prompts::Buttons::YesNo) == SaveAnswer::Stop) {
        return {};
    }
    return CarregaNoWorkspace(env, path);
}

CommandResult FechaProjeto(ProjectEnv& env) {
    CommandResult result;
    Workspace& ws = env.ws;
    // Close only does something while a project is open.
    if (!ws.session.projectOpen || refusedWhileLogicOpen(env) ||
        PerguntaSalvar(env, Prompts::Buttons::YesNo) == SaveAnswer::Stop) {
        return result;
    }
    // Only the session flags and the page change; ws.project keeps its data until another project
    // is loaded or created.
    ws.session.projectOpen = false;
    ws.session.page = NotebookPage::Start;
    result.done = true;
    result.title = true;
    result.page = NotebookPage::Start;
    return result;
}

CommandResult NovoProjeto(ProjectEnv& env) {
    CommandResult result;
    Workspace& ws = env.ws;
    if (refusedWhileLogicOpen(env) ||
        PerguntaSalvar(env, Prompts::Buttons::YesNoCancel) == SaveAnswer::Stop) {
        return result;
    }
    // Without a dialog hooked in, the command does nothing.
    if (!env.newProjectDialog) {
        return result;
    }
    const std::optional<NewProjectData> data = env.newProjectDialog(NewProjectDialogMode{});
    if (!data) {
        return result;
    }
    // Built aside and saved at once: a project that cannot be written replaces nothing.
    Project created = novoProjetoDe(*data);
    ladder::TPrograma edited = created.record.program(1);
    SaveOptions options;
    options.onSaved = [&ws](const std::filesystem::path& saved) { rememberRecent(ws, saved); };
    const std::filesystem::path path = created.record.filePath();
    // The new project is written to disk before it replaces the workspace, so a failed write
    // leaves the old project open.
    const FileReport report = SalvaProjeto(path, created, edited, options);
    showReport(report, ws.language, env.prompts);
    if (!report.ok) {
        return result;
    }
    ws.project = std::move(created);
    ws.project.record.modified = false;
    ws.ladder.reset();
    ws.ladder.program = ws.project.record.program(1);
    // Logic 1 is opened at once, so a new project starts in the ladder editor.
    ws.ladder.AbreLogica(1);
    ws.ladderEditor = {};
    ws.operands.limits = LimitesOperandos(ws.operands.map);
    ws.session.projectOpen = true;
    ws.session.logicClipboardFilled = false;
    ws.session.projectFolder = path.parent_path();
    ws.session.olderLayoutUnsaved = false;
    ws.session.page = NotebookPage::Ladder;
    result.done = true;
    result.layout = true;
    result.recentMenu = true;
    result.title = true;
    result.page = NotebookPage::Ladder;
    return result;
}

bool PodeFechar(ProjectEnv& env) {
    // While online monitoring runs, the close is always refused.
    if (env.monitoringRunning && env.monitoringRunning()) {
        return false;
    }
    Workspace& ws = env.ws;
    // A changed HMI page has no modified flag of its own, so it marks the whole project modified
    // to make the save question appear.
    if (ws.session.projectOpen && env.hmiPageChanged && env.hmiPageChanged()) {
        ws.project.record.modified = true;
    }
    // openLogicCounts is true here, so uncommitted edits in an open logic also cause the question.
    if (PerguntaSalvar(env, Prompts::Buttons::YesNoCancel, true) == SaveAnswer::Stop) {
        return false;
    }
    ws.session.page = NotebookPage::Start;
    return true;
}

} // namespace velmora::project
