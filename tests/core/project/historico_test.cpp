/*
 * Tests the per-project history records. historyRecord packs a TCabecalho into a record of
 * kHistoryRecordSize bytes, and historyEntry reads the date, time, program size and checksum back
 * from one. GravaHistorico appends records to a file, ProcuraHistorico searches that file, and
 * InvalidaHistorico marks every record in it. fixedHeader supplies one known header, and each test
 * changes it field by field. The tests check the exact bytes against a hand-worked fixture, which
 * header fields a lookup compares, that a cut-off trailing record is skipped and then overwritten,
 * and that garbage files or a folder in the file's place give false or an error instead of an
 * exception.
 */
#include "core/project/historico.h"

#include "core/comm/frame.h"
#include "core/text/line_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace velmora::project {
namespace {

// Most fields get distinct nonzero values, so a field packed at the wrong offset or left out shows
// up as a byte mismatch against kFixture.
comm::TCabecalho fixedHeader() {
    comm::TCabecalho h;
    h.hours = 18;
    h.minutes = 0;
    h.seconds = 0;
    h.day = 31;
    h.month = 12;
    h.year = 2009;
    h.dayOfWeek = 5;
    h.programStart = 0x1000;
    h.programSize = 0x0123;
    h.programChecksum = 0xAB;
    h.hmiStart = 0x1123;
    h.hmiSize = 0x0260;
    h.hmiChecksum = 0x5C;
    h.stringsStart = 0x9000;
    h.stringsSize = 0x0010;
    h.stringsChecksum = 0x11;
    h.sharingStart = 0xA000;
    h.sharingSize = 0x0008;
    h.sharingChecksum = 0x22;
    h.recipeCount = 3;
    h.recipeDataStart = 0xC000;
    h.recipeDataSize = 0x1000;
    h.recipeDataChecksum = 0x33;
    h.rs232Protocol = 2;
    h.reserved3 = 7;
    h.reserved4 = 8;
    h.initialPage = 0x0105;
    h.version = 2;
    h.reserved5 = 0x0309;
    return h;
}

// Worked by hand: 18:00:00 is 0.75 of a day (0x3FE8000000000000); 2009-12-31 is day 40178
// after 1899-12-30 (0x9CF2 = 1.0011100111100100b x 2^15 -> 0x40E39E4000000000).
const char* const kFixture = "00 00000000000000"
                             "000000000000E83F"
                             "00000000409EE340"
                             "00100000 23010000 AB000000"
                             "23110000 60020000 5C000000"
                             "00900000 10000000 11000000"
                             "00A00000 08000000 22000000"
                             "03000000"
                             "00C00000 00100000 33 02 07 08 05 02 09 0000000000";

// Copies a record's bytes into a std::string so it can be compared with substrings of the file
// text returned by text::readFileBytes.
std::string bytesOf(const HistoryRecord& r) {
    return std::string(reinterpret_cast<const char*>(r.data()), r.size());
}

// Compares both sides as hex text, so a failure prints the two records in readable form instead of
// raw bytes.
TEST(History, RecordOfAFixedHeaderIsTheHandWorkedFixture) {
    const auto expected = comm::parseHexPairs(kFixture);
    ASSERT_TRUE(expected);
    // Guards the fixture itself: a hex pair dropped or added by a typo fails here, not later as a
    // confusing byte mismatch.
    ASSERT_EQ(expected->size(), kHistoryRecordSize);
    const HistoryRecord r = historyRecord(fixedHeader());
    EXPECT_EQ(comm::hexPairs(r), comm::hexPairs(*expected));
}

TEST(History, EntryShowsDateTimeSizeAndChecksum) {
    HistoryRecord r = historyRecord(fixedHeader());
    auto e = historyEntry(r);
    EXPECT_TRUE(e.valid);
    ASSERT_TRUE(e.date);
    EXPECT_EQ(*e.date, (std::array<int, 3>{2009, 12, 31}));
    ASSERT_TRUE(e.time);
    EXPECT_EQ(*e.time, (std::array<int, 3>{18, 0, 0}));
    EXPECT_EQ(e.programSize, 0x123u);
    EXPECT_EQ(e.programChecksum, 0xAB);

    // Checks the edges of both encodings: the last second of a day and 1899-12-30, which is day 0
    // of the date double, must both read back unchanged.
    auto h = fixedHeader();
    h.hours = 23;
    h.minutes = 59;
    h.seconds = 59;
    h.year = 1899;
    h.day = 30;
    e = historyEntry(historyRecord(h));
    EXPECT_EQ(*e.time, (std::array<int, 3>{23, 59, 59}));
    EXPECT_EQ(*e.date, (std::array<int, 3>{1899, 12, 30}));

    // r still holds the fixed header's record. A nonzero first byte is the mark InvalidaHistorico
    // writes (see AppendFindInvalidate), so the entry stops being valid.
    r[0] = 1;
    EXPECT_FALSE(historyEntry(r).valid);
    // Bytes 8 to 15 hold the time double and bytes 16 to 23 the date double (see kFixture).
    // Setting all of them to 0xFF makes both NaN, and historyEntry then gives no date and no time
    // at all.
    for (std::size_t i = 8; i < 24; ++i) {
        r[i] = 0xFF; // NaN in both doubles
    }
    e = historyEntry(r);
    EXPECT_FALSE(e.date);
    EXPECT_FALSE(e.time);
}

// A day, month and year that form no calendar date are stored as day 0 and read back as
// 1899-12-30. Month 13 does this, and so does 29 February 2009, since 2009 is not a leap year.
TEST(History, NoCalendarDateIsDayZero) {
    auto h = fixedHeader();
    h.month = 13;
    const auto e = historyEntry(historyRecord(h));
    ASSERT_TRUE(e.date);
    EXPECT_EQ(*e.date, (std::array<int, 3>{1899, 12, 30}));
    h.month = 2;
    h.day = 29;
    h.year = 2009;
    EXPECT_EQ(*historyEntry(historyRecord(h)).date, (std::array<int, 3>{1899, 12, 30}));
    // 2008 is a leap year, so its 29 February is a real date and survives the round trip.
    h.year = 2008;
    EXPECT_EQ(*historyEntry(historyRecord(h)).date, (std::array<int, 3>{2008, 2, 29}));
}

// Records are appended in call order, each exactly kHistoryRecordSize bytes. ProcuraHistorico
// finds a header at any position and returns false while the file does not exist yet.
TEST(History, AppendFindInvalidate) {
    test::TempFolder dir;
    const auto path = dir.path() / "p.hdw";
    const auto h = fixedHeader();
    EXPECT_FALSE(ProcuraHistorico(path, h)); // no file yet
    ASSERT_TRUE(GravaHistorico(path, h));
    auto other = h;
    other.seconds = 1;
    ASSERT_TRUE(GravaHistorico(path, other));
    auto bytes = text::readFileBytes(path);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 2 * kHistoryRecordSize);
    EXPECT_EQ(bytes->substr(0, kHistoryRecordSize), bytesOf(historyRecord(h)));
    EXPECT_TRUE(ProcuraHistorico(path, h));
    EXPECT_TRUE(ProcuraHistorico(path, other));
    // Differs from h only in the day, which is one of the fields a lookup compares.
    auto never = h;
    never.day = 30;
    EXPECT_FALSE(ProcuraHistorico(path, never));

