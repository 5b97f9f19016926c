/*
 * Simulates a controller at the far end of a link. Chunks arriving on link_ go through parser_.
 * Each complete frame goes to handle, which counts and applies the configured faults and asks
 * answerTo for the answer. answerTo updates state_, machine and values, and the upload cursors
 * that carry a read across its begin, get and taken commands. replaceAnswer may then swap the
 * answer and changed is told of the state. The answer is reshaped for any active fault and sent at
 * once, or later through timers_ when a late fault or the wire time at baud_ asks for it. The file
 * also holds ControllerState's defaults, dumpState's text form and parseFault, which reads fault
 * descriptions.
 */
#include "plcsim/virtual_controller.h"

#include "core/comm/cabecalho.h"
#include "core/comm/frame.h"
#include "core/comm/upload_decoder.h"
#include "core/compiler/code_table.h"
#include "core/hmi/hmi_image.h"

#include <algorithm>
#include <chrono>

#include <charconv>
#include <cstdio>

namespace velmora::plcsim {

namespace {

bool number(std::string_view text, int& out) {
    const auto* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, out);
    // Only non-negative decimal numbers pass, and an empty text is refused. out may still have
    // been written when false is returned.
    return !text.empty() && ec == std::errc{} && p == end && out >= 0;
}

} // namespace

std::optional<Fault> parseFault(std::string_view text) {
    Fault f;
    // Split off *COUNT, @N and :CMD from the right.
    if (const auto star = text.find('*'); star != std::string_view::npos) {
        if (!number(text.substr(star + 1), f.count)) {
            return std::nullopt;
        }
        text = text.substr(0, star);
    }
    if (const auto at = text.find('@'); at != std::string_view::npos) {
        // from counts frames from 1, so "@0" is refused.
        if (!number(text.substr(at + 1), f.from) || f.from < 1) {
            return std::nullopt;
        }
        text = text.substr(0, at);
    }
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        int cmd = 0;
        // The command is a frame code, from 0 to 255.
        if (!number(text.substr(colon + 1), cmd) || cmd > 255) {
            return std::nullopt;
        }
        f.command = cmd;
        text = text.substr(0, colon);
    }
    // "late=N" sets the delay in milliseconds. Plain "late" keeps the delay Fault starts with.
    if (text.substr(0, 5) == "late=") {
        if (!number(text.substr(5), f.lateMs)) {
            return std::nullopt;
        }
        text = "late";
    }
    static const std::pair<std::string_view, Fault::Kind> kKinds[] = {
        {"silence", Fault::Kind::Silence},          {"lost-answer", Fault::Kind::LostAnswer},
        {"bad-checksum", Fault::Kind::BadChecksum}, {"bad-end", Fault::Kind::BadEnd},
        {"wrong-code", Fault::Kind::WrongCode},     {"chunks", Fault::Kind::Chunks},
        {"garbage", Fault::Kind::Garbage},          {"twice", Fault::Kind::Twice},
        {"oversize", Fault::Kind::Oversize},        {"late", Fault::Kind::Late},
    };
    if (text == "short") {
        f.kind = Fault::Kind::Short;
        return f;
    }
    for (const auto& [name, kind] : kKinds) {
        if (text == name) {
            f.kind = kind;
            return f;
        }
    }
    return std::nullopt;
}

VirtualController::VirtualController(Link& link, Timers& timers, std::string model)
    : link_(link), timers_(timers), model_(std::move(model)) {
    // Both callbacks capture this; the destructor replaces them with nullptr before the object
    // goes away.
    link_.onReceive([this](const Bytes& chunk) { receive(chunk); });
    timers_.onTimer([this](int id) {
        for (auto it = delayed_.begin(); it != delayed_.end(); ++it) {
            if (it->timer == id) {
                // The entry is moved out before erase, because erase invalidates it. Only the
                // first entry whose timer id matches is sent.
                const Delayed d = std::move(*it);
                delayed_.erase(it);
                send(d.bytes, d.chunks);
                return;
            }
        }
    });
}

VirtualController::~VirtualController() {
    // Receiving is unhooked first, so no new frame can add a delayed answer while pending timers
    // are stopped. Answers still pending are dropped unsent.
    link_.onReceive(nullptr);
    for (const auto& d : delayed_) {
        timers_.stop(d.timer);
    }
    timers_.onTimer(nullptr);
}

ControllerState::ControllerState() {
    // A fresh controller holds one two-byte code line and the HMI's default page. readStateFile
    // returns this state when there is no file.
    lines.push_back(Bytes{0xFF, 0x00});
    const auto& page = hmi::defaultPageRecord();
    pages.emplace_back(page.begin(), page.end());
}

