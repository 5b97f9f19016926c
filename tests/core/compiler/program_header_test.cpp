// The program header and the 64 data bytes of its frame, with the values worked out by hand.
#include "core/compiler/program_header.h"

#include "core/comm/frame.h"
#include "core/compiler/code_generator.h"
#include "core/hmi/hmi_image.h"
#include "core/lang/message_args.h"

#include "support/manual_timers.h"

#include <gtest/gtest.h>

namespace velmora::compiler {
namespace {

// Holds every input of MontaCabecalho, with a fixed clock so the header's time fields are
// deterministic. The default lines are the smallest program, one EO line and EP, and
// sharingEntries sets the size of the sharing region.
struct Fixture {
    MemoryMap map;
    tables::RecipeGrid recipes;
    hmi::tprog_ihm panel;
    project::ConfigGeral config = project::configGeralPadrao();
    test::FixedClock clock;
    std::vector<std::string> lines{"EO(1)", "EP"};
    int sharingEntries = 0;

    // The HMI image is built from the panel together with the map and the recipes, and it can be
    // edited before it is passed to build.
    hmi::HmiImage image() { return hmi::buildHmiImage(panel, {map, recipes}); }
    HeaderResult build(const hmi::HmiImage& img) {
        return MontaCabecalho({lines, map, img, sharingEntries, recipes, config, clock});
    }
    HeaderResult build() { return build(image()); }
};

// Only the message numbers, in report order, so cases can compare problem lists directly.
std::vector<int> messagesOf(const HeaderResult& r) {
    std::vector<int> m;
    for (const auto& p : r.problems) {
        m.push_back(p.message);
    }
    return m;
}

// With no page the header still holds one 152-byte default page record, and its checksum is the
// XOR of that record's checksum bytes.
TEST(MontaCabecalho, NoPageGivesOneRecordAndTheDefaultPagesChecksum) {
    Fixture fx;
    const auto r = fx.build();
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < hmi::kChecksumBytes; ++i) {
        sum ^= hmi::defaultPageRecord()[i];
    }
    EXPECT_EQ(r.header.hmiSize, 152u);
    EXPECT_EQ(r.header.hmiChecksum, sum);
    EXPECT_NE(sum, 0); // the default page's texts are not all blanks
    EXPECT_EQ(r.header.initialPage, 1u);
    EXPECT_TRUE(r.sendable());
}

TEST(MontaCabecalho, PagesOneTwoAndFiveTakeFiveRecords) {
    Fixture fx;
    hmi::tgrupo* g = hmi::appendGroup(fx.panel, hmi::GroupList::Navigation, "G");
    for (int id : {1, 2, 5}) {
        hmi::appendPage(fx.panel, *g, id, "P" + std::to_string(id));
    }
    const auto img = fx.image();
    const auto r = fx.build(img);
    // Pages 1, 2 and 5 fill records 1 to 5, with 3 and 4 as gaps, so the size is 5 × 152 = 760.
    EXPECT_EQ(r.header.hmiSize, 760u);
    EXPECT_EQ(r.header.hmiChecksum, img.checksum);
}

TEST(MontaCabecalho, RecipesFollowTheGridAndTheRowsSent) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        std::uint32_t headerSize, count;
    };
    // The recipe header takes 2 bytes per column, so two columns give 4, and the data region is
    // 4096 bytes whatever the rows.
    const std::vector<Case> cases = {
        {"empty grid", {{""}, {""}}, 0, 0},
        {"no operand in the top-left cell", {{"", "%MW2"}, {"1", "2"}}, 0, 0},
        {"two recipes", {{"%MW1", "%MW2"}, {"1", "2"}, {"3", "4"}}, 4, 2},
        {"an empty last row is not sent", {{"%MW1", "%MW2"}, {"1", "2"}, {"", ""}}, 4, 1},
    };
    for (const auto& c : cases) {
        Fixture fx;
        fx.recipes.setColumns(static_cast<int>(c.rows[0].size()));
        fx.recipes.rows = c.rows;
        const auto r = fx.build();
        EXPECT_EQ(r.header.recipeHeaderSize, c.headerSize) << c.name;
        EXPECT_EQ(r.header.recipeCount, c.count) << c.name;
        EXPECT_EQ(r.header.recipeDataSize, 4096u) << c.name;
        EXPECT_TRUE(r.sendable()) << c.name;
    }
}

