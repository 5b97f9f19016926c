/*
 * Turns a ControllerState into the versioned text form of a state file, reads that text back, and
 * keeps it on disk. formatState writes the magic line, then each item in a fixed order, then
 * "end". parseState accepts items in any order, checks field counts and byte sizes, and rejects
 * the whole file at its first bad line. readStateFile and writeStateFile wrap these two with file
 * reading and with an atomic replace through a temporary file. changesStore tells a caller which
 * frame codes may change what the file holds, and so when it should be written again.
 */
#include "plcsim/state_file.h"

#include "core/comm/frame.h"
#include "core/hmi/hmi_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace velmora::plcsim {

namespace {

std::string hex4(unsigned value) {
    char text[8];
    // Masking to 16 bits keeps the text at exactly four digits; 0x2A gives "002A".
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu);
    return text;
}

// Upper-case hexadecimal byte pairs without blanks.
std::string hex(std::span<const std::uint8_t> bytes) {
    // Each byte becomes two upper-case digits, high nibble first, so 0x3C gives "3C".
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        s += kDigits[b >> 4];
        s += kDigits[b & 0x0F];
    }
    return s;
}

// Splits a line at its tabs.
std::vector<std::string_view> fields(std::string_view line) {
    // Empty fields are kept, so "a\t\tb" gives "a", "", "b", and a trailing tab gives an empty
    // last field. A line with no tab gives one field, so the caller can always read the first one.
    std::vector<std::string_view> out;
    for (;;) {
        const auto tab = line.find('\t');
        out.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return out;
        }
        line.remove_prefix(tab + 1);
    }
}

// Exactly four hexadecimal digits.
std::optional<std::uint16_t> word(std::string_view text) {
    unsigned v = 0;
    const auto* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v, 16);
    // The length check refuses "123" and "12345". The end check refuses trailing text, for example
    // "12G4". from_chars also takes lower-case digits, so "00ff" is read as 0x00FF.
    if (text.size() != 4 || ec != std::errc{} || p != end) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(v);
}

// Hexadecimal byte pairs without blanks (an empty text is no bytes).
std::optional<Bytes> bytesOf(std::string_view text) {
    // A blank anywhere refuses the text. An empty text gives no bytes without calling
    // parseHexPairs, so "strings\t" with nothing after it reads as an empty table.
    if (text.find(' ') != std::string_view::npos) {
        return std::nullopt;
    }
    if (text.empty()) {
        return Bytes{};
    }
    return comm::parseHexPairs(text);
}

// The longest code line a download frame carries.
constexpr std::size_t kMaxLineBytes = 247;
// The most bytes the string table, recipe columns or a recipe row may hold here.
constexpr std::size_t kMaxTableBytes = 65536;

} // namespace

std::string formatState(const ControllerState& s) {
    std::string out = std::string(kStateFileMagic) + "\n";
    out += std::string("run\t") + (s.running ? "Run" : "Stop") + "\n";
    out += "clock\t" + (s.clock ? hex(*s.clock) : std::string("none")) + "\n";
    out += "header\t" + hex(s.header) + "\n";
    for (const auto& l : s.lines) {
        out += "line\t" + hex(l) + "\n";
    }
    for (const auto& p : s.pages) {
        out += "page\t" + hex(p) + "\n";
    }
    // The memory as runs of non-zero bytes, at most 64 a line.
    for (std::size_t a = 0; a < s.memory.size();) {
        if (s.memory[a] == 0) {
            ++a;
            continue;
        }
        // A run ends at a zero byte or after 64 bytes. For example, 100 non-zero bytes from 0x0010
        // give one line at 0010 with 64 bytes and one at 0050 with 36 bytes.
        std::size_t end = a;
        while (end < s.memory.size() && s.memory[end] != 0 && end - a < 64) {
            ++end;
        }
        out += "mem\t" + hex4(static_cast<unsigned>(a)) + "\t" +
               hex(std::span(s.memory).subspan(a, end - a)) + "\n";
        a = end;
    }
    // strings and recipe are written even when empty, so the file always has one line for each.
    out += "strings\t" + hex(s.strings) + "\n";
    for (const auto& e : s.sharing) {
        out += "share\t" + hex(e) + "\n";
    }
    out += "recipe\t" + hex(s.recipeColumns) + "\n";
    for (const auto& r : s.recipeRows) {
        out += "row\t" + hex(r) + "\n";
    }
    for (const auto& [a, v] : s.forces) {
        out += "force\t" + hex4(a) + "\t" + hex4(v) + "\n";
    }
    for (const auto& [a, p] : s.forcePlaces) {
        out += "place\t" + hex4(a) + "\t" + hex4(p) + "\n";
    }
    return out + "end\n";
}