// Unlike formatState, this text has no magic line, gives one mem line for each non-zero byte, and
// leaves out empty strings and recipe tables.
std::string dumpState(const ControllerState& s) {
    std::string out = std::string("run\t") + (s.running ? "Run" : "Stop") + "\n";
    out += "clock\t" + (s.clock ? comm::hexPairs(*s.clock) : std::string("none")) + "\n";
    out += "header\t" + comm::hexPairs(s.header) + "\n";
    for (const auto& l : s.lines) {
        out += "line\t" + comm::hexPairs(l) + "\n";
    }
    for (const auto& p : s.pages) {
        out += "page\t" + comm::hexPairs(p) + "\n";
    }
    for (std::size_t a = 0; a < s.memory.size(); ++a) {
        if (s.memory[a] != 0) {
            char address[8];
            std::snprintf(address, sizeof address, "%04X", static_cast<unsigned>(a));
            out += std::string("mem\t") + address + "\t" +
                   comm::hexPairs(std::span(&s.memory[a], 1)) + "\n";
        }
    }
    if (!s.strings.empty()) {
        out += "strings\t" + comm::hexPairs(s.strings) + "\n";
    }
    for (const auto& e : s.sharing) {
        out += "share\t" + comm::hexPairs(e) + "\n";
    }
    if (!s.recipeColumns.empty()) {
        out += "recipe\t" + comm::hexPairs(s.recipeColumns) + "\n";
    }
    for (const auto& r : s.recipeRows) {
        out += "row\t" + comm::hexPairs(r) + "\n";
    }
    auto pairs = [&out](const char* name, const auto& list) {
        for (const auto& [a, b] : list) {
            char text[16];
            std::snprintf(text, sizeof text, "%04X\t%04X", static_cast<unsigned>(a),
                          static_cast<unsigned>(b));
            out += std::string(name) + "\t" + text + "\n";
        }
    };
    pairs("force", s.forces);
    pairs("place", s.forcePlaces);
    return out + "end\n";
}

// Lays the code lines out from the program start address. For every entry with a patched argument,
// it pairs the code position plus patchOffset with that argument's two bytes, read low first. Only
// the first argument slot that matches is taken. The loop bound makes sure both bytes exist: with
// a header of 3, k=1 reads bytes 5 and 6.
std::vector<std::pair<std::uint16_t, std::uint16_t>> VirtualController::patchedPlaces() const {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> out;
    for (const auto& place :
         comm::layCodeLines(state_.lines, values.map()[MapKey::ADDINICIOPROGRAMA])) {
        const compiler::CodeEntry* entry = place.match->entry;
        const Bytes& line = state_.lines[place.line];
        if (entry->patchedArgument > 0) {
            const int header = compiler::headerLength(entry->layout);
            for (int k = 0; header + 2 * k + 1 < static_cast<int>(line.size()); ++k) {
                if (compiler::argumentAtPosition(*entry, k) == entry->patchedArgument) {
                    const auto at = static_cast<std::size_t>(header + 2 * k);
                    out.emplace_back(
                        static_cast<std::uint16_t>(place.position + entry->patchOffset),
                        static_cast<std::uint16_t>(line[at] | (line[at + 1] << 8)));
                    break;
                }
            }
        }
    }
    return out;
}

