/*
 * Each function is one 1252 conversion: paths and UTF-8 system text become 1252 text, and 1252
 * text becomes a path.
 */
#include "core/text/fs_text.h"

#include "core/text/cp1252.h"

namespace velmora::text {

std::string pathText(const std::filesystem::path& path) {
    return utf8ToCp1252(path.string());
}

std::filesystem::path textPath(std::string_view cp1252) {
    return std::filesystem::path(cp1252ToUtf8(cp1252));
}

std::string systemText(std::string_view utf8) {
    return utf8ToCp1252(utf8);
}

} // namespace velmora::text
