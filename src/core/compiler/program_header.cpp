/*
 * Fills the download header from the compiled code lines, the HMI image, the recipe table and the
 * project configuration, stamping it with the clock's current time. Each region whose size exceeds
 * its limit, a password that is not a number, and too many pages add a problem. Each such problem
 * carries the offending value and the limit or password number. The header is filled and returned
 * whether or not problems were found.
 */
#include "core/compiler/program_header.h"

#include "core/compiler/code_generator.h"
#include "core/lang/message_args.h"
#include "core/text/strings.h"

#include <algorithm>

namespace velmora::compiler {

namespace {

constexpr std::uint32_t kRegionSpace = 4096; // strings, sharing, recipe header, recipe data

// Problem arguments are two numbers joined by ';', e.g. "5000;4096".
std::string args(std::uint64_t a, std::uint64_t b) {
    return std::to_string(a) + ";" + std::to_string(b);
}

} // namespace

HeaderResult MontaCabecalho(const HeaderInput& in) {
    HeaderResult result;
    TCabecalho& h = result.header;
    auto problem = [&](int message, std::string arguments) {
        result.problems.push_back({message, std::move(arguments)});
    };

    const DateTime now = in.clock.now();
    h.seconds = static_cast<std::uint16_t>(now.second);
    h.minutes = static_cast<std::uint16_t>(now.minute);
    h.hours = static_cast<std::uint16_t>(now.hour);
    // Stored day of week is one above the clock's value.
    h.dayOfWeek = static_cast<std::uint8_t>(now.dayOfWeek + 1);
    h.day = static_cast<std::uint8_t>(now.day);
    h.month = static_cast<std::uint16_t>(now.month);
    h.year = static_cast<std::uint16_t>(now.year);

    // Size and checksum of exactly the lines the download sends: the pages go right after them.
    h.programSize = static_cast<std::uint32_t>(std::max(0, TamanhoCodigo(in.codeLines)));
    h.programChecksum = ChecksumCodigo(in.codeLines, in.map);

    h.hmiSize = in.image.pageTableSize();
    h.hmiChecksum = in.image.checksum;
    if (in.image.pages.size() > kMaxHmiPages) {
        problem(msg::kHeaderTooManyPages, args(in.image.pages.size(), kMaxHmiPages));
    }
    // Summed in 64 bits so the two 32-bit sizes cannot wrap before the comparison.
    const std::uint64_t codeAndPages = std::uint64_t{h.programSize} + h.hmiSize;
    if (codeAndPages > kStringsStart - kProgramStart) {
        problem(msg::kHeaderCodeAndPages, args(codeAndPages, kStringsStart - kProgramStart));
    }

    h.stringsSize = in.image.stringTableSize();
    if (h.stringsSize > kRegionSpace) {
        problem(msg::kHeaderStringsTooLong, args(h.stringsSize, kRegionSpace));
    }
    // Each sharing entry takes 10 bytes; e.g. 400 entries give 4000, which fits, and 410 give
    // 4100, which is reported.
    h.sharingSize = static_cast<std::uint32_t>(10 * std::max(0, in.sharingEntries));
    if (h.sharingSize > kRegionSpace) {
        problem(msg::kHeaderSharingTooLong, args(h.sharingSize, kRegionSpace));
    }

    // Recipes count only when the table has a row, a column and a non-empty first cell; otherwise
    // both recipe fields keep their defaults.
    const bool recipes =
        in.recipes.rowCount() > 0 && in.recipes.columns > 0 && !in.recipes.cell(0, 0).empty();
    if (recipes) {
        const auto columns = static_cast<std::uint32_t>(in.recipes.columns);
        // Two bytes per column.
        h.recipeHeaderSize = 2 * columns;
        // The rows the download sends: an empty last row is not one of them.
        h.recipeCount =
            static_cast<std::uint32_t>(std::max(0, tables::QuantidadeReceitas(in.recipes)));
        if (h.recipeHeaderSize > kRegionSpace) {
            problem(msg::kHeaderRecipeHeaderLong, args(h.recipeHeaderSize, kRegionSpace));
        }
        // Two bytes per cell; e.g. 50 recipes with 8 columns give 800 bytes.
        const std::uint64_t data = std::uint64_t{h.recipeCount} * 2 * columns;
        if (data > kRecipeDataSize) {
            problem(msg::kHeaderRecipeDataLong, args(data, kRecipeDataSize));
        }
    }

    for (std::size_t i = 0; i < 3; ++i) {
        // Each of the three passwords is cut to the stored capacity before the number check. The
        // problem names it by its 1-based index.
        h.passwords[i] = text::cut(in.config.senhas[i], project::kPasswordCapacity);
        if (!passwordNumber(h.passwords[i])) {
            problem(msg::kHeaderPasswordNotNumber, std::to_string(i + 1) + ";" + h.passwords[i]);
        }
    }
    h.rs232Address = in.config.enderecoRS232;
    h.rs232Protocol = in.config.protocoloRS232;
    h.rs232Speed = in.config.baudRS232;
    h.rs485Address = in.config.enderecoRS485;
    h.rs485Protocol = in.config.protocoloRS485;
    h.rs485Speed = in.config.baudRS485;
    // The initial page is at least 1 even if the image gives 0 or less.
    h.initialPage = static_cast<std::uint32_t>(std::max(1, in.image.startPage));
    return result;
}

} // namespace velmora::compiler