StateRead parseState(std::string_view text) {
    StateRead result;
    ControllerState s;
    // The ControllerState constructor seeds a default code line and page. Clearing them makes the
    // file's "line" and "page" items the whole list, rather than extra entries after the defaults.
    s.lines.clear();
    s.pages.clear();
    // The same set is checked after the loop for the required "run" and "header" lines.
    std::set<std::string, std::less<>> seen; // the items that come once
    bool ended = false;
    int n = 0;
    auto refuse = [&result](int line, std::string reason) {
        result.line = line;
        result.reason = std::move(reason);
        return result;
    };
    while (!text.empty()) {
        const auto newline = text.find('\n');
        // Every line, the last one included, must end in '\n'. A text cut in the middle of a line
        // is refused with the number of that unfinished line.
        if (newline == std::string_view::npos) {
            return refuse(n + 1, "the line has no end (the file is cut short)");
        }
        const std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline + 1);
        ++n;
        if (n == 1) {
            // The magic must match exactly. A CRLF file is refused here, because the '\r' stays on
            // the line.
            if (line != kStateFileMagic) {
                return refuse(1, "not a state file of this version (\"" +
                                     std::string(kStateFileMagic) + "\" expected)");
            }
            continue;
        }
        // Once "end" is read, any further line is refused, even an empty one, so "end\n\n" fails.
        if (ended) {
            return refuse(n, "text after \"end\"");
        }
        const auto f = fields(line);
        const std::string_view item = f[0];
        // "end" followed by a field is not the end line; it goes on to the field count check as an
        // ordinary item.
        if (item == "end" && f.size() == 1) {
            ended = true;
            continue;
        }
        const bool once = item == "run" || item == "clock" || item == "header" ||
                          item == "strings" || item == "recipe";
        // The item is recorded before its fields are checked. A "clock\tnone" line therefore still
        // counts, and a second clock line is refused.
        if (once && !seen.insert(std::string(item)).second) {
            return refuse(n, "\"" + std::string(item) + "\" given twice");
        }
        // mem, force and place take an address plus a value; every other item takes one field. For
        // example, "mem\t0010" is refused as "needs 2 field(s), has 1".
        const std::size_t wanted = (item == "mem" || item == "force" || item == "place") ? 3 : 2;
        if (f.size() != wanted) {
            return refuse(n, "\"" + std::string(item) + "\" needs " + std::to_string(wanted - 1) +
                                 " field(s), has " + std::to_string(f.size() - 1));
        }
        if (item == "run") {
            if (f[1] != "Run" && f[1] != "Stop") {
                return refuse(n, "run state neither Run nor Stop");
            }
            s.running = f[1] == "Run";
            continue;
        }
        if (item == "force" || item == "place") {
            const auto a = word(f[1]);
            const auto v = word(f[2]);
            if (!a || !v) {
                return refuse(n, "not two four-digit hexadecimal numbers");
            }
            (item == "force" ? s.forces : s.forcePlaces).emplace_back(*a, *v);
            continue;
        }
        // "clock none" leaves clock empty, the same as a file with no clock line at all.
        if (item == "clock" && f[1] == "none") {
            continue;
        }
        // The data is the last field: the third for mem and the second for the rest.
        const auto bytes = bytesOf(f.back());
        if (!bytes) {
            return refuse(n, "not hexadecimal byte pairs");
        }
        auto sized = [&](std::size_t low, std::size_t high) {
            return bytes->size() >= low && bytes->size() <= high;
        };
        auto sizeReason = [&](const std::string& what) {
            return what + ", " + std::to_string(bytes->size()) + " given";
        };
        if (item == "clock") {
            if (!sized(8, 8)) {
                return refuse(n, sizeReason("the clock takes 8 bytes"));
            }
            s.clock.emplace();
            std::copy(bytes->begin(), bytes->end(), s.clock->begin());
        } else if (item == "header") {
            if (!sized(s.header.size(), s.header.size())) {
                return refuse(n, sizeReason("the header takes 64 bytes"));
            }
            std::copy(bytes->begin(), bytes->end(), s.header.begin());
        } else if (item == "line") {
            if (!sized(1, kMaxLineBytes)) {
                return refuse(n, sizeReason("a code line takes 1 to 247 bytes"));
            }
            s.lines.push_back(*bytes);
        } else if (item == "page") {
            if (!sized(hmi::kRecordSize, hmi::kRecordSize)) {
                return refuse(n, sizeReason("a page takes 152 bytes"));
            }
            s.pages.push_back(*bytes);
        } else if (item == "mem") {
            const auto a = word(f[1]);
            if (!a) {
                return refuse(n, "the address is not four hexadecimal digits");
            }
            // The upper bound is the room left after the address, so a run at FFF0 in the 64 KiB
            // memory may hold at most 16 bytes. A later mem line may overwrite bytes from an
            // earlier one.
            if (!sized(1, s.memory.size() - *a)) {
                return refuse(n, "the bytes run past the end of the memory");
            }
            std::copy(bytes->begin(), bytes->end(), s.memory.begin() + *a);
        } else if (item == "strings" || item == "recipe" || item == "row") {
            // These tables may be empty. Each "row" line appends a new recipe row, while "strings"
            // and "recipe" replace their table.
            if (!sized(0, kMaxTableBytes)) {
                return refuse(n, sizeReason("at most 65536 bytes"));
            }
            (item == "strings"  ? s.strings
             : item == "recipe" ? s.recipeColumns
                                : s.recipeRows.emplace_back()) = *bytes;
        } else if (item == "share") {
            if (!sized(10, 10)) {
                return refuse(n, sizeReason("a sharing entry takes 10 bytes"));
            }
            s.sharing.push_back(*bytes);
        } else {
            return refuse(n, "unknown item \"" + std::string(item) + "\"");
        }
    }
    if (n == 0) {
        return refuse(0, "the file is empty");
    }
    if (!ended) {
        return refuse(n, "no \"end\" line (the file is cut short)");
    }
    // Only run and header are required. Items that are not given keep ControllerState's defaults,
    // for example an all-zero memory and no forces.
    for (const char* required : {"run", "header"}) {
        if (seen.count(required) == 0) {
            return refuse(0, std::string("no \"") + required + "\" line");
        }
    }
    // The state is set only after every check has passed. A refused read therefore has no state,
    // only a line and a reason.
    result.state = std::move(s);
    return result;
}

