// The page records, string table, checksum and start page, with bytes worked out by hand.
#include "core/hmi/hmi_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmora::hmi {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bit memory at 0x0300, bytes at 0x0400, words at 0x0500, longs at 0x0800, recipes at 0x0A00.
MemoryMap testMap() {
    MemoryMap m;
    m[MapKey::ADDBITMEMORY] = 0x0300;
    m[MapKey::TAMBITMEMORY] = 0x0100;
    m[MapKey::ADDBYTEMEMORY] = 0x0400;
    m[MapKey::TAMBYTEMEMORY] = 0x0100;
    m[MapKey::ADDWORDMEMORY] = 0x0500;
    m[MapKey::TAMWORDMEMORY] = 0x0200;
    m[MapKey::ADDLONGINT] = 0x0800;
    m[MapKey::TAMLONGINT] = 0x0100;
    m[MapKey::ADDREC] = 0x0A00;
    return m;
}

// The context holds references to `map` and `recipes`. Members are initialized in declaration
// order, so those two must stay declared above `context`.
struct Fixture {
    MemoryMap map = testMap();
    tables::RecipeGrid recipes;
    ImageContext context{map, recipes};
    tprog_ihm p;

    // Groups go into the navigation list unless a list is given. The first navigation group
    // becomes the master group, whose first page is the start page.
    tgrupo* group(const std::string& name, GroupList l = GroupList::Navigation) {
        return appendGroup(p, l, name);
    }
    // Pages are named "P" followed by their number. That is why refusal arguments read like
    // "256-P256".
    tpagina* page(tgrupo* g, int id) { return appendPage(p, *g, id, "P" + std::to_string(id)); }
    tcampo* field(tpagina* pg, int inicio, int tamanho, std::uint8_t tipo, const std::string& fmt,
                  const std::string& address, std::vector<std::string> texts = {}) {
        // `appendField` places the new field after the page's header field, so the first field
        // made here is `fields[1]`.
        tcampo* f = appendField(p, *pg);
        f->INICIO = inicio;
        f->TAMANHO = tamanho;
        f->TIPO = tipo;
        f->setFormato(fmt);
        f->setEndereco(address);
        f->S = std::move(texts);
        return f;
    }
    // Building also writes back into the program. It sets `VALMIN`/`VALMAX` of text-bearing fields
    // and fills an empty `S` with one blank, so fields may be inspected after `build()`.
    HmiImage build() { return buildHmiImage(p, context); }
};

