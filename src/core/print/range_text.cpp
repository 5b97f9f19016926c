/*
 * Reads a range text such as "1-3;7" into number parts and answers whether a number falls in one
 * of them. parse splits the text at each ";", reads every part either as a single number or as two
 * numbers around its first "-", and stops at the first part it cannot read. contains checks a
 * number against each part in turn.
 */
#include "core/print/range_text.h"

namespace velmora::print {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// A decimal whole number of at most nine digits' worth (any logic or page number fits in it).
std::optional<std::int64_t> number(std::string_view s) {
    s = trimmed(s);
    // Blanks and tabs are trimmed first; an empty part, or one of more than 12 characters, is
    // refused before any digit is read.
    if (s.empty() || s.size() > 12) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<NoIntervalo> NoIntervalo::parse(std::string_view text, std::string* badPart) {
    NoIntervalo result;
    std::size_t from = 0;
    while (true) {
        const std::size_t semi = text.find(';', from);
        const std::string_view part = text.substr(
            from, semi == std::string_view::npos ? std::string_view::npos : semi - from);
        std::optional<Part> parsed;
        const std::size_t dash = part.find('-');
        if (dash == std::string_view::npos) {
            if (const auto k = number(part)) {
                parsed = Part{*k, *k};
            }
        } else {
            // Only the first "-" splits a part, so "1-2-3" fails because "2-3" is not a number,
            // and "3-" fails on its empty right side.
            const auto a = number(part.substr(0, dash));
            const auto b = number(part.substr(dash + 1));
            if (a && b) {
                parsed = Part{*a, *b};
            }
        }
        if (!parsed) {
            if (badPart != nullptr) {
                *badPart = std::string(part);
            }
            return std::nullopt;
        }
        result.parts_.push_back(*parsed);
        if (semi == std::string_view::npos) {
            break;
        }
        from = semi + 1;
    }
    return result;
}

bool NoIntervalo::contains(std::int64_t n) const {
    for (const Part& p : parts_) {
        // With "1-3;7" the parts are {1,3} and {7,7}: contains(2) is true and contains(5) is
        // false.
        if (p.first <= n && n <= p.last) {
            return true;
        }
    }
    return false;
}

} // namespace velmora::print
