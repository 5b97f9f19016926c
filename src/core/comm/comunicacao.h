#pragma once

// The link layer every exchange with the controller goes through: a frame is sent
// (EnviaQuadro), the answer is taken out of the received bytes by the frame parser, logged and
// handed to the procedure in progress (the answer hook, TrataResposta), and an answer that does
// not come is supervised by the time-out: the first expiry asks the procedure to resend, the
// second to abandon. What the procedures do with each of these is theirs.

#include "core/comm/cabecalho.h"
#include "core/comm/frame_parser.h"
#include "core/comm/monitor_log.h"
#include "core/seams/clock.h"
#include "core/seams/link.h"
#include "core/seams/timers.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace velmora::comm {

inline constexpr int kTimeOutMs = 1000;

class Comunicacao {
public:
    // The procedure's side of the link.
    struct Hooks {
        std::function<void(const FrameEvent& answer)> answer; // TrataResposta
        // Whether the procedure in progress takes this answer: only such an answer stops the
        // time-out and clears its count (every answer does when unset). Others still reach
        // `answer`, with the supervision left running.
        std::function<bool(const FrameEvent& answer)> accepts;
        std::function<void()> resend;                           // first expiry
        std::function<void()> abandon;                          // second expiry and on
        std::function<void(const std::string& why)> sendFailed; // a send failed or was impossible
        std::function<void(int message)> frameError;            // 281 or 282, for a box
        // One line per frame sent ("> " and its hex pairs), frame received ("< " ...) and
        // error ("! " and what happened).
        std::function<void(const std::string& line)> trace;
    };

    Comunicacao() = default;
    Comunicacao(const Comunicacao&) = delete;
    Comunicacao& operator=(const Comunicacao&) = delete;
    ~Comunicacao();

    // The timers the time-out runs on (their handler is taken) and the link frames go through.
    void setTimers(Timers* timers);
    void setLink(Link* link);
    Link* link() const { return link_; }
    Hooks hooks;

    // Sends a complete frame: logs it, discards everything received so far (the next bytes
    // are its answer) and starts writing. The time-out starts when the last byte has gone.
    // False, after telling sendFailed, when nothing can be sent.
    bool EnviaQuadro(const Bytes& frame);
    // Restarts the time-out: a full interval starts now.
    void ReiniciaTimeOut();
    // Stops the time-out and forgets the frame awaiting an answer.
    void stopWaiting();

    // A chunk of received bytes (the link's receive handler calls this).
    void receive(const Bytes& chunk);
    // Whether each chunk's size goes to the receive counts (a serial port's events do; the
    // exchange files do not).
    bool countReceives = true;

    // Consecutive time-outs without an answer (the tag).
    int tag() const { return tag_; }
    bool awaitingAnswer() const { return awaiting_; }
    // Whether a frame is still being written (its end not yet reported by the link).
    bool writing() const { return !inFlight_.empty(); }
    bool timeOutRunning() const;

    const Bytes& lastSent() const { return lastSent_; }
    const std::optional<Bytes>& lastAnswer() const { return lastAnswer_; }

    // The header built last for a download or erase, or last read from the controller. When a
    // header frame (command 39) is sent, the monitor's header lines are written from it, with
    // the time of `clock` (the header's own time when there is none).
    std::optional<TCabecalho> header;
    const Clock* clock = nullptr;
    // The service view's logs.
    MonitorLog monitor;

    // A box opened from the receive or time-out path holds the link: what arrives meanwhile is
    // handled when the last hold ends. Hooks run under a hold already.
    class Hold {
    public:
        explicit Hold(Comunicacao& c) : c_(c) { ++c_.holds_; }
        ~Hold() { c_.release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Comunicacao& c_;
    };

private:
    void linkSent();
    void linkFailed(const std::string& why);
    void expired();
    void drain();
    void dispatchWaitingBytes();
    void handleExpiry();
    void release();
    void fail(const std::string& why);

    Timers* timers_ = nullptr;
    Link* link_ = nullptr;
    FrameParser parser_;
    Bytes lastSent_;
    std::optional<Bytes> lastAnswer_;
    bool awaiting_ = false;
    int tag_ = 0;
    std::uint64_t sequence_ = 0;         // of the last frame sent
    std::deque<std::uint64_t> inFlight_; // writes not yet reported by the link
    int holds_ = 0;
    bool processing_ = false;
    bool deferredExpiry_ = false;
    bool bytesWaiting_ = false;
};

} // namespace velmora::comm
