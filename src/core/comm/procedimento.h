#pragma once

// The communication mode and the link state, and the procedure in progress: each valid answer
// goes to TrataResposta, which hands it to the procedure when its current step takes it; the
// time-out's first expiry resends the unanswered frame byte for byte for the procedures that
// do so (run, download) while the others wait; the second ends the procedure: mode idle, link
// not connected, online flag cleared, message 267. A failed send ends it at once with 259.
// Monitoring and the timers read-back plug in as procedures of their own.

#include "core/comm/comunicacao.h"
#include "core/seams/clock.h"

#include <functional>
#include <memory>

namespace velmora::comm {

enum class Modo : int {
    Ocioso = 1,
    Download = 2,
    Upload = 3,
    Run = 4,
    Stop = 5,
    Relogio = 6,
    Apaga = 7,
    Compara = 8,
    Monitoracao = 9,
    UploadTemporizadores = 11,
    Forca = 12, // the force list and its places (93, 95)
};

enum class EstadoLink : int { NaoConectado = 1, Conectando = 2, Conectado = 3 };

inline constexpr int kMsgNoAnswer = 267;   // the controller did not answer
inline constexpr int kMsgSendFailed = 259; // the frame could not be sent

class ControleLink;

// The set-clock frame (command 37): second, minute, hour, day of the week (1 Sunday ... 7
// Saturday, from the date), day, month, year high byte, year low byte.
Bytes QuadroRelogio(const DateTime& when);

// A procedure's steps: which answer the current one takes and what follows it.
class Procedimento {
public:
    virtual ~Procedimento() = default;
    virtual Modo modo() const = 0;
    // Whether the current step takes this answer (its code and, where it matters, length).
    virtual bool aceita(const FrameEvent& answer) const = 0;
    // An answer the step took: the next step's frame goes out through link.envia(), or the
    // procedure ends with link.termina().
    virtual void avanca(const FrameEvent& answer, ControleLink& link) = 0;
    // Whether the first expiry sends the unanswered frame again (else the procedure waits).
    virtual bool reenvia() const { return false; }
    // The procedure's own answer to the first expiry, before the resend rule: true when it
    // has dealt with it (sent something else, or chosen to wait).
    virtual bool expirou(ControleLink&) { return false; }
    // The procedure's own clean-up when it is ended without its last answer (a window closed,
    // monitoring stopped).
    virtual void abandona() {}
};

class ControleLink {
public:
    // Takes the link's answer, resend, abandon and failure hooks.
    explicit ControleLink(Comunicacao& comm);
    ControleLink(const ControleLink&) = delete;
    ControleLink& operator=(const ControleLink&) = delete;
    ~ControleLink();

    Modo modo() const { return modo_; }
    EstadoLink estado() const { return estado_; }
    bool online() const { return online_; }
    int passoDownload = 0;
    const Procedimento* procedimento() const { return procedimento_.get(); }

    // Starts a procedure with its first frame; false (nothing started) unless the mode is
    // idle, or when the frame cannot be sent (then 259 and not connected).
    bool inicia(std::unique_ptr<Procedimento> procedure, const Bytes& firstFrame);
    // A step's frame; on failure the procedure has ended with 259.
    bool envia(const Bytes& frame);
    // The procedure's last answer: mode idle, link connected; after an inserted exchange, the
    // procedure set aside goes on instead.
    void termina();
    // A short exchange between two steps of the procedure in progress (the force lists in a
    // monitoring pause): that procedure is set aside, its mode kept, until the inserted one
    // ends. Only with a procedure in progress and none set aside already. A time-out or a
    // failed send ends both.
    bool intercala(std::unique_ptr<Procedimento> procedure, const Bytes& firstFrame);

    // Connect: command 1, link connecting (only idle and not connected or connecting).
    bool conecta();
    // Disconnect: the link state goes to not connected and the online flag down; the caller
    // closes the port first and sends command 3 through the link when there is one.
    void desconecta();

    // The dispatcher: every valid answer.
    void TrataResposta(const FrameEvent& answer);

    // A box to show (267, 259).
    std::function<void(int message)> erro;
    // After every change of mode, link state or online flag (the look follows).
    std::function<void()> mudou;
    // After the box of a connect that got no answer (the link was connecting when the
    // time-out ended it).
    std::function<void()> conexaoSemResposta;

private:
    bool aceita(const FrameEvent& answer) const;
    void primeiroTimeOut();
    void segundoTimeOut();
    void falhou();
    void encerra(int message);
    void avisa() const;

    Comunicacao& comm_;
    Modo modo_ = Modo::Ocioso;
    EstadoLink estado_ = EstadoLink::NaoConectado;
    bool online_ = false;
    std::unique_ptr<Procedimento> procedimento_;
    std::unique_ptr<Procedimento> suspenso_; // set aside by intercala
};

} // namespace velmora::comm
