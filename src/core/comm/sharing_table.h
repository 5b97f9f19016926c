#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
struct Language;
}

namespace velmora::comm {

// One exchange of the RS-485 sharing table: function name, destination station (decimal),
// then four addresses in hexadecimal: master first/last, destination first/last.
using SharingRow = std::array<std::string, 6>;

// The sharing table's data rows (the grid's title row is not kept). A new or cleared table is
// one empty row.
struct SharingTable {
    std::vector<SharingRow> rows{SharingRow{}};

    void clear() { rows.assign(1, SharingRow{}); }
    bool operator==(const SharingTable&) const = default;
};

// The ModBus function names and their codes; the editor's list offers the first five.
struct SharingFunction {
    std::string_view name;
    std::uint8_t code;
};
const std::array<SharingFunction, 7>& sharingFunctions();
std::optional<std::uint8_t> sharingFunctionCode(std::string_view name);

// A row whose six cells are all empty: no entry, wherever it stands.
bool sharingRowEmpty(const SharingRow& row);

// The entries: the rows that are not empty. They alone are sent and counted in the header.
int NumeroEntradasCompartilhamento(const SharingTable& table);

// The #TABCOMP lines: one per data row, the six cells joined by ";".
std::vector<std::string> EscreveTabComp(const SharingTable& table);
// Each line's first six fields fill one row (missing ones empty); no lines leave no rows.
void LeTabComp(SharingTable& table, const std::vector<std::string>& lines);

// An address cell: empty (0) or one to four hexadecimal digits, either case; nothing for any
// other text, which must not be sent as some other address.
std::optional<std::uint16_t> hexSharingAddress(std::string_view text);
// A destination cell: 0 ... 255 in decimal (blanks around it allowed); nothing otherwise.
std::optional<std::uint8_t> sharingStation(std::string_view text);

// Something the download cannot send: `row` counts the data rows from 1 (empty ones too),
// `column` from 0; `text` is the cell as it stands.
struct SharingProblem {
    int row = 0;
    int column = 0;
    int message = 0;
    std::string text;
    bool operator==(const SharingProblem&) const = default;
};

// Every cell of every entry that cannot be sent: a function that is none of the seven, a
// station that is not 0 ... 255, an address that is not 0 ... 4 hexadecimal digits. Empty rows
// are not entries and have no problem. The one check: the download and the command line ask it.
std::vector<SharingProblem> sharingProblems(const SharingTable& table);

// The message number of a column's title.
int sharingColumnTitle(int column);
// A problem's message arguments: the row, the column's title (its number from 1 without a
// language table) and the cell.
std::string sharingProblemArguments(const Language* language, const SharingProblem& problem);
// A problem in the language table's words.
std::string sharingProblemText(const Language& language, const SharingProblem& problem);

// The 10 data bytes sent for `row`: function code, destination, then the four addresses high
// byte first; nothing when sharingProblems would name the row (an empty row included).
std::optional<std::array<std::uint8_t, 10>> EntradaCompartilhamento(const SharingRow& row);

} // namespace velmora::comm
