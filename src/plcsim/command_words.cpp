/*
 * Splits a command line into views of its blank-separated words and reads a whole signed decimal.
 * The views point into the line, so the line must outlive them.
 */
#include "plcsim/command_words.h"

#include <charconv>

namespace velmora::plcsim {

// "  set %I0.3\t1 " gives "set", "%I0.3", "1". Only spaces and tabs separate words, so a '\r'
// stays in the last word.
std::vector<std::string_view> commandWords(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

// The text must be digits with at most a leading '-'. "+5", " 5" and "12x" give nothing, the last
// because p stops at 'x'. A value beyond int64 gives nothing because ec is set.
std::optional<std::int64_t> commandInteger(std::string_view text) {
    std::int64_t v = 0;
    const auto* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc{} || p != end) {
        return std::nullopt;
    }
    return v;
}

} // namespace velmora::plcsim
