#pragma once

// The link to a simulator through two files in an exchange folder: each frame is one line of
// upper-case hex pairs. The PC side writes VMTOGS.txt and reads GSTOVM.txt; the controller
// side the other way round. A writer puts its line in a temporary file and moves it into place
// only while the target is absent (the reader deletes what it has read), so a reader never
// sees a half-written line; a target still present is retried by timer, 500 ms apart, at most
// four attempts in all. The incoming file is polled by timer.

#include "core/seams/link.h"
#include "core/seams/timers.h"

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::comm {

inline constexpr const char* kPcToSimulatorFile = "VMTOGS.txt";
inline constexpr const char* kSimulatorToPcFile = "GSTOVM.txt";
inline constexpr int kExchangeAttempts = 4;
inline constexpr int kExchangeRetryMs = 500;
inline constexpr int kExchangePollMs = 100;

// The bytes of an exchange line: its first line (up to CR or LF), two characters a byte; a
// trailing odd character is ignored; 0-9, A-F and a-f are their digits, any other character
// counts as 0.
Bytes decodeExchangeLine(std::string_view text);
// The line of a frame: upper-case hex pairs without separators, then CR LF.
std::string encodeExchangeLine(const Bytes& bytes);

class FileExchangeLink final : public Link {
public:
    enum class Side { Pc, Controller };

    // `timers` is this link's own (its handler is taken).
    FileExchangeLink(std::filesystem::path folder, Timers& timers, Side side = Side::Pc,
                     int pollMs = kExchangePollMs);
    ~FileExchangeLink() override;
    FileExchangeLink(const FileExchangeLink&) = delete;
    FileExchangeLink& operator=(const FileExchangeLink&) = delete;

    bool open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    bool write(const Bytes& bytes) override;
    std::string lastError() const override { return error_; }

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path outFile() const;
    std::filesystem::path inFile() const;

private:
    void attempt();
    void poll();

    std::filesystem::path folder_;
    Timers& timers_;
    Side side_;
    int pollMs_;
    bool open_ = false;
    std::string error_;
    std::deque<std::string> queue_; // lines waiting to be placed, the first being tried
    int attempts_ = 0;              // made for the first line
};

} // namespace velmora::comm
