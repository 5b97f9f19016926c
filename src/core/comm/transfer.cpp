/*
 * Turns the download and upload buttons into procedures started on the workspace's link. Each
 * command checks the link state, offers to save the project, then builds hooks that the running
 * procedure calls back for confirmation, progress, message boxes and the end. The hooks capture ws
 * and prompts by reference, so both must outlive the transfer. They also share the
 * TransferOutcome, which lets the caller read counts and completion after the command returns.
 * ws.linkView.completed is cleared before each start and set to the mode only when a transfer
 * completes.
 */
#include "core/comm/transfer.h"

#include "core/comm/forcing.h"
#include "core/compiler/compile_driver.h"
#include "core/lang/language.h"
#include "core/operands/operand_limits.h"
#include "core/workspace.h"

namespace velmora::comm {

namespace {

std::string texto(const Workspace& ws, int message, std::string_view arguments = {}) {
    return ws.language.text(message, arguments);
}

// The file is read into a local map first, so a failed read leaves ws.operands untouched. An empty
// path counts as success without rereading, and the limits are recomputed only from a newly read
// map.
std::function<bool()> reloadMap(Workspace& ws, const std::filesystem::path& mapFile) {
    return [&ws, mapFile] {
        if (mapFile.empty()) {
            return true;
        }
        MemoryMap map;
        if (!LeMapaMemoria(map, mapFile)) {
            return false;
        }
        ws.operands.map = map;
        ws.operands.limits = LimitesOperandos(ws.operands.map);
        return true;
    };
}

std::function<void(int, const std::string&)> boxes(Workspace& ws, Prompts& prompts) {
    return [&ws, &prompts](int message, const std::string& arguments) {
        // Only the hexa-write message is shown as a warning; every other message is shown as an
        // error box.
        if (message == msg::kDownloadHexaWrite) {
            prompts.warning(texto(ws, message, arguments));
        } else {
            prompts.error(texto(ws, message, arguments));
        }
    };
}

// A modified project is offered for saving before a transfer; a No goes on unsaved.
void offerSave(Workspace& ws, Prompts& prompts, const TransferView& view) {
    if (!view.save || !ws.session.projectOpen) {
        return;
    }
    // pageChanged is asked only when the record is not already marked modified. Declining the
    // prompt goes on without saving.
    const bool changed = ws.project.record.modified || (view.pageChanged && view.pageChanged());
    if (changed && prompts.confirm(texto(ws, kMsgSaveModified))) {
        view.save();
    }
}

} // namespace

Comando TbDownLoadClick(Workspace& ws, Prompts& prompts, const Clock& clock,
                        const std::filesystem::path& mapFile,
                        std::shared_ptr<TransferOutcome> outcome, TransferView view) {
    // An open logic is checked before the link mode, so the error box appears even when a transfer
    // is already running.
    if (ws.session.projectOpen && ws.ladder.isOpen()) {
        prompts.error(texto(ws, kMsgLogicOpen));
        return Comando::Recusado;
    }
    if (ws.link.modo() != Modo::Ocioso) {
        return Comando::Ignorado;
    }
    // The consistency check runs only when a warnings window is given; if it fails, the download
    // is refused.
    if (view.warnings && !compiler::VerificaPrograma(ws.ladder.program, view.warnings)) {
        return Comando::Recusado;
    }
    offerSave(ws, prompts, view);
    DownloadImage image =
        PreparaDownload(ws.project, {&ws.ladder.program, ws.operands.map, clock, &ws.language});
    bool refused = false;
    // Every blocking diagnostic and every preparation problem gets its own box before the refusal,
    // so all reasons are shown at once.
    for (const auto& d : image.compile) {
        if (d.blocking) {
            prompts.error(compiler::diagnosticText(d, ws.language));
            refused = true;
        }
    }
    for (const auto& p : image.problems) {
        prompts.error(texto(ws, p.message, p.arguments));
        refused = true;
    }
    if (refused || !image.sendable()) {
        return Comando::Recusado;
    }
    // The panel's texts as the image carries them are the project's string table.
    ws.project.hmiStrings.texts = image.hmiStrings;
    // A caller that passes no outcome still needs one, because the hooks write into it.
    if (!outcome) {
        outcome = std::make_shared<TransferOutcome>();
    }
    outcome->frames = static_cast<int>(image.frames.size());
    outcome->codeBytes = image.codeBytes();

    DownloadSettings settings;
    settings.simulator = modoSimulador(ws);
    settings.projectModel = ws.project.record.model;
    // An unnamed project leaves the folder and history path at their defaults.
    if (!ws.project.record.name.empty()) {
        settings.projectFolder = ws.project.record.location;
        settings.historyPath = ws.project.record.historyPath();
    }
    settings.mapFile = mapFile;

    DownloadHooks hooks;
    hooks.reloadMap = reloadMap(ws, mapFile);
    // The progress window is shown, running forward, only after the user says yes.
    hooks.confirm = [&ws, &prompts, view] {
        const bool yes = prompts.confirm(texto(ws, kMsgConfirmDownload));
        if (yes && view.show) {
            view.show(true);
        }
        return yes;
    };
    hooks.box = boxes(ws, prompts);
    hooks.progress = view.progress;
    hooks.memoCleared = view.memoCleared;
    hooks.memoLine = view.memoLine;
    // The outcome and completed mode are set before the window closes. Forces are resent only
    // after a complete download and only after that close.
    hooks.finished = [&ws, outcome, view](bool complete) {
        outcome->complete = complete;
        if (complete) {
            ws.linkView.completed = Modo::Download;
        }
        if (view.close) {
            view.close(complete);
        }
        if (complete) {
            resendForcesAfterDownload(ws);
        }
    };
    // Clearing this first means a transfer that fails to start or ends incomplete leaves no
    // completion from an earlier one.
    ws.linkView.completed.reset();
    return IniciaDownload(ws.link, ws.comm, std::move(image), std::move(settings), std::move(hooks))
               ? Comando::Iniciado
               : Comando::Falhou;
}

Comando TbUploadClick(Workspace& ws, Prompts& prompts, const project::NewProjectDialog& dialog,
                      const std::filesystem::path& mapFile,
                      std::shared_ptr<TransferOutcome> outcome, TransferView view) {
    // Upload has no logic-open refusal and no consistency check; it only needs the link idle and
    // connected.
    if (ws.link.modo() != Modo::Ocioso || ws.link.estado() != EstadoLink::Conectado) {
        return Comando::Ignorado;
    }
    offerSave(ws, prompts, view);
    if (!outcome) {
        outcome = std::make_shared<TransferOutcome>();
    }
    UploadHooks hooks;
    hooks.reloadMap = reloadMap(ws, mapFile);
    // The dialog is copied into the hook. Without a dialog, or when it is cancelled, no data comes
    // back, and the upload then ends at its model step with no box.
    hooks.projectData = [dialog, view](const project::NewProjectDialogMode& mode) {
        auto data = dialog ? dialog(mode) : std::nullopt;
        if (data && view.show) {
            view.show(false);
        }
        return data;
    };
    hooks.box = boxes(ws, prompts);
    hooks.progress = view.progress;
    hooks.adopt = [&ws, outcome](project::Project&& p, int logics,
                                 const std::vector<std::string>& notDrawn) {
        // As an open does: the new project and its main program replace the open ones.
        ws.project = std::move(p);
        ws.ladder.program = ws.project.record.program(1);
        ws.session.projectOpen = true;
        outcome->logics = logics;
        outcome->notDrawn = notDrawn;
    };
    // Unlike download, a completed upload resends no forces.
    hooks.finished = [&ws, outcome, view](bool complete) {
        outcome->complete = complete;
        if (complete) {
            ws.linkView.completed = Modo::Upload;
        }
        if (view.close) {
            view.close(complete);
        }
    };
    UploadSettings settings;
    settings.mapFile = mapFile;
    settings.navigationName = texto(ws, kMsgNavigationName);
    ws.linkView.completed.reset();
    return IniciaUpload(ws.link, ws.operands.map, std::move(settings), std::move(hooks))
               ? Comando::Iniciado
               : Comando::Falhou;
}

} // namespace velmora::comm
