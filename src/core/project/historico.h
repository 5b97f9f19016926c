#pragma once

// The download history beside a project file (TProjeto::historyPath): one 96-byte record per
// program header sent to the controller or read from it, so that a later compare can tell
// whether the controller still holds this project's download.
//
// Record (little-endian): 0 deleted flag (0 valid, 1 deleted); 8 the header's time as a
// double, fraction of a day; 16 its date as a double, days since 30 December 1899; 24/28/32
// program start, size, checksum; 36/40/44 panel start, size, checksum; 48/52/56 string table
// start, size, checksum; 60/64/68 sharing table start, size, checksum; 72 recipe rows;
// 76/80/84 the 0xC000 region's start, size, checksum; 85 RS232 protocol; 86, 87 the reserved
// 8-bit fields; 88 initial page, 89 version, 90 last reserved field (low bytes). Every other
// byte is written 0.

#include "core/comm/cabecalho.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::project {

inline constexpr std::size_t kHistoryRecordSize = 96;

using HistoryRecord = std::array<std::uint8_t, kHistoryRecordSize>;

// The valid record of a header. A date that is no calendar date is stored as day 0.
HistoryRecord historyRecord(const comm::TCabecalho& header);

// The whole records of a history file's bytes; a trailing partial record is left out.
std::vector<HistoryRecord> historyRecords(std::string_view bytes);

// The fields a record shows.
struct HistoryEntry {
    bool valid = false;
    std::optional<std::array<int, 3>> date; // year, month, day; nothing when not a date
    std::optional<std::array<int, 3>> time; // hour, minute, second; nothing when not a time
    std::uint32_t programSize = 0;
    std::uint8_t programChecksum = 0;
};
HistoryEntry historyEntry(const HistoryRecord& record);

struct [[nodiscard]] HistoryResult {
    bool ok = false;
    std::string error; // why the file could not be read or written; empty on success
    explicit operator bool() const { return ok; }
};

// Appends the header's valid record (the file is created when missing; a trailing partial
// record is overwritten). The file is replaced atomically.
HistoryResult GravaHistorico(const std::filesystem::path& path, const comm::TCabecalho& header);

// Whether a valid record carries the header's time and date, program start, size and
// checksum, panel size and checksum, string, sharing and 0xC000 region start, size and
// checksum, recipe rows, RS232 protocol and initial page: the fields a header read back from
// the controller carries as they were sent. False (with the reason in `error`) when the file
// cannot be read; false without a reason when it does not exist.
bool ProcuraHistorico(const std::filesystem::path& path, const comm::TCabecalho& header,
                      std::string* error = nullptr);

// Marks every record deleted. A missing file stays missing.
HistoryResult InvalidaHistorico(const std::filesystem::path& path);

} // namespace velmora::project
