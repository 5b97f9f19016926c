// velmora-cli decode [FILE|-]: code lines (hexadecimal byte pairs, one line each) back into
// expression lines, as an upload reads them. A line holding a tab is read from its second
// field, so the output of `encode` and `code` can be piped in; `code`'s closing size and
// checksum lines and empty lines are skipped. A refused line prints nothing on stdout and
// "line N: reason" on stderr, and the command then exits 1.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/comm/frame.h"
#include "core/comm/upload_decoder.h"
#include "core/lang/message_args.h"
#include "core/text/cp1252.h"
#include "core/text/line_file.h"

#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>

namespace velmora::cli {

namespace {

constexpr const char* kUsage = "usage: velmora-cli decode [FILE|-] [--map FILE]\n";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// The closing lines of `code`: "size N" and "checksum XX".
bool isCodeSummary(std::string_view line) {
    return line.starts_with("size ") || line.starts_with("checksum ");
}

} // namespace

int runDecode(Context& ctx) {
    if (ctx.args.size() > 1) {
        *ctx.err << kUsage;
        return 2;
    }
    std::string input;
    if (ctx.args.empty() || ctx.args[0] == "-") {
        if (ctx.in == nullptr) {
            *ctx.err << kUsage;
            return 2;
        }
        input.assign(std::istreambuf_iterator<char>(*ctx.in), std::istreambuf_iterator<char>());
    } else {
        const auto bytes = text::readFileBytes(ctx.args[0]);
        if (!bytes) {
            *ctx.err << "velmora-cli: cannot read " << ctx.args[0] << "\n";
            return 2;
        }
        input = *bytes;
    }
    MemoryMap map;
    if (!loadMap(ctx, map)) {
        return 2;
    }
    const auto language = loadLanguage(ctx);
    if (!language) {
        return 2;
    }
    int status = 0;
    std::istringstream lines(input);
    std::string raw;
    for (int n = 1; std::getline(lines, raw); ++n) {
        std::string_view field = raw;
        if (const auto tab = field.find('\t'); tab != std::string_view::npos) {
            field = field.substr(tab + 1);
            field = field.substr(0, field.find('\t'));
        } else if (isCodeSummary(trimmed(field))) {
            continue;
        }
        field = trimmed(field);
        if (field.empty()) {
            continue;
        }
        const auto bytes = comm::parseHexPairs(field);
        if (!bytes) {
            *ctx.err << "line " << n << ": "
                     << text::cp1252ToUtf8(language->text(msg::kDecodeNotHex)) << "\n";
            status = 1;
            continue;
        }
        const comm::DecodedLine decoded = comm::decodeCodeLine(*bytes, map);
        if (!decoded.ok()) {
            std::string reasons;
            for (const auto& p : decoded.problems) {
                reasons += (reasons.empty() ? "" : " ") + language->text(p.message, p.arguments);
            }
            *ctx.err << "line " << n << ": " << text::cp1252ToUtf8(reasons) << "\n";
            status = 1;
            continue;
        }
        *ctx.out << text::cp1252ToUtf8(decoded.line) << "\n";
    }
    return status;
}

} // namespace velmora::cli
