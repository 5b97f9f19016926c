/*
 * Carries frames to and from the controller through a Link and supervises answers with one timer
 * of a Timers object. A frame goes out through EnviaQuadro, and the link's write report starts the
 * time-out. Received chunks are parsed into events and passed to the hooks, and each expiry counts
 * toward resend or abandon. Received bytes and expiries are only flagged, then handled by drain,
 * which stops while any Hold is alive, so a hook that opens a box or sends a frame never sees a
 * nested dispatch.
 */
#include "core/comm/comunicacao.h"

namespace velmora::comm {

namespace {
constexpr int kTimeOutTimer = 1;
}

// Removing the handlers keeps the link and timers from calling lambdas that capture this after it
// is gone.
Comunicacao::~Comunicacao() {
    setLink(nullptr);
    setTimers(nullptr);
}

void Comunicacao::setTimers(Timers* timers) {
    if (timers_ != nullptr) {
        timers_->stop(kTimeOutTimer);
        timers_->onTimer(nullptr);
    }
    timers_ = timers;
    if (timers_ != nullptr) {
        timers_->onTimer([this](int id) {
            if (id == kTimeOutTimer) {
                expired();
            }
        });
    }
}

void Comunicacao::setLink(Link* link) {
    if (link_ != nullptr) {
        link_->onReceive(nullptr);
        link_->onSent(nullptr);
        link_->onFailed(nullptr);
    }
    link_ = link;
    // Write reports still pending belong to the previous link and would otherwise be matched
    // against frames sent on this one.
    inFlight_.clear();
    if (link_ != nullptr) {
        link_->onReceive([this](const Bytes& chunk) { receive(chunk); });
        link_->onSent([this] { linkSent(); });
        link_->onFailed([this](const std::string& why) { linkFailed(why); });
    }
}

bool Comunicacao::timeOutRunning() const {
    return timers_ != nullptr && timers_->isActive(kTimeOutTimer);
}

void Comunicacao::ReiniciaTimeOut() {
    if (timers_ != nullptr) {
        timers_->stop(kTimeOutTimer);
        timers_->start(kTimeOutTimer, kTimeOutMs, true);
    }
}

void Comunicacao::stopWaiting() {
    awaiting_ = false;
    tag_ = 0;
    if (timers_ != nullptr) {
        timers_->stop(kTimeOutTimer);
    }
}

bool Comunicacao::EnviaQuadro(const Bytes& frame) {
    if (link_ == nullptr || !link_->isOpen()) {
        fail(link_ == nullptr ? std::string("no link") : link_->lastError());
        return false;
    }
    monitor.RegistraEnviado(frame);
    // Byte 5 is the command code, so only a header frame (command 39) writes the monitor's header
    // lines; the header's day of week, 1 ... 7, becomes 0 ... 6 in the fallback time.
    if (frame.size() > 5 && frame[5] == 39 && header) {
        const DateTime own{header->year,    header->month,   header->day,          header->hours,
                           header->minutes, header->seconds, header->dayOfWeek - 1};
        monitor.registerHeader(*header, clock != nullptr ? clock->now() : own);
    }
    lastSent_ = frame;
    if (hooks.trace) {
        hooks.trace("> " + hexPairs(frame));
    }
    // Whatever came before this frame is not its answer.
    parser_.reset();
    bytesWaiting_ = false;
    // The time-out of a previous frame is stopped here; the new one starts only when linkSent
    // reports the last byte written.
    if (timers_ != nullptr) {
        timers_->stop(kTimeOutTimer);
    }
    awaiting_ = true;
    const std::uint64_t seq = ++sequence_;
    inFlight_.push_back(seq);
    // A write refused at once gives no later report, so its sequence number is taken back out of
    // the queue.
    if (!link_->write(frame)) {
        inFlight_.pop_back();
        fail(link_->lastError());
        return false;
    }
    return true;
}

void Comunicacao::fail(const std::string& why) {
    awaiting_ = false;
    if (timers_ != nullptr) {
        timers_->stop(kTimeOutTimer);
    }
    if (hooks.trace) {
        hooks.trace("! send failed: " + why);
    }
    if (hooks.sendFailed) {
        Hold hold(*this);
        hooks.sendFailed(why);
    }
}

void Comunicacao::linkSent() {
    if (inFlight_.empty()) {
        return;
    }
    // Reports arrive in write order, so the front is the write just finished; for example, with
    // frames 5 and 6 written back to back, the report for 5 starts nothing because sequence_ is 6.
    const std::uint64_t seq = inFlight_.front();
    inFlight_.pop_front();
    // Only the frame still awaiting its answer starts the time-out.
    if (awaiting_ && seq == sequence_) {
        ReiniciaTimeOut();
    }
}

void Comunicacao::linkFailed(const std::string& why) {
    if (inFlight_.empty()) {
        return;
    }
    const std::uint64_t seq = inFlight_.front();
    inFlight_.pop_front();
    // A failure of an older frame's write is ignored once a newer frame has been sent.
    if (seq == sequence_ && awaiting_) {
        fail(why);
    }
}

void Comunicacao::receive(const Bytes& chunk) {
    if (countReceives) {
        monitor.registerReceiveCount(chunk.size());
    }
    parser_.append(chunk);
    bytesWaiting_ = true;
    // While a hook runs or a hold is alive, the chunk stays in the parser, and the flag lets the
    // running or the next drain take it.
    if (holds_ == 0 && !processing_) {
        drain();
    }
}

void Comunicacao::expired() {
    deferredExpiry_ = true;
    if (holds_ == 0 && !processing_) {
        drain();
    }
}

void Comunicacao::release() {
    --holds_;
    if (holds_ == 0 && !processing_) {
        drain();
    }
}

void Comunicacao::drain() {
    processing_ = true;
    // Received bytes go before a pending expiry, so an answer that arrived together with the
    // expiry stops the supervision before handleExpiry checks awaiting_.
    while (holds_ == 0) {
        if (bytesWaiting_) {
            dispatchWaitingBytes();
        } else if (deferredExpiry_) {
            deferredExpiry_ = false;
            handleExpiry();
        } else {
            break;
        }
    }
    processing_ = false;
}

void Comunicacao::dispatchWaitingBytes() {
    bytesWaiting_ = false;
    const std::uint64_t before = sequence_;
    for (const FrameEvent& e : parser_.parse()) {
        if (sequence_ != before) {
            break; // a frame was sent meanwhile: the rest came before it
        }
        if (hooks.trace) {
            if (!e.frame.empty()) {
                hooks.trace("< " + hexPairs(e.frame));
            }
            if (e.kind != FrameEvent::Kind::Frame) {
                hooks.trace("! " + eventLine(e));
            }
        }
        switch (e.kind) {
        case FrameEvent::Kind::Frame: {
            if (!hooks.accepts || hooks.accepts(e)) {
                tag_ = 0;
                awaiting_ = false;
                if (timers_ != nullptr) {
                    timers_->stop(kTimeOutTimer);
                }
            }
            lastAnswer_ = e.frame;
            monitor.RegistraRecebido(e.frame);
            if (hooks.answer) {
                Hold hold(*this);
                hooks.answer(e);
            }
            break;
        }
        case FrameEvent::Kind::ChecksumError:
        case FrameEvent::Kind::EndByteError:
            if (hooks.frameError) {
                Hold hold(*this);
                hooks.frameError(e.kind == FrameEvent::Kind::ChecksumError ? 281 : 282);
            }
            break;
        case FrameEvent::Kind::BadLength:
        case FrameEvent::Kind::Skipped:
            break;
        }
    }
}

void Comunicacao::handleExpiry() {
    if (!awaiting_) {
        return; // an answer or a failure came first
    }
    // The first expiry asks for a resend and keeps awaiting; the second ends the wait, calls
    // abandon and resets the count to 0.
    ++tag_;
    if (hooks.trace) {
        hooks.trace("! time-out " + std::to_string(tag_));
    }
    if (tag_ == 1) {
        if (hooks.resend) {
            Hold hold(*this);
            hooks.resend();
        }
        return;
    }
    awaiting_ = false;
    if (timers_ != nullptr) {
        timers_->stop(kTimeOutTimer);
    }
    if (hooks.abandon) {
        Hold hold(*this);
        hooks.abandon();
    }
    tag_ = 0;
}

} // namespace velmora::comm