// `at + n` must stay within the 152-byte record.
Bytes slice(const PageRecord& r, std::size_t at, std::size_t n) {
    return Bytes(r.begin() + static_cast<std::ptrdiff_t>(at),
                 r.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// ---- One record per field kind ----

struct FieldCase {
    const char* name;
    int inicio;
    int tamanho;
    // `tipo` picks the field kind. `nivsen` changes the record's kind byte only for edit fields; a
    // view field keeps kind 1 at level 2.
    std::uint8_t tipo;
    std::uint8_t nivsen;
    const char* formato;
    const char* address;
    std::vector<std::string> texts;
    std::uint16_t valmax; // edit, view, bargraph: set on the field
    std::uint16_t valmin;
    Bytes expected; // the 10 bytes of the field record
};

// Failure messages name the case.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

// Each `FieldCase` builds one page with exactly one user field and compares its record against
// bytes computed by hand.
class FieldRecord : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldRecord, GivesTheBytesWorkedByHand) {
    const FieldCase& c = GetParam();
    Fixture fx;
    tpagina* pg = fx.page(fx.group("G"), 1);
    tcampo* f = fx.field(pg, c.inicio, c.tamanho, c.tipo, c.formato, c.address, c.texts);
    // These are set after `field()` because that helper takes no level or limits. `build()`
    // overwrites `VALMAX`/`VALMIN` again for string and selector fields.
    f->NIVSEN = c.nivsen;
    f->VALMAX = c.valmax;
    f->VALMIN = c.valmin;
    const HmiImage image = fx.build();
    ASSERT_TRUE(image.sendable());
    ASSERT_EQ(image.pages.size(), 1u);
    // Byte 68 starts the first of eight 10-byte field records, which fill bytes 68 to 147.
    EXPECT_EQ(slice(image.pages[0], 68, 10), c.expected);
    EXPECT_EQ(slice(image.pages[0], 78, 70), Bytes(70, 0)); // the other seven records
    // The covered cells hold 31, the others the (blank) text.
    for (int i = 0; i < 64; ++i) {
        // Cells `inicio` to `inicio + tamanho - 1` belong to the field. For example, `inicio` 21
        // with `tamanho` 4 covers cells 21 to 24.
        const bool covered = i >= c.inicio && i < c.inicio + c.tamanho;
        EXPECT_EQ(image.pages[0][static_cast<std::size_t>(i)], covered ? 31 : 32) << "cell " << i;
    }
}

// The cases show the record layout. Byte 0 is the format code and byte 1 the position code. Byte 2
// is the operand size: 0 bit, 1 byte, 2 word, 3 long. Byte 3 is the kind. Bytes 4-5 hold `VALMAX`,
// 6-7 `VALMIN` and 8-9 the address, each low byte first. For example, 1000 = 0x03E8 gives E8 03,
// and `%MW3` at two bytes per word gives 0x0500 + 6 = 06 05.
INSTANTIATE_TEST_SUITE_P(
    HmiImage, FieldRecord,
    ::testing::Values(
        // row 1 column 5: 0xC5; %MW3 = 0x0500 + 6; edit with level 2 gives kind 6
        FieldCase{"EditLevel2",
                  21,
                  4,
                  kFieldEdit,
                  2,
                  "##.#",
                  "%MW3",
                  {},
                  1000,
                  5,
                  {7, 0xC5, 2, 6, 0xE8, 0x03, 0x05, 0x00, 0x06, 0x05}},
        FieldCase{"EditLevel0",
                  0,
                  1,
                  kFieldEdit,
                  0,
                  "#",
                  "%MW0",
                  {},
                  9,
                  0,
                  {1, 0x80, 2, 0, 9, 0, 0, 0, 0x00, 0x05}},
        // row 2 column 5: 0x95; a view field keeps kind 1 whatever its level
        FieldCase{"ViewLevel2",
                  37,
                  3,
                  kFieldView,
                  2,
                  "###",
                  "%MB7",
                  {},
                  200,
                  0,
                  {3, 0x95, 1, 1, 200, 0, 0, 0, 0x07, 0x04}},
        // ten letters: 0x20; the two texts are entries 0 and 1; row 3 column 0: 0xD0
        FieldCase{"String10",
                  48,
                  10,
                  kFieldString,
                  0,
                  "SSSSSSSSSS",
                  "%MW1",
                  {"OFF", "ON"},
                  0,
                  0,
                  {0x20, 0xD0, 2, 2, 1, 0, 0, 0, 0x02, 0x05}},
        // three letters: 0x13; a bit operand has size 0; %M5 = 0x0305
        FieldCase{"Selector",
                  16,
                  3,
                  kFieldSelector,
                  0,
                  "SSS",
                  "%M5",
                  {"A", "B", "C"},
                  0,
                  0,
                  {0x13, 0xC0, 0, 3, 2, 0, 0, 0, 0x05, 0x03}},
        // a bargraph is code 16 whatever its format; %ML2 = 0x0800 + 8, size 3
        FieldCase{"Bargraph",
                  32,
                  16,
                  kFieldBargraph,
                  0,
                  "",
                  "%ML2",
                  {},
                  500,
                  100,
                  {16, 0x90, 3, 4, 0xF4, 0x01, 0x64, 0x00, 0x08, 0x08}},
        // a clock field: code 39, no operand (size 0), bytes 4 ... 9 zero
        FieldCase{"ClockTime",
                  8,
                  8,
                  kFieldString,
                  0,
                  "HH:MM:SS",
                  "",
                  {},
                  0,
                  0,
                  {39, 0x88, 0, 2, 0, 0, 0, 0, 0, 0}},
        FieldCase{"ClockDate",
                  24,
                  8,
                  kFieldString,
                  0,
                  "DD/MM/AA",
                  "",
                  {},
                  0,
                  0,
                  {40, 0xC8, 0, 2, 0, 0, 0, 0, 0, 0}},
        // sixteen letters: 0x26
        FieldCase{"String16",
                  0,
                  16,
                  kFieldString,
                  0,
                  "SSSSSSSSSSSSSSSS",
                  "%MW2",
                  {"X"},
                  0,
                  0,
                  {0x26, 0x80, 2, 2, 0, 0, 0, 0, 0x04, 0x05}}),
    [](const auto& info) { return std::string(info.param.name); });

// `formatCode` maps a format string to its byte, and `formatOfCode` maps back. A string with no
// code gives 0.
TEST(HmiImage, FormatCodesFollowTheTableAndUnknownFormatsGiveZero) {
    EXPECT_EQ(formatCode("#.####"), 15);
    EXPECT_EQ(formatCode("S"), 17);
    EXPECT_EQ(formatCode("SSSSSSSSS"), 25);
    // The worked cases put 1 and 9 letters at 17 and 25, and 10 and 16 letters at 0x20 and 0x26.
    // Seventeen letters fall outside the table.
    EXPECT_EQ(formatCode("SSSSSSSSSSSSSSSSS"), 0); // 17 letters
    EXPECT_EQ(formatCode("##.####"), 0);
    EXPECT_EQ(formatCode(""), 0);
    // Every code with a format must map back to the same code, so the two functions agree across
    // all 256 values.
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        const std::string_view f = formatOfCode(c);
        if (!f.empty()) {
            EXPECT_EQ(formatCode(f), c) << code;
        } else {
            // Codes without a format are 0, 16 (used by bargraphs whatever their format), 26 to
            // 31, which lie between the 9- and 10-letter codes, and anything above the clock codes
            // 39 and 40.
            EXPECT_TRUE(code == 0 || code == 16 || (code >= 26 && code <= 31) || code > 40) << code;
        }
    }
}

