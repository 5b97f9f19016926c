#pragma once

// The download and upload commands over the session's workspace: what the tool buttons
// TbDownLoad and TbUpload (and the menu items miDownLoad and miUpLoad) do, for the window and
// the command line alike. The progress window (TFrmLoad) and the instruction list's memo are
// the window's side, reached through TransferView.

#include "core/comm/download.h"
#include "core/comm/procedures.h"
#include "core/comm/upload.h"
#include "core/compiler/consistency.h"
#include "core/project/project_commands.h"
#include "core/seams/clock.h"
#include "core/seams/prompts.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
struct Workspace;
}

namespace velmora::comm {

inline constexpr int kMsgNavigationName = 333;
inline constexpr int kMsgSaveModified = 75;

// The window's side of a transfer, all optional.
struct TransferView {
    // TFrmLoad shown: its animation runs forward for a download, backward for an upload.
    std::function<void(bool download)> show;
    std::function<void(int position, int maximum)> progress;
    // The transfer is over: the window closes (after "DownLoad Concluido !!!" on success).
    std::function<void(bool complete)> close;
    // MemoHexa of the instruction list window.
    std::function<void()> memoCleared;
    std::function<void(const std::string& line)> memoLine;
    // The download's consistency check shows its warnings here (none: no check).
    compiler::WarningWindow warnings;
    // The panel page being edited no longer matches its stored image.
    std::function<bool()> pageChanged;
    // Saves the open project. With it, a modified project is offered for saving (75) before
    // a transfer starts; without it nothing is asked.
    std::function<void()> save;
};

// What a transfer did, filled as it goes (kept alive by the caller's shared pointer).
struct TransferOutcome {
    bool complete = false;
    int frames = 0;                    // download: frames sent from "begin download" on
    int codeBytes = 0;                 // download: code bytes in those frames
    int logics = 0;                    // upload: logics rebuilt
    std::vector<std::string> notDrawn; // upload: lines the rebuild could not draw
};

// Download: refused (233) while a logic is open for editing, and whenever the prepared image
// cannot be sent (every reason in a box); otherwise the model is read, 261 asked and the image
// sent. `mapFile` is the memory map read again once the model is known.
Comando TbDownLoadClick(Workspace& ws, Prompts& prompts, const Clock& clock,
                        const std::filesystem::path& mapFile,
                        std::shared_ptr<TransferOutcome> outcome = nullptr, TransferView view = {});

// Upload: only idle and connected; `dialog` is the new-project dialog (the controller's model
// fixed). The open project is replaced only when the whole upload has come and the new one
// has been saved.
Comando TbUploadClick(Workspace& ws, Prompts& prompts, const project::NewProjectDialog& dialog,
                      const std::filesystem::path& mapFile,
                      std::shared_ptr<TransferOutcome> outcome = nullptr, TransferView view = {});

} // namespace velmora::comm