// Returns the answer frame, or nothing for an unknown code or malformed data; handle then sends
// nothing. A bare answer has no data and the request's code plus one.
std::optional<Bytes> VirtualController::answerTo(const comm::FrameEvent& frame) {
    const auto code = frame.code();
    const Bytes data = frame.data();
    auto bare = [&] { return comm::MontaQuadro(static_cast<std::uint8_t>(code + 1)); };
    switch (code) {
    case 1:
    case 3:
        return bare();
    case 17: // answered even when the program cannot run (machine.problem() says why)
        machine.run();
        return bare();
    case 19:
        machine.stop();
        return bare();
    case 35:
        return comm::MontaQuadro(36, state_.header);
    case 37:
        // The clock is taken only as exactly 8 bytes, and it replaces any clock held before.
        if (data.size() != 8) {
            return std::nullopt;
        }
        state_.clock.emplace();
        std::copy(data.begin(), data.end(), state_.clock->begin());
        return bare();
    case 5: // a download begins: the controller stops and forgets its program
        machine.stop();
        state_.header = {};
        state_.lines.clear();
        state_.pages.clear();
        return bare();
    case 39:
        if (data.size() != state_.header.size()) {
            return std::nullopt;
        }
        std::copy(data.begin(), data.end(), state_.header.begin());
        return bare();
    case 7:
        // The code line is appended as it arrives, after any lines already held.
        state_.lines.push_back(data);
        return bare();
    case 25: // the code is complete; the pages follow
        state_.pages.clear();
        return bare();
    case 27:
        if (data.size() != hmi::kRecordSize) {
            return std::nullopt;
        }
        state_.pages.push_back(data);
        return bare();
    case 29:
        return bare();
    case 9:
    case 45:
    case 57:
    case 69:
        return bare();
    // For example, data 02 10 00 34 12 stores 34 at 0010 and 12 at 0011. The length must be 3 plus
    // the size byte, so 4 or 5, and the second byte wraps at FFFF.
    case 23: { // size, address (low first), value low [, value high]
        if (data.size() < 4 || (data[0] != 1 && data[0] != 2) ||
            data.size() != static_cast<std::size_t>(3 + data[0])) {
            return std::nullopt;
        }
        const std::size_t address = data[1] | (data[2] << 8);
        state_.memory[address] = data[3];
        if (data[0] == 2) {
            state_.memory[(address + 1) & 0xFFFF] = data[4];
        }
        return bare();
    }
    case 41:
        state_.strings.clear();
        return bare();
    case 43:
        state_.strings.insert(state_.strings.end(), data.begin(), data.end());
        return bare();
    case 47:
        state_.sharing.clear();
        return bare();
    case 49:
        if (data.size() != 10) {
            return std::nullopt;
        }
        state_.sharing.push_back(data);
        return bare();
    case 53:
        state_.recipeColumns.clear();
        state_.recipeRows.clear();
        return bare();
    case 55:
        state_.recipeColumns = data;
        return bare();
    case 65:
        state_.recipeRows.clear();
        return bare();
    case 67:
        state_.recipeRows.push_back(data);
        return bare();
    // The upload: each list is read from a cursor that its "begin" command sets to the start
    // and its "taken" command moves on, answering 0 while an item follows and 1 after the last.
    case 11:
        lineCursor_ = 0;
        return bare();
    case 13:
        // A get past the last item answers with empty data.
        return comm::MontaQuadro(14, lineCursor_ < state_.lines.size() ? state_.lines[lineCursor_]
                                                                       : Bytes{});
    case 15:
        ++lineCursor_;
        return comm::MontaQuadro(
            16, Bytes{lineCursor_ < state_.lines.size() ? std::uint8_t{0} : std::uint8_t{1}});
    case 59:
        pageCursor_ = 0;
        return bare();
    case 61:
        return comm::MontaQuadro(62, pageCursor_ < state_.pages.size() ? state_.pages[pageCursor_]
                                                                       : Bytes{});
    case 63:
        ++pageCursor_;
        return comm::MontaQuadro(
            64, Bytes{pageCursor_ < state_.pages.size() ? std::uint8_t{0} : std::uint8_t{1}});
    case 81:
        stringCursor_ = 0;
        return bare();
    case 83: {
        // The table is limited to the size the header gives, so with no readable header nothing is
        // sent.
        const std::size_t end = std::min(state_.strings.size(), stringTableSize());
        Bytes out;
        std::size_t at = stringCursor_;
        // Sends up to ten zero-terminated strings from the cursor. For "AB\0C\0" at cursor 0 this
        // gives both strings and 5 in sentStrings_. A final string with no zero before the end
        // still gets a zero in the answer.
        for (int n = 0; n < 10 && at < end; ++n) {
            const auto zero = std::find(state_.strings.begin() + static_cast<std::ptrdiff_t>(at),
                                        state_.strings.begin() + static_cast<std::ptrdiff_t>(end),
                                        std::uint8_t{0});
            const auto stop = static_cast<std::size_t>(zero - state_.strings.begin());
            out.insert(out.end(), state_.strings.begin() + static_cast<std::ptrdiff_t>(at),
                       state_.strings.begin() + static_cast<std::ptrdiff_t>(stop));
            out.push_back(0);
            at = stop + 1;
        }
        sentStrings_ = at - stringCursor_;
        return comm::MontaQuadro(84, out);
    }
    case 85: {
        // The cursor moves only when 85 confirms a batch, so a repeated 83 sends the same batch
        // again.
        stringCursor_ += sentStrings_;
        sentStrings_ = 0;
        const std::size_t end = std::min(state_.strings.size(), stringTableSize());
        return comm::MontaQuadro(86,
                                 Bytes{stringCursor_ < end ? std::uint8_t{0} : std::uint8_t{1}});
    }
    case 101:
        return comm::MontaQuadro(102, state_.recipeColumns);
    case 75:
        rowCursor_ = 0;
        return bare();
    case 77:
        return comm::MontaQuadro(
            78, rowCursor_ < state_.recipeRows.size() ? state_.recipeRows[rowCursor_] : Bytes{});
    case 79:
        ++rowCursor_;
        return comm::MontaQuadro(
            80, Bytes{rowCursor_ < state_.recipeRows.size() ? std::uint8_t{0} : std::uint8_t{1}});
    case 33: { // the value at each address (low byte first), in the order asked
        // Addresses come in low-first pairs; a single 00 byte stands for no addresses.
        if (data.size() % 2 != 0 && !(data.size() == 1 && data[0] == 0)) {
            return std::nullopt;
        }
        Bytes out;
        for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
            const auto address = static_cast<std::uint16_t>(data[i] | (data[i + 1] << 8));
            auto v = values.read(address);
            // Every force is checked, so when one address is forced twice the last entry wins.
            for (const auto& [a, forced] : state_.forces) {
                if (a == address) {
                    v = forced; // a forced address reads its forced value
                }
            }
            out.push_back(static_cast<std::uint8_t>(v & 0xFF));
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        }
        if (out.empty()) {
            // With no values, the answer is this fixed frame instead of one built by MontaQuadro.
            return Bytes{comm::kStartByte, 0x00, 0x01, 0x00, 0x01, 34, 34, comm::kEndByte};
        }
        return comm::MontaQuadro(34, out);
    }
    case 93:   // the force list replaced: address and value, big-endian
    case 95: { // the force places replaced: address and code position, big-endian
        if (data.size() % 4 != 0 && !(data.size() == 1 && data[0] == 0)) {
            return std::nullopt;
        }
        std::vector<std::pair<std::uint16_t, std::uint16_t>> list;
        // Pairs are read big-endian, unlike command 33: 00 10 00 01 gives address 0x0010 and value
        // 0x0001. A single 00 byte gives an empty list.
        for (std::size_t i = 0; i + 3 < data.size(); i += 4) {
            list.emplace_back(static_cast<std::uint16_t>((data[i] << 8) | data[i + 1]),
                              static_cast<std::uint16_t>((data[i + 2] << 8) | data[i + 3]));
        }
        if (code == 93) {
            state_.forces = std::move(list);
            return bare();
        }
        state_.forcePlaces = std::move(list);
        const auto patched = patchedPlaces();
        placeMismatches.clear();
        for (const auto& [address, position] : state_.forcePlaces) {
            // patchedPlaces pairs each position with its argument value, so a place matches when
            // that argument is the place's address.
            if (std::find(patched.begin(), patched.end(), std::pair(position, address)) ==
                patched.end()) {
                placeMismatches.emplace_back(address, position);
            }
        }
        return bare(); // answered even when a place is wrong
    }
    case 91: {
        // The model name is cut or padded to 16 characters, so "PX" is sent followed by 14 spaces.
        std::string name = model_.substr(0, 16);
        name.resize(16, ' ');
        return comm::MontaQuadro(92, Bytes(name.begin(), name.end()));
    }
    default:
        return std::nullopt;
    }
}

