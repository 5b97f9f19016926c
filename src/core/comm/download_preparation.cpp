/*
 * Turns a project into the ordered frames of a download without touching the controller:
 * PreparaDownload compiles, builds the panel image and its event lines and the header, then
 * appends frames in sending order, each tagged with its step and progress weight. Every failure is
 * pushed into problems rather than stopping, so one preparation lists all reasons at once while
 * the frames built so far stay in the image, and sendable then refuses the whole image.
 * QuadroPreset and QuadrosTextos build the preset and string-table frames, and DownloadFrame and
 * DownloadImage answer what Download asks during the transfer.
 */
#include "core/comm/download_preparation.h"

#include "core/comm/frame.h"
#include "core/comm/sharing_table.h"
#include "core/compiler/code_generator.h"
#include "core/compiler/expression_text.h"
#include "core/compiler/program_header.h"
#include "core/hmi/hmi_events.h"
#include "core/hmi/hmi_image.h"
#include "core/lang/language.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_address.h"
#include "core/operands/operand_class.h"
#include "core/operands/operand_limits.h"
#include "core/table_editors/recipe_editor.h"
#include "core/tables/symbol_table.h"

#include <algorithm>
#include <numeric>

namespace velmora::comm {

namespace {

// A string frame carries strings 0 to 9, 10 to 19 and so on; 23 strings make frames of 10, 10 and
// 3.
constexpr std::size_t kStringsPerFrame = 10;

// Takes the frame MontaQuadro builds without checking it; the larger frames below call MontaQuadro
// directly and test its result.
Bytes frameOf(std::uint8_t code, std::span<const std::uint8_t> data = {}) {
    return *MontaQuadro(code, data);
}

// Low byte first: 0x1234 gives 0x34 then 0x12; bits above 16 are dropped.
void push16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// "NAME(a,b)": the name and the two parameters, blanks around them dropped.
struct PresetParts {
    std::string name, a, b;
};
// The comma is searched from the opening parenthesis on and the closing one from the end, so
// "TIMERP(3,100)" gives name TIMERP, a "3" and b "100"; a missing part, or ')' before the comma,
// gives nothing.
std::optional<PresetParts> presetParts(const std::string& line) {
    const auto open = line.find('(');
    const auto comma = line.find(',', open == std::string::npos ? 0 : open);
    const auto close = line.rfind(')');
    if (open == std::string::npos || comma == std::string::npos || close == std::string::npos ||
        close < comma) {
        return std::nullopt;
    }
    // An all-blank part becomes empty, which QuadroPreset reports as no address when it is a or b.
    auto trim = [](std::string s) {
        const auto first = s.find_first_not_of(' ');
        const auto last = s.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
    };
    return PresetParts{trim(line.substr(0, open)), trim(line.substr(open + 1, comma - open - 1)),
                       trim(line.substr(comma + 1, close - comma - 1))};
}

std::string args(std::initializer_list<std::string> list) {
    return joinArguments(std::vector<std::string>(list));
}

} // namespace

// Start and end commands and the preset writes (23) are not in this list, so a lost answer to them
// can be met by sending the same frame again.
bool DownloadFrame::appends() const {
    switch (code()) {
    case 7:
    case 27:
    case 43:
    case 49:
    case 67:
        return true;
    default:
        return false;
    }
}

// Compile findings block only when marked blocking, so warnings stay in compile without stopping
// the download; any entry in problems blocks.
bool DownloadImage::sendable() const {
    return problems.empty() &&
           std::none_of(compile.begin(), compile.end(), [](const auto& d) { return d.blocking; });
}

// Pages weigh 4 and every other frame 1, so two pages among ten other frames give a maximum of 18.
int DownloadImage::maximum() const {
    return std::accumulate(frames.begin(), frames.end(), 0,
                           [](int sum, const DownloadFrame& f) { return sum + f.weight; });
}

int DownloadImage::codeBytes() const {
    int total = 0;
    for (const auto& f : frames) {
        // Only code-line frames (command 7) count; from each, kFrameOverhead and one more byte are
        // taken off.
        if (f.code() == 7) {
            total += static_cast<int>(f.frame.size() - kFrameOverhead - 1);
        }
    }
    return total;
}

PresetWrite QuadroPreset(const std::string& line, const MemoryMap& map) {
    PresetWrite out;
    const auto parts = presetParts(line);
    // Both the operand number and the value must be present; the problem then names the whole line
    // in both arguments.
    if (!parts || parts->a.empty() || parts->b.empty()) {
        out.problem = {msg::kPresetNoAddress, args({line, line})};
        return out;
    }
    std::string operand;
    if (parts->name == "TIMERP") {
        operand = "%T" + parts->a + ".P";
    } else if (parts->name == "TIMERB") {
        operand = "%T" + parts->a + ".B";
    } else if (parts->name == "CRPP") {
        operand = "%CR" + parts->a + ".P";
    } else if (parts->name == "CRPS") {
        operand = "%CR" + parts->a + ".S";
    } else {
        // Any unrecognised name falls back to a counter preset, so a misspelt name is not itself
        // reported.
        operand = "%C" + parts->a + ".P";
    }
    // Only one- and two-byte operands can be written; the size also picks the value limit and the
    // frame's length.
    const int size = TamanhoOperando(operand);
    if (size != 1 && size != 2) {
        out.problem = {msg::kPresetNoSize, args({line, operand})};
        return out;
    }
    const auto address = resolveAddress(map, operand);
    if (address.status != AddressResult::Status::Ok) {
        out.problem = {msg::kPresetNoAddress, args({line, operand})};
        return out;
    }
    // The value: a plain number, else the address of the operand it names.
    std::int64_t value = -1;
    if (const auto number = toInt32(parts->b)) {
        value = *number;
    } else if (SoDigitos(parts->b)) {
        value = -1; // too long for any size
    } else {
        const auto target = resolveAddress(map, parts->b);
        if (target.status != AddressResult::Status::Ok) {
            out.problem = {msg::kPresetNoAddress, args({line, parts->b})};
            return out;
        }
        value = target.address;
    }
    // For a two-byte timer preset "TIMERP(3,300)", 300 fits 0xFFFF and the data is size 2, the
    // operand's address low then high, then 0x2C, 0x01; with a one-byte operand, 300 is out of
    // range.
    const std::int64_t limit = size == 1 ? 0xFF : 0xFFFF;
    if (value < 0 || value > limit) {
        out.problem = {msg::kPresetValueRange, args({line, parts->b, operand})};
        return out;
    }
    Bytes data{static_cast<std::uint8_t>(size)};
    push16(data, address.address);
    data.push_back(static_cast<std::uint8_t>(value & 0xFF));
    if (size != 1) {
        data.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    }
    out.frame = frameOf(23, data);
    return out;
}

// Strings are packed whole with a 0 after each; a chunk whose frame MontaQuadro refuses ends the
// whole table with no frames at all.
std::optional<std::vector<Bytes>> QuadrosTextos(const std::vector<std::string>& strings,
                                                std::size_t* firstTooLong) {
    std::vector<Bytes> frames;
    // With no strings the loop does not run, so this single frame of one 0 byte is the only one.
    if (strings.empty()) {
        frames.push_back(frameOf(43, Bytes{0}));
    }
    for (std::size_t i = 0; i < strings.size(); i += kStringsPerFrame) {
        Bytes data;
        for (std::size_t k = i; k < std::min(i + kStringsPerFrame, strings.size()); ++k) {
            data.insert(data.end(), strings[k].begin(), strings[k].end());
            data.push_back(0);
        }
        auto frame = MontaQuadro(43, data);
        if (!frame) {
            // The index is that of the chunk's first string (10 for the second chunk), not of the
            // string that made it too long.
            if (firstTooLong != nullptr) {
                *firstTooLong = i;
            }
            return std::nullopt;
        }
        frames.push_back(std::move(*frame));
    }
    return frames;
}

// The frames below are added in the order the controller receives them, and the begin and end
// frames of the code, page and text blocks are added even when items inside them are left out.
DownloadImage PreparaDownload(project::Project& project, const DownloadInput& in) {
    DownloadImage out;
    auto problem = [&](int message, std::string arguments) {
        out.problems.push_back({message, std::move(arguments)});
    };

    // The code: the program's lines, then the panel's events and alarms before "EP".
    compiler::CompileInput compileInput;
    compileInput.editedMain = in.editedMain;
    compileInput.instructionList = project.instructionList;
    compileInput.symbol = [&](std::string_view op) {
        return tables::SimboloDoEndereco(project.symbols, op);
    };
    // The compile's diagnostics are kept apart in compile, where only the blocking ones stop the
    // download; the panel's and the events' diagnostics all become problems.
    const auto compiled = compiler::CompilaPrograma(project.record, in.map, compileInput);
    out.compile = compiled.diagnostics;
    const hmi::HmiImage image = hmi::buildHmiImage(project.hmi, {in.map, project.recipes});
    for (const auto& d : image.diagnostics) {
        problem(d.message, d.arguments);
    }
    const hmi::EventLines events =
        hmi::InstrucoesEventos(compiled.lines, compiled.firstFreeEdge, project.hmi);
    for (const auto& d : events.diagnostics) {
        problem(d.message, d.arguments);
    }
    // The lines sent are those InstrucoesEventos returns, adding the panel's events and alarms to
    // the compiled lines; the header and the code frames are built from them.
    out.codeLines = events.lines;
    out.hmiStrings = image.strings;

    // The entry count goes into the header, so it is computed before any sharing frame is built.
    const int sharingEntries = NumeroEntradasCompartilhamento(project.sharing);
    const auto header =
        compiler::MontaCabecalho({out.codeLines, in.map, image, sharingEntries, project.recipes,
                                  project.record.config, in.clock});
    out.header = header.header;
    for (const auto& p : header.problems) {
        problem(p.message, p.arguments);
    }

    auto add = [&](int step, Bytes frame, int weight = 1) {
        out.frames.push_back({step, std::move(frame), weight});
    };
    add(passo::kInicio, frameOf(5));
    add(passo::kCabecalho, frameOf(39, DadosCabecalho(out.header)));
    for (const auto& line : out.codeLines) {
        const auto code = compiler::GeraCodigo(line, in.map);
        const auto frame = MontaQuadro(7, code);
        // A line that generates no code or no valid frame is left out and reported, so the
        // download cannot start with it missing.
        if (code.empty() || !frame) {
            problem(msg::kDownloadLineWithoutCode, args({line}));
            continue;
        }
        add(passo::kLinha, *frame);
    }
    add(passo::kFimCodigo, frameOf(9));

    add(passo::kInicioPaginas, frameOf(25));
    for (const auto& f : image.frames()) {
        // Page frames arrive already built and weigh 4 in the progress.
        add(passo::kPagina, Bytes(f.begin(), f.end()), 4);
    }
    add(passo::kFimPaginas, frameOf(29));

    for (const auto& line : compiled.presetLines) {
        auto write = QuadroPreset(line, in.map);
        if (!write.frame) {
            out.problems.push_back(write.problem);
            continue;
        }
        add(passo::kPreset, std::move(*write.frame));
    }

    add(passo::kInicioTextos, frameOf(41));
    std::size_t tooLong = 0;
    if (const auto texts = QuadrosTextos(out.hmiStrings, &tooLong)) {
        for (const auto& f : *texts) {
            add(passo::kTextos, f);
        }
    } else {
        // The 1-based number of the first string of the frame that did not fit.
        problem(msg::kDownloadStringsTooLong, args({std::to_string(tooLong + 1)}));
    }
    add(passo::kFimTextos, frameOf(45));

    // Sharing entries: every problem is found here, before the first frame goes out.
    for (const auto& p : sharingProblems(project.sharing)) {
        problem(p.message, sharingProblemArguments(in.language, p));
    }
    // With no entries the whole block, begin command 47 included, is left out; rows for which
    // EntradaCompartilhamento gives nothing are skipped.
    if (sharingEntries > 0) {
        add(passo::kInicioComp, frameOf(47));
        for (const auto& row : project.sharing.rows) {
            if (const auto entry = EntradaCompartilhamento(row)) {
                add(passo::kEntradaComp, frameOf(49, *entry));
            }
        }
    }

    // Recipes: none when the first operand cell is empty.
    const auto& grid = project.recipes;
    // Row 0 holds the operands, one per column; rows 1 onward hold the values.
    const bool recipes = !grid.rows.empty() && !grid.rows[0].empty() && !grid.cell(0, 0).empty();
    if (recipes) {
        const auto limits = LimitesOperandos(in.map);
        for (const auto& p : tables::recipeProblems(grid, limits)) {
            problem(p.message, p.arguments);
        }
        Bytes head;
        for (int c = 0; c < grid.columns; ++c) {
            // The recipe header is each column's operand address, two bytes apiece.
            push16(head, resolveAddress(in.map, grid.cell(c, 0)).address);
        }
        add(passo::kInicioReceitas, frameOf(53));
        if (const auto frame = MontaQuadro(55, head)) {
            add(passo::kCabReceitas, *frame);
        }
        add(passo::kFimCabReceitas, frameOf(57));
        const int count = tables::QuantidadeReceitas(grid);
        // Without a recipe row the row block, commands 65 to 69, is left out while the header
        // block stays.
        if (count > 0) {
            add(passo::kInicioLinhasRec, frameOf(65));
            for (int r = 1; r <= count; ++r) {
                Bytes row;
                for (int c = 0; c < grid.columns; ++c) {
                    const auto& cell = grid.cell(c, r);
                    // An empty cell, one with a non-digit or one longer than five characters is
                    // sent as 0.
                    push16(row, cell.empty() || !SoDigitos(cell) || cell.size() > 5
                                    ? 0
                                    : static_cast<std::uint32_t>(std::stoul(cell)));
                }
                if (const auto frame = MontaQuadro(67, row)) {
                    add(passo::kLinhaReceita, *frame);
                }
            }
            add(passo::kFimReceitas, frameOf(69));
        }
    }
    return out;
}

} // namespace velmora::comm
