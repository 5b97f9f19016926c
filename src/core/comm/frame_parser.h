#pragma once

// The receive side of the link: bytes arrive in chunks of any size into a bounded buffer and
// the parser takes out every complete frame, resuming where the last chunk left off.
//
// A start byte begins a frame attempt; its length (bytes 3 and 4) must be 1 ... 248, else the
// length is reported, the start byte dropped and the scan resumes at the byte after it. A
// complete attempt is a frame when its checksum and end byte are right, else a checksum or
// end-byte error, and its bytes are consumed either way. Bytes outside any attempt are
// discarded and reported as one run when the start byte ending it arrives (or by finish()).
// The events do not depend on how the bytes were cut into chunks.

#include "core/comm/frame.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora::comm {

struct FrameEvent {
    enum class Kind {
        Frame,         // a valid frame
        ChecksumError, // message 281
        EndByteError,  // message 282
        BadLength,     // a length outside 1 ... 248; count holds it
        Skipped,       // count bytes discarded
    };
    Kind kind = Kind::Frame;
    Bytes frame;           // the whole frame for Frame, ChecksumError and EndByteError
    std::size_t count = 0; // the length (BadLength) or the bytes discarded (Skipped)

    // The code and the data of a frame.
    std::uint8_t code() const { return frame.size() > 5 ? frame[5] : 0; }
    Bytes data() const;

    bool operator==(const FrameEvent&) const = default;
};

// One line per event: "frame<TAB>code<TAB>data", "error<TAB>281", "error<TAB>282",
// "error<TAB>length N" or "skipped<TAB>N" (code in decimal, data as hex pairs).
std::string eventLine(const FrameEvent& event);

class FrameParser {
public:
    // The buffer never holds more than `capacity` unread bytes (at least one whole frame).
    static constexpr std::size_t kDefaultCapacity = 1024;
    explicit FrameParser(std::size_t capacity = kDefaultCapacity);

    // Appends a chunk without parsing it. Past the capacity the oldest unread bytes are
    // dropped (counted as skipped) and the scan resynchronises on the next start byte.
    void append(std::span<const std::uint8_t> chunk);
    // Every event the bytes waiting in the buffer give, until no complete frame is left.
    std::vector<FrameEvent> parse();
    // append() and parse() in one, a slice at a time so that nothing is ever dropped.
    std::vector<FrameEvent> feed(std::span<const std::uint8_t> chunk);
    // The end of the input: the run of discarded bytes not yet reported, if any.
    std::vector<FrameEvent> finish();

    // Discards everything received so far (a send makes the next bytes its answer).
    void reset();

    // Bytes waiting in the buffer: after parse(), those of an incomplete frame.
    std::size_t pending() const { return buffer_.size() - head_; }
    std::size_t capacity() const { return capacity_; }

private:
    std::size_t capacity_;
    std::vector<std::uint8_t> buffer_;
    std::size_t head_ = 0;    // first unread byte
    std::size_t skipped_ = 0; // discarded bytes not yet reported
};

} // namespace velmora::comm
