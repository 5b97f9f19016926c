/*
 * Reads a file whole as bytes, splits bytes into lines at LF or CR LF, and joins lines back with
 * CR LF after each; readLines is readFileBytes followed by splitLines.
 */
#include "core/text/line_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace velmora::text {

std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final LF starts no empty line: "a\n" gives ["a"], while "\n\n" gives two empty lines, and
    // empty input gives no lines at all.
    while (start < bytes.size()) {
        const std::size_t lf = bytes.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.emplace_back(bytes.substr(start));
            break;
        }
        std::size_t end = lf;
        // Only a CR right before the LF is dropped; end > start keeps a line that is just an LF
        // from reading before its own start.
        if (end > start && bytes[end - 1] == '\r') {
            --end;
        }
        lines.emplace_back(bytes.substr(start, end - start));
        start = lf + 1;
    }
    return lines;
}

std::optional<std::string> readFileBytes(const std::filesystem::path& path) {
    std::error_code ec;
    // A directory is refused here because the stream would open it and fail only while reading.
    if (std::filesystem::is_directory(path, ec)) {
        return std::nullopt; // opens, but reading it throws
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    try {
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            return std::nullopt;
        }
        return bytes;
    } catch (const std::ios_base::failure&) {
        return std::nullopt; // a read error the stream reports by throwing
    }
}

std::optional<std::vector<std::string>> readLines(const std::filesystem::path& path) {
    auto bytes = readFileBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    return splitLines(*bytes);
}

std::string joinCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

} // namespace velmora::text
