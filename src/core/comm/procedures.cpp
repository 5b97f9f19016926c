/*
 * Runs the controller commands behind the menu and tool bar on the workspace's link control, and
 * the procedures that follow each command's answers. A command checks the link's mode and state,
 * may ask for confirmation, then hands a Procedimento and its first frame to ControleLink::inicia.
 * The link feeds each received frame to the procedure's aceita and avanca until the procedure
 * calls termina. Each procedure reports its end through LinkView::completed and the controller
 * panel. ligaProcedimentos must run first so that link errors and frame errors reach a Prompts,
 * and every link change refreshes the session through notify.
 */
#include "core/comm/procedures.h"

#include "core/comm/frame.h"
#include "core/compiler/code_generator.h"
#include "core/compiler/program_header.h"
#include "core/hmi/hmi_image.h"
#include "core/project/file_report.h"
#include "core/project/historico.h"
#include "core/workspace.h"

#include <memory>
#include <utility>

namespace velmora::comm {

namespace {

// MontaQuadro's result is dereferenced without a check, so a frame for a bare code is assumed to
// always build.
Bytes bare(std::uint8_t code) {
    return *MontaQuadro(code);
}

std::string texto(const Workspace& ws, int message, std::string_view arguments = {}) {
    return ws.language.text(message, arguments);
}

// The session's look inputs from the link control and the status panel, then the window.
void notify(Workspace& ws) {
    // Both enums are converted through their integer values, so CommMode must list its values in
    // the same order as Modo, and LinkState in the same order as EstadoLink.
    ws.session.mode = static_cast<CommMode>(static_cast<int>(ws.link.modo()));
    ws.session.link = static_cast<LinkState>(static_cast<int>(ws.link.estado()));
    // The controller counts as running only while the panel text is exactly the Run text that
    // RunProcedure writes.
    ws.session.controllerRunning = ws.linkView.controllerPanel == kPainelRun;
    if (ws.linkView.changed) {
        ws.linkView.changed();
    }
}

bool idleConnected(const Workspace& ws) {
    return ws.link.modo() == Modo::Ocioso && ws.link.estado() == EstadoLink::Conectado;
}

// A logic open for editing in an open project refuses the link commands.
bool refusedWhileEditing(Workspace& ws, Prompts& prompts) {
    if (ws.session.projectOpen && ws.ladder.isOpen()) {
        prompts.error(texto(ws, kMsgLogicOpen));
        return true;
    }
    return false;
}

void historyFailed(Workspace& ws, Prompts& prompts, const std::filesystem::path& path,
                   const std::string& why) {
    prompts.error(texto(ws, kMsgHistoryFailed,
                        project::pathArgument(path) + ";" + project::messageArgument(why)));
}

// Clears the last completed mode before starting, so `completed` names only a procedure that ended
// after this command. Iniciado means only that the link accepted the procedure and its first
// frame.
Comando start(Workspace& ws, std::unique_ptr<Procedimento> procedure, const Bytes& frame) {
    ws.linkView.completed.reset();
    return ws.link.inicia(std::move(procedure), frame) ? Comando::Iniciado : Comando::Falhou;
}

// One command, one answer code: stop (20), clock (38).
class OneAnswer final : public Procedimento {
public:
    OneAnswer(Workspace& ws, Modo mode, std::uint8_t answer)
        : ws_(ws), mode_(mode), answer_(answer) {}
    Modo modo() const override { return mode_; }
    bool aceita(const FrameEvent& e) const override { return e.code() == answer_; }
    // The members are copied into locals because termina ends this object's life. Nothing may read
    // a member after that call.
    void avanca(const FrameEvent&, ControleLink& link) override {
        Workspace& ws = ws_;
        const Modo mode = mode_;
        if (mode == Modo::Stop) {
            ws.linkView.controllerPanel = std::string(kPainelStop);
        }
        // The clock procedure (Relogio) leaves the panel text as it was; only Stop rewrites it.
        ws.linkView.completed = mode;
        link.termina(); // this procedure is gone from here on
    }

private:
    Workspace& ws_;
    Modo mode_;
    std::uint8_t answer_;
};

// The header (35 -> 36 of length 65), then run (17 -> 18); each step resent once.
class RunProcedure final : public Procedimento {
public:
    explicit RunProcedure(Workspace& ws) : ws_(ws) {}
    Modo modo() const override { return Modo::Run; }
    bool aceita(const FrameEvent& e) const override {
        // In step 1 a code 36 answer counts only when LeCabecalho can read a header from it. Any
        // other frame is left to the link's time-out and resend.
        return step_ == 1 ? e.code() == 36 && LeCabecalho(e.frame).has_value() : e.code() == 18;
    }
    void avanca(const FrameEvent&, ControleLink& link) override {
        if (step_ == 1) {
            // The header read here may be another project's program: nothing is recorded.
            step_ = 4;
            // After the header answer, step 4 is the run step, so aceita now waits for answer 18
            // to command 17.
            link.envia(bare(17));
            return;
        }
        Workspace& ws = ws_;
        ws.linkView.controllerPanel = std::string(kPainelRun);
        ws.linkView.completed = Modo::Run;
        link.termina();
    }
    // Allows the link to resend the current step's frame once on a time-out, as the header
    // describes.
    bool reenvia() const override { return true; }

private:
    Workspace& ws_;
    int step_ = 1;
};

// 5, header, EP, 25, default page, 29: each step takes only its own answer.
class EraseProcedure final : public Procedimento {
public:
    EraseProcedure(Workspace& ws, std::vector<Bytes> frames)
        : ws_(ws), frames_(std::move(frames)) {}
    Modo modo() const override { return Modo::Apaga; }
    bool aceita(const FrameEvent& e) const override {
        // Each step accepts only the code one above byte 5 of the frame that step sent. step_ runs
        // from 1 to the frame count, so step_ - 1 indexes the frame last sent.
        return e.code() == frames_[static_cast<std::size_t>(step_ - 1)][5] + 1;
    }
    void avanca(const FrameEvent&, ControleLink& link) override {
        if (step_ == 1) {
            // The erase window opens on the first accepted answer, not when the command is sent.
            window(true);
        }
        if (step_ < static_cast<int>(frames_.size())) {
            ++step_;
            link.envia(frames_[static_cast<std::size_t>(step_ - 1)]);
            return;
        }
        Workspace& ws = ws_;
        window(false);
        ws.linkView.completed = Modo::Apaga;
        link.termina();
    }
    // If the link gives up on the procedure, the window still closes, so it never stays open after
    // a failed erase.
    void abandona() override { window(false); }

private:
    void window(bool shown) {
        // Does nothing when the window is already in the wanted state, so a repeated close does
        // not call the window hook again.
        if (ws_.linkView.eraseWindow == shown) {
            return;
        }
        ws_.linkView.eraseWindow = shown;
        if (ws_.linkView.showEraseWindow) {
            ws_.linkView.showEraseWindow(shown);
        }
    }

