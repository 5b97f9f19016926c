#pragma once

// The words of a command line (the control channel's commands, a test script's lines).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora::plcsim {

// The words of a line, separated by blanks and tabs.
std::vector<std::string_view> commandWords(std::string_view line);

// A whole decimal number (maybe negative); nothing for anything else.
std::optional<std::int64_t> commandInteger(std::string_view text);

} // namespace velmora::plcsim
