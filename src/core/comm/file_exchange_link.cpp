/*
 * Carries frames to and from a simulator as hex text files in a shared folder, driven by one
 * Timers object: a repeating poll timer reads, deletes and delivers the incoming file, and a
 * one-shot attempt timer places queued outgoing lines one at a time. write only queues; attempt
 * tries the front line, retries it while the previous line is still unread, and reports sent or
 * failed before moving on. close stops both timers and drops the queued lines.
 */
#include "core/comm/file_exchange_link.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace velmora::comm {

namespace fs = std::filesystem;

namespace {

constexpr int kPollTimer = 1;
constexpr int kAttemptTimer = 2;

int digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    // Not a hex digit: counts as 0, so "G1" decodes as 0x01.
    return 0;
}

} // namespace

Bytes decodeExchangeLine(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end != std::string_view::npos) {
        text = text.substr(0, end);
    }
    Bytes out;
    out.reserve(text.size() / 2);
    // The loop stops before a lone last character: "0A1" gives only 0x0A.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        out.push_back(
            static_cast<std::uint8_t>(digitValue(text[i]) * 16 + digitValue(text[i + 1])));
    }
    return out;
}

std::string encodeExchangeLine(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(bytes.size() * 2 + 2);
    for (const std::uint8_t b : bytes) {
        // High nibble first: 0x0A, 0xFF give "0AFF", then CR LF.
        line += kDigits[b >> 4];
        line += kDigits[b & 0x0F];
    }
    line += "\r\n";
    return line;
}

FileExchangeLink::FileExchangeLink(fs::path folder, Timers& timers, Side side, int pollMs)
    : folder_(std::move(folder)), timers_(timers), side_(side), pollMs_(pollMs) {
    // One handler serves both timers, told apart by id; the destructor removes it after close so
    // no timer calls into a destroyed link.
    timers_.onTimer([this](int id) {
        if (id == kPollTimer) {
            poll();
        } else if (id == kAttemptTimer) {
            attempt();
        }
    });
}

FileExchangeLink::~FileExchangeLink() {
    close();
    timers_.onTimer(nullptr);
}

fs::path FileExchangeLink::outFile() const {
    return folder_ / (side_ == Side::Pc ? kPcToSimulatorFile : kSimulatorToPcFile);
}

fs::path FileExchangeLink::inFile() const {
    return folder_ / (side_ == Side::Pc ? kSimulatorToPcFile : kPcToSimulatorFile);
}

bool FileExchangeLink::open() {
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) {
        error_ = "the exchange folder " + folder_.string() + " does not exist";
        return false;
    }
    open_ = true;
    error_.clear();
    // Polling repeats from open until close.
    timers_.start(kPollTimer, pollMs_, true);
    return true;
}

void FileExchangeLink::close() {
    open_ = false;
    // Queued lines are dropped without a sent or failed call.
    queue_.clear();
    attempts_ = 0;
    timers_.stop(kPollTimer);
    timers_.stop(kAttemptTimer);
}

bool FileExchangeLink::write(const Bytes& bytes) {
    if (!open_) {
        error_ = "the exchange link is closed";
        return false;
    }
    queue_.push_back(encodeExchangeLine(bytes));
    // Only a line entering an empty queue starts the attempt timer; later ones are started by
    // attempt once the line ahead is done.
    if (queue_.size() == 1) {
        attempts_ = 0;
        timers_.start(kAttemptTimer, 0, false); // the first attempt on the next turn
    }
    return true;
}

void FileExchangeLink::attempt() {
    if (queue_.empty() || !open_) {
        return;
    }
    const fs::path target = outFile();
    fs::path temp = target;
    temp += ".tmp";
    std::error_code ec;
    bool placed = false;
    bool broken = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << queue_.front();
        out.flush();
        broken = !out;
    }
    if (broken) {
        error_ = "cannot write " + temp.string();
    } else {
        // A hard link fails when the target exists, so a line is never put over one unread.
        fs::create_hard_link(temp, target, ec);
        if (!ec) {
            placed = true;
        } else if (!fs::exists(target)) {
            // A file system without hard links: rename while the target is absent.
            fs::rename(temp, target, ec);
            placed = !ec;
            if (ec) {
                broken = true;
                error_ = "cannot place " + target.string() + ": " + ec.message();
            }
        }
        // After a hard link the temporary file is a second name and is removed; after a rename it
        // is already gone and the error is ignored.
        fs::remove(temp, ec);
    }
    ++attempts_;
    // A write or placement error ends the line at once; a target still present is retried every
    // kExchangeRetryMs until the fourth attempt fails it.
    if (placed || broken || attempts_ >= kExchangeAttempts) {
        if (!placed && !broken) {
            error_ = target.string() + " is still there after " +
                     std::to_string(kExchangeAttempts) + " attempts";
        }
        queue_.pop_front();
        attempts_ = 0;
        if (!queue_.empty()) {
            // The next line is scheduled before sent or failed runs, so those callbacks can queue
            // more without starting the timer twice.
            timers_.start(kAttemptTimer, 0, false);
        }
        if (placed) {
            sent();
        } else {
            failed(error_);
        }
        return;
    }
    timers_.start(kAttemptTimer, kExchangeRetryMs, false);
}

void FileExchangeLink::poll() {
    if (!open_) {
        return;
    }
    const fs::path in = inFile();
    std::error_code ec;
    if (!fs::exists(in, ec)) {
        return;
    }
    std::string content;
    {
        std::ifstream file(in, std::ios::binary);
        if (!file) {
            // A file that cannot be opened is left in place for the next poll.
            return;
        }
        content.assign(std::istreambuf_iterator<char>(file), {});
    }
    // Deleting the file lets the writer place its next line; only its first line is decoded, and
    // an empty result is not delivered.
    fs::remove(in, ec);
    const Bytes bytes = decodeExchangeLine(content);
    if (!bytes.empty()) {
        deliver(bytes);
    }
}

} // namespace velmora::comm