// Cells are counted in rows of 16. Cell 37 is row 2, column 5, giving 0x95. Any cell outside 0 to
// 63 gives 0.
TEST(HmiImage, PositionCodesAndTheirInverse) {
    EXPECT_EQ(positionCode(0), 0x80);
    EXPECT_EQ(positionCode(15), 0x8F);
    EXPECT_EQ(positionCode(37), 0x95);
    EXPECT_EQ(positionCode(63), 0xDF);
    EXPECT_EQ(positionCode(64), 0);
    EXPECT_EQ(positionCode(-1), 0); // below 0 as above 63
    for (int i = 0; i < 64; ++i) {
        // Each of the 64 cells maps back from its code. Code 0, or a code outside the scheme such
        // as 0xA0, gives -1.
        EXPECT_EQ(inicioOfPositionCode(positionCode(i)), i);
    }
    EXPECT_EQ(inicioOfPositionCode(0), -1);
    EXPECT_EQ(inicioOfPositionCode(0xA0), -1);
}

// ---- The page table ----

TEST(HmiImage, PagesOneTwoAndFiveGiveFiveRecordsWithZeroGaps) {
    Fixture fx;
    tgrupo* g = fx.group("G");
    fx.page(g, 1);
    fx.page(g, 2);
    fx.page(g, 5);
    const HmiImage image = fx.build();
    // The table has one record per number from 1 to the highest page number, 5. Numbers 3 and 4
    // get all-zero records.
    ASSERT_EQ(image.pages.size(), 5u);
    // That is 5 records of 152 bytes each.
    EXPECT_EQ(image.pageTableSize(), 760u);
    EXPECT_EQ(image.pages[2], PageRecord{});
    EXPECT_EQ(image.pages[3], PageRecord{});
    // 1 -> 2 -> 5 along NEXT, back along the previous byte.
    EXPECT_EQ(slice(image.pages[0], 64, 4), (Bytes{0, 0, 2, 0}));
    EXPECT_EQ(slice(image.pages[1], 64, 4), (Bytes{0, 0, 5, 1}));
    EXPECT_EQ(slice(image.pages[4], 64, 4), (Bytes{0, 0, 0, 2}));
    // 64 blanks XOR to 0 on every record; the empty ones add nothing.
    EXPECT_EQ(image.checksum, 0x02 ^ 0x05 ^ 0x01 ^ 0x02);
    // The start page is the first page of the master group G.
    EXPECT_EQ(image.startPage, 1);
}