    // Invalidation sets the first byte of every record to 1 and keeps the file's length. After it,
    // no earlier header is found, while a record appended afterwards is found again.
    ASSERT_TRUE(InvalidaHistorico(path));
    EXPECT_FALSE(ProcuraHistorico(path, h));
    EXPECT_FALSE(ProcuraHistorico(path, other));
    bytes = text::readFileBytes(path);
    ASSERT_EQ(bytes->size(), 2 * kHistoryRecordSize);
    EXPECT_EQ((*bytes)[0], 1);
    EXPECT_EQ((*bytes)[kHistoryRecordSize], 1);
    ASSERT_TRUE(GravaHistorico(path, h));
    EXPECT_TRUE(ProcuraHistorico(path, h));
}

// Each field a lookup compares, and those it leaves alone (the controller gives them back in
// its own form: panel start, recipe header, passwords, addresses, version and reserved ones).
TEST(History, LookupComparesTheFieldsTheControllerGivesBack) {
    // found tells whether the changed header still matches the single record written from
    // fixedHeader; false means the lookup compares that field.
    struct Case {
        const char* name;
        void (*change)(comm::TCabecalho&);
        bool found;
    };
    const Case cases[] = {
        {"minutes", [](comm::TCabecalho& h) { h.minutes = 1; }, false},
        {"year", [](comm::TCabecalho& h) { h.year = 2010; }, false},
        {"program start", [](comm::TCabecalho& h) { h.programStart = 0x1001; }, false},
        {"program size", [](comm::TCabecalho& h) { h.programSize = 0x124; }, false},
        {"program checksum", [](comm::TCabecalho& h) { h.programChecksum = 0; }, false},
        {"panel size", [](comm::TCabecalho& h) { h.hmiSize = 0; }, false},
        {"panel checksum", [](comm::TCabecalho& h) { h.hmiChecksum = 0; }, false},
        {"strings start", [](comm::TCabecalho& h) { h.stringsStart = 0; }, false},
        {"strings size", [](comm::TCabecalho& h) { h.stringsSize = 0; }, false},
        {"strings checksum", [](comm::TCabecalho& h) { h.stringsChecksum = 0; }, false},
        {"sharing start", [](comm::TCabecalho& h) { h.sharingStart = 0; }, false},
        {"sharing size", [](comm::TCabecalho& h) { h.sharingSize = 0; }, false},
        {"sharing checksum", [](comm::TCabecalho& h) { h.sharingChecksum = 0; }, false},
        {"recipe rows", [](comm::TCabecalho& h) { h.recipeCount = 4; }, false},
        {"region start", [](comm::TCabecalho& h) { h.recipeDataStart = 0; }, false},
        {"region size", [](comm::TCabecalho& h) { h.recipeDataSize = 0; }, false},
        {"region checksum", [](comm::TCabecalho& h) { h.recipeDataChecksum = 0; }, false},
        {"rs232 protocol", [](comm::TCabecalho& h) { h.rs232Protocol = 1; }, false},
        {"initial page", [](comm::TCabecalho& h) { h.initialPage = 6; }, false},
        {"panel start", [](comm::TCabecalho& h) { h.hmiStart = 0x5000; }, true},
        {"version", [](comm::TCabecalho& h) { h.version = 0; }, true},
        {"reserved 8-bit", [](comm::TCabecalho& h) { h.reserved3 = h.reserved4 = 0; }, true},
        {"last reserved", [](comm::TCabecalho& h) { h.reserved5 = 0; }, true},
        {"password", [](comm::TCabecalho& h) { h.passwords[0] = "1515"; }, true},
        {"recipe header", [](comm::TCabecalho& h) { h.recipeHeaderSize = 9; }, true},
        {"rs485", [](comm::TCabecalho& h) { h.rs485Protocol = 2; }, true},
    };
    test::TempFolder dir;
    const auto path = dir.path() / "p.hdw";
    ASSERT_TRUE(GravaHistorico(path, fixedHeader()));
    // Each case starts again from fixedHeader, so only one field differs from the record on file.
    for (const auto& c : cases) {
        auto h = fixedHeader();
        c.change(h);
        // The streamed name labels a failing case with the field it changed.
        EXPECT_EQ(ProcuraHistorico(path, h), c.found) << c.name;
    }
}