StateRead readStateFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Only a file known to be absent gives a fresh state: the default code line and page, stopped.
    // An error from exists itself goes on to the open attempt below, instead of being taken as a
    // missing file.
    if (!std::filesystem::exists(file, ec) && !ec) {
        StateRead fresh;
        fresh.state.emplace();
        return fresh;
    }
    // Binary mode hands the bytes to parseState unchanged, so a '\r' is seen and refused there
    // rather than converted.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        StateRead r;
        r.reason = "cannot be read";
        return r;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Only bad() counts as a failed read. The whole file is read in, and reaching its end is not
    // an error.
    if (in.bad()) {
        StateRead r;
        r.reason = "cannot be read";
        return r;
    }
    return parseState(text);
}

std::optional<std::string> writeStateFile(const std::filesystem::path& file,
                                          const ControllerState& state) {
    const std::string text = formatState(state);
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // The temporary file sits in the same folder as the target, for example ".state.txt.tmp"
    // beside "state.txt". Keeping it in the same folder keeps the rename below within one file
    // system. O_TRUNC overwrites any temporary file left from an earlier attempt.
    const auto temporary = folder / ("." + file.filename().string() + ".tmp");
    auto failure = [&](const char* what) {
        // strerror(errno) is read when the message is built, so each caller builds it right after
        // the failing call and before close or unlink can change errno.
        return std::string(what) + " " + temporary.string() + ": " + std::strerror(errno);
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return failure("cannot create");
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        // A write interrupted by a signal is retried without counting any bytes.
        if (w < 0 && errno == EINTR) {
            continue;
        }
        // A write that returns 0 is treated as a failure, so the loop cannot spin without making
        // progress.
        if (w <= 0) {
            auto reason = failure("cannot write");
            ::close(fd);
            ::unlink(temporary.c_str());
            return reason;
        }
        // Short writes are allowed: done keeps track of what has gone out, and the next write
        // sends the rest.
        done += static_cast<std::size_t>(w);
    }
    // The data is synced before the rename, so the name never points at contents that are not yet
    // on disk.
    if (::fsync(fd) != 0) {
        auto reason = failure("cannot sync");
        ::close(fd);
        ::unlink(temporary.c_str());
        return reason;
    }
    ::close(fd);
    // rename replaces the target in one step. On failure the target is left as it was and the
    // temporary file is removed.
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        auto reason = std::string("cannot replace ") + file.string() + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return reason;
    }
    // A folder that cannot be opened or synced does not fail the write: the rename has already
    // succeeded.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir); // the rename itself on disk
        ::close(dir);
    }
    return std::nullopt;
}

bool changesStore(int command) {
    // Every code not listed returns false, for example 33, which reads values, and the upload
    // commands, which only move read cursors.
    switch (command) {
    case 5:  // a download begins
    case 7:  // a code line
    case 17: // Run
    case 19: // Stop
    case 23: // a value into the memory
    case 25: // the pages begin
    case 27: // a page
    case 37: // the clock
    case 39: // the header
    case 41: // the strings begin
    case 43: // strings
    case 47: // the sharing entries begin
    case 49: // a sharing entry
    case 53: // the recipes begin
    case 55: // the recipe columns
    case 65: // the recipe rows begin
    case 67: // a recipe row
    case 93: // the force list
    case 95: // the force places
        return true;
    default:
        return false;
    }
}

} // namespace velmora::plcsim
