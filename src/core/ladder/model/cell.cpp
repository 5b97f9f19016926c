/*
 * Reads and rewrites cell texts by their "#"-separated fields and reads the fixed header
 * characters. afterHash finds where field k starts, and cellField, CampoCelula and TrocaCampo all
 * build on it, so they agree on where a field begins and ends. ParteCelula, cellPart and
 * CodigoCelula read fixed header positions, and CabecalhoCelula builds a header.
 */
#include "core/ladder/model/cell.h"

namespace velmora::ladder {

namespace {

// Position just after the k-th "#", or npos when the text holds fewer than k of them.
std::size_t afterHash(std::string_view text, int k) {
    std::size_t pos = 0;
    // pos moves just past each "#" found, so the next search starts after it; k = 0 would return
    // 0.
    for (int i = 0; i < k; ++i) {
        const std::size_t hash = text.find('#', pos);
        if (hash == std::string_view::npos) {
            return std::string_view::npos;
        }
        pos = hash + 1;
    }
    return pos;
}

} // namespace

std::optional<std::string> cellField(std::string_view text, int k) {
    if (k < 1) {
        return std::nullopt;
    }
    const std::size_t start = afterHash(text, k);
    // A start equal to the size means the k-th "#" ends the text, which opens no field. Example:
    // "X#ab#" with k = 2 gives start 5 == size, so nothing.
    if (start == std::string_view::npos || start >= text.size()) {
        return std::nullopt;
    }
    const std::size_t end = text.find('#', start);
    // A missing closing "#" passes npos as the length, which takes the rest. Example: "X#ab#cd"
    // gives "ab" for k = 1 (start 2, end 4) and "cd" for k = 2.
    return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

std::string CampoCelula(std::string_view text, int k) {
    return cellField(text, k).value_or(std::string(kMissingField));
}

std::string TrocaCampo(std::string_view text, int k, std::string_view value) {
    if (k < 1) {
        return std::string(text);
    }
    const std::size_t start = afterHash(text, k);
    // Unlike cellField, start == size is let through, so a value is appended after a trailing "#".
    if (start == std::string_view::npos) {
        return std::string(text);
    }
    std::size_t end = text.find('#', start);
    if (end == std::string_view::npos) {
        end = text.size();
    }
    std::string out;
    out.reserve(text.size() + value.size());
    out.append(text.substr(0, start));
    out.append(value);
    // Example: "X#ab#cd", k = 1, value "Z": "X#" + "Z" + "#cd" gives "X#Z#cd".
    out.append(text.substr(end));
    return out;
}

char ParteCelula(std::string_view text) {
    return text.size() >= 4 ? text[3] : '\0';
}

int cellPart(std::string_view text) {
    const char p = ParteCelula(text);
    // A part character '0', as in the links "I000", or any non-digit gives 0.
    return p >= '1' && p <= '9' ? p - '0' : 0;
}

std::string CodigoCelula(std::string_view text) {
    return std::string(text.substr(0, 3));
}

bool isElementCell(std::string_view text, std::string_view code, char part) {
    // The size check comes first, so text[3] is never read past the end.
    return text.size() >= 4 && text.substr(0, 3) == code && text[3] == part;
}

std::string CabecalhoCelula(std::string_view code, char part, bool inColumnZero) {
    std::string out(code.substr(0, 3));
    out.push_back(part);
    out.append("001");
    out.append(inColumnZero ? "010" : "000");
    return out;
}

} // namespace velmora::ladder
