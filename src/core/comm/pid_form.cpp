/*
 * Converts between a PID block's first cell and the dialog's thirteen boxes. completaPid fills
 * missing fields with defaults. preenchePid splits the completed cell into boxes, showing gains as
 * decimals. confirmaPid validates the block number first, then each box in field order, stopping
 * at the first refused one, and writes each accepted value into its field with TrocaCampo. The
 * result is limited to kPidCellMax characters.
 */
#include "core/comm/pid_form.h"

#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"
#include "core/ladder/model/program.h"
#include "core/lang/language.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_limits.h"

#include <cctype>

namespace velmora::comm {

namespace {

constexpr std::string_view kLabels[kPidBoxes] = {"ID",
                                                 "KP",
                                                 "KI",
                                                 "KD",
                                                 "Set Point ( SP )",
                                                 "M\xEDnimo SP",
                                                 "M\xE1ximo SP",
                                                 "Vari\xE1vel de Processo (PV)",
                                                 "M\xEDnimo PV",
                                                 "M\xE1ximo PV",
                                                 "Vari\xE1vel de Controle (CV)",
                                                 "M\xEDnimo CV",
                                                 "M\xE1ximo CV"};

// completaPid appends these for any field the cell lacks, in field order.
constexpr std::string_view kDefaults[kPidBoxes] = {"PID ", "0", "0",   "0", "0", "0",   "255",
                                                   "%",    "0", "255", "%", "0", "4095"};

// Upper bound for plain values and for gains in thousandths (65535 is 65.535).
constexpr int kMaxWord = 65535;

// Boxes MEKP through MEKD hold gains, stored as whole thousandths.
bool isGain(int box) {
    return box >= MEKP && box <= MEKD;
}
// These boxes take free text rather than a number.
bool isVariable(int box) {
    return box == MEVarPV || box == MEVarCV;
}

// Only spaces are dropped; a tab stays and makes the box fail its check.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

bool allDigits(std::string_view s) {
    for (const char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    // An empty string is not a number.
    return !s.empty();
}

// 1 ... 5 digits, 0 ... 65535.
std::optional<int> word(std::string_view s) {
    // The length check keeps stoi to at most 5 digits, so 99999 parses and is then refused as
    // above 65535.
    if (!allDigits(s) || s.size() > 5) {
        return std::nullopt;
    }
    const int v = std::stoi(std::string(s));
    return v <= kMaxWord ? std::optional<int>(v) : std::nullopt;
}

// The box's label and what it holds, as message arguments (a ";" typed stays in its argument).
std::string join(std::string_view a, std::string_view b) {
    return joinArguments({std::string(a), std::string(b)});
}

// A refused result; accepted stays false and text empty.
PidResult refuse(PidBox box, int message, std::string arguments = {}) {
    PidResult r;
    r.box = box;
    r.message = message;
    r.arguments = std::move(arguments);
    return r;
}

} // namespace

// box must be below kPidBoxes; the table is indexed unchecked.
std::string_view pidLabel(PidBox box) {
    return kLabels[box];
}

std::span<const std::string_view> pidDefaults() {
    return kDefaults;
}

std::string completaPid(std::string_view cell) {
    std::string text(cell);
    for (int k = 1; k <= kPidBoxes; ++k) {
        // Fields already present keep their text; only missing ones get a default.
        if (ladder::cellField(text, k)) {
            continue;
        }
        // A "#" ending the text opens no field: the value goes right after it.
        if (text.empty() || text.back() != '#') {
            text += '#';
        }
        text += kDefaults[k - 1];
    }
    return text;
}

PidBoxes preenchePid(std::string_view cell, char separator) {
    // Completing first guarantees every box receives a field.
    const std::string text = completaPid(cell);
    PidBoxes boxes;
    for (int k = 1; k <= kPidBoxes; ++k) {
        boxes[k - 1] = ladder::cellField(text, k).value_or(std::string());
    }
    // The block's digit: the fifth character of "%PIDn"; the placeholder shows blank.
    const std::string id = boxes[SEID];
    // Example: "%PID3" shows "3"; the "PID " placeholder is not five characters starting with
    // "%PID", so it shows blank.
    boxes[SEID] = id.size() == 5 && id.starts_with("%PID") && std::isdigit(uint8_t(id[4]))
                      ? std::string(1, id[4])
                      : std::string();
    for (int b = MEKP; b <= MEKD; ++b) {
        const std::string& f = boxes[b];
        // At most nine digits keeps stol in range even where long is 32 bits.
        if (!allDigits(f) || f.size() > 9) {
            continue; // shown as it stands; OK refuses it until corrected
        }
        const long v = std::stol(f);
        // Adding 1000 and dropping the first digit pads to three decimals. Example: 1500 becomes
        // "1" + separator + "500"; 5 becomes "0" + separator + "005".
        std::string decimals = std::to_string(1000 + v % 1000).substr(1);
        boxes[b] = std::to_string(v / 1000) + separator + decimals;
    }
    return boxes;
}

std::optional<int> ganhoMilesimos(std::string_view box) {
    const std::string_view s = trimmed(box);
    // Only the first separator splits; a second one lands in part and fails allDigits.
    const std::size_t sep = s.find_first_of(",.");
    const std::string_view whole = s.substr(0, sep);
    const std::string_view part = sep == std::string_view::npos ? "" : s.substr(sep + 1);
    // An empty box or a lone separator reads as nothing.
    if (whole.empty() && part.empty()) {
        return std::nullopt;
    }
    if ((!whole.empty() && !allDigits(whole)) || (!part.empty() && !allDigits(part)) ||
        part.size() > 3 || whole.size() > 5) {
        return std::nullopt;
    }
    // Five whole digits times 1000 stays below 100 million, which fits any long.
    long v = whole.empty() ? 0 : std::stol(std::string(whole)) * 1000;
    int scale = 100;
    // Each decimal digit is weighted 100, 10, 1. Example: "1.25" gives 1000 + 200 + 50 = 1250;
    // ".5" gives 500; "65.536" gives 65536 and is refused.
    for (const char c : part) {
        v += (c - '0') * scale;
        scale /= 10;
    }
    return v <= kMaxWord ? std::optional<int>(int(v)) : std::nullopt;
}

std::vector<std::string> outrosPid(const ladder::TLogica& logic, ladder::CellPosition at) {
    std::vector<std::string> cells;
    // The element column is mapped to its storage column, so the comparison below skips the
    // block's own cell.
    const int own = ladder::storageColumn(at.column);
    for (int s = 0; s < ladder::kStorageColumns; ++s) {
        for (int r = 0; r < ladder::kStorageRows; ++r) {
            const std::string& text = logic.cell(s, r).text;
            // Only part 1 of a PID block counts, so each other block contributes its first cell
            // once.
            if ((s != own || r != at.row) && ladder::CodigoCelula(text) == "PID" &&
                ladder::cellPart(text) == 1) {
                cells.push_back(text);
            }
        }
    }
    return cells;
}

PidResult confirmaPid(std::string_view cell, const PidBoxes& boxes,
                      const ladder::EntryContext& where,
                      std::span<const std::string> otherPidCells) {
    // The block number: the editor's rule for field 1, and no other PID of the open logic.
    const std::string seid(trimmed(boxes[SEID]));
    const std::string id = "%PID" + seid;
    const ladder::ElementKind* kind = ladder::findElement("PID");
    // Exactly one character after "%PID"; AceitaCampo then decides whether that id is valid at
    // this position.
    if (seid.size() != 1 || kind == nullptr || !ladder::AceitaCampo(where, *kind, 1, id).accepted) {
        return refuse(SEID, msg::kPidNumberRefused);
    }
    for (const std::string& other : otherPidCells) {
        // A number already used by another PID block of the open logic is refused with the same
        // message.
        if (ladder::cellField(other, 1) == id) {
            return refuse(SEID, msg::kPidNumberRefused);
        }
    }

    // Completing first ensures every field exists for TrocaCampo to replace.
    std::string text = completaPid(cell);
    text = ladder::TrocaCampo(text, 1, id);
    // Box b writes field b + 1, so MEKP is field 2 and MEMaxCV field 13.
    for (int b = MEKP; b < kPidBoxes; ++b) {
        const PidBox box = PidBox(b);
        const std::string_view typed = boxes[b];
        std::string value;
        if (isGain(b)) {
            const auto g = ganhoMilesimos(typed);
            if (!g) {
                return refuse(box, msg::kPidGainRefused, join(kLabels[b], typed));
            }
            // Stored as integer thousandths, e.g. "1,25" is written as "1250".
            value = std::to_string(*g);
        } else if (isVariable(b)) {
            const std::string_view t = trimmed(typed);
            bool plain = !t.empty() && t.size() <= kPidVariableMax;
            for (const char c : t) {
                const auto u = static_cast<unsigned char>(c);
                // Printable ASCII only, and no '#', since '#' separates fields.
                plain = plain && u >= 32 && u <= 126 && c != '#';
            }
            if (!plain) {
                return refuse(box, msg::kPidVariableRefused, join(kLabels[b], typed));
            }
            for (const char c : t) {
                // Accepted variable names are stored in upper case.
                value += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        } else {
            // All remaining boxes take a plain whole number from 0 to 65535.
            const auto w = word(trimmed(typed));
            if (!w) {
                return refuse(box, msg::kPidValueRefused, join(kLabels[b], typed));
            }
            value = std::to_string(*w);
        }
        text = ladder::TrocaCampo(text, b + 1, value);
    }
    if (text.size() > kPidCellMax) {
        // The cut may take what follows the thirteen fields, never one of them (a cell damaged
        // in a file could lose its block number): such a cell is refused, not written short.
        std::size_t end = 0;
        // end stops at the fourteenth '#', which closes field 13, or at the text's end if there
        // are fewer.
        for (int hashes = 0; end < text.size(); ++end) {
            if (text[end] == '#' && ++hashes == kPidBoxes + 1) {
                break;
            }
        }
        if (end > kPidCellMax) {
            return refuse(SEID, kMsgPidCellTooLong);
        }
        // Only text beyond the thirteen fields is lost here.
        text.resize(kPidCellMax);
    }
    PidResult r;
    r.accepted = true;
    r.text = std::move(text);
    return r;
}

} // namespace velmora::comm