// Byte 64 holds the first page of the OP1 group, byte 65 that of the OP2 group, byte 66 the next
// page and byte 67 the previous page or caller.
TEST(HmiImage, NavigationBytesNameTheLinkedPagesAndTheCaller) {
    Fixture fx;
    tgrupo* m = fx.group("M");
    tgrupo* a = fx.group("A");
    tgrupo* b = fx.group("B");
    tpagina* p1 = fx.page(m, 7);
    fx.page(m, 2);
    fx.page(a, 3);
    fx.page(a, 4);
    fx.page(b, 6);
    ASSERT_TRUE(linkKey(fx.p, *p1, 1, a));
    ASSERT_TRUE(linkKey(fx.p, *p1, 2, b));
    // A page's level lands in record byte 149.
    p1->NIVSEN = 2;
    const HmiImage image = fx.build();
    ASSERT_TRUE(image.sendable());
    ASSERT_EQ(image.pages.size(), 7u);
    // Page 7 is record 6. OP1 leads to A, whose first page is 3, and OP2 to B, whose first page is
    // 6. Its next page is 2, and it has no previous page as the first page of the master group.
    EXPECT_EQ(slice(image.pages[6], 64, 4), (Bytes{3, 6, 2, 0}));
    EXPECT_EQ(slice(image.pages[2], 64, 4), (Bytes{0, 0, 4, 7})); // first page: the caller
    EXPECT_EQ(slice(image.pages[3], 64, 4), (Bytes{0, 0, 0, 3}));
    // B's only page has no next page. It is entered from page 7, so its previous byte names page
    // 7.
    EXPECT_EQ(slice(image.pages[5], 64, 4), (Bytes{0, 0, 0, 7}));
    EXPECT_EQ(slice(image.pages[6], 148, 4), (Bytes{0, 2, 0, 0}));
    EXPECT_EQ(image.startPage, 7); // the master group's first page
}

// Bytes 150-151 carry the page's bit address, low byte first. Byte 148 is the page's `TIPO`, which
// is 1 for event pages and 2 for alarm pages.
TEST(HmiImage, EventAndAlarmPagesCarryTheirAddressAndNoNavigation) {
    Fixture fx;
    tgrupo* e = fx.group("E", GroupList::Event);
    tgrupo* al = fx.group("AL", GroupList::Alarm);
    tpagina* p1 = fx.page(e, 1);
    tpagina* p2 = fx.page(e, 2);
    tpagina* p3 = fx.page(al, 3);
    p1->setEndAlarme("%M1");
    p2->setEndAlarme("%M2");
    p3->setEndAlarme("%M255");
    const HmiImage image = fx.build();
    ASSERT_TRUE(image.sendable());
    EXPECT_EQ(slice(image.pages[0], 64, 4), (Bytes{0, 0, 0, 0})); // though 2 follows 1
    // `%M1` = 0x0300 + 1 gives 01 03.
    EXPECT_EQ(slice(image.pages[0], 148, 4), (Bytes{1, 0, 0x01, 0x03}));
    // `%M255` = 0x03FF is the last bit inside the 0x0100 bits of bit memory.
    EXPECT_EQ(slice(image.pages[2], 148, 4), (Bytes{2, 0, 0xFF, 0x03}));
    EXPECT_EQ(image.startPage, 1); // no master group
}

TEST(HmiImage, RecipePagesWriteHowManyRecipesFitCutAt255) {
    struct Case {
        int columns;
        std::uint8_t byte4;
    };
    // Byte 4 of a recipe field counts the recipes that fit. It shrinks as columns grow, and 8 or
    // fewer columns all cut to 255.
    for (const Case c : {Case{1, 255}, Case{7, 255}, Case{8, 255}, Case{9, 227}, Case{10, 204}}) {
        Fixture fx;
        fx.recipes.setColumns(c.columns);
        tpagina* pg = fx.page(fx.group("R"), 1);
        // `TIPO` 3 marks a recipe page.
        pg->TIPO = 3;
        // `%RC1` resolves to the recipe base 0x0A00, written as 00 0A in bytes 8-9.
        fx.field(pg, 0, 3, kFieldEdit, "###", "%RC1");
        const HmiImage image = fx.build();
        ASSERT_TRUE(image.sendable());
        EXPECT_EQ(slice(image.pages[0], 68, 10),
                  (Bytes{3, 0x80, 1, 0, c.byte4, 0, 0, 0, 0x00, 0x0A}))
            << c.columns;
    }
}

TEST(HmiImage, TheDefaultPageAndItsFrame) {
    const PageRecord& r = defaultPageRecord();
    const std::string text = "    DRUMVALE       AUTOMATION                                   ";
    ASSERT_EQ(text.size(), 64u);
    EXPECT_EQ(std::string(r.begin(), r.begin() + 64), text);
    EXPECT_EQ(slice(r, 64, 88), Bytes(88, 0));
    // A null page gives an all-zero record rather than a refusal.
    EXPECT_EQ(ImagemPagina(nullptr, Fixture{}.context), PageRecord{});

    // The frame wraps a record for sending. Its 64 display characters start at frame byte 6.
    const PageFrame f = framePage(r);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 6), (Bytes{99, 0, 1, 0, 153, 27}));
    EXPECT_EQ(std::string(f.begin() + 6, f.begin() + 70), text);
    // Blanks come in an even number and cancel; of the letters D R V L E A I N remain:
    // 44^52^56^4C^45^41^49^4E = 0F, and 0F ^ 1B (27) = 14.
    EXPECT_EQ(f[158], 0x14);
    EXPECT_EQ(f[159], 21);
}

