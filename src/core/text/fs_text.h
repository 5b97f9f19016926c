#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::text {

// The file system and the system's own messages speak UTF-8; the core's texts are
// Windows-1252 bytes. These are the one crossing between the two: a path (or a file name)
// that becomes a shown text, a text that names a file, and a system reason (strerror, an
// error_code's message) that goes into a message all pass through here.

// A path as a 1252 text; characters 1252 cannot hold become '?'.
std::string pathText(const std::filesystem::path& path);

// The path a 1252 text names (a file name written in a project file, a typed name).
std::filesystem::path textPath(std::string_view cp1252);

// A system message (UTF-8) as a 1252 text.
std::string systemText(std::string_view utf8);

} // namespace velmora::text
