/*
 * Keeps the download history as a flat file of fixed 96-byte records. historyRecord lays a
 * header's fields out at fixed little-endian offsets, with time and date as doubles counted in
 * days from 1899-12-30. GravaHistorico appends one record and rewrites the whole file;
 * ProcuraHistorico reads the whole records and looks for a valid one that matches on the compared
 * byte ranges. historyEntry decodes a record back into date, time, program size and checksum, and
 * invalidation is handed to markDownloadHistory.
 */
#include "core/project/historico.h"

#include "core/project/project_file.h"
#include "core/text/atomic_file.h"
#include "core/text/line_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <system_error>
#include <utility>

namespace velmora::project {

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are shifted to start in March, so the leap day falls last and January and February
    // count in the previous year. Traced for 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe
    // 135080, and 4 × 146097 + 135080 − 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    // Rounds down for negative years, so era is always the 400-year block at or below y.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil: day 0 gives {1970, 1, 1}.
std::array<int, 3> civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t kDayZero = -25569;

// A date that is no calendar date, for example 31 February, gives 0.0, which reads back as
// 1899-12-30. 2000-01-01 is day 10957 from 1970, and 10957 + 25569 gives 36526.
double dateValue(const comm::TCabecalho& h) {
    if (h.year < 1 || h.month < 1 || h.month > 12 || h.day < 1 ||
        h.day > daysInMonth(h.year, h.month)) {
        return 0.0;
    }
    return static_cast<double>(daysFromCivil(h.year, h.month, h.day) - kDayZero);
}

// For example, 12:00:00 gives 43 200 000 ms, and dividing by 86 400 000 gives 0.5.
double timeValue(const comm::TCabecalho& h) {
    const double ms =
        (static_cast<double>(h.hours) * 3600.0 + h.minutes * 60.0 + h.seconds) * 1000.0;
    return ms / 86400000.0;
}

// Lowest byte first, the little-endian order that historyEntry reads back.
void put32(HistoryRecord& r, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) {
        r[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// The double's bits as they lie in memory, stored lowest byte first like put32.
void putDouble(HistoryRecord& r, std::size_t at, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (std::size_t i = 0; i < 8; ++i) {
        r[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

double getDouble(const HistoryRecord& r, std::size_t at) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        bits |= static_cast<std::uint64_t>(r[at + i]) << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

// The byte ranges a lookup compares: time, date, program start/size/checksum, panel
// size/checksum, strings, sharing and 0xC000 region start/size/checksum, recipe rows, RS232
// protocol, initial page.
constexpr std::pair<std::size_t, std::size_t> kCompared[] = {
    {8, 33}, {40, 45}, {48, 57}, {60, 69}, {72, 86}, {88, 89},
};

// Each range is half open, [first, second). Bytes outside them are not compared: the deleted flag,
// 33 … 39 (padding and panel start), 86, 87, version 89 and 90.
bool sameCompared(const HistoryRecord& a, const HistoryRecord& b) {
    return std::all_of(std::begin(kCompared), std::end(kCompared), [&](const auto& range) {
        return std::equal(a.begin() + static_cast<std::ptrdiff_t>(range.first),
                          a.begin() + static_cast<std::ptrdiff_t>(range.second),
                          b.begin() + static_cast<std::ptrdiff_t>(range.first));
    });
}

} // namespace

HistoryRecord historyRecord(const comm::TCabecalho& h) {
    // Zero-initialized, so the flag byte reads valid and every byte not written stays 0.
    HistoryRecord r{};
    putDouble(r, 8, timeValue(h));
    putDouble(r, 16, dateValue(h));
    put32(r, 24, h.programStart);
    put32(r, 28, h.programSize);
    r[32] = h.programChecksum;
    put32(r, 36, h.hmiStart);
    put32(r, 40, h.hmiSize);
    r[44] = h.hmiChecksum;
    put32(r, 48, h.stringsStart);
    put32(r, 52, h.stringsSize);
    r[56] = h.stringsChecksum;
    put32(r, 60, h.sharingStart);
    put32(r, 64, h.sharingSize);
    r[68] = h.sharingChecksum;
    put32(r, 72, h.recipeCount);
    put32(r, 76, h.recipeDataStart);
    put32(r, 80, h.recipeDataSize);
    r[84] = h.recipeDataChecksum;
    r[85] = h.rs232Protocol;
    r[86] = h.reserved3;
    r[87] = h.reserved4;
    // Only the low byte of these three fields is kept.
    r[88] = static_cast<std::uint8_t>(h.initialPage);
    r[89] = static_cast<std::uint8_t>(h.version);
    r[90] = static_cast<std::uint8_t>(h.reserved5);
    return r;
}

std::vector<HistoryRecord> historyRecords(std::string_view bytes) {
    std::vector<HistoryRecord> out;
    // Only whole records are read: 200 bytes give 2 records, and the last 8 bytes are ignored.
    for (std::size_t i = 0; i + kHistoryRecordSize <= bytes.size(); i += kHistoryRecordSize) {
        HistoryRecord r{};
        std::memcpy(r.data(), bytes.data() + i, kHistoryRecordSize);
        out.push_back(r);
    }
    return out;
}

HistoryEntry historyEntry(const HistoryRecord& r) {
    HistoryEntry e;
    // Only 0 counts as valid; any other flag value is taken as deleted.
    e.valid = r[0] == 0;
    const double date = getDouble(r, 16);
    // 0001-01-01 ... 9999-12-31
    if (std::isfinite(date) && date >= -693593.0 && date < 2958466.0) {
        e.date = civilFromDays(static_cast<std::int64_t>(std::floor(date)) + kDayZero);
    }
    const double time = getDouble(r, 8);
    if (std::isfinite(time) && time >= 0.0 && time < 1.0) {
        // The time is rounded to whole seconds; a fraction close enough to 1 rounds to 86400 and
        // is held at 23:59:59.
        auto seconds = static_cast<int>(std::lround(time * 86400.0));
        seconds = std::min(seconds, 86399);
        e.time = std::array<int, 3>{seconds / 3600, seconds / 60 % 60, seconds % 60};
    }
    // Read back in the same little-endian order that put32 wrote.
    e.programSize = static_cast<std::uint32_t>(r[28]) | (static_cast<std::uint32_t>(r[29]) << 8) |
                    (static_cast<std::uint32_t>(r[30]) << 16) |
                    (static_cast<std::uint32_t>(r[31]) << 24);
    e.programChecksum = r[32];
    return e;
}

HistoryResult GravaHistorico(const std::filesystem::path& path, const comm::TCabecalho& header) {
    std::string bytes;
    std::error_code ec;
    // When exists fails it returns false and sets ec, which the else branch reports; a file that
    // is simply absent starts the history empty.
    if (std::filesystem::exists(path, ec)) {
        auto old = text::readFileBytes(path);
        if (!old) {
            return HistoryResult{false, "cannot read"};
        }
        bytes = std::move(*old);
        // Cut down to whole records, so a partial tail is overwritten: 200 bytes become 192, and
        // the new record starts at byte 192.
        bytes.resize(bytes.size() / kHistoryRecordSize * kHistoryRecordSize);
    } else if (ec) {
        return HistoryResult{false, ec.message()};
    }
    const HistoryRecord r = historyRecord(header);
    bytes.append(reinterpret_cast<const char*>(r.data()), r.size());
    const auto written = text::writeFileAtomic(path, bytes);
    return HistoryResult{written.ok, written.error};
}

bool ProcuraHistorico(const std::filesystem::path& path, const comm::TCabecalho& header,
                      std::string* error) {
    std::error_code ec;
    // No file means no download was recorded. The reason is filled in only when exists itself
    // failed.
    if (!std::filesystem::exists(path, ec)) {
        if (ec && error) {
            *error = ec.message();
        }
        return false;
    }
    const auto bytes = text::readFileBytes(path);
    if (!bytes) {
        if (error) {
            *error = "cannot read";
        }
        return false;
    }
    const HistoryRecord wanted = historyRecord(header);
    const auto records = historyRecords(*bytes);
    return std::any_of(records.begin(), records.end(), [&](const HistoryRecord& r) {
        // Deleted records never match, even when their compared bytes are equal.
        return r[0] == 0 && sameCompared(r, wanted);
    });
}

HistoryResult InvalidaHistorico(const std::filesystem::path& path) {
    const auto marked = markDownloadHistory(path);
    return HistoryResult{marked.ok, marked.error};
}

} // namespace velmora::project
