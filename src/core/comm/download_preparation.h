#pragma once

// Everything a download sends, built before the controller is touched: the compile, the
// panel's event lines and image, the program header, the preset writes, the string table, the
// sharing entries and the recipes, as the list of frames from "begin download" (command 5) on,
// each with the step that sends it and its weight in the progress. Whatever cannot be sent is
// a problem, and a download with a problem never starts.

#include "core/comm/cabecalho.h"
#include "core/compiler/compile_driver.h"
#include "core/operands/memory_map.h"
#include "core/project/projeto.h"
#include "core/seams/clock.h"
#include "core/seams/link.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {
struct Language;
}

namespace velmora::comm {

// Steps of a download (the answer to the frame sent in a step leads to the next one).
namespace passo {
inline constexpr int kModelo = 1;           // 91
inline constexpr int kInicio = 4;           // 5
inline constexpr int kCabecalho = 5;        // 39
inline constexpr int kLinha = 6;            // 7
inline constexpr int kFimCodigo = 8;        // 9
inline constexpr int kInicioPaginas = 33;   // 25
inline constexpr int kPagina = 10;          // 27
inline constexpr int kFimPaginas = 12;      // 29
inline constexpr int kPreset = 14;          // 23
inline constexpr int kInicioTextos = 16;    // 41
inline constexpr int kTextos = 17;          // 43
inline constexpr int kFimTextos = 35;       // 45
inline constexpr int kInicioComp = 20;      // 47
inline constexpr int kEntradaComp = 21;     // 49
inline constexpr int kInicioReceitas = 24;  // 53
inline constexpr int kCabReceitas = 25;     // 55
inline constexpr int kFimCabReceitas = 36;  // 57
inline constexpr int kInicioLinhasRec = 27; // 65
inline constexpr int kLinhaReceita = 28;    // 67
inline constexpr int kFimReceitas = 37;     // 69
inline constexpr int kFim = 41;
} // namespace passo

struct DownloadFrame {
    int step = 0;   // the step that sends it
    Bytes frame;    // the whole frame
    int weight = 1; // its share of the progress
    // Whether the frame appends an item (a code line, a page, strings, a sharing entry, a
    // recipe row): a lost answer leaves it unknown whether the controller holds it.
    bool appends() const;
    std::uint8_t code() const { return frame.size() > 5 ? frame[5] : 0; }
};

// A reason the project cannot be sent, in the language table's terms.
struct DownloadProblem {
    int message = 0;
    std::string arguments; // ";"-separated
    bool operator==(const DownloadProblem&) const = default;
};

struct DownloadImage {
    std::vector<DownloadFrame> frames;                // from command 5 on
    TCabecalho header;                                // the header sent (command 39)
    std::vector<std::string> codeLines;               // the expression lines sent, "EP" last
    std::vector<std::string> hmiStrings;              // the panel's string table the image carries
    std::vector<compiler::CompileDiagnostic> compile; // the compile's findings, warnings too
    std::vector<DownloadProblem> problems;            // everything else that blocks the download

    bool sendable() const;
    // The progress maximum: the sum of the frames' weights.
    int maximum() const;
    int codeBytes() const; // data bytes of the code-line frames
};

struct DownloadInput {
    // The edited program standing for slot 1 (nullptr: the project's own slot 1).
    ladder::TPrograma* editedMain = nullptr;
    const MemoryMap& map;
    const Clock& clock;
    // Names the sharing table's columns in its problems (their numbers without it).
    const Language* language = nullptr;
};

// Prepares the download of `project` (the compile stores the code size into its record and the
// panel image writes its fields' text ranges, as a compile does). Nothing is sent or written.
DownloadImage PreparaDownload(project::Project& project, const DownloadInput& input);

// The frame (command 23) of one preset line "NAME(a,b)": "TIMERP" %Ta.P, "TIMERB" %Ta.B,
// "CRPP" %CRa.P, "CRPS" %CRa.S, any other name %Ca.P; the value is b, a number or an operand's
// address. A problem when the operand has no size 1 or 2 or no address, or the value does not
// fit its size.
struct PresetWrite {
    std::optional<Bytes> frame;
    DownloadProblem problem;
};
PresetWrite QuadroPreset(const std::string& line, const MemoryMap& map);

// The string frames (command 43): up to 10 strings each, every string followed by a 0 byte;
// one frame of a single 0 byte for an empty table. Nothing for a frame that would not fit
// (the index of its first string in `firstTooLong`).
std::optional<std::vector<Bytes>> QuadrosTextos(const std::vector<std::string>& strings,
                                                std::size_t* firstTooLong = nullptr);

} // namespace velmora::comm