// When no page exists, the default page stands in as page 1.
TEST(HmiImage, NoPagesGiveTheDefaultPageAndStartPageOne) {
    Fixture fx;
    fx.group("G"); // a group without pages
    const HmiImage image = fx.build();
    ASSERT_TRUE(image.sendable());
    ASSERT_EQ(image.pages.size(), 1u);
    EXPECT_EQ(image.pages[0], defaultPageRecord());
    EXPECT_EQ(image.pageTableSize(), 152u);
    EXPECT_EQ(image.startPage, 1);
    // This is the XOR of the default text worked out in the previous test.
    EXPECT_EQ(image.checksum, 0x0F);
    EXPECT_TRUE(image.strings.empty());
    EXPECT_EQ(image.stringTableSize(), 0u);
    ASSERT_EQ(image.frames().size(), 1u);
    EXPECT_EQ(image.frames()[0], framePage(defaultPageRecord()));
}

TEST(HmiImage, TextZeroIsSentAsBlankAndShortTextIsPadded) {
    Fixture fx;
    tpagina* pg = fx.page(fx.group("G"), 1);
    pg->TEXTO = std::string("A\0B", 3); // not what the model lets in, but the record copes
    const HmiImage image = fx.build();
    EXPECT_EQ(slice(image.pages[0], 0, 4), (Bytes{'A', 32, 'B', 32}));
    EXPECT_EQ(slice(image.pages[0], 4, 60), Bytes(60, 32));
    // A lone page has no neighbours, so bytes 66-67 add nothing. The 60 trailing blanks are an
    // even count and cancel.
    EXPECT_EQ(image.checksum, 'A' ^ 32 ^ 'B' ^ 32);
}

TEST(HmiImage, FieldsBeforeTheDisplayGetPositionZeroAndCoverFromCellZero) {
    Fixture fx;
    tpagina* pg = fx.page(fx.group("G"), 1);
    // `inicio` -2 with `tamanho` 4 spans cells -2 to 1, so only cells 0 and 1 exist on the
    // display.
    fx.field(pg, -2, 4, kFieldView, "#", "%MW0");
    const HmiImage image = fx.build();
    // Byte 69 is the first field's position code, and `positionCode(-2)` is 0.
    EXPECT_EQ(image.pages[0][69], 0);
    EXPECT_EQ(slice(image.pages[0], 0, 3), (Bytes{31, 31, 32}));
}

// ---- The string table ----

TEST(HmiImage, ASelectorAloneTakesEntriesZeroToTwo) {
    Fixture fx;
    tpagina* pg = fx.page(fx.group("G"), 1);
    tcampo* f = fx.field(pg, 0, 3, kFieldSelector, "SSS", "%MW0", {"UM", "DOIS", "TRES"});
    const HmiImage image = fx.build();
    EXPECT_EQ(image.strings, (std::vector<std::string>{"UM", "DOIS", "TRES"}));
    // `build()` sets the limits to the field's range of string-table entries.
    EXPECT_EQ(f->VALMIN, 0);
    EXPECT_EQ(f->VALMAX, 2);
    // Each entry is sent with a terminating zero, adding one byte to its length.
    EXPECT_EQ(image.stringTableSize(), 3u + 5u + 5u);
    EXPECT_EQ(image.stringBytes(),
              (Bytes{'U', 'M', 0, 'D', 'O', 'I', 'S', 0, 'T', 'R', 'E', 'S', 0}));
}

