#pragma once

// The byte form of the panel program that the controller runs: one 152-byte record per page
// number (the page table), the texts of string and selector fields (the string table), the
// checksum and the start page. Everything is built in one pass by buildHmiImage, which is the
// one source of these bytes for the download, the erase command, the program header and the
// editor.
//
// For the download:
//  - the header's "HMI size" is pageTableSize();
//  - the header's checksum is the XOR of bytes 7 to 85 of every frame, that is of record
//    bytes 0 to 78 of every record: `checksum`;
//  - `strings` is what the download stores as the project's HMI string table (#TABSTR).
// The image refuses (sendable() false) what the record format cannot hold, with one
// diagnostic per problem; it never writes outside a record.

#include "core/hmi/hmi_program.h"
#include "core/lang/message_args.h"
#include "core/operands/memory_map.h"
#include "core/tables/recipe_grid.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::hmi {

inline constexpr std::size_t kRecordSize = 152;
inline constexpr std::size_t kFrameSize = 160;
inline constexpr std::size_t kFieldRecords = 8;
inline constexpr std::size_t kFieldRecordSize = 10;
inline constexpr std::size_t kFieldArea = 68;     // first byte of the field records
inline constexpr std::size_t kTipoByte = 148;     // page TIPO
inline constexpr std::size_t kNivsenByte = 149;   // page NIVSEN
inline constexpr std::size_t kAlarmByte = 150;    // ENDALARME address, low byte first
inline constexpr std::size_t kChecksumBytes = 79; // record bytes 0 ... 78
inline constexpr int kMaxPageNumber = 255;
inline constexpr std::size_t kMaxTableTexts = 301;

// Messages of the image (arguments in brackets).
inline constexpr int kMsgPageNumberRange = msg::kHmiPageNumberRange; // [0] page name
inline constexpr int kMsgPageNumberTwice = msg::kHmiPageNumberTwice; // [0] page number
inline constexpr int kMsgTooManyFields = msg::kHmiTooManyFields;     // [0] page name
inline constexpr int kMsgTooManyTexts = msg::kHmiTooManyTexts;       // [0] number of texts
inline constexpr int kMsgFieldNoAddress = msg::kHmiFieldNoAddress;   // [0] page name, [1] operand
inline constexpr int kMsgAlarmOperand = msg::kHmiAlarmOperand;       // [0] page name, [1] ENDALARME
inline constexpr int kMsgFieldFormat = msg::kHmiFieldFormat;         // [0] page name, [1] FORMATO
inline constexpr int kMsgNoEdgeMemory = 279; // edge memories used up (the compiler's)

struct ImageContext {
    const MemoryMap& map;
    const tables::RecipeGrid& recipes;
};

using PageRecord = std::array<std::uint8_t, kRecordSize>;
using PageFrame = std::array<std::uint8_t, kFrameSize>;

// One reason the image cannot be sent.
struct ImageDiagnostic {
    int page = 0;          // ID_PAGINA, 0 when the program as a whole
    int field = 0;         // field ID, 0 when none
    int message = 0;       // language table number
    std::string arguments; // the message's arguments, ";"-separated
    bool operator==(const ImageDiagnostic&) const = default;
};

struct HmiImage {
    std::vector<PageRecord> pages;            // records 1 ... N, or the default page alone
    std::vector<std::string> strings;         // the string table, in table order
    std::uint8_t checksum = 0;                // XOR of bytes 0 ... 78 of every record
    int startPage = 1;                        // first user page of the master group
    std::vector<ImageDiagnostic> diagnostics; // empty when the image can be sent

    bool sendable() const { return diagnostics.empty(); }
    std::uint32_t pageTableSize() const;   // pages x 152
    std::uint32_t stringTableSize() const; // sum of (length + 1)
    std::vector<std::uint8_t> stringBytes() const;
    std::vector<PageFrame> frames() const;
};

// The format code of a FORMATO (0 for none); bargraph fields take kFormatBargraph instead.
inline constexpr std::uint8_t kFormatBargraph = 16;
std::uint8_t formatCode(std::string_view formato);
// The FORMATO of a code; empty for an unused code.
std::string_view formatOfCode(std::uint8_t code);
// The display position code of INICIO (0 outside 0 ... 63), and back (-1 for no position).
std::uint8_t positionCode(std::int32_t inicio);
int inicioOfPositionCode(std::uint8_t code);
// True for "HH:MM:SS" and "DD/MM/AA".
bool isClockFormat(std::string_view formato);
// A string or selector field with a clock format: no texts, bytes 4 ... 9 of its record 0.
bool isClockField(const tcampo& field);
// A string or selector field that takes texts from the string table.
bool takesTexts(const tcampo& field);

// The whole image in one pass: the string table first (VALMIN/VALMAX of string and selector
// fields are written into the program, and a field without texts gets one blank text), then
// the records, then the checksum.
HmiImage buildHmiImage(tprog_ihm& program, const ImageContext& context);

// The record of one page (nullptr: 152 zeros), as the editor takes it when a page is left.
// Addresses that do not resolve give 0; fields beyond the eighth are left out.
PageRecord ImagemPagina(const tpagina* page, const ImageContext& context);
// 99, 0, 1, 0, 153, 27, the record, the XOR of 27 and the record bytes, 21.
PageFrame framePage(const PageRecord& record);
// The record of the default page: "DRUMVALE" and "AUTOMATION" centred, nothing else.
const PageRecord& defaultPageRecord();

// Thin names over buildHmiImage.
std::vector<PageRecord> TabelaPaginas(tprog_ihm& program, const ImageContext& context);
std::vector<std::string> TabelaTextosIHM(tprog_ihm& program, const ImageContext& context);
std::uint8_t ChecksumIHM(tprog_ihm& program, const ImageContext& context);
int PaginaInicial(const tprog_ihm& program);

} // namespace velmora::hmi
