#pragma once

// The range text of the print dialog: single numbers and ranges a-b separated by ";"
// ("1-3;7"). Read once; a text that cannot be read names its first bad part, so nothing is
// printed from it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::print {

class NoIntervalo {
public:
    struct Part {
        std::int64_t first = 0;
        std::int64_t last = 0; // a single number k is k-k; a range a-b with b < a holds nothing
    };

    // The parsed text, or nothing with `badPart` set to the first part that is not a number
    // nor a range of two numbers (an empty part included: "1;;2", "1;", the empty text).
    // Blanks around the numbers are accepted.
    static std::optional<NoIntervalo> parse(std::string_view text, std::string* badPart = nullptr);

    // Whether n lies in one of the parts.
    bool contains(std::int64_t n) const;

    const std::vector<Part>& parts() const { return parts_; }

private:
    std::vector<Part> parts_;
};

} // namespace velmora::print
