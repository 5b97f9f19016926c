#pragma once

// The virtual controller's protocol side, free of any transport: it reads frames from a link
// with the same parser as the environment, answers the commands it knows and can misbehave on
// purpose (faults), so that the link layer and the procedures can be tested end to end.

#include "core/comm/frame_parser.h"
#include "core/seams/link.h"
#include "core/seams/timers.h"
#include "plcsim/scan_machine.h"
#include "plcsim/value_memory.h"

#include <array>
#include <cstdint>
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
        Short,       // the answer lacks its last data byte (length and checksum fit)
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

// What the controller holds: run state, clock, program header, code lines and panel pages.
// A fresh controller is stopped, has no clock set, an all-zero header, the single line FF 00
// (the end of program) and the default page.
struct ControllerState {
    bool running = false;
    std::optional<std::array<std::uint8_t, 8>> clock; // as command 37 sent it
    std::array<std::uint8_t, 64> header{};
    std::vector<Bytes> lines;
    std::vector<Bytes> pages; // 152-byte page records
    // Written by the transfer commands: the value memory (command 23), the string table's
    // bytes (43), the sharing entries (49), the recipe column addresses (55) and rows (67).
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(65536);
    Bytes strings;
    std::vector<Bytes> sharing;
    Bytes recipeColumns;
    std::vector<Bytes> recipeRows;
    // The force list (93: address, value) and the force places (95: address, code position).
    std::vector<std::pair<std::uint16_t, std::uint16_t>> forces;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> forcePlaces;

    ControllerState();
    bool operator==(const ControllerState&) const = default;
};

// The state as lines: "run<TAB>Run|Stop", "clock<TAB>hex|none", "header<TAB>hex", a
// "line<TAB>hex" per code line, a "page<TAB>hex" per page; then, only when there are any,
// "mem<TAB>AAAA<TAB>hex" per non-zero memory byte, "strings<TAB>hex", a "share<TAB>hex" per
// sharing entry, "recipe<TAB>hex" for the column addresses and a "row<TAB>hex" per recipe
// row; a "force<TAB>AAAA<TAB>VVVV" per forced address and a "place<TAB>AAAA<TAB>PPPP" per force
// place (hex); then "end".
std::string dumpState(const ControllerState& state);

class VirtualController {
    ControllerState state_; // before `values`, which works on its memory

public:
    // `timers` is the controller's own (its handler is taken); `model` is what 91 answers.
    VirtualController(Link& link, Timers& timers, std::string model = "ZT640");
    ~VirtualController();
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    void addFault(const Fault& fault) { faults_.push_back(fault); }
    // Holds each answer until the request and the answer would have crossed a line of this
    // speed (10 bits a byte), counted from the request's first byte: a request that came in
    // slower than the line (paced) has spent its own wire time already. 0 answers at once.
    void setBaud(int baud) { baud_ = baud; }
    // The clock that wire time is measured on, in microseconds: the steady clock unless a test
    // sets its own.
    std::function<std::int64_t()> lineClock;
    // For tests: an answer given instead of the controller's own (nothing: its own).
    std::function<std::optional<Bytes>(const comm::FrameEvent&)> replaceAnswer;
    // The operands' view of the memory: what command 33 reads (the map decides each address's
    // size) and what --set and the tests write.
    ValueMemory values{state_.memory};
    // The program's execution: 17 runs it, 19 and 5 stop it; the owner drives its scans.
    ScanMachine machine{state_, values};
    // One line per frame received ("< " hex) and answered ("> " hex).
    std::function<void(const std::string&)> trace;

    // Carries out a frame's command and gives its answer, before any fault; nothing (and no
    // change) for a command it does not know or data of the wrong size.
    std::optional<Bytes> answerTo(const comm::FrameEvent& frame);

    const ControllerState& state() const { return state_; }
    // Force places of the last 95 that do not fall on an instruction whose forced (written)
    // operand has that address at that offset of the stored code (address, position).
    std::vector<std::pair<std::uint16_t, std::uint16_t>> placeMismatches;
    // Where the code's forced operand of each stored line lies (position, address), by the
    // instruction table, the lines laid from the map's program start.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> patchedPlaces() const;
    // Called after every frame the controller carried out.
    std::function<void(const ControllerState&)> changed;

private:
    void receive(const Bytes& chunk);
    std::int64_t lineNow() const;
    void handle(const comm::FrameEvent& frame);
    void send(const Bytes& bytes, bool oneByteAtATime);
    std::size_t stringTableSize() const; // the string size of the stored header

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
    int baud_ = 0;
    std::int64_t frameStartUs_ = 0; // when the first byte of the frame being received came
    bool inFrame_ = false;
    // Upload cursors: code line, page, byte of the string table, recipe row.
    std::size_t lineCursor_ = 0, pageCursor_ = 0, stringCursor_ = 0, rowCursor_ = 0;
    std::size_t sentStrings_ = 0; // bytes of the strings the last 83 gave
};

} // namespace velmora::plcsim
