/*
 * Carries bytes between two linked ends a turn later. write() queues a copy and arms a 0 ms
 * delivery timer. When the timer fires, flush() records each queued write in `written`, signals
 * sent() or failed() and hands the bytes to the peer if it is open. close() empties the queue.
 */
#include "core/comm/in_process_link.h"

namespace velmora::comm {

namespace {
constexpr int kDeliveryTimer = 1;
}

InProcessLink::InProcessLink(Timers& timers) : timers_(timers) {
    timers_.onTimer([this](int id) {
        if (id == kDeliveryTimer) {
            flush();
        }
    });
}

InProcessLink::~InProcessLink() {
    // Stopping the timer and clearing the handler keeps a pending delivery from calling into this
    // destroyed end. The peer is unlinked for the same reason.
    timers_.stop(kDeliveryTimer);
    timers_.onTimer(nullptr);
    if (peer_ != nullptr) {
        peer_->peer_ = nullptr;
    }
}

void InProcessLink::connectTo(InProcessLink& peer) {
    peer_ = &peer;
    peer.peer_ = this;
}

bool InProcessLink::open() {
    if (failOpen) {
        error_ = "the in-process link refused to open";
        return false;
    }
    open_ = true;
    error_.clear();
    return true;
}

void InProcessLink::close() {
    open_ = false;
    queue_.clear();
    timers_.stop(kDeliveryTimer);
}

bool InProcessLink::write(const Bytes& bytes) {
    if (!open_) {
        error_ = "the link is closed";
        return false;
    }
    queue_.push_back(bytes);
    // Writes made within one turn share a single timer firing.
    if (!timers_.isActive(kDeliveryTimer)) {
        timers_.start(kDeliveryTimer, 0, false);
    }
    return true;
}

void InProcessLink::flush() {
    // Stops as soon as the link closes, so later queued writes are never delivered.
    while (!queue_.empty() && open_) {
        const Bytes bytes = std::move(queue_.front());
        queue_.pop_front();
        if (failWrites) {
            error_ = "simulated write failure";
            failed(error_);
            continue;
        }
        written.insert(written.end(), bytes.begin(), bytes.end());
        sent();
        // Bytes sent while the peer is missing or closed are lost, though they still appear in
        // `written`.
        if (peer_ != nullptr && peer_->open_) {
            peer_->deliver(bytes);
        }
    }
}

} // namespace velmora::comm