TEST(HmiImage, ASelectorOfALinkedGroupIsWalkedTwiceAndPointsAtTheSecondCopy) {
    Fixture fx;
    tgrupo* m = fx.group("M");
    tgrupo* a = fx.group("A");
    tpagina* p1 = fx.page(m, 1);
    tpagina* p2 = fx.page(a, 2);
    ASSERT_TRUE(linkKey(fx.p, *p1, 1, a));
    tcampo* f = fx.field(p2, 0, 3, kFieldSelector, "SSS", "%MW0", {"X", "Y", "Z"});
    const HmiImage image = fx.build();
    // The walk starts from the last group, A, which gives entries 0 to 2. M is walked next and
    // enters A again through p1's OP1 link, giving entries 3 to 5.
    EXPECT_EQ(image.strings, (std::vector<std::string>{"X", "Y", "Z", "X", "Y", "Z"}));
    EXPECT_EQ(f->VALMIN, 3);
    EXPECT_EQ(f->VALMAX, 5);
    // This is page 2's first field record, bytes 4 to 7: `VALMAX` 5 and `VALMIN` 3, low byte
    // first.
    EXPECT_EQ(slice(image.pages[1], 72, 4), (Bytes{5, 0, 3, 0}));
}

TEST(HmiImage, TheWalkTakesGroupsFromTheLastAndFieldsFromTheLast) {
    Fixture fx;
    tgrupo* g1 = fx.group("G1");
    tgrupo* g2 = fx.group("G2");
    tpagina* p1 = fx.page(g1, 1);
    tpagina* p2 = fx.page(g1, 2);
    tpagina* p3 = fx.page(g2, 3);
    fx.field(p1, 0, 1, kFieldString, "S", "%MW0", {"a"});
    fx.field(p1, 16, 1, kFieldString, "S", "%MW0", {"b"});
    fx.field(p2, 0, 1, kFieldString, "S", "%MW0", {"c"});
    fx.field(p3, 0, 1, kFieldString, "S", "%MW0", {"d"});
    const HmiImage image = fx.build();
    // G2 is walked first. Then G1's pages go from the last (2, then 1), and page 1's fields go
    // from the last (cell 16, then cell 0).
    EXPECT_EQ(image.strings, (std::vector<std::string>{"d", "c", "b", "a"}));
}

TEST(HmiImage, EventAndAlarmFieldsAreWalkedAfterTheNavigationList) {
    Fixture fx;
    tpagina* n = fx.page(fx.group("N"), 1);
    tpagina* e = fx.page(fx.group("E", GroupList::Event), 2);
    tpagina* al = fx.page(fx.group("AL", GroupList::Alarm), 3);
    e->setEndAlarme("%M0");
    al->setEndAlarme("%M1");
    fx.field(n, 0, 1, kFieldString, "S", "%MW0", {"n"});
    tcampo* fe = fx.field(e, 0, 1, kFieldString, "S", "%MW0", {"e1", "e2"});
    tcampo* fa = fx.field(al, 0, 1, kFieldSelector, "S", "%MW0", {"a"});
    const HmiImage image = fx.build();
    ASSERT_TRUE(image.sendable());
    // The navigation list comes first, then the event list, then the alarm list.
    EXPECT_EQ(image.strings, (std::vector<std::string>{"n", "e1", "e2", "a"}));
    // e1 and e2 follow "n", taking entries 1 and 2.
    EXPECT_EQ(fe->VALMIN, 1);
    EXPECT_EQ(fe->VALMAX, 2);
    // A selector's one text sits at entry 3, so both limits are 3.
    EXPECT_EQ(fa->VALMIN, 3);
    EXPECT_EQ(fa->VALMAX, 3);
}

TEST(HmiImage, AFieldWithoutTextsGetsOneBlankText) {
    Fixture fx;
    tpagina* pg = fx.page(fx.group("G"), 1);
    tcampo* f = fx.field(pg, 0, 1, kFieldString, "S", "%MW0");
    const HmiImage image = fx.build();
    EXPECT_EQ(image.strings, (std::vector<std::string>{" "}));
    // The blank text is stored back on the field, not only in the table.
    EXPECT_EQ(f->S, (std::vector<std::string>{" "}));
    EXPECT_EQ(f->VALMIN, 0);
    EXPECT_EQ(f->VALMAX, 0);
}