std::size_t VirtualController::stringTableSize() const {
    // The header is wrapped in a 36 frame so LeCabecalho can read it. A header that LeCabecalho
    // cannot read gives 0.
    const auto frame = comm::MontaQuadro(36, state_.header);
    const auto header = comm::LeCabecalho(*frame);
    return header ? header->stringsSize : 0;
}

std::int64_t VirtualController::lineNow() const {
    // lineClock, when set, replaces the steady clock, so wire-time holds can be computed against a
    // chosen time.
    if (lineClock) {
        return lineClock();
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void VirtualController::receive(const Bytes& chunk) {
    // A frame's start time is taken from its first chunk, and only when wire time is being
    // modelled. Every event the parser gives clears inFrame_ again.
    if (baud_ > 0 && !inFrame_) {
        frameStartUs_ = lineNow();
        inFrame_ = true;
    }
    for (const auto& e : parser_.feed(chunk)) {
        inFrame_ = false;
        if (trace) {
            if (!e.frame.empty()) {
                trace("< " + comm::hexPairs(e.frame));
            }
            if (e.kind != comm::FrameEvent::Kind::Frame) {
                trace("! " + comm::eventLine(e));
            }
        }
        if (e.kind == comm::FrameEvent::Kind::Frame) {
            handle(e);
        }
    }
}

void VirtualController::handle(const comm::FrameEvent& frame) {
    std::vector<Fault::Kind> active;
    int lateMs = 0;
    // A fault's count goes up for every frame with its command, even before it becomes active.
    // With from 3 and count 2, it is active while the count is 3 or 4; count 0 keeps it active
    // from then on. When several late faults are active, the last one's delay is used.
    for (auto& f : faults_) {
        if (f.command && *f.command != frame.code()) {
            continue;
        }
        ++f.seen;
        if (f.seen >= f.from && (f.count == 0 || f.seen < f.from + f.count)) {
            active.push_back(f.kind);
            if (f.kind == Fault::Kind::Late) {
                lateMs = f.lateMs;
            }
        }
    }
    auto has = [&](Fault::Kind k) {
        for (const auto a : active) {
            if (a == k) {
                return true;
            }
        }
        return false;
    };
    // Silence returns before answerTo, so the frame does not change the state either.
    if (has(Fault::Kind::Silence)) {
        return;
    }
    auto answer = answerTo(frame);
    if (replaceAnswer) {
        if (auto other = replaceAnswer(frame)) {
            answer = std::move(other);
        }
    }
    // changed is told whenever there is an answer, even one that a lost-answer fault then drops.
    if (answer && changed) {
        changed(state_);
    }
    if (!answer || has(Fault::Kind::LostAnswer)) {
        return;
    }
    Bytes& a = *answer;
    // The last data byte is removed, then the length in bytes 3 and 4 and the checksum are
    // rewritten so the frame stays well formed. A 10-byte answer becomes 9 bytes with length 2.
    if (has(Fault::Kind::Short) && a.size() > 8) {
        a.erase(a.end() - 3);
        const std::size_t length = a.size() - 7;
        a[3] = static_cast<std::uint8_t>(length >> 8);
        a[4] = static_cast<std::uint8_t>(length & 0xFF);
        a[a.size() - 2] = comm::XorQuadro(std::span(a).subspan(5, a.size() - 7));
    }
    if (has(Fault::Kind::WrongCode)) {
        // The checksum is recomputed after the code changes, so the code is the only thing wrong
        // in the answer.
        a[5] = static_cast<std::uint8_t>(a[5] + 3);
        a[a.size() - 2] = comm::XorQuadro(std::span(a).subspan(5, a.size() - 7));
    }
    if (has(Fault::Kind::BadChecksum)) {
        a[a.size() - 2] ^= 0xFF;
    }
    if (has(Fault::Kind::BadEnd)) {
        a.back() = 0x16;
    }
    Bytes out;
    // Garbage and Oversize bytes go before the answer; Twice sends the answer a second time right
    // after it.
    if (has(Fault::Kind::Garbage)) {
        out.insert(out.end(), {0x01, 0x02, 0x03});
    }
    if (has(Fault::Kind::Oversize)) {
        out.insert(out.end(), {comm::kStartByte, 0x00, 0x01, 0x01, 0x2C});
    }
    out.insert(out.end(), a.begin(), a.end());
    if (has(Fault::Kind::Twice)) {
        out.insert(out.end(), a.begin(), a.end());
    }
    const bool chunks = has(Fault::Kind::Chunks);
    if (baud_ > 0) {
        // The request and the answer on the wire, 10 bits a byte, from the request's first
        // byte; what is left of it is held, rounded up to a millisecond.
        const auto bits = 10 * static_cast<std::int64_t>(frame.frame.size() + out.size());
        // Wire time is 10 bits a byte, rounded up to whole microseconds from the request's first
        // byte. An 8-byte request and a 10-byte answer at 9600 baud take 18750 µs. If 5000 µs have
        // already passed, 13750 µs are left, which adds 14 ms.
        const std::int64_t left = frameStartUs_ + (bits * 1000000 + baud_ - 1) / baud_ - lineNow();
        if (left > 0) {
            lateMs += static_cast<int>((left + 999) / 1000);
        }
    }
    if (has(Fault::Kind::Late) || lateMs > 0) {
        // Each held answer gets a new timer id, so the timer callback finds exactly this answer. A
        // late fault with a delay of 0 still goes through the timer.
        const int id = nextTimer_++;
        delayed_.push_back({id, std::move(out), chunks});
        timers_.start(id, lateMs, false);
        return;
    }
    send(out, chunks);
}

void VirtualController::send(const Bytes& bytes, bool oneByteAtATime) {
    if (trace) {
        trace("> " + comm::hexPairs(bytes));
    }
    if (oneByteAtATime) {
        // In chunks mode each byte goes to link_.write on its own, so the receiver sees the frame
        // arrive in pieces.
        for (const std::uint8_t b : bytes) {
            link_.write(Bytes{b});
        }
    } else {
        link_.write(bytes);
    }
}

} // namespace velmora::plcsim
