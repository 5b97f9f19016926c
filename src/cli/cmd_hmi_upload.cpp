// velmora-cli hmi-upload PAGES.bin START [--strings FILE]: the panel program rebuilt from an
// uploaded page table (152-byte records) and string table (texts each ended by a byte 0), as
// an outline like `hmi`; what was dropped goes to stderr.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/hmi/hmi_rebuild.h"
#include "core/hmi/hmi_text.h"
#include "core/lang/language.h"
#include "core/operands/operand_class.h"
#include "core/text/cp1252.h"
#include "core/text/line_file.h"

#include <ostream>
#include <span>

namespace velmora::cli {

namespace {

constexpr const char* kUsage = "usage: velmora-cli hmi-upload PAGES.bin START [--strings FILE]\n";
constexpr int kMsgNavigation = 333;

std::span<const std::uint8_t> asBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

} // namespace

int runHmiUpload(Context& ctx) {
    std::vector<std::string> positional;
    std::optional<std::string> stringsFile;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == "--strings" && i + 1 < ctx.args.size()) {
            stringsFile = ctx.args[++i];
        } else {
            positional.push_back(ctx.args[i]);
        }
    }
    if (positional.size() != 2) {
        *ctx.err << kUsage;
        return 2;
    }
    const auto pages = text::readFileBytes(positional[0]);
    if (!pages) {
        *ctx.err << "velmora-cli: cannot read " << positional[0] << "\n";
        return 2;
    }
    std::string stringBytes;
    if (stringsFile) {
        const auto s = text::readFileBytes(*stringsFile);
        if (!s) {
            *ctx.err << "velmora-cli: cannot read " << *stringsFile << "\n";
            return 2;
        }
        stringBytes = *s;
    }
    MemoryMap map;
    if (!loadMap(ctx, map)) {
        return 2;
    }
    // A start page that is no number is no page: the rebuild then has no master group.
    const int start = toInt32(positional[1]).value_or(0);
    const auto loadedLanguage = loadLanguage(ctx);
    if (!loadedLanguage) {
        return 2;
    }
    const Language& language = *loadedLanguage;
    const hmi::RebuildResult r =
        hmi::ReconstroiIHM(asBytes(*pages), start, hmi::splitStringTable(asBytes(stringBytes)), map,
                           language.text(kMsgNavigation));
    for (const auto& line : hmi::hmiOutline(r.program)) {
        *ctx.out << text::cp1252ToUtf8(line) << "\n";
    }
    for (const auto& d : r.dropped) {
        *ctx.err << "velmora-cli: dropped: " << text::cp1252ToUtf8(d) << "\n";
    }
    return 0;
}

} // namespace velmora::cli
