/*
 * Splits a byte stream into frames and error events. Chunks are appended to buffer_, which is
 * bounded by capacity_. parse() scans from head_ for start bytes and checks each attempt's length,
 * checksum and end byte, turning it into a FrameEvent. skipped_ carries the count of discarded
 * bytes across calls until a start byte or finish() reports it. feed() interleaves append() and
 * parse() so no input is dropped, and eventLine() formats each event as one text line.
 */
#include "core/comm/frame_parser.h"

#include <algorithm>
#include <cstring>

namespace velmora::comm {

Bytes FrameEvent::data() const {
    // A frame too short to hold a data byte after the code gives an empty result, so the iterator
    // range below is never inverted.
    if (frame.size() < kFrameOverhead + 1) {
        return {};
    }
    // The data lies between the code at offset 5 and the trailing checksum and end byte.
    return Bytes(frame.begin() + 6, frame.end() - 2);
}

std::string eventLine(const FrameEvent& event) {
    switch (event.kind) {
    case FrameEvent::Kind::Frame:
        return "frame\t" + std::to_string(event.code()) + "\t" + hexPairs(event.data());
    case FrameEvent::Kind::ChecksumError:
        return "error\t281";
    case FrameEvent::Kind::EndByteError:
        return "error\t282";
    case FrameEvent::Kind::BadLength:
        return "error\tlength " + std::to_string(event.count);
    case FrameEvent::Kind::Skipped:
        return "skipped\t" + std::to_string(event.count);
    }
    // Reached only for a Kind value outside the listed enumerators, and gives an empty line.
    return {};
}

// Raising the capacity to kMaxFrameSize ensures a whole frame fits, which feed() relies on to find
// room after a parse.
FrameParser::FrameParser(std::size_t capacity) : capacity_(std::max(capacity, kMaxFrameSize)) {
    buffer_.reserve(capacity_);
}

void FrameParser::append(std::span<const std::uint8_t> chunk) {
    // Example: capacity 1024, 10 bytes pending and a 1100-byte chunk give a cut of 76. skipped_
    // grows by 86 and only the chunk's last 1024 bytes are kept.
    if (chunk.size() > capacity_) {
        // Only the newest bytes of the chunk can be kept.
        const std::size_t cut = chunk.size() - capacity_;
        skipped_ += pending() + cut;
        buffer_.clear();
        head_ = 0;
        chunk = chunk.subspan(cut);
    } else if (pending() + chunk.size() > capacity_) {
        // Example: capacity 1024, 1000 bytes pending and a 100-byte chunk: head_ advances past the
        // oldest 76 unread bytes, dropping them.
        const std::size_t drop = pending() + chunk.size() - capacity_;
        skipped_ += drop;
        head_ += drop;
    }
    // Compacts away consumed and dropped bytes so buffer_ holds exactly pending() bytes before the
    // insert.
    if (head_ > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    buffer_.insert(buffer_.end(), chunk.begin(), chunk.end());
}

std::vector<FrameEvent> FrameParser::parse() {
    std::vector<FrameEvent> events;
    // buffer_ is not modified inside the loop, so base and size stay valid throughout.
    const std::uint8_t* const base = buffer_.data();
    const std::size_t size = buffer_.size();
    while (head_ < size) {
        const auto* start =
            static_cast<const std::uint8_t*>(std::memchr(base + head_, kStartByte, size - head_));
        if (start == nullptr) {
            skipped_ += size - head_;
            head_ = size;
            break;
        }
        const auto at = static_cast<std::size_t>(start - base);
        skipped_ += at - head_;
        head_ = at;
        // A discarded run is reported only when a start byte ends it. Without one, skipped_ keeps
        // growing across calls.
        if (skipped_ > 0) {
            events.push_back({FrameEvent::Kind::Skipped, {}, skipped_});
            skipped_ = 0;
        }
        const std::size_t avail = size - head_;
        // With too few bytes to read the length, head_ stays on the start byte so the next parse
        // resumes there.
        if (avail < 5) {
            break;
        }
        // Bytes 3 and 4 form a big-endian length. For example, 0x00 0x00 gives 0, which is
        // reported as BadLength.
        const std::size_t length = std::size_t{start[3]} * 256 + start[4];
        if (length < 1 || length > kMaxFrameLength) {
            events.push_back({FrameEvent::Kind::BadLength, {}, length});
            // Dropping only the start byte lets a start byte inside the rejected attempt begin the
            // next attempt.
            ++head_;
            continue;
        }
        const std::size_t total = length + kFrameOverhead;
        if (avail < total) {
            break;
        }
        FrameEvent e;
        // The checksum is computed over the length bytes from offset 5 and sits right after them,
        // with the end byte after that.
        if (XorQuadro(std::span(start + 5, length)) != start[length + 5]) {
            e.kind = FrameEvent::Kind::ChecksumError;
        } else if (start[length + 6] != kEndByte) {
            e.kind = FrameEvent::Kind::EndByteError;
        }
        // Error attempts keep their bytes too and are consumed whole, like valid frames.
        e.frame.assign(start, start + total);
        events.push_back(std::move(e));
        head_ += total;
    }
    // Only a fully consumed buffer is emptied. An incomplete frame stays at head_ until append()
    // compacts it.
    if (head_ == buffer_.size()) {
        buffer_.clear();
        head_ = 0;
    }
    return events;
}

std::vector<FrameEvent> FrameParser::feed(std::span<const std::uint8_t> chunk) {
    // Parsing first takes complete frames out of the buffer, leaving the first slice as much room
    // as possible.
    std::vector<FrameEvent> events = parse();
    while (!chunk.empty()) {
        // After a parse at most one incomplete frame waits, so there is always room.
        const std::size_t n = std::min(chunk.size(), capacity_ - pending());
        append(chunk.first(n));
        chunk = chunk.subspan(n);
        auto more = parse();
        events.insert(events.end(), std::make_move_iterator(more.begin()),
                      std::make_move_iterator(more.end()));
    }
    return events;
}

std::vector<FrameEvent> FrameParser::finish() {
    // An incomplete frame left in the buffer is neither reported nor counted as skipped here.
    std::vector<FrameEvent> events = parse();
    if (skipped_ > 0) {
        events.push_back({FrameEvent::Kind::Skipped, {}, skipped_});
        skipped_ = 0;
    }
    return events;
}

// Also drops the unreported skipped count, so no Skipped event covers bytes from before the reset.
void FrameParser::reset() {
    buffer_.clear();
    head_ = 0;
    skipped_ = 0;
}

} // namespace velmora::comm