TEST(HmiImage, AChainOfLinkedMenusIsWalkedInPolynomialTime) {
    // Group k's page links OP1 to group k + 1. Walking group k enters k + 1 ... 20 through the
    // links: 20 + 19 + ... + 1 = 210 texts. Following NEXT from every linked group as well
    // would take about 2^20 steps.
    Fixture fx;
    std::vector<tgrupo*> groups;
    for (int k = 1; k <= 20; ++k) {
        groups.push_back(fx.group("G" + std::to_string(k)));
        tpagina* pg = fx.page(groups.back(), k);
        fx.field(pg, 0, 1, kFieldString, "S", "%MW0", {std::to_string(k)});
    }
    for (std::size_t k = 0; k + 1 < groups.size(); ++k) {
        // `pages[1]` is the page made above, since `pages[0]` is the group's header page.
        ASSERT_TRUE(linkKey(fx.p, *groups[k]->pages[1], 1, groups[k + 1]));
    }
    const HmiImage image = fx.build();
    ASSERT_TRUE(image.sendable());
    // The texts total 210, and the walk starts from G20.
    EXPECT_EQ(image.strings.size(), 210u);
    EXPECT_EQ(image.strings.front(), "20");
    EXPECT_EQ(image.strings.back(), "1");
}

// ---- What the record format cannot hold ----

struct Refusal {
    const char* name;
    std::function<void(Fixture&)> make;
    // `message` is the diagnostic code expected, and `arguments` the exact text the diagnostic
    // carries.
    int message;
    std::string arguments;
};

// Failure messages name the case.
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class RefusedImage : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedImage, IsADiagnosticNotARecord) {
    Fixture fx;
    GetParam().make(fx);
    const HmiImage image = fx.build();
    // A refused image must hold exactly one diagnostic, so each case breaks exactly one rule.
    EXPECT_FALSE(image.sendable());
    ASSERT_EQ(image.diagnostics.size(), 1u);
    EXPECT_EQ(image.diagnostics[0].message, GetParam().message);
    EXPECT_EQ(image.diagnostics[0].arguments, GetParam().arguments);
}