    Workspace& ws_;
    std::vector<Bytes> frames_;
    int step_ = 1;
};

// 35 -> 36 of length 65: the header read back looked up in the project's history.
class CompareProcedure final : public Procedimento {
public:
    explicit CompareProcedure(Workspace& ws) : ws_(ws) {}
    Modo modo() const override { return Modo::Compara; }
    bool aceita(const FrameEvent& e) const override {
        return e.code() == 36 && LeCabecalho(e.frame).has_value();
    }
    void avanca(const FrameEvent& e, ControleLink& link) override {
        Workspace& ws = ws_;
        const auto header = LeCabecalho(e.frame);
        std::string error;
        const std::filesystem::path path = ws.project.record.historyPath();
        const bool found =
            ws.session.projectOpen && header && project::ProcuraHistorico(path, *header, &error);
        ws.linkView.compareResult = found ? kMsgSameProgram : kMsgOtherProgram;
        ws.linkView.completed = Modo::Compara;
        // From here on only the locals are used, because termina destroys this object.
        link.termina(); // this procedure is gone from here on
        // notify runs before the boxes, so the window shows the idle state while they are open.
        notify(ws);
        if (ws.linkView.prompts != nullptr) {
            // A failed history read is shown before the result, and the result box still follows.
            if (!error.empty()) {
                historyFailed(ws, *ws.linkView.prompts, path, error);
            }
            ws.linkView.prompts->information(texto(ws, ws.linkView.compareResult));
        }
    }

private:
    Workspace& ws_;
};

} // namespace

void ligaProcedimentos(Workspace& ws, Prompts& prompts) {
    // The pointer is kept, so `prompts` must outlive every later link callback. Each callback
    // checks it for null before use.
    ws.linkView.prompts = &prompts;
    ws.link.erro = [&ws](int message) {
        if (ws.linkView.prompts != nullptr) {
            ws.linkView.prompts->error(texto(ws, message));
        }
    };
    ws.link.mudou = [&ws] { notify(ws); };
    // Frame errors use a plain message box, while link errors use an error box.
    ws.comm.hooks.frameError = [&ws](int message) {
        if (ws.linkView.prompts != nullptr) {
            ws.linkView.prompts->message(texto(ws, message));
        }
    };
    notify(ws);
}

std::string painelStatus(const Workspace& ws) {
    return std::string(ws.link.online() ? kStatusOnline : kStatusOffline);
}

std::string painelControlador(const Workspace& ws) {
    return ws.linkView.controllerPanel;
}

bool modoSimulador(const Workspace& ws) {
    return ws.settings.porta == kPortaSimulador;
}

PortaInicial AbrePortaInicial(Workspace& ws, Prompts& prompts) {
    // ws.comm.link() may be null; each branch below checks for it before use.
    Link* link = ws.comm.link();
    PortaInicial result = PortaInicial::Aberta;
    // The empty-name test comes first, so an open link is closed even when no port is named.
    if (ws.settings.porta.empty()) {
        if (link != nullptr) {
            link->close();
        }
        prompts.information(texto(ws, kMsgNoPortChosen));
        result = PortaInicial::SemPorta;
    } else if (link == nullptr || (!link->isOpen() && !link->open())) {
        if (link != nullptr) {
            link->close();
        }
        prompts.information(
            texto(ws, kMsgPortNotOpened, project::messageArgument(ws.settings.porta)));
        result = PortaInicial::Falhou;
    } else if (modoSimulador(ws)) {
        result = PortaInicial::Simulador;
    }
    notify(ws);
    return result;
}

Comando TbConectarClick(Workspace& ws, Prompts& prompts) {
    if (refusedWhileEditing(ws, prompts)) {
        return Comando::Recusado;
    }
    // Connect is ignored while any procedure runs or when the link is already connected.
    if (ws.link.modo() != Modo::Ocioso || ws.link.estado() == EstadoLink::Conectado) {
        return Comando::Ignorado;
    }
    Link* link = ws.comm.link();
    if (link == nullptr || (!link->isOpen() && !link->open())) {
        // Nothing could answer: say so now rather than after two time-outs.
        if (link != nullptr) {
            link->close();
        }
        prompts.information(
            texto(ws, kMsgPortNotOpened, project::messageArgument(ws.settings.porta)));
        return Comando::Falhou;
    }
    ws.linkView.completed.reset();
    // The panel shows the connecting text before conecta, so it is set even when the connect fails
    // at once.
    ws.linkView.controllerPanel = std::string(kPainelConectando);
    if (!ws.link.conecta()) {
        return Comando::Falhou; // 259 was shown, the link is not connected
    }
    return Comando::Iniciado;
}

Comando TbDesconectarClick(Workspace& ws, Prompts& prompts) {
    if (refusedWhileEditing(ws, prompts)) {
        return Comando::Recusado;
    }
    if (ws.link.modo() != Modo::Ocioso) {
        return Comando::Ignorado;
    }
    Link* link = ws.comm.link();
    if (link != nullptr) {
        // Outside simulator mode the port is closed without sending anything. In simulator mode
        // command 3 goes out only over an open link, and its send result is not checked.
        if (!modoSimulador(ws)) {
            link->close(); // the port first: command 3 reaches only the simulator
        } else if (link->isOpen()) {
            ws.comm.EnviaQuadro(bare(3));
        }
    }
    ws.link.desconecta();
    return Comando::Iniciado;
}

Comando TbRunClick(Workspace& ws, Prompts& prompts) {
    if (refusedWhileEditing(ws, prompts)) {
        return Comando::Recusado;
    }
    // The state is checked both before and after the confirmation box: before it, to skip asking
    // at all, and after it, in case the link changed while the box was open.
    if (!idleConnected(ws)) {
        return Comando::Ignorado;
    }
    if (!prompts.confirm(texto(ws, kMsgRunConfirm))) {
        return Comando::NaoConfirmado;
    }
    if (!idleConnected(ws)) {
        return Comando::Ignorado; // the link changed while the box was open
    }
    if (ws.session.projectOpen) {
        // A panel page changed since the project was opened marks the project modified, which then
        // triggers the same invalidation.
        if (ws.hmiEditor.currentPageChanged({ws.operands.map, ws.project.recipes})) {
            ws.project.record.modified = true;
        }
        if (ws.project.record.modified) {
            const auto path = ws.project.record.historyPath();
            // A failed invalidation is reported as an error box but does not stop the run.
            if (const auto r = project::InvalidaHistorico(path); !r) {
                historyFailed(ws, prompts, path, r.error);
            }
        }
    }
    return start(ws, std::make_unique<RunProcedure>(ws), bare(35));
}

Comando TbStopClick(Workspace& ws, Prompts& prompts) {
    if (refusedWhileEditing(ws, prompts)) {
        return Comando::Recusado;
    }
    if (ws.link.modo() != Modo::Ocioso) {
        return Comando::Ignorado;
    }
    if (ws.link.estado() == EstadoLink::Conectado) {
        return start(ws, std::make_unique<OneAnswer>(ws, Modo::Stop, 20), bare(19));
    }
    // Disconnected with a project open, Stop does nothing; only with no project does it send the
    // bare command.
    if (ws.session.projectOpen) {
        return Comando::Ignorado;
    }
    // Not connected and no project: the command alone, the mode unchanged.
    Link* link = ws.comm.link();
    if (link == nullptr || !link->isOpen()) {
        return Comando::Ignorado;
    }
    return ws.comm.EnviaQuadro(bare(19)) ? Comando::Iniciado : Comando::Falhou;
}

ApagaQuadros quadrosApagamento(const Workspace& ws, const Clock& clock) {
    const std::vector<std::string> lines = {"EP"};
    hmi::HmiImage image;
    image.pages = {hmi::defaultPageRecord()};
    // The checksum is the XOR of the first kChecksumBytes bytes of the single default page,
    // starting from the image's initial checksum.
    for (std::size_t i = 0; i < hmi::kChecksumBytes; ++i) {
        image.checksum ^= image.pages.front()[i];
    }
    const tables::RecipeGrid noRecipes;
    const auto built = compiler::MontaCabecalho(
        {lines, ws.operands.map, image, 0, noRecipes, ws.project.record.config, clock});
    ApagaQuadros out;
    out.header = built.header;
    for (const auto& p : built.problems) {
        out.problems.emplace_back(p.message, p.arguments);
    }
    // When the header cannot be built, `frames` stays empty and only `problems` is filled.
    if (!out.problems.empty()) {
        return out;
    }
    const auto ep = compiler::GeraCodigo("EP", ws.operands.map);
    const auto page = hmi::framePage(hmi::defaultPageRecord());
    out.frames = {bare(5),
                  *MontaQuadro(39, DadosCabecalho(out.header)),
                  *MontaQuadro(7, ep),
                  bare(25),
                  Bytes(page.begin(), page.end()),
                  bare(29)};
    return out;
}

Comando miApagaMemoria(Workspace& ws, Prompts& prompts) {
    if (!idleConnected(ws)) {
        return Comando::Ignorado;
    }
    const SystemClock systemClock;
    // A clock on the workspace's comm takes priority; otherwise a local system clock is used, and
    // it lives only for this call.
    const Clock& clock = ws.comm.clock != nullptr ? *ws.comm.clock : systemClock;
    ApagaQuadros erase = quadrosApagamento(ws, clock);
    // Problems are shown before any confirmation, so the user is never asked to confirm an erase
    // that cannot be built.
    if (!erase.problems.empty()) {
        for (const auto& [message, arguments] : erase.problems) {
            prompts.error(texto(ws, message, arguments));
        }
        return Comando::Recusado;
    }
    if (!prompts.confirm(texto(ws, kMsgEraseConfirm))) {
        return Comando::NaoConfirmado;
    }
    if (!idleConnected(ws)) {
        return Comando::Ignorado;
    }
    // The current header is what the controller will hold; the history keeps downloads only.
    ws.comm.header = erase.header;
    // The first frame is copied before the vector is moved into the procedure, because the vector
    // is empty after the move.
    const Bytes first = erase.frames.front();
    return start(ws, std::make_unique<EraseProcedure>(ws, std::move(erase.frames)), first);
}

Comando miCompara(Workspace& ws, Prompts&, const std::function<bool()>& salvaProjeto) {
    if (!idleConnected(ws)) {
        return Comando::Ignorado;
    }
    if (salvaProjeto) {
        // The save's result is ignored, and the state is checked again afterwards because the save
        // may show boxes.
        salvaProjeto(); // its own boxes say when it fails; the compare reads only the history
    }
    if (!idleConnected(ws)) {
        return Comando::Ignorado;
    }
    return start(ws, std::make_unique<CompareProcedure>(ws), bare(35));
}

Comando EnviaRelogio(Workspace& ws, Prompts&, const DateTime& when) {
    if (!idleConnected(ws)) {
        return Comando::Ignorado;
    }
    // QuadroRelogio(when) is sent as the first frame, and answer code 38 ends the procedure.
    return start(ws, std::make_unique<OneAnswer>(ws, Modo::Relogio, 38), QuadroRelogio(when));
}

Comando miConfigurarelogio(Workspace& ws, Prompts& prompts,
                           const std::function<void()>& abreDialogo) {
    // Unlike the other commands, a bad state here shows a box and returns Recusado rather than
    // Ignorado.
    if (!idleConnected(ws)) {
        prompts.information(texto(ws, kMsgClockNotConnected));
        return Comando::Recusado;
    }
    if (abreDialogo) {
        abreDialogo();
    }
    return Comando::Iniciado;
}

} // namespace velmora::comm
