#pragma once

// The virtual controller's protocol side, free of any transport: it reads frames from a link
// with the same parser as the environment, answers the commands it knows and can misbehave on
// purpose (faults), so that the link layer and the procedures can be tested end to end.

#include "core/comm/frame_parser.h"
#include "core/seams/link.h"
#include "core/seams/timers.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::plcsim {

// A planned misbehaviour: KIND[:CMD][@N][*COUNT]. It applies to the frames of command CMD (any
// command when absent), from the N-th of them on (default the first), COUNT times (default 1;
// 0 for ever).
struct Fault {
    enum class Kind {
        Silence,     // the frame is not processed
        LostAnswer,  // processed, not answered
        BadChecksum, // the answer's checksum is wrong
        BadEnd,      // the answer ends with 0x16
        WrongCode,   // the answer's code is 3 higher (with a right checksum)
        Chunks,      // the answer goes one byte per write
        Garbage,     // bytes without a start byte come first
        Twice,       // the answer twice in one write
        Oversize,    // a header announcing length 300 comes first
        Late,        // the answer waits `lateMs`
    };
    Kind kind = Kind::Silence;
    std::optional<int> command;
    int from = 1;
    int count = 1;
    int lateMs = 1500;
    int seen = 0; // matching frames so far
};

// Nothing when the text is not a fault.
std::optional<Fault> parseFault(std::string_view text);

class VirtualController {
public:
    // `timers` is the controller's own (its handler is taken); `model` is what 91 answers.
    VirtualController(Link& link, Timers& timers, std::string model = "ZT640");
    ~VirtualController();
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    void addFault(const Fault& fault) { faults_.push_back(fault); }
    // One line per frame received ("< " hex) and answered ("> " hex).
    std::function<void(const std::string&)> trace;

    // The answer to a frame, before any fault; nothing for a command it does not know.
    std::optional<Bytes> answerTo(const comm::FrameEvent& frame) const;

private:
    void receive(const Bytes& chunk);
    void handle(const comm::FrameEvent& frame);
    void send(const Bytes& bytes, bool oneByteAtATime);

    Link& link_;
    Timers& timers_;
    std::string model_;
    comm::FrameParser parser_;
    std::vector<Fault> faults_;
    struct Delayed {
        int timer;
        Bytes bytes;
        bool chunks;
    };
    std::vector<Delayed> delayed_;
    int nextTimer_ = 1;
};

} // namespace velmora::plcsim