TEST(MontaCabecalho, PasswordsAreCutToFourAndMustBeNumbers) {
    struct Case {
        std::string password;
        std::string kept;
        std::optional<std::uint16_t> sent; // nothing: refused
    };
    // Passwords are cut to four characters; an empty one is sent as 0xFFFF, and anything not made
    // only of digits is refused.
    const std::vector<Case> cases = {
        {"123456", "1234", 1234}, {"", "", 0xFFFF},         {"0042", "0042", 42},
        {"9999", "9999", 9999},   {"12a4", "12a4", {}},     {" 12", " 12", {}},
        {"-1", "-1", {}},         {"12\xB9", "12\xB9", {}},
    };
    for (const auto& c : cases) {
        Fixture fx;
        fx.config.senhas = {"1", c.password, "2"};
        const auto r = fx.build();
        EXPECT_EQ(r.header.passwords[1], c.kept) << c.password;
        EXPECT_EQ(passwordNumber(r.header.passwords[1]), c.sent) << c.password;
        if (c.sent) {
            EXPECT_TRUE(r.sendable()) << c.password;
            const auto d = DadosCabecalho(r.header);
            // The number is sent little-endian in data bytes 42 and 43.
            EXPECT_EQ(d[42] | d[43] << 8, *c.sent) << c.password;
        } else {
            ASSERT_EQ(r.problems.size(), 1u) << c.password;
            EXPECT_EQ(r.problems[0].message, msg::kHeaderPasswordNotNumber);
            // The arguments give the one-based password position and the text that was kept.
            EXPECT_EQ(r.problems[0].arguments, "2;" + c.kept);
        }
    }
}

TEST(MontaCabecalho, SizeAndChecksumAreThoseOfTheLinesSent) {
    Fixture fx;
    fx.lines = {"EO(1)", "BO(B3)", "EVENTO(1,%M1.0,L1)", "EP"};
    const auto r = fx.build();
    EXPECT_EQ(r.header.programSize, static_cast<std::uint32_t>(TamanhoCodigo(fx.lines)));
    EXPECT_EQ(r.header.programChecksum, ChecksumCodigo(fx.lines, fx.map));
    EXPECT_GT(r.header.programSize, 5u);
    // The pages are sent right after exactly these bytes.
    const auto d = DadosCabecalho(r.header);
    // Bytes 13 and 14 hold the address where the pages start, right after the program code.
    EXPECT_EQ(d[13] | d[14] << 8, 0x1000 + static_cast<int>(r.header.programSize));
}

TEST(MontaCabecalho, ARegionLongerThanItsSpaceIsReported) {
    struct Case {
        const char* name;
        std::function<void(Fixture&, hmi::HmiImage&)> setUp;
        std::vector<int> messages;
        std::string arguments;
    };
    const std::vector<Case> cases = {
        {"107 pages fit", [](Fixture&, hmi::HmiImage& i) { i.pages.resize(107); }, {}, ""},
        {"108 pages",
         [](Fixture&, hmi::HmiImage& i) { i.pages.resize(108); },
         {msg::kHeaderTooManyPages},
         "108;107"},
        {"code and pages past the string table",
         [](Fixture& f, hmi::HmiImage& i) {
             // 107 records of 152 bytes each.
             i.pages.resize(107);                     // 16264 bytes
             // 16264 page bytes plus 32768 − 16264 one-byte lines plus the 1-byte EP gives 32769,
             // one byte over the 32768 limit.
             f.lines.assign(0x8000 - 16264, "EO(1)"); // one byte each
             f.lines.push_back("EP");
         },
         {msg::kHeaderCodeAndPages},
         "32769;32768"},
        {"strings 4096 fit",
         [](Fixture&, hmi::HmiImage& i) { i.strings = {std::string(4095, 'A')}; },
         {},
         ""},
        {"strings 4097",
         [](Fixture&, hmi::HmiImage& i) {
             // Each string takes its length plus one byte, so 4000 + 1 + 95 + 1 = 4097, while a
             // single 4095-character string takes exactly 4096.
             i.strings = {std::string(4000, 'A'), std::string(95, 'B')};
         },
         {msg::kHeaderStringsTooLong},
         "4097;4096"},
        {"409 sharing entries fit",
         [](Fixture& f, hmi::HmiImage&) { f.sharingEntries = 409; },
         {},
         ""},
        {"410 sharing entries",
         [](Fixture& f, hmi::HmiImage&) { f.sharingEntries = 410; },
         {msg::kHeaderSharingTooLong},
         "4100;4096"},
        {"recipe header of 2049 columns",
         [](Fixture& f, hmi::HmiImage&) {
             // At 2 bytes per column, 2049 columns need 4098 bytes, and a recipe is only counted
             // when the top-left cell holds an operand.
             f.recipes.setColumns(2049);
             f.recipes.cell(0, 0) = "%MW1";
         },
         {msg::kHeaderRecipeHeaderLong},
         "4098;4096"},
        {"recipe data of 205 rows of 10 columns",
         [](Fixture& f, hmi::HmiImage&) {
             f.recipes.setColumns(10);
             // The first row is the header, so 205 data rows × 10 columns × 2 bytes = 4100.
             f.recipes.rows.assign(206, std::vector<std::string>(10, "1"));
         },
         {msg::kHeaderRecipeDataLong},
         "4100;4096"},
        {"204 rows and an empty last row fit",
         [](Fixture& f, hmi::HmiImage&) {
             f.recipes.setColumns(10);
             f.recipes.rows.assign(206, std::vector<std::string>(10, "1"));
             // An empty last row is not sent, which leaves 204 × 20 = 4080 bytes.
             f.recipes.rows.back().assign(10, "");
         },
         {},
         ""},
    };
    for (const auto& c : cases) {
        Fixture fx;
        hmi::HmiImage img = fx.image();
        c.setUp(fx, img);
        const auto r = fx.build(img);
        EXPECT_EQ(messagesOf(r), c.messages) << c.name;
        if (!c.messages.empty() && !r.problems.empty()) {
            EXPECT_EQ(r.problems[0].arguments, c.arguments) << c.name;
        }
    }
}

