/*
 * Tests the sharing table's pure rules. These cover how a row of six text cells becomes ten entry
 * bytes, which station and address texts are accepted, and which rows count as entries. They also
 * cover which cells are reported as problems and with what text, and how rows are written to and
 * read from semicolon-separated lines. The problem test ties these together: it checks that rows
 * named by sharingProblems, and wholly empty rows, get no entry bytes while every other row does.
 */
#include "core/comm/sharing_table.h"

#include "core/comm/frame.h"
#include "core/lang/language.h"
#include "core/lang/language_file.h"
#include "core/lang/message_args.h"
#include "core/text/cp1252.h"

#include <gtest/gtest.h>

namespace velmora::comm {
namespace {

// Every cell is valid, so several tests reuse this row as the sendable case.
const SharingRow kExample = {"Read holding register", "1", "0010", "0020", "0005", "0001"};

TEST(SharingTable, EntryBytesOfARow) {
    const auto bytes = EntradaCompartilhamento(kExample);
    ASSERT_TRUE(bytes);
    // Byte 0 is the function code and byte 1 the station. Each of the four address cells then
    // takes two bytes, high byte first, so "0010" gives 0x00, 0x10.
    const std::array<std::uint8_t, 10> expected = {0x03, 0x01, 0x00, 0x10, 0x00,
                                                   0x20, 0x00, 0x05, 0x00, 0x01};
    EXPECT_EQ(*bytes, expected);
}

TEST(SharingTable, TheExampleRowsWholeFrame) {
    const auto bytes = EntradaCompartilhamento(kExample);
    ASSERT_TRUE(bytes);
    // Pins MontaQuadro's complete output for these ten bytes, so a change to either the entry
    // layout or the frame shows up here.
    const auto frame = MontaQuadro(49, *bytes);
    ASSERT_TRUE(frame);
    const Bytes expected = {0x63, 0x00, 0x01, 0x00, 0x0B, 0x31, 0x03, 0x01, 0x00,
                            0x10, 0x00, 0x20, 0x00, 0x05, 0x00, 0x01, 0x07, 0x15};
    EXPECT_EQ(*frame, expected);
}

TEST(SharingTable, FunctionCodesAndRefusals) {
    struct Case {
        const char* function;
        const char* station;
        std::optional<std::uint8_t> code;
    };
    // Function names must match exactly, so lowercase and empty names give no bytes. The station
    // must be a decimal from 0 to 255; "256" and "258" are refused. The address cells vary in none
    // of these cases.
    const Case cases[] = {
        {"Read coil status", "2", 1},     {"Read input status", "2", 2},
        {"Force single coil", "2", 5},    {"Preset single register", "2", 6},
        {"Force multiple coil", "2", 15}, {"Preset multiple register", "2", 16},
        {"read coil status", "2", {}},    {"", "2", {}},
        {"Read coil status", "x", {}},    {"Read coil status", "", {}},
        {"Read coil status", "256", {}},  {"Read coil status", "258", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.function) + "/" + c.station);
        const auto bytes = EntradaCompartilhamento({c.function, c.station, "1", "2", "3", "4"});
        ASSERT_EQ(bytes.has_value(), c.code.has_value());
        if (bytes) {
            EXPECT_EQ((*bytes)[0], *c.code);
        }
    }
    // 255 is the highest station and is stored as is in byte 1. Empty address cells do not stop a
    // row from becoming an entry.
    EXPECT_EQ((*EntradaCompartilhamento({"Read coil status", "255", "", "", "", ""}))[1], 255);
}

TEST(SharingTable, AddressCellsAreUpToFourHexDigitsOfEitherCase) {
    struct Case {
        const char* text;
        std::optional<std::uint16_t> value;
    };
    // An empty cell reads as 0. Otherwise one to four hex digits of either case are taken. Blanks,
    // a sign, a "0x" prefix, a fifth digit even when it is a zero ("00000"), and bytes outside
    // ASCII are refused.
    const Case cases[] = {
        {"", 0},        {"0", 0},         {"AB", 0xAB},     {"ab", 0xAB},  {"00fe", 0xFE},
        {"00FE", 0xFE}, {"FFFF", 0xFFFF}, {"1aF2", 0x1AF2}, {"1ABCD", {}}, {"1G2", {}},
        {" 12", {}},    {"12 ", {}},      {"-1", {}},       {"0x10", {}},  {"00000", {}},
        {"\xC9", {}},   {"FF\xFF", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hexSharingAddress(c.text), c.value);
    }
}

TEST(SharingTable, StationsAreZeroToTwoHundredFiftyFive) {
    struct Case {
        const char* text;
        std::optional<std::uint8_t> value;
    };
    // Blanks around the number are trimmed and leading zeros are allowed. Blanks alone, either
    // sign, a fraction, and a number too large to hold are refused. Unlike the editor's cell rule,
    // an empty station is refused here.
    const Case cases[] = {
        {"0", 0},    {"1", 1},    {"255", 255}, {"007", 7},  {" 7 ", 7},
        {"256", {}}, {"258", {}}, {"1000", {}}, {"", {}},    {"  ", {}},
        {"-1", {}},  {"+1", {}},  {"x", {}},    {"1.5", {}}, {"99999999999999999999", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sharingStation(c.text), c.value);
    }
}

TEST(SharingTable, EmptyRowsAreNoEntriesWhereverTheyStand) {
    const SharingRow a = kExample;
    const SharingRow b = {"Force single coil", "3", "1", "", "2", ""};
    const SharingRow onlyLast = {"", "", "", "", "", "9"};
    struct Case {
        const char* name;
        std::vector<SharingRow> rows;
        int entries;
    };
    // Every non-empty row counts as an entry wherever it stands, and a row with a value only in
    // its last cell is not empty.
    const std::vector<Case> cases = {
        {"no rows", {}, 0},
        {"a new table", {SharingRow{}}, 0},
        {"one row", {a}, 1},
        {"an empty last row counts one less", {a, {}}, 1},
        {"an empty row in the middle", {a, {}, b}, 2},
        {"empty rows around", {{}, a, {}, b, {}}, 2},
        {"a row with only its last cell", {a, onlyLast}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharingTable t;
        t.rows = c.rows;
        EXPECT_EQ(NumeroEntradasCompartilhamento(t), c.entries);
    }
}

TEST(SharingTable, ProblemsNameEveryCellAnEntryCannotSend) {
    SharingTable t;
    // Problem rows are numbered from 1, matching the row numbers in the comments.
    t.rows = {
        kExample,                                                  // 1: sent
        {},                                                        // 2: no entry
        {"Write everything", "1", "0010", "0020", "0005", "0001"}, // 3: function
        {"Read coil status", "300", "00fe", "1ABCD", "1G2", ""},   // 4: station, two addresses
        {"Force multiple coil", "0", "ab", "", "", ""},            // 5: a file-only name, sent
        {"", "", "", "", "", "5"},                                 // 6: not empty: no function
        {"Preset single register", "x", "", "", "", ""},           // 7: station not a number
        {"Read coil status", "", "", "", "", ""},                  // 8: station empty
    };
    // Problems come in row order and then column order, each with the cell's text as written. Row
    // 6 is not empty, so its empty function and empty station are both reported. Empty address
    // cells and lowercase hex are never problems.
    const std::vector<SharingProblem> expected = {
        {3, 0, msg::kSharingProblemFunction, "Write everything"},
        {4, 1, msg::kSharingProblemStation, "300"},
        {4, 3, msg::kSharingProblemAddress, "1ABCD"},
        {4, 4, msg::kSharingProblemAddress, "1G2"},
        {6, 0, msg::kSharingProblemFunction, ""},
        {6, 1, msg::kSharingProblemStation, ""},
        {7, 1, msg::kSharingProblemStation, "x"},
        {8, 1, msg::kSharingProblemStation, ""},
    };
    EXPECT_EQ(sharingProblems(t), expected);
    // Exactly the rows without a problem have bytes to send.
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const bool named = std::any_of(expected.begin(), expected.end(), [&](const auto& p) {
            return p.row == static_cast<int>(i + 1);
        });
        // A row has bytes to send exactly when no problem names it and it is not wholly empty.
        const bool sendable = !named && !sharingRowEmpty(t.rows[i]);
        EXPECT_EQ(EntradaCompartilhamento(t.rows[i]).has_value(), sendable);
    }
    // "00fe" is sent as what it says, not as 0000.
    const auto lower = EntradaCompartilhamento({"Read coil status", "1", "00fe", "ab", "", ""});
    ASSERT_TRUE(lower);
    EXPECT_EQ((*lower)[3], 0xFE);
    EXPECT_EQ((*lower)[5], 0xAB);

    SharingTable clean;
    // Trailing empty rows, however many, give no problems.
    clean.rows = {kExample, {}, {}};
    EXPECT_TRUE(sharingProblems(clean).empty());
}

TEST(SharingTable, ProblemTextsNameRowAndColumnTitle) {
    Language language;
    ASSERT_TRUE(
        CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt", language.table));
    struct Case {
        SharingProblem problem;
        int languageIndex;
        const char* text;
    };
    // languageIndex picks the language the text is built in. The text names the row number, the
    // column's title from the language table, and the cell's text in quotes. It is compared after
    // conversion from CP1252 to UTF-8.
    const Case cases[] = {
        {{3, 0, msg::kSharingProblemFunction, "Nada"},
         0,
         "Tabela de compartilhamento, linha 3, coluna \"Função\": \"Nada\" não é uma das funções."},
        {{4, 1, msg::kSharingProblemStation, "300"},
         1,
         "Sharing table, row 4, column \"Destination\": \"300\" is not a station from 0 to 255."},
        {{12, 5, msg::kSharingProblemAddress, "1;2"},
         0,
         "Tabela de compartilhamento, linha 12, coluna \"Fim destino operando\": \"1;2\" não é um "
         "endereço de até quatro dígitos hexadecimais."},
    };
    for (const auto& c : cases) {
        language.current = c.languageIndex;
        EXPECT_EQ(text::cp1252ToUtf8(sharingProblemText(language, c.problem)), c.text);
    }
    // Without a language table the column is named by its number.
    EXPECT_EQ(splitArguments(sharingProblemArguments(nullptr, cases[1].problem)),
              (std::vector<std::string>{"4", "2", "300"}));
}

TEST(SharingSection, WriteJoinsSixCellsAndReadFillsRows) {
    SharingTable t;
    t.rows = {kExample, {}};
    const std::vector<std::string> expected = {"Read holding register;1;0010;0020;0005;0001",
                                               ";;;;;"};
    // Each row becomes one line of its six cells joined by ';', so an empty row is ";;;;;".
    EXPECT_EQ(EscreveTabComp(t), expected);

    SharingTable back;
    // Writing and then reading gives back an equal table, including the trailing empty row.
    LeTabComp(back, EscreveTabComp(t));
    EXPECT_EQ(back, t);

    // Fewer than six fields leave the rest empty; beyond the sixth nothing is used.
    LeTabComp(back, {"Force single coil;3", "a;b;c;d;e;f;g;h"});
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0], (SharingRow{"Force single coil", "3", "", "", "", ""}));
    EXPECT_EQ(back.rows[1], (SharingRow{"a", "b", "c", "d", "e", "f"}));

    // Reading replaces the rows, so empty input leaves no rows rather than the two read before.
    LeTabComp(back, {});
    EXPECT_TRUE(back.rows.empty());
}

} // namespace
} // namespace velmora::comm