// Page arguments read "number-name". Field and operand refusals add ";" and the offending operand
// or format, which is empty when none is given.
INSTANTIATE_TEST_SUITE_P(
    HmiImage, RefusedImage,
    ::testing::Values(
        Refusal{"PageAbove255", [](Fixture& fx) { fx.page(fx.group("G"), 256); },
                kMsgPageNumberRange, "256-P256"},
        Refusal{"PageZero", [](Fixture& fx) { fx.page(fx.group("G"), 1)->ID_PAGINA = 0; },
                kMsgPageNumberRange, "0-P1"},
        Refusal{"PageTwice",
                [](Fixture& fx) {
                    tgrupo* g = fx.group("G");
                    fx.page(g, 1);
                    // The second page is renumbered after creation because `appendPage` itself
                    // rejects a duplicate number.
                    fx.page(g, 2)->ID_PAGINA = 1;
                },
                kMsgPageNumberTwice, "1"},
        Refusal{"NineFields",
                [](Fixture& fx) {
                    // Nine fields are one more than the eight field records a page holds.
                    tpagina* pg = fx.page(fx.group("G"), 1);
                    for (int i = 0; i < 9; ++i) {
                        fx.field(pg, i, 1, kFieldView, "#", "%MW0");
                    }
                },
                kMsgTooManyFields, "1-P1"},
        Refusal{"ThreeHundredTwoTexts",
                [](Fixture& fx) {
                    tpagina* pg = fx.page(fx.group("G"), 1);
                    // Two selectors of 151 texts each make the 302 texts named in the diagnostic.
                    fx.field(pg, 0, 1, kFieldSelector, "S", "%MW0",
                             std::vector<std::string>(151, "a"));
                    fx.field(pg, 1, 1, kFieldSelector, "S", "%MW0",
                             std::vector<std::string>(151, "b"));
                },
                kMsgTooManyTexts, "302"},
        Refusal{"OperandWithoutAddress",
                [](Fixture& fx) { fx.field(fx.page(fx.group("G"), 1), 0, 1, 0, "#", "%MW999"); },
                kMsgFieldNoAddress, "1-P1;%MW999"},
        Refusal{"EmptyOperand",
                [](Fixture& fx) { fx.field(fx.page(fx.group("G"), 1), 0, 1, 0, "#", ""); },
                kMsgFieldNoAddress, "1-P1;"},
        // a format the panel has no code for would be sent as code 0 and lost on upload
        Refusal{"DigitFormat",
                [](Fixture& fx) { fx.field(fx.page(fx.group("G"), 1), 0, 4, 0, "9999", "%MW0"); },
                kMsgFieldFormat, "1-P1;9999"},
        Refusal{"ViewFormatTooLong",
                [](Fixture& fx) {
                    // `formatCode("##.####")` is 0, so the field is refused instead of being sent
                    // with code 0.
                    fx.field(fx.page(fx.group("G"), 1), 0, 7, kFieldView, "##.####", "%MW0");
                },
                kMsgFieldFormat, "1-P1;##.####"},
        Refusal{"StringWithoutFormat",
                [](Fixture& fx) {
                    fx.field(fx.page(fx.group("G"), 1), 0, 2, kFieldString, "", "%M0", {"a"});
                },
                kMsgFieldFormat, "1-P1;"},
        Refusal{"SelectorOfSeventeenLetters",
                [](Fixture& fx) {
                    fx.field(fx.page(fx.group("G"), 1), 0, 16, kFieldSelector, std::string(17, 'S'),
                             "%MW0", {"a"});
                },
                kMsgFieldFormat, "1-P1;SSSSSSSSSSSSSSSSS"},
        Refusal{"AlarmAddressEmpty",
                [](Fixture& fx) { fx.page(fx.group("A", GroupList::Alarm), 4); }, kMsgAlarmOperand,
                "4-P4;"},
        Refusal{
            "AlarmAddressNotABit",
            [](Fixture& fx) { fx.page(fx.group("A", GroupList::Alarm), 4)->setEndAlarme("%MW1"); },
            kMsgAlarmOperand, "4-P4;%MW1"},
        Refusal{
            "EventAddressOutOfRange",
            [](Fixture& fx) { fx.page(fx.group("E", GroupList::Event), 4)->setEndAlarme("%M999"); },
            kMsgAlarmOperand, "4-P4;%M999"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HmiImage, ARefusedPageNumberAllocatesNothing) {
    Fixture fx;
    // The page table is sized by the highest page number. A refused number must be caught before
    // any table of that size is made.
    fx.page(fx.group("G"), 1)->ID_PAGINA = 2'000'000'000;
    const HmiImage image = fx.build();
    EXPECT_FALSE(image.sendable());
    EXPECT_TRUE(image.pages.empty());
}

TEST(HmiImage, TheEditorsRecordKeepsToEightFields) {
    Fixture fx;
    tpagina* pg = fx.page(fx.group("G"), 1);
    for (int i = 0; i < 9; ++i) {
        fx.field(pg, i, 1, kFieldView, "#", "%MW0");
    }
    pg->TIPO = 0;
    pg->NIVSEN = 3;
    // Calling `ImagemPagina` directly skips the nine-field refusal, so the record keeps the first
    // eight fields.
    const PageRecord r = ImagemPagina(pg, fx.context);
    // Eight records of 10 bytes put the eighth at byte 68 + 70 = 138. It holds the field at cell
    // 7: format "#" is code 1 and position 0x87.
    EXPECT_EQ(r[68 + 70], 1); // the eighth record
    EXPECT_EQ(r[69 + 70], 0x87);
    EXPECT_EQ(r[148], 0); // TIPO and NIVSEN are not overwritten by a ninth
    EXPECT_EQ(r[149], 3);
}

TEST(HmiImage, ChecksumCoversRecordBytesZeroTo78) {
    Fixture fx;
    tgrupo* g = fx.group("G");
    tpagina* p1 = fx.page(g, 1);
    fx.page(g, 2);
    p1->setTexto(std::string(63, ' ') + "Z");
    fx.field(p1, 0, 1, kFieldView, "#", "%MW0", {});
    // `fields[1]` is the field added above, since `fields[0]` is the page's header field.
    p1->fields[1]->VALMAX = 0x1234; // bytes 72, 73: inside the sum
    p1->fields[1]->VALMIN = 0x00FF; // bytes 74, 75
    const HmiImage image = fx.build();
    // Record 1: cell 0 is covered (31), cells 1 ... 62 are blanks (an even count, they
    // cancel), cell 63 is 'Z'; the next byte (66) is 2; the field record is 1, 0x80, 2, 1,
    // 0x34, 0x12, 0xFF, 0x00, 0x00, 0x05 (bytes 68 ... 77; 78 is the second record's, 0).
    std::uint8_t expected = 0x1F ^ 0x5A;
    expected ^= 2;
    expected ^= 1 ^ 0x80 ^ 2 ^ 1 ^ 0x34 ^ 0x12 ^ 0xFF ^ 0x00 ^ 0x00 ^ 0x05;
    // Record 2: 64 blanks cancel; previous byte 67 = 1.
    expected ^= 1;
    EXPECT_EQ(image.checksum, expected);
}

} // namespace
} // namespace velmora::hmi
