// What a download sends, prepared before the controller is touched: the frames in order with
// their steps and weights for hand-worked projects, the preset writes, the string frames, the
// recipes and sharing entries, and every refusal.
#include "core/comm/download_preparation.h"

#include "core/comm/frame.h"
#include "core/compiler/code_generator.h"
#include "core/hmi/hmi_image.h"
#include "core/hmi/hmi_program.h"
#include "core/lang/language.h"
#include "core/lang/language_file.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_address.h"
#include "support/ladder_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::comm {
namespace {

using compiler::test::LogicBuilder;

// Fixes now() so the header's date is known; the year 2026 is checked below.
class FixedClock final : public Clock {
public:
    DateTime now() const override { return {2026, 3, 14, 15, 9, 26}; }
};

// Loads the memory map from Enderecos.txt in the data directory; a failed load fails the test but
// still returns the map.
MemoryMap shippedMap() {
    MemoryMap map;
    EXPECT_TRUE(LeMapaMemoria(map, std::string(VELMORA_DATA_DIR) + "/Enderecos.txt"));
    return map;
}

struct Fixture {
    MemoryMap map = shippedMap();
    FixedClock clock;
    project::Project project;

    // Every fixture starts with a new HMI program and one rung, so each download always has code
    // to send.
    Fixture() {
        project.hmi = hmi::NovoProgramaIHM();
        rung("%I0.0", "%Q0.0");
    }
    // One logic: a contact and a coil.
    void rung(const std::string& in, const std::string& out) {
        LogicBuilder b;
        // A contact, wires and a coil form a rung that compiles to one code line, followed by EP.
        b.contact(0, 0, in).wires(1, 8, 0).coil(0, out);
        auto& p = project.record.program(1);
        // Program 1 is given one logic, which is then replaced by the built logic and numbered 1.
        ladder::setLogicCount(p, 1);
        p.logic(1) = b.logic;
        p.logic(1).number = 1;
    }
    hmi::tpagina* page(int id) {
        // The navigation group is created on first use, and every page is appended to the master
        // group.
        if (project.hmi.GRUPOMESTRE == nullptr) {
            hmi::appendGroup(project.hmi, hmi::GroupList::Navigation, "G");
        }
        return hmi::appendPage(project.hmi, *project.hmi.GRUPOMESTRE, id, "P" + std::to_string(id));
    }
    void stringField(hmi::tpagina* pg, std::vector<std::string> texts) {
        hmi::tcampo* f = hmi::appendField(project.hmi, *pg);
        // A string field 4 wide on %MW0; its texts become the panel strings that the download
        // collects.
        f->INICIO = 0;
        f->TAMANHO = 4;
        f->TIPO = hmi::kFieldString;
        f->setFormato("S");
        f->setEndereco("%MW0");
        f->S = std::move(texts);
    }
    // Prepares with no language; the sharing test passes one as a fourth member.
    DownloadImage prepare() { return PreparaDownload(project, {nullptr, map, clock}); }
};

std::vector<int> codes(const DownloadImage& image) {
    std::vector<int> out;
    for (const auto& f : image.frames) {
        out.push_back(f.code());
    }
    return out;
}

Bytes dataOf(const Bytes& frame) {
    // The data bytes sit after the six-byte frame head and before the two-byte tail.
    return Bytes(frame.begin() + 6, frame.end() - 2);
}

std::vector<int> messages(const DownloadImage& image) {
    std::vector<int> out;
    for (const auto& p : image.problems) {
        out.push_back(p.message);
    }
    return out;
}

TEST(PreparaDownload, OneRungNoPanelNoTables) {
    Fixture fx;
    const auto image = fx.prepare();
    ASSERT_TRUE(image.sendable());
    // Begin, header, the rung and "EP", end of code, the default page, the empty string table.
    EXPECT_EQ(codes(image), (std::vector<int>{5, 39, 7, 7, 9, 25, 27, 29, 41, 43, 45}));
    std::vector<int> steps;
    for (const auto& f : image.frames) {
        steps.push_back(f.step);
    }
    // Each frame carries a step, and the two code frames share step 6.
    EXPECT_EQ(steps, (std::vector<int>{4, 5, 6, 6, 8, 33, 10, 12, 16, 17, 35}));
    EXPECT_EQ(image.maximum(), 10 + 4); // 1 per frame, 4 per page
    ASSERT_EQ(image.codeLines.size(), 2u);
    EXPECT_EQ(image.codeLines.back(), "EP");
    // The code frames carry each line's instruction bytes.
    EXPECT_EQ(dataOf(image.frames[2].frame), compiler::GeraCodigo(image.codeLines[0], fx.map));
    // codeBytes counts the bytes of every code line, EP included.
    EXPECT_EQ(image.codeBytes(), static_cast<int>(dataOf(image.frames[2].frame).size() +
                                                  compiler::GeraCodigo("EP", fx.map).size()));
    // programSize in the header is the code size that TamanhoCodigo reckons for the same lines.
    EXPECT_EQ(image.header.programSize,
              static_cast<std::uint32_t>(compiler::TamanhoCodigo(image.codeLines)));
    const auto head = DadosCabecalho(image.header);
    EXPECT_EQ(dataOf(image.frames[1].frame), Bytes(head.begin(), head.end()));
    const auto def = hmi::framePage(hmi::defaultPageRecord());
    // With no pages defined, frame 27 carries the default page record.
    EXPECT_EQ(image.frames[6].frame, Bytes(def.begin(), def.end()));
    EXPECT_EQ(image.frames[9].frame, *MontaQuadro(43, Bytes{0})); // one 0 byte
    EXPECT_EQ(image.header.year, 2026);
    // Each page record counts 152 bytes in hmiSize.
    EXPECT_EQ(image.header.hmiSize, 152u);
}

TEST(PreparaDownload, PagesOneTwoFiveGiveFiveFramesTwoEmpty) {
    Fixture fx;
    fx.page(1);
    fx.page(2);
    // Pages 1, 2 and 5 are defined, yet the numbers between them, 3 and 4, still get a frame each.
    fx.page(5);
    const auto image = fx.prepare();
    ASSERT_TRUE(image.sendable());
    std::vector<Bytes> pages;
    for (const auto& f : image.frames) {
        if (f.code() == 27) {
            pages.push_back(f.frame);
            EXPECT_EQ(f.weight, 4);
        }
    }
    ASSERT_EQ(pages.size(), 5u);
    const auto empty = hmi::framePage(hmi::PageRecord{});
    // Pages 3 and 4 are sent as empty records.
    EXPECT_EQ(pages[2], Bytes(empty.begin(), empty.end()));
    EXPECT_EQ(pages[3], Bytes(empty.begin(), empty.end()));
    EXPECT_NE(pages[4], Bytes(empty.begin(), empty.end()));
    // Ten frames weigh 1 each, and each of the five page frames weighs 4.
    EXPECT_EQ(image.maximum(), 10 + 5 * 4);
    EXPECT_EQ(image.header.hmiSize, 5u * 152u);
}

struct StringCase {
    int strings;
    std::vector<std::size_t> perFrame; // strings in each frame 43
};

class StringFrames : public ::testing::TestWithParam<StringCase> {};

// QuadrosTextos packs the strings into code-43 frames of at most ten strings, each followed by 0;
// no strings at all give one frame holding a single 0.
TEST_P(StringFrames, TenAtATimeEachEndedByZero) {
    std::vector<std::string> strings;
    for (int i = 0; i < GetParam().strings; ++i) {
        strings.push_back("T" + std::to_string(i));
    }
    const auto frames = QuadrosTextos(strings);
    ASSERT_TRUE(frames);
    // There is at least one frame, even when there are no strings.
    ASSERT_EQ(frames->size(), std::max<std::size_t>(GetParam().perFrame.size(), 1));
    if (strings.empty()) {
        EXPECT_EQ(frames->front(), *MontaQuadro(43, Bytes{0}));
        return;
    }
    std::size_t next = 0;
    for (std::size_t k = 0; k < frames->size(); ++k) {
        Bytes expected;
        for (std::size_t i = 0; i < GetParam().perFrame[k]; ++i, ++next) {
            expected.insert(expected.end(), strings[next].begin(), strings[next].end());
            expected.push_back(0);
        }
        EXPECT_EQ((*frames)[k], *MontaQuadro(43, expected));
    }
    // Every string was placed exactly once, in order.
    EXPECT_EQ(next, strings.size());
}

INSTANTIATE_TEST_SUITE_P(Counts, StringFrames,
                         ::testing::Values(StringCase{0, {}}, StringCase{1, {1}},
                                           StringCase{10, {10}}, StringCase{11, {10, 1}},
                                           StringCase{23, {10, 10, 3}}));

TEST(PreparaDownload, TwentyThreePanelStringsInThreeFrames) {
    Fixture fx;
    std::vector<std::string> texts;
    for (int i = 0; i < 23; ++i) {
        texts.push_back("TEXTO " + std::to_string(i));
    }
    fx.stringField(fx.page(1), texts);
    const auto image = fx.prepare();
    ASSERT_TRUE(image.sendable());
    // The field's texts become hmiStrings in order, and 23 of them need three frames of 10, 10 and
    // 3.
    EXPECT_EQ(image.hmiStrings, texts);
    int frames43 = 0;
    for (const auto& f : image.frames) {
        frames43 += f.code() == 43 ? 1 : 0;
    }
    EXPECT_EQ(frames43, 3);
}

struct PresetCase {
    const char* line;
    const char* operand; // written operand, empty when refused
    Bytes value;         // value bytes when sent
    int refusal;         // message when refused
};

class PresetFrames : public ::testing::TestWithParam<PresetCase> {};

TEST_P(PresetFrames, SizeAddressAndValue) {
    const auto map = shippedMap();
    const auto& c = GetParam();
    // QuadroPreset gives either a code-23 frame or a problem carrying a message.
    const auto w = QuadroPreset(c.line, map);
    if (c.refusal != 0) {
        EXPECT_FALSE(w.frame);
        EXPECT_EQ(w.problem.message, c.refusal);
        return;
    }
    ASSERT_TRUE(w.frame);
    const auto address = resolveAddress(map, c.operand);
    ASSERT_EQ(address.status, AddressResult::Status::Ok);
    // Frame data: the value's byte count, then the address low byte and high byte, then the value.
    Bytes data{static_cast<std::uint8_t>(c.value.size()),
               static_cast<std::uint8_t>(address.address & 0xFF),
               static_cast<std::uint8_t>(address.address >> 8)};
    data.insert(data.end(), c.value.begin(), c.value.end());
    EXPECT_EQ(*w.frame, *MontaQuadro(23, data));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PresetFrames,
    ::testing::Values(PresetCase{"TIMERP(1,300)", "%T1.P", {0x2C, 0x01}, 0},
                      PresetCase{"TIMERB(1,2)", "%T1.B", {0x02}, 0},
                      PresetCase{"COUNTERP(3,65535)", "%C3.P", {0xFF, 0xFF}, 0},
                      PresetCase{"TIMERB(2,256)", "", {}, msg::kPresetValueRange},
                      PresetCase{"COUNTERP(3,65536)", "", {}, msg::kPresetValueRange},
                      PresetCase{"TIMERP(1,-5)", "", {}, msg::kPresetValueRange},
                      PresetCase{"TIMERP(1)", "", {}, msg::kPresetNoAddress},
                      PresetCase{"COUNTERP(99999,1)", "", {}, msg::kPresetNoAddress}));

TEST(PreparaDownload, RecipesHeaderAndRowsOrNothingWithoutTitle) {
    Fixture fx;
    auto& g = fx.project.recipes;
    // Two columns: row 0 holds the addresses, and rows 1 and 2 hold the values of two recipes.
    g.setColumns(2);
    g.rows.assign(4, std::vector<std::string>(2));
    g.cell(0, 0) = "%MW10";
    g.cell(1, 0) = "%MW11";
    g.cell(0, 1) = "1";
    g.cell(1, 1) = "513";
    g.cell(0, 2) = ""; // an empty cell sends 0
    g.cell(1, 2) = "65535";
    // the last row is empty: not a recipe
    auto image = fx.prepare();
    ASSERT_TRUE(image.sendable());
    const auto all = codes(image);
    const std::vector<int> tail(all.end() - 7, all.end());
    // Frame 55 carries the address list, and each of the two recipes has its own frame 67.
    EXPECT_EQ(tail, (std::vector<int>{53, 55, 57, 65, 67, 67, 69}));
    const auto n = image.frames.size();
    const auto a10 = resolveAddress(fx.map, "%MW10").address;
    const auto a11 = resolveAddress(fx.map, "%MW11").address;
    // Addresses go low byte first, two bytes per column.
    EXPECT_EQ(dataOf(image.frames[n - 6].frame),
              (Bytes{static_cast<std::uint8_t>(a10), static_cast<std::uint8_t>(a10 >> 8),
                     static_cast<std::uint8_t>(a11), static_cast<std::uint8_t>(a11 >> 8)}));
    // Values go per column, low byte first: 1 gives 01 00, and 513 = 0x0201 gives 01 02.
    EXPECT_EQ(dataOf(image.frames[n - 3].frame), (Bytes{1, 0, 0x01, 0x02}));
    EXPECT_EQ(dataOf(image.frames[n - 2].frame), (Bytes{0, 0, 0xFF, 0xFF}));

    g.cell(0, 0) = ""; // no title in the first cell: no recipe frame at all
    image = fx.prepare();
    ASSERT_TRUE(image.sendable());
    // Without recipes, the string-table frame 45 ends the list.
    EXPECT_EQ(codes(image).back(), 45);
}

TEST(PreparaDownload, SharingEntriesFollowTheStrings) {
    Fixture fx;
    fx.project.sharing.rows = {
        {std::string(sharingFunctions()[0].name), "2", "100", "10F", "200", "20F"}};
    auto image = fx.prepare();
    ASSERT_TRUE(image.sendable());
    const auto all = codes(image);
    // Sharing frames 47 and 49 come right after the string frames.
    EXPECT_EQ(std::vector<int>(all.end() - 3, all.end()), (std::vector<int>{45, 47, 49}));
    const auto entry = *EntradaCompartilhamento(fx.project.sharing.rows[0]);
    // The last frame carries what EntradaCompartilhamento gives for the row.
    EXPECT_EQ(dataOf(image.frames.back().frame), Bytes(entry.begin(), entry.end()));
}

// Rows whose six cells are empty are no entries: not in the header's size, not sent; the others
// go in their order. A row that cannot be sent is named by row and column title.
TEST(PreparaDownload, SharingSendsTheEntriesAndNamesTheRowsItCannot) {
    Fixture fx;
    const SharingRow a = {"Read holding register", "1", "0010", "0020", "0005", "0001"};
    const SharingRow b = {"Force single coil", "255", "00fe", "", "ab", ""};
    fx.project.sharing.rows = {{}, a, {}, b, {}};
    auto image = fx.prepare();
    ASSERT_TRUE(image.sendable());
    // Two non-empty rows of 10 bytes each make 20.
    EXPECT_EQ(image.header.sharingSize, 20u);
    std::vector<Bytes> sent;
    for (const auto& f : image.frames) {
        if (f.code() == 49) {
            sent.push_back(dataOf(f.frame));
        }
    }
    // Each entry holds the function as one byte (0x03, 0x05) and the station, then the four hex
    // cells as two bytes each, high byte first. An empty cell gives 00 00, and "ab" gives 00 AB.
    EXPECT_EQ(sent,
              (std::vector<Bytes>{{0x03, 0x01, 0x00, 0x10, 0x00, 0x20, 0x00, 0x05, 0x00, 0x01},
                                  {0x05, 0xFF, 0x00, 0xFE, 0x00, 0x00, 0x00, 0xAB, 0x00, 0x00}}));

    // Only empty rows: no sharing frame at all.
    fx.project.sharing.rows = {{}, {}};
    image = fx.prepare();
    EXPECT_EQ(image.header.sharingSize, 0u);
    const auto all = codes(image);
    // With only empty rows there is no code-47 frame.
    EXPECT_EQ(std::count(all.begin(), all.end(), 47), 0);

    Language language;
    ASSERT_TRUE(
        CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt", language.table));
    fx.project.sharing.rows = {a, {}, {"Read coil status", "256", "1ABCD", "", "", ""}};
    // With a language, each problem names the column by its title text. Rows count from 1 with
    // empty rows included, so the third row is 3.
    image = PreparaDownload(fx.project, {nullptr, fx.map, fx.clock, &language});
    EXPECT_FALSE(image.sendable());
    const std::vector<DownloadProblem> expected = {
        {msg::kSharingProblemStation, joinArguments({"3", language.text(297), "256"})},
        {msg::kSharingProblemAddress, joinArguments({"3", language.text(298), "1ABCD"})}};
    EXPECT_EQ(image.problems, expected);
}

// Every refusal happens in the preparation: no frame list is sendable.
TEST(PreparaDownload, RefusalsBeforeAnyFrame) {
    struct Case {
        const char* name;
        void (*spoil)(Fixture&);
        int message;
    };
    // Each case spoils a fresh fixture in one way and names the message it must produce.
    const Case cases[] = {
        {"sharing row with an unknown function",
         [](Fixture& fx) {
             fx.project.sharing.rows = {{"NADA", "2", "1", "2", "3", "4"}};
         },
         msg::kSharingProblemFunction},
        {"sharing row with a station that is no number",
         [](Fixture& fx) {
             fx.project.sharing.rows = {
                 {std::string(sharingFunctions()[0].name), "x", "1", "2", "3", "4"}};
         },
         msg::kSharingProblemStation},
        {"recipe value out of range",
         [](Fixture& fx) {
             fx.project.recipes.cell(0, 0) = "%MW1";
             // 70000 does not fit the 16 bits a recipe value takes, whereas 65535 does.
             fx.project.recipes.cell(0, 1) = "70000";
         },
         msg::kRecipeProblemValue},
        {"recipe with 124 columns",
         [](Fixture& fx) {
             auto& g = fx.project.recipes;
             g.setColumns(124);
             // Every one of the 124 columns gets an address, so only the column count is wrong.
             for (int c = 0; c < 124; ++c) {
                 g.cell(c, 0) = "%MW" + std::to_string(c);
             }
         },
         msg::kRecipeProblemColumns},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fx;
        c.spoil(fx);
        const auto image = fx.prepare();
        EXPECT_FALSE(image.sendable());
        const auto m = messages(image);
        // Other problems may come too; only the named message must be among them.
        EXPECT_NE(std::find(m.begin(), m.end(), c.message), m.end());
    }
}

} // namespace
} // namespace velmora::comm
