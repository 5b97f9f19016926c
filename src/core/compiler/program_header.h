#pragma once

// MontaCabecalho: the program header of a download, from what the download sends.

#include "core/comm/cabecalho.h"
#include "core/hmi/hmi_image.h"
#include "core/operands/memory_map.h"
#include "core/project/config_geral.h"
#include "core/seams/clock.h"
#include "core/tables/recipe_grid.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::compiler {

using comm::kHeaderVersion;
using comm::kHmiStart;
using comm::kProgramStart;
using comm::kRecipeDataSize;
using comm::kStringsStart;
using comm::TCabecalho;
// The page records that fit between the panel's start and the string table.
inline constexpr std::size_t kMaxHmiPages = (kStringsStart - kHmiStart) / hmi::kRecordSize;

// Everything the header is made of. The code lines are exactly those the download sends.
struct HeaderInput {
    const std::vector<std::string>& codeLines;
    const MemoryMap& map;
    const hmi::HmiImage& image;
    int sharingEntries = 0; // NumeroEntradasCompartilhamento
    const tables::RecipeGrid& recipes;
    const project::ConfigGeral& config;
    const Clock& clock;
};

// A reason the header's image cannot be sent.
struct HeaderProblem {
    int message = 0;
    std::string arguments; // ";"-separated
    bool operator==(const HeaderProblem&) const = default;
};

struct HeaderResult {
    TCabecalho header;
    std::vector<HeaderProblem> problems; // empty when it can be sent
    bool sendable() const { return problems.empty(); }
};

// The header of a download; touches no compile state. A region longer than the space before
// the next start address, or a password that is not a number, is reported.
HeaderResult MontaCabecalho(const HeaderInput& input);

using comm::DadosCabecalho;
using comm::headerFields;
using comm::passwordNumber;

} // namespace velmora::compiler
