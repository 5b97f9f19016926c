#pragma once

// The upload as a procedure of the link (mode upload): the model (91), the new project's data,
// the header (35), the code lines (11, 13, 15), the pages (59, 61, 63), the timer and counter
// settings (33), the strings (81, 83, 85) and the recipes (101, 75, 77, 79). Everything goes
// into a project built aside; only when the last answer has come is the ladder rebuilt, the
// new project saved to its file and the header recorded in its history, and then it is handed
// over to replace the open one. A failure leaves the open project and every file as they were.
// Each step takes only its own answer; an answer of impossible length or a continuation byte
// other than 0 or 1 ends the transfer at once. The upload never resends.

#include "core/comm/cabecalho.h"
#include "core/comm/code_tables.h"
#include "core/comm/procedimento.h"
#include "core/operands/memory_map.h"
#include "core/project/project_commands.h"
#include "core/project/projeto.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::comm {

inline constexpr int kMaxUploadPages = 255;

struct UploadHooks {
    // The memory map read again once the model is known; false stops the upload. The upload
    // decodes with `map` afterwards.
    std::function<bool()> reloadMap;
    // The new-project dialog with the controller's model fixed; nothing when cancelled.
    project::NewProjectDialog projectData;
    // A box with its arguments (776, 777, 779, the decoder's messages, a failed save).
    std::function<void(int message, const std::string& arguments)> box;
    std::function<void(int position, int maximum)> progress;
    // The finished project, saved and recorded: it replaces the open one. `notDrawn` lists the
    // lines the rebuild could not draw, `logics` how many logics it rebuilt.
    std::function<void(project::Project&& project, int logics,
                       const std::vector<std::string>& notDrawn)>
        adopt;
    // The upload is over: true when a project was adopted.
    std::function<void(bool complete)> finished;
};

struct UploadSettings {
    std::filesystem::path mapFile; // named when it cannot be read again
    std::string navigationName = "Navegacao";
};

class Upload final : public Procedimento {
public:
    // `map` is the memory map (read again by reloadMap before it is used); the panel's
    // navigation groups are named after `navigationName` (message 333).
    Upload(const MemoryMap& map, UploadSettings settings, UploadHooks hooks);

    Modo modo() const override { return Modo::Upload; }
    bool aceita(const FrameEvent& answer) const override;
    void avanca(const FrameEvent& answer, ControleLink& link) override;
    void abandona() override;

    int step() const { return step_; }
    int position() const { return position_; }
    int maximum() const { return maximum_; }

private:
    int awaited() const; // the answer code the step takes
    void send(ControleLink& link, std::uint8_t code, const Bytes& data = {});
    void fail(ControleLink& link, int message, const std::string& arguments);
    void badAnswer(ControleLink& link, const FrameEvent& answer);
    void advance(int amount);
    void afterCode(ControleLink& link);
    void readValues(ControleLink& link);
    void afterValues(ControleLink& link);
    void afterStrings(ControleLink& link);
    void finish(ControleLink& link);

    const MemoryMap& map_;
    UploadSettings settings_;
    UploadHooks hooks_;
    int step_ = 4;
    bool over_ = false;
    std::string model_;
    project::NewProjectData data_;
    TCabecalho header_;
    std::vector<std::string> lines_;
    Bytes pages_;
    int pageCount_ = 0;
    TimersTable timers_;
    CountersTable counters_;
    std::vector<std::string> timersFound_, countersFound_;
    std::vector<std::string> strings_;
    std::vector<std::vector<std::string>> recipeRows_; // row 0: the column operands
    int position_ = 0;
    int maximum_ = 0;
};

// Starts an upload (command 91): false when the link is busy or the frame cannot be sent.
bool IniciaUpload(ControleLink& link, const MemoryMap& map, UploadSettings settings,
                  UploadHooks hooks);

} // namespace velmora::comm
