#pragma once

// Two ends of an in-process byte channel (the virtual controller run inside the program, and
// the tests). What one end writes reaches the other on the next turn of the event loop, never
// inside write(): an answer must not arrive before the send that asked for it has finished.

#include "core/seams/link.h"
#include "core/seams/timers.h"

#include <deque>

namespace velmora::comm {

class InProcessLink final : public Link {
public:
    // `timers` is this end's own (its handler is taken); a 0 ms timer stands for the next turn.
    explicit InProcessLink(Timers& timers);
    ~InProcessLink() override;
    InProcessLink(const InProcessLink&) = delete;
    InProcessLink& operator=(const InProcessLink&) = delete;

    void connectTo(InProcessLink& peer);

    bool open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    bool write(const Bytes& bytes) override;
    std::string lastError() const override { return error_; }

    bool failOpen = false;   // the next open fails
    bool failWrites = false; // every write fails once started (reported through onFailed)
    Bytes written;           // everything written from this end

private:
    void flush();

    Timers& timers_;
    InProcessLink* peer_ = nullptr;
    bool open_ = false;
    std::string error_;
    std::deque<Bytes> queue_;
};

} // namespace velmora::comm
