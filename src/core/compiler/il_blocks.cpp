/*
 * Reduces the blocks of one ladder network, in place, to a single instruction-list text. Parallel
 * neighbours with the same span join with OR lines or ORLD, and neighbours that meet end to start
 * join in series with ANDLD or plain concatenation. Each merge appends the second block's text and
 * count to the first and erases the second, so the order of the vector matters. Junta alternates
 * one series join with every parallel merge it allows, and reports the network untranslated when a
 * round changes nothing.
 */
#include "core/compiler/il_blocks.h"

#include <string_view>

namespace velmora::compiler {

namespace {

constexpr std::string_view kCrlf = "\r\n";

bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// Parallel span: same end, and either the same start or both starting on the rail at column 0.
bool sameSpan(const TBloco& a, const TBloco& b) {
    return a.endColumn == b.endColumn && a.endRow == b.endRow &&
           ((a.startColumn == b.startColumn && a.startRow == b.startRow) ||
            (a.startColumn == 0 && b.startColumn == 0));
}

// A text made of one load line and then OR lines only: it may follow an OR directly.
bool loadThenOrs(std::string_view text) {
    // Each line is preceded by CRLF, so a line runs from pos+2 to the next CRLF; "\r\nLD   A\r\nOR
    // B" yields "LD   A", then "OR   B", and true, while an empty text yields false.
    std::size_t pos = 0;
    bool firstLine = true;
    while (pos < text.size()) {
        std::size_t next = text.find(kCrlf, pos + 2);
        if (next == std::string_view::npos) {
            next = text.size();
        }
        const std::string_view l = text.substr(pos + 2, next - pos - 2);
        if (firstLine ? !startsWith(l, "LD")
                      : !startsWith(l, "OR ") && !startsWith(l, "ORN") && !startsWith(l, "ORR") &&
                            !startsWith(l, "ORS")) {
            return false;
        }
        firstLine = false;
        pos = next;
    }
    return !firstLine;
}

bool orPass(std::vector<TBloco>& blocks) {
    bool merged = false;
    // No increment after a merge: the merged block is compared with its new neighbour, so three
    // parallel branches fold into one.
    for (std::size_t i = 0; i + 1 < blocks.size();) {
        TBloco& a = blocks[i];
        TBloco& b = blocks[i + 1];
        const bool exact = a.startColumn == b.startColumn && a.startRow == b.startRow &&
                           a.endColumn == b.endColumn && a.endRow == b.endRow;
        if (!a.output && !b.output && sameSpan(a, b)) {
            if (a.wire() || b.wire()) {
                // A bypass: the parallel group always conducts.
                a.text = std::string(kCrlf) + "LD   1";
                a.count = 1;
            } else if (a.endColumn - a.startColumn == 2 && loadThenOrs(b.text)) {
                std::string t = b.text;
                const auto p = t.find("LD");
                t.replace(p, 2, "OR");
                a.text += t;
                a.count += b.count;
            } else {
                a.text += b.text;
                a.text += kCrlf;
                a.text += "ORLD";
                a.count += b.count;
            }
            blocks.erase(blocks.begin() + static_cast<long>(i) + 1);
            merged = true;
        } else if (a.output && b.output && exact) {
            a.text += b.text;
            a.level = 0;
            a.count += b.count;
            blocks.erase(blocks.begin() + static_cast<long>(i) + 1);
            merged = true;
        } else {
            ++i;
        }
    }
    return merged;
}

bool andPass(std::vector<TBloco>& blocks) {
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
        TBloco& a = blocks[i];
        const TBloco& b = blocks[i + 1];
        // b starts on a's end row, either at a's end column or one element column to its left.
        const bool joins = a.endRow == b.startRow &&
                           (a.endColumn == b.startColumn || a.endColumn == b.startColumn + 2);
        if (!joins) {
            continue;
        }
        // Another block starting where b starts means b's parallel group is not yet folded, so a
        // join now would take only one of its branches.
        bool shared = false;
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            if (k != i && k != i + 1 && blocks[k].startColumn == b.startColumn &&
                blocks[k].startRow == b.startRow) {
                shared = true;
            }
        }
        if (shared) {
            continue;
        }
        // A nonzero level marks b as an opened group to be ANDed with ANDLD; level 0 continues a's
        // lines directly.
        const bool andld = b.level != 0 && !a.output && !b.output && !a.wire() && !b.wire();
        a.text += b.text;
        if (andld) {
            a.text += kCrlf;
            a.text += "ANDLD";
        }
        a.endColumn = b.endColumn;
        a.endRow = b.endRow;
        a.output = b.output;
        a.count += b.count;
        blocks.erase(blocks.begin() + static_cast<long>(i) + 1);
        for (auto& e : blocks) {
            if (e.level > 1) {
                --e.level;
            }
        }
        // One join per call, so Junta folds the parallel merges it makes possible before the next
        // join.
        return true;
    }
    return false;
}

} // namespace

std::string Junta(std::vector<TBloco>& blocks, CompileState& state) {
    if (blocks.empty()) {
        return {};
    }
    // The empty body repeats the pass until it merges nothing.
    while (orPass(blocks)) {
    }
    while (blocks.size() > 1) {
        const std::size_t before = blocks.size();
        andPass(blocks);
        while (orPass(blocks)) {
        }
        // A round that removes no block would repeat for ever; the error names the network's first
        // row, counted from 1.
        if (blocks.size() == before) {
            state.error(msg::kNetworkUntranslated, {std::to_string(blocks.front().startRow + 1)});
            return {};
        }
    }
    return blocks.front().text;
}

} // namespace velmora::compiler
