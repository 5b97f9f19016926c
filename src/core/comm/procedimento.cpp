/*
 * Installs ControleLink on the Comunicacao hooks at construction and clears them on destruction,
 * so the Comunicacao must outlive it. Each answer passes aceita and then TrataResposta, which
 * delegate to the current procedure. With none, only a connecting link takes code 2. A second
 * time-out or a failed send goes through encerra, which abandons both the current and the
 * suspended procedure and resets mode, link state and online flag. intercala sets a procedure
 * aside and termina resumes it.
 */
#include "core/comm/procedimento.h"

#include "core/comm/frame.h"

#include <utility>

namespace velmora::comm {

Bytes QuadroRelogio(const DateTime& t) {
    // Only the low byte of each value is kept, so b(t.year) is the year's low byte.
    auto b = [](int v) { return static_cast<std::uint8_t>(v & 0xFF); };
    const Bytes data = {
        b(t.second), b(t.minute), b(t.hour),      b(weekDayOf(t.year, t.month, t.day) + 1),
        b(t.day),    b(t.month),  b(t.year >> 8), b(t.year)};
    return *MontaQuadro(37, data);
}

ControleLink::ControleLink(Comunicacao& comm) : comm_(comm) {
    // The hooks capture this; the destructor clears them so the link never calls into a destroyed
    // controller.
    comm_.hooks.accepts = [this](const FrameEvent& e) { return aceita(e); };
    comm_.hooks.answer = [this](const FrameEvent& e) { TrataResposta(e); };
    comm_.hooks.resend = [this] { primeiroTimeOut(); };
    comm_.hooks.abandon = [this] { segundoTimeOut(); };
    comm_.hooks.sendFailed = [this](const std::string&) { falhou(); };
}

ControleLink::~ControleLink() {
    comm_.hooks.accepts = nullptr;
    comm_.hooks.answer = nullptr;
    comm_.hooks.resend = nullptr;
    comm_.hooks.abandon = nullptr;
    comm_.hooks.sendFailed = nullptr;
}

bool ControleLink::aceita(const FrameEvent& e) const {
    if (procedimento_) {
        return procedimento_->aceita(e);
    }
    // A connect in progress with no procedure takes only the code 2 answer.
    if (modo_ == Modo::Ocioso && estado_ == EstadoLink::Conectando) {
        return e.code() == 2;
    }
    return true; // nothing awaited: an answer only refreshes the look
}

void ControleLink::TrataResposta(const FrameEvent& e) {
    if (procedimento_) {
        if (procedimento_->aceita(e)) {
            procedimento_->avanca(e, *this);
        }
    } else if (modo_ == Modo::Ocioso && estado_ == EstadoLink::Conectando && e.code() == 2) {
        estado_ = EstadoLink::Conectado;
        online_ = true;
    }
    // Notified after every answer, taken or not, so the look refreshes.
    avisa();
}

bool ControleLink::inicia(std::unique_ptr<Procedimento> p, const Bytes& firstFrame) {
    if (modo_ != Modo::Ocioso || !p) {
        return false;
    }
    // The mode is set before sending; a failed send runs encerra through the hook, which resets it
    // to idle and drops the procedure.
    modo_ = p->modo();
    procedimento_ = std::move(p);
    if (!envia(firstFrame)) {
        return false;
    }
    avisa();
    return true;
}

bool ControleLink::intercala(std::unique_ptr<Procedimento> p, const Bytes& firstFrame) {
    if (!procedimento_ || suspenso_ || !p) {
        return false;
    }
    // modo_ is left unchanged, so modo() still reports the set-aside procedure's mode.
    suspenso_ = std::move(procedimento_);
    procedimento_ = std::move(p);
    if (!envia(firstFrame)) {
        return false;
    }
    avisa();
    return true;
}

bool ControleLink::envia(const Bytes& frame) {
    // A failure reaches falhou() through the link's hook, which ends the procedure.
    return comm_.EnviaQuadro(frame);
}

void ControleLink::termina() {
    if (suspenso_) {
        // The set-aside procedure resumes with its mode restored; the link state is left
        // untouched.
        procedimento_ = std::move(suspenso_);
        modo_ = procedimento_->modo();
        comm_.stopWaiting();
        return;
    }
    procedimento_.reset();
    modo_ = Modo::Ocioso;
    estado_ = EstadoLink::Conectado;
    comm_.stopWaiting();
}

bool ControleLink::conecta() {
    // Refused while a procedure runs or once connected; a repeat while connecting sends command 1
    // again.
    if (modo_ != Modo::Ocioso || estado_ == EstadoLink::Conectado) {
        return false;
    }
    estado_ = EstadoLink::Conectando;
    const auto frame = MontaQuadro(1);
    if (!comm_.EnviaQuadro(*frame)) {
        return false;
    }
    avisa();
    return true;
}

void ControleLink::desconecta() {
    // Ignored during a procedure; only an idle link disconnects.
    if (modo_ != Modo::Ocioso) {
        return;
    }
    comm_.stopWaiting();
    estado_ = EstadoLink::NaoConectado;
    online_ = false;
    avisa();
}

void ControleLink::primeiroTimeOut() {
    // The procedure's own handling comes first; only when it declines does the resend rule apply.
    if (procedimento_ && procedimento_->expirou(*this)) {
        return;
    }
    if (procedimento_ && procedimento_->reenvia()) {
        comm_.EnviaQuadro(Bytes(comm_.lastSent()));
    }
}

void ControleLink::segundoTimeOut() {
    // An idle, connected link with nothing in progress ignores the second expiry.
    if (modo_ == Modo::Ocioso && estado_ == EstadoLink::Conectado && !procedimento_) {
        return; // nothing was awaited
    }
    encerra(kMsgNoAnswer);
}

void ControleLink::falhou() {
    encerra(kMsgSendFailed);
}

void ControleLink::encerra(int message) {
    // Captured before the state is reset, so conexaoSemResposta fires only when a connect went
    // unanswered.
    const bool connecting = estado_ == EstadoLink::Conectando;
    comm_.stopWaiting();
    if (procedimento_) {
        // Moved out before abandona, so no procedure is current while its clean-up runs.
        auto p = std::move(procedimento_);
        p->abandona();
    }
    if (suspenso_) {
        auto p = std::move(suspenso_);
        p->abandona();
    }
    modo_ = Modo::Ocioso;
    estado_ = EstadoLink::NaoConectado;
    online_ = false;
    passoDownload = 0;
    avisa();
    // The box follows avisa, so the look already shows the link as not connected.
    if (erro) {
        erro(message);
    }
    if (connecting && message == kMsgNoAnswer && conexaoSemResposta) {
        conexaoSemResposta();
    }
}

void ControleLink::avisa() const {
    if (mudou) {
        mudou();
    }
}

} // namespace velmora::comm