TEST(DadosCabecalho, AProjectWithPagesStringsSharingAndRecipesWorkedByHand) {
    Fixture fx;
    hmi::tgrupo* g = hmi::appendGroup(fx.panel, hmi::GroupList::Navigation, "G");
    hmi::appendPage(fx.panel, *g, 1, "P1");
    hmi::appendPage(fx.panel, *g, 2, "P2");
    hmi::HmiImage img = fx.image();
    img.strings = {"LIGA", "DESLIGA"}; // 5 + 8 bytes
    // At 10 bytes per entry, as the 409 and 410 cases show, three entries take 30 bytes.
    fx.sharingEntries = 3;
    fx.recipes.setColumns(2);
    fx.recipes.rows = {{"%MW1", "%MW2"}, {"1", "2"}, {"3", "4"}, {"", ""}};
    fx.config.enderecoRS232 = 5;
    fx.config.protocoloRS232 = 2;
    fx.config.baudRS232 = 8;
    fx.config.enderecoRS485 = 9;
    fx.config.protocoloRS485 = 1;
    fx.config.baudRS485 = 4;
    fx.config.senhas = {"5182", "", "0042"};
    fx.clock.time = *parseDateTime("2026-12-12 16:30:45"); // a Saturday
    const auto r = fx.build(img);
    ASSERT_TRUE(r.sendable());
    // The header numbers weekdays from 1, so this Saturday gives 7 where weekDayOf gives 6.
    EXPECT_EQ(r.header.dayOfWeek, 7);
    EXPECT_EQ(r.header.hmiChecksum, 0x02 ^ 0x01); // page 1 names 2 as next, page 2 names 1 back
    const auto d = DadosCabecalho(r.header);
    EXPECT_EQ(comm::hexPairs(d),
              "2D 1E 10 07 0C 0C EA 07 00 10 02 00 E4 02 10 30 01 03 00 90 0D 00 00 00 A0 1E 00 "
              "00 00 B0 04 00 00 02 00 00 C0 00 10 00 3E 14 FF FF 2A 00 00 00 00 00 05 09 00 00 "
              "00 01 02 00 02 01 00 00 08 04");
    const auto frame = *comm::MontaQuadro(39, d);
    // The frame wraps the 64 data bytes in 8 more bytes.
    EXPECT_EQ(frame.size(), 72u);
    EXPECT_EQ(frame[4], 65);
}

TEST(HeaderFields, NamesEveryFieldInOrder) {
    Fixture fx;
    fx.config.senhas = {"1", "22", "333"};
    const auto fields = headerFields(fx.build().header);
    // Passwords one to three are fields 26 to 28.
    ASSERT_EQ(fields.size(), 42u);
    EXPECT_EQ(fields.front().first, "seconds");
    EXPECT_EQ(fields[26], (std::pair<std::string, std::string>{"password1", "1"}));
    EXPECT_EQ(fields[28], (std::pair<std::string, std::string>{"password3", "333"}));
    EXPECT_EQ(fields.back(), (std::pair<std::string, std::string>{"reserved5", "0"}));
}

TEST(ClockText, ParsesDatesAndRefusesImpossibleOnes) {
    const auto t = parseDateTime("2024-02-29 23:59:58");
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, (DateTime{2024, 2, 29, 23, 59, 58, 4}));
    for (const char* bad :
         {"2023-02-29 00:00:00", "2024-13-01 00:00:00", "2024-01-01 24:00:00",
          "2024-01-01T00:00:00", "2024-1-01 00:00:00", "", "2024-01-01 00:00:0x"}) {
        EXPECT_FALSE(parseDateTime(bad)) << bad;
    }
    // weekDayOf counts from 0 on Sunday.
    EXPECT_EQ(weekDayOf(2000, 1, 1), 6);
    EXPECT_EQ(weekDayOf(2026, 3, 1), 0);
}

} // namespace
} // namespace velmora::compiler
