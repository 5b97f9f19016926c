#pragma once

// The project commands of the main window: new, open, open recent, close, save, save as and
// the question before the window closes. They work on the session's Workspace and ask through
// the seams; each says what the view must follow, and the control table does the rest.

#include "core/project/project_file.h"
#include "core/seams/file_dialogs.h"
#include "core/seams/prompts.h"
#include "core/seams/timers.h"
#include "core/session/control_states.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {
struct Workspace;
}

namespace velmora::project {

// ---- The new-project dialog's rules ----

// The model list of the dialog, as shown; a model is stored in its form without blanks.
inline constexpr std::array<std::string_view, 3> kModelItems = {"Pelta", "ZT 320", "ZT 640"};
inline constexpr std::string_view kPresetModelItem = "ZT 640";
// The stored form of a model: its blanks removed ("ZT 640" -> "ZT640").
std::string modelKey(std::string_view model);
// Two model names name the same controller: blanks removed, letter case ignored.
bool sameModel(std::string_view a, std::string_view b);
// The stored form of a list item named by `text` (the item or its form without blanks, in any
// letter case); nothing when no item matches.
std::optional<std::string> modelFromList(std::string_view text);

// A key typed into EditNome: letters, digits, blank, "_" and "-" (and backspace, '\b').
bool projectNameKeyAccepted(char key);

enum class NameCheck { Ok, Empty, Invalid };
// The whole name as OK sees it (typed or pasted): blanks only count as empty (message 458);
// any character a key would be refused for, or more than kProjectNameCapacity characters,
// is invalid (message 274).
NameCheck checkProjectName(std::string_view name);

// The project file a name gives in `folder`: folder / name + ".vlp".
std::filesystem::path projectFileFor(const std::filesystem::path& folder, std::string_view name);
// A file in `folder` named name + ".vlp" in any letter case; nothing when there is none.
std::optional<std::filesystem::path> existingProjectFile(const std::filesystem::path& folder,
                                                         std::string_view name);

// What OK does with the dialog's name and folder.
enum class NewProjectOk {
    RefuseEmpty,   // message 458, the dialog stays open
    RefuseInvalid, // message 274, the dialog stays open
    AskReplace,    // message 10: Yes accepts, No returns to the name
    Accept,        // the dialog closes with the result OK (the folder is created first)
};
NewProjectOk newProjectOk(std::string_view name, const std::filesystem::path& folder);

// What the dialog gives the command.
struct NewProjectData {
    std::string name; // the file name without ".vlp", as checked by checkProjectName
    std::filesystem::path folder;
    std::string author;
    std::string model{kDefaultModel}; // stored form, without blanks
};

// How the dialog is shown: normally with every field free; the upload presets the model it
// read from the controller and disables the choice.
struct NewProjectDialogMode {
    std::optional<std::string> fixedModel;
};
// Shows the dialog modally; the data only after an accepted OK.
using NewProjectDialog = std::function<std::optional<NewProjectData>(const NewProjectDialogMode&)>;

// The project New project creates (steps 4-8 without the window): reset record, the dialog's
// name, folder, author and model, the default configuration, kind "LD", slot 1 named name +
// " 01" (cut to 50), the default HMI program named after the project (cut to 70).
Project novoProjetoDe(const NewProjectData& data);

// ---- The opening window ----

// Runs a load while the opening window is shown. Returns once the window is closed.
class Opening {
public:
    virtual ~Opening() = default;
    virtual void run(const std::function<void()>& load) = 0;
};

// Loads at once (the command line, tests of the commands).
class ImmediateOpening : public Opening {
public:
    void run(const std::function<void()>& load) override { load(); }
};

// The opening window's timer: 300 ms, the load on its first tick, the window closed on its
// second. `showModal` shows the window and returns when `close` has closed it; both come from
// the view. The timers are the window's own (the handler is set here).
class TimedOpening : public Opening {
public:
    static constexpr int kTimerId = 1;
    static constexpr int kIntervalMs = 300;

    TimedOpening(Timers& timers, std::function<void()> showModal, std::function<void()> close);
    void run(const std::function<void()>& load) override;
    bool active() const { return ticks_ >= 0; }

private:
    void tick();
    Timers& timers_;
    std::function<void()> showModal_, close_;
    std::function<void()> load_;
    int ticks_ = -1;
};

// ---- The commands ----

// What the commands need besides the workspace.
struct ProjectEnv {
    Workspace& ws;
    Prompts& prompts;
    FileDialogs& files;
    Opening& opening;
    NewProjectDialog newProjectDialog;
    // Online monitoring runs: the window's close is refused (the monitoring closes it itself).
    std::function<bool()> monitoringRunning;
    // The current HMI page differs from its opening image.
    std::function<bool()> hmiPageChanged;
};

// What a command did that the view must follow.
struct CommandResult {
    bool done = false;                // the command went through to its end
    bool layout = false;              // run the layout pass (redraw the ladder)
    bool recentMenu = false;          // rebuild the recent entries from ws.settings.recentMenu
    bool title = false;               // the title changed
    std::optional<NotebookPage> page; // show this page
};

// The filter and suffix of the project dialogs.
FileDialogs::Request projectFileRequest(std::string title, std::filesystem::path folder,
                                        std::string fileName);

// The save question (message 75), asked only while a project is open and modified (an open
// logic that differs from its stored logic counts when `openLogicCounts`). Yes runs the save
// command. Go: the caller goes on (not modified, No, or saved); Stop: Cancel, or the save
// did not succeed.
enum class SaveAnswer { Go, Stop };
SaveAnswer PerguntaSalvar(ProjectEnv& env, Prompts::Buttons buttons, bool openLogicCounts = false);

CommandResult NovoProjeto(ProjectEnv& env);
CommandResult AbreProjeto(ProjectEnv& env);
// Open project with the file already chosen (a file named on the command line): the save
// question, then the project's folder becomes the folder of the next dialogs and it is loaded.
CommandResult AbreProjetoDe(ProjectEnv& env, const std::filesystem::path& path);
CommandResult AbreRecente(ProjectEnv& env, const std::filesystem::path& path);
CommandResult FechaProjeto(ProjectEnv& env);
CommandResult SalvaProjetoComando(ProjectEnv& env);
CommandResult SalvaComo(ProjectEnv& env);

// Opens `path` through the opening window (no question): the loading and the state after it.
CommandResult CarregaNoWorkspace(ProjectEnv& env, const std::filesystem::path& path);

// Exit and the window's close: true when the window may close (it then shows the start page).
bool PodeFechar(ProjectEnv& env);

} // namespace velmora::project
