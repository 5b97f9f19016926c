/*
 * Holds the sharing table's Modbus-style function list and the rules for its rows, in both
 * directions. Rows are written as ';'-joined lines and read back with missing fields left empty.
 * Each cell can be checked: by function name, by station number from 0 to 255, and by four
 * hexadecimal addresses. sharingProblems lists every failing cell of the non-empty rows, for
 * messages with 1-based row numbers and column titles. EntradaCompartilhamento turns a row with no
 * problems into its 10-byte entry.
 */
#include "core/comm/sharing_table.h"

#include "core/lang/language.h"
#include "core/lang/message_args.h"
#include "core/text/strings.h"

#include <algorithm>

namespace velmora::comm {

const std::array<SharingFunction, 7>& sharingFunctions() {
    // The first five names are the ones the column 0 list offers, and all seven are accepted when
    // typed.
    static const std::array<SharingFunction, 7> functions = {{
        {"Read coil status", 1},
        {"Read input status", 2},
        {"Read holding register", 3},
        {"Force single coil", 5},
        {"Preset single register", 6},
        {"Force multiple coil", 15},
        {"Preset multiple register", 16},
    }};
    return functions;
}

std::optional<std::uint8_t> sharingFunctionCode(std::string_view name) {
    for (const auto& f : sharingFunctions()) {
        // Names must match exactly, including letter case.
        if (f.name == name) {
            return f.code;
        }
    }
    return std::nullopt;
}

bool sharingRowEmpty(const SharingRow& row) {
    return std::all_of(row.begin(), row.end(), [](const std::string& c) { return c.empty(); });
}

int NumeroEntradasCompartilhamento(const SharingTable& table) {
    return static_cast<int>(std::count_if(table.rows.begin(), table.rows.end(),
                                          [](const SharingRow& r) { return !sharingRowEmpty(r); }));
}

std::vector<std::string> EscreveTabComp(const SharingTable& table) {
    std::vector<std::string> lines;
    lines.reserve(table.rows.size());
    for (const auto& row : table.rows) {
        // Each row gives one line of six fields joined by ';', so an empty row is written as
        // ";;;;;".
        std::string line = row[0];
        for (std::size_t i = 1; i < row.size(); ++i) {
            line += ';';
            line += row[i];
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void LeTabComp(SharingTable& table, const std::vector<std::string>& lines) {
    table.rows.clear();
    for (const auto& line : lines) {
        const auto fields = text::splitFields(line);
        SharingRow row;
        // Fields past the sixth are dropped and missing ones stay empty. Every line, blank ones
        // included, becomes a row.
        for (std::size_t i = 0; i < row.size() && i < fields.size(); ++i) {
            row[i] = fields[i];
        }
        table.rows.push_back(std::move(row));
    }
}

std::optional<std::uint16_t> hexSharingAddress(std::string_view text) {
    // The limit of four digits keeps the value within 16 bits; "FFFF" gives 65535. Empty text
    // gives 0, so an empty address cell is not counted as a problem.
    if (text.size() > 4) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else {
            return std::nullopt;
        }
        // Each digit shifts the value by one hex place. For example, "1A2F" gives 0x1A2F, which is
        // 6703.
        value = (value << 4) | digit;
    }
    return static_cast<std::uint16_t>(value);
}

std::optional<std::uint8_t> sharingStation(std::string_view text) {
    const std::string_view t = text::trimmed(text);
    // No more than three plain digits are allowed, so stoi cannot overflow. The value is then
    // limited to 255, so "256" is refused and an empty station is a problem.
    if (t.empty() || t.size() > 3 ||
        !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int v = std::stoi(std::string(t));
    if (v > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(v);
}

namespace {

// The cells of one row that cannot be sent, as (column, message).
std::vector<std::pair<int, int>> rowProblems(const SharingRow& row) {
    std::vector<std::pair<int, int>> found;
    if (!sharingFunctionCode(row[0])) {
        found.emplace_back(0, msg::kSharingProblemFunction);
    }
    if (!sharingStation(row[1])) {
        found.emplace_back(1, msg::kSharingProblemStation);
    }
    for (int c = 2; c < 6; ++c) {
        if (!hexSharingAddress(row[static_cast<std::size_t>(c)])) {
            found.emplace_back(c, msg::kSharingProblemAddress);
        }
    }
    return found;
}

} // namespace

std::vector<SharingProblem> sharingProblems(const SharingTable& table) {
    std::vector<SharingProblem> problems;
    // Rows are reported 1-based, with empty rows skipped but still counted. One row can produce
    // several problems, one for each bad cell.
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const SharingRow& row = table.rows[i];
        if (sharingRowEmpty(row)) {
            continue;
        }
        for (const auto& [column, message] : rowProblems(row)) {
            problems.push_back(
                {static_cast<int>(i + 1), column, message, row[static_cast<std::size_t>(column)]});
        }
    }
    return problems;
}

int sharingColumnTitle(int column) {
    constexpr int titles[6] = {295, 297, 298, 299, 300, 301};
    // Any column outside 0 to 5 gets title 0.
    return column >= 0 && column < 6 ? titles[column] : 0;
}

std::string sharingProblemArguments(const Language* language, const SharingProblem& problem) {
    const std::string title = language != nullptr
                                  ? language->text(sharingColumnTitle(problem.column))
                                  : std::to_string(problem.column + 1);
    return joinArguments({std::to_string(problem.row), title, problem.text});
}

std::string sharingProblemText(const Language& language, const SharingProblem& problem) {
    return language.text(problem.message, sharingProblemArguments(&language, problem));
}

std::optional<std::array<std::uint8_t, 10>> EntradaCompartilhamento(const SharingRow& row) {
    // Each optional below holds a value because rowProblems found no problems in the row.
    if (!rowProblems(row).empty()) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 10> bytes{};
    bytes[0] = *sharingFunctionCode(row[0]);
    bytes[1] = *sharingStation(row[1]);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint16_t address = *hexSharingAddress(row[2 + i]);
        // Each address takes two bytes, high byte first, after the function code and the station.
        // For example, "1A2F" gives 0x1A then 0x2F.
        bytes[2 + 2 * i] = static_cast<std::uint8_t>(address >> 8);
        bytes[3 + 2 * i] = static_cast<std::uint8_t>(address & 0xFFu);
    }
    return bytes;
}

} // namespace velmora::comm