// The file holds one whole record and then the first 40 bytes of a second. Lookup reads only whole
// records, and the next append starts at the end of the last whole one, so the cut bytes are
// replaced and the file ends at exactly two records.
TEST(History, ATrailingPartialRecordIsIgnoredAndOverwritten) {
    test::TempFolder dir;
    const auto path = dir.path() / "p.hdw";
    const auto h = fixedHeader();
    {
        std::ofstream f(path, std::ios::binary);
        const auto r = bytesOf(historyRecord(h));
        f << r << r.substr(0, 40); // a valid record then a cut one
    }
    EXPECT_TRUE(ProcuraHistorico(path, h));
    auto other = h;
    other.hours = 1;
    EXPECT_FALSE(ProcuraHistorico(path, other));
    ASSERT_TRUE(GravaHistorico(path, other));
    const auto bytes = text::readFileBytes(path);
    ASSERT_EQ(bytes->size(), 2 * kHistoryRecordSize);
    EXPECT_EQ(bytes->substr(kHistoryRecordSize), bytesOf(historyRecord(other)));
    // historyRecords splits file bytes into whole records; a count of two confirms that no part of
    // the cut record is left over.
    EXPECT_EQ(historyRecords(*bytes).size(), 2u);
}

// 3 * kHistoryRecordSize + 5 bytes of 0xFF make three whole but invalid records followed by a
// five-byte tail.
TEST(History, GarbageFilesFindNothingAndNeverThrow) {
    test::TempFolder dir;
    const auto path = dir.path() / "p.hdw";
    const auto h = fixedHeader();
    {
        std::ofstream f(path, std::ios::binary);
        f << std::string(3 * kHistoryRecordSize + 5, '\xFF');
    }
    EXPECT_FALSE(ProcuraHistorico(path, h));
    // Every whole record of the garbage reads as not valid, so none of them can match a header.
    for (const auto& r : historyRecords(*text::readFileBytes(path))) {
        EXPECT_FALSE(historyEntry(r).valid);
    }
    // A folder where the file should be: nothing found, the reason given, no throw.
    const auto folder = dir.path() / "q.hdw";
    std::filesystem::create_directory(folder);
    std::string error;
    // ProcuraHistorico takes an optional error string and fills it when the path cannot be read.
    // GravaHistorico instead returns a result that carries ok and error.
    EXPECT_FALSE(ProcuraHistorico(folder, h, &error));
    EXPECT_FALSE(error.empty());
    const auto written = GravaHistorico(folder, h);
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.error.empty());
}

// The header read back from a frame differs from the one sent (EXPECT_NE), yet the lookup still
// matches it. The differing fields are ones the lookup skips, such as the passwords and panel
// start set here.
TEST(History, ARecordedHeaderIsFoundWhenTheControllerReadsItBack) {
    test::TempFolder dir;
    const auto path = dir.path() / "p.hdw";
    auto sent = fixedHeader();
    sent.hmiStart = comm::kHmiStart;
    sent.passwords = {"1234", "", "7"};
    ASSERT_TRUE(GravaHistorico(path, sent));
    // Builds a frame from the header's data, which LeCabecalho parses back as the reply would be
    // parsed.
    const auto frame = comm::MontaQuadro(36, comm::DadosCabecalho(sent));
    const auto back = comm::LeCabecalho(*frame);
    ASSERT_TRUE(back);
    EXPECT_NE(*back, sent);
    EXPECT_TRUE(ProcuraHistorico(path, *back));
}

} // namespace
} // namespace velmora::project
