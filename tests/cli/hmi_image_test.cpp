/*
 * Runs the hmi-image, expressions and hmi-upload commands on the shipped example project and
 * checks their output byte by byte. hmi-image prints four 152-byte page records, the string table,
 * a checksum, a start value and a total size, and --frames wraps each record in a link frame.
 * hmi-upload reads those same bytes back into pages, fields, groups and texts. Some tests edit a
 * plain-text copy written by convert --plain in the temp folder. These copies show how moving a
 * group to the alarm list changes the expressions, and how a refused image reports its reasons
 * with status 1.
 */
#include "cli/cli.h"
#include "run_cli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace velmora::cli {
namespace {

using test::run;

const std::string kExample = std::string(VELMORA_DATA_DIR) + "/examples/ihm.vlp";

// Splits on newlines. getline drops the empty piece after a final newline, so "a\nb\n" gives two
// lines.
std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) {
        out.push_back(l);
    }
    return out;
}

// Splits on c. A trailing separator adds no empty last part, but two separators in a row give an
// empty one between them.
std::vector<std::string> split(const std::string& s, char c) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string part; std::getline(in, part, c);) {
        out.push_back(part);
    }
    return out;
}

TEST(HmiImageCommand, PrintsTheRecordsTextsChecksumStartAndSizeOfTheExample) {
    const test::Run r = run({"hmi-image", kExample});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 8u); // four pages, then strings, checksum, start, size
    // XOR of the first 79 bytes of each of the four records. The checksum line must print this
    // value as two uppercase hex digits.
    unsigned checksum = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // A record line has three tab columns: the word record, the page number counted from 1,
        // and the bytes as hex pairs separated by spaces.
        const auto cols = split(out[i], '\t');
        ASSERT_EQ(cols.size(), 3u);
        EXPECT_EQ(cols[0], "record");
        EXPECT_EQ(cols[1], std::to_string(i + 1));
        const auto bytes = split(cols[2], ' ');
        ASSERT_EQ(bytes.size(), 152u);
        for (std::size_t b = 0; b < 79; ++b) {
            checksum ^= std::stoul(bytes[b], nullptr, 16);
        }
    }
    // Page 1 starts with its text "Velocidade:".
    EXPECT_EQ(out[0].substr(0, 41), "record\t1\t56 65 6C 6F 63 69 64 61 64 65 3A");
    // The field records (10 bytes from byte 68 on): format code, position code, operand size,
    // kind, VALMAX, VALMIN, address. "####" is code 4, "###.#" 8, nine letters S 0x19, ten 0x20,
    // a bargraph 0x10; the edit field with password level 1 has kind 5; the string field's
    // texts are 3 ... 4 of the table and the selector's 0 ... 2. %M10 sits at 0x0240 + 10, the
    // words %MWn at 0x0F40 + 2n.
    const auto fieldRecord = [&](std::size_t record, std::size_t slot) {
        // Slot s covers bytes 68+10s through 77+10s, so slot 2 is bytes 88 to 97.
        const auto bytes = split(split(out[record], '\t')[2], ' ');
        std::string ten;
        for (std::size_t b = 68 + slot * 10; b < 78 + slot * 10; ++b) {
            ten += (ten.empty() ? "" : " ") + bytes[b];
        }
        return ten;
    };
    // Worked from the rows, both values low byte first. "08 07" is 0x0708 = 1800, the edit field's
    // VALMAX, and "54 0F" is 0x0F54 = 0x0F40 + 2×10, the word %MW10. In the string field, "04 00
    // 03 00" puts 4 as VALMAX and 3 as VALMIN, and "4A 02" is 0x024A, which is %M10. An all-zero
    // slot holds no field.
    const struct {
        std::size_t record;
        std::size_t slot;
        const char* bytes;
    } fields[] = {
        {0, 0, "04 C0 02 05 08 07 00 00 54 0F"}, // velocidade, edit "####", row 1 column 0
        {0, 1, "08 96 02 01 FF FF 00 00 56 0F"}, // vazao, view "###.#", row 2 column 6
        {0, 2, "00 00 00 00 00 00 00 00 00 00"},
        {1, 0, "19 87 00 02 04 00 03 00 4A 02"}, // motor, string of nine letters, row 0 column 7
        {1, 1, "20 C6 02 03 02 00 00 00 58 0F"}, // modo, selector of ten letters, row 1 column 6
        {2, 0, "10 90 02 04 64 00 00 00 5C 0F"}, // nivel, bargraph 0 ... 100, row 2 column 0
        {3, 0, "00 00 00 00 00 00 00 00 00 00"},
    };
    for (const auto& f : fields) {
        EXPECT_EQ(fieldRecord(f.record, f.slot), f.bytes)
            << "record " << f.record + 1 << " slot " << f.slot;
    }
    // The five texts of the example's string and selector fields, each ended by 0.
    EXPECT_EQ(out[4],
              "strings\t5\t41 55 54 4F 4D 41 54 49 43 4F 00 4D 41 4E 55 41 4C 00 50 41 52 41 "
              "44 4F 00 44 45 53 4C 49 47 41 44 4F 00 4C 49 47 41 44 4F 00");
    // Three chars hold two hex digits and the terminating null. A XOR of bytes never exceeds 0xFF.
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", checksum);
    EXPECT_EQ(out[5], std::string("checksum\t") + hex);
    EXPECT_EQ(out[6], "start\t1");
    // 608 is four records of 152 bytes.
    EXPECT_EQ(out[7], "size\t608");
    EXPECT_TRUE(r.err.empty());
}

TEST(HmiImageCommand, FramesWrapEachRecord) {
    const test::Run records = run({"hmi-image", kExample});
    // Checks that --frames changes only the record lines and leaves every other line alone.
    const test::Run frames = run({"hmi-image", kExample, "--frames"});
    ASSERT_EQ(frames.status, 0) << frames.err;
    const auto a = lines(records.out);
    const auto b = lines(frames.out);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < 4; ++i) {
        const auto rec = split(split(a[i], '\t')[2], ' ');
        const auto cols = split(b[i], '\t');
        EXPECT_EQ(cols[0], "frame");
        const auto fr = split(cols[2], ' ');
        // 160 bytes: a six-byte head, the 152 record bytes, a checksum and the closing 0x15.
        ASSERT_EQ(fr.size(), 160u);
        // The length byte 0x99 is 153, which counts the 152 record bytes plus the code byte 0x1B.
        EXPECT_EQ(std::vector<std::string>(fr.begin(), fr.begin() + 6),
                  (std::vector<std::string>{"63", "00", "01", "00", "99", "1B"}));
        EXPECT_EQ(std::vector<std::string>(fr.begin() + 6, fr.begin() + 158), rec);
        // The checksum starts from the code 0x1B = 27 and XORs every record byte. It covers code
        // and data but not the first four bytes or the length.
        unsigned x = 27;
        for (const auto& byte : rec) {
            x ^= std::stoul(byte, nullptr, 16);
        }
        EXPECT_EQ(std::stoul(fr[158], nullptr, 16), x);
        EXPECT_EQ(fr[159], "15");
    }
    // The strings, checksum, start and size lines are the same with or without --frames.
    EXPECT_EQ(std::vector<std::string>(a.begin() + 4, a.end()),
              std::vector<std::string>(b.begin() + 4, b.end()));
}

TEST(HmiImageCommand, AFileThatCannotBeReadExitsTwo) {
    const test::Run r = run({"hmi-image", "/nonexistent/none.vlp"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(run({"hmi-image"}).status, 2);
}

} // namespace
} // namespace velmora::cli

namespace velmora::cli {
namespace {

// Replaces only the first match. A missing match fails the test through EXPECT_NE, but the test
// goes on with the text unchanged.
std::string replaceOnce(std::string s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        s.replace(at, from.size(), to);
    }
    return s;
}

TEST(ExpressionsCommand, EventAndAlarmLinesComeBeforeTheFinalEP) {
    const test::Run withEvent = run({"expressions", kExample});
    ASSERT_EQ(withEvent.status, 0) << withEvent.err;
    auto out = lines(withEvent.out);
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[out.size() - 2], "EVENTO(4,%M20,L1)");
    EXPECT_EQ(out.back(), "EP");

    // The same project with its event group moved to the alarm list.
    const std::string plain = (std::filesystem::temp_directory_path() /
                               ("velmora-alarm-" + std::to_string(::getpid()) + ".vlp"))
                                  .string();
    // convert --plain writes the example as CRLF text, which the replacements below edit. The
    // process id in the file name keeps parallel runs apart.
    ASSERT_EQ(run({"convert", kExample, plain, "--plain"}).status, 0);
    std::string text;
    {
        std::ifstream in(plain, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // These edits take Eventos out of the event chain, so that Header_Eve now ends at NIL, and
    // hang it after Header_Ala with TIPO 2. The two lines after ID_PAGINA 4 and ID_PAGINA 0 also
    // change to TIPO 2.
    text = replaceOnce(text, "OBJECT Header_Eve : tgrupo\r\n  TIPO = 1\r\n  NEXT = Eventos",
                       "OBJECT Header_Eve : tgrupo\r\n  TIPO = 1\r\n  NEXT = NIL");
    text = replaceOnce(
        text, "OBJECT Eventos : tgrupo\r\n  TIPO = 1\r\n  NEXT = NIL\r\n  PRIOR = Header_Eve",
        "OBJECT Eventos : tgrupo\r\n  TIPO = 2\r\n  NEXT = NIL\r\n  PRIOR = Header_Ala");
    text = replaceOnce(text, "  ID_PAGINA = 4\r\n  TIPO = 1", "  ID_PAGINA = 4\r\n  TIPO = 2");
    text = replaceOnce(text, "  ID_PAGINA = 0\r\n  TIPO = 1", "  ID_PAGINA = 0\r\n  TIPO = 2");
    text = replaceOnce(text, "OBJECT Header_Ala : tgrupo\r\n  TIPO = 2\r\n  NEXT = NIL",
                       "OBJECT Header_Ala : tgrupo\r\n  TIPO = 2\r\n  NEXT = Eventos");
    {
        std::ofstream o(plain, std::ios::binary | std::ios::trunc);
        o << text;
    }
    const test::Run withAlarm = run({"expressions", plain});
    // The file is removed before the asserts, so a failure leaves nothing in the temp folder.
    std::filesystem::remove(plain);
    ASSERT_EQ(withAlarm.status, 0) << withAlarm.err;
    auto alarmOut = lines(withAlarm.out);
    // Only the second-to-last line may differ: EVENTO becomes ALARME with the same page, operand
    // and last argument.
    out[out.size() - 2] = "ALARME(4,%M20,L1)";
    EXPECT_EQ(alarmOut, out);
}

} // namespace
} // namespace velmora::cli

namespace velmora::cli {
namespace {

// Turns space-separated hex pairs such as "4A 02" into raw bytes. A pair that stoul cannot parse
// throws and ends the test.
std::string hexToBytes(const std::string& hex) {
    std::string out;
    for (const auto& pair : split(hex, ' ')) {
        out.push_back(static_cast<char>(std::stoul(pair, nullptr, 16)));
    }
    return out;
}

class HmiUploadCommand : public ::testing::Test {
protected:
    // mkdtemp swaps XXXXXX for a unique name and creates the folder. TearDown removes it together
    // with every file written into it.
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-upload-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream o(p, std::ios::binary);
        o << bytes;
    }
    std::filesystem::path dir;
};

TEST_F(HmiUploadCommand, RebuildsTheExampleFromItsImage) {
    const test::Run image = run({"hmi-image", kExample});
    ASSERT_EQ(image.status, 0);
    std::string pages;
    std::string strings;
    for (const auto& l : lines(image.out)) {
        const auto cols = split(l, '\t');
        if (cols[0] == "record") {
            // The four record lines concatenate in page order into one 608-byte pages file.
            pages += hexToBytes(cols[2]);
        } else if (cols[0] == "strings") {
            strings = hexToBytes(cols[2]);
        }
    }
    write(dir / "p.bin", pages);
    write(dir / "s.bin", strings);
    // "1" is the start value, and the strings file holds what hmi-image printed after "strings".
    const test::Run r =
        run({"hmi-upload", (dir / "p.bin").string(), "1", "--strings", (dir / "s.bin").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_FALSE(out.empty());
    // Message 333 of the shipped table (Portuguese unless the start-up folder says otherwise).
    // Four page headers and the five fields of the example.
    EXPECT_EQ(out[0].substr(0, out[0].find("\tmaster")), "program\tfields\t9\tpages\t4\tgroups\t4");
    std::vector<std::string> groups;
    std::vector<std::string> pageNames;
    std::vector<std::string> fields; // page name, then the field from its kind on
    for (const auto& l : out) {
        const auto cols = split(l, '\t');
        if (cols[0] == "group") {
            // Keeps the kind, the name and the caller value. Column 3 is the word caller and is
            // skipped.
            groups.push_back(cols[1] + " " + cols[2] + " " + cols[4]);
        } else if (cols[0] == "page") {
            pageNames.push_back(cols[2]);
        } else if (cols[0] == "field") {
            // Each field is tagged with the name of the last page line above it and kept from
            // "tipo" onward.
            fields.push_back(pageNames.back() + "\t" + l.substr(l.find("\ttipo") + 1));
        }
    }
    // Every field of the example comes back: kind, place, length, operand, format, level,
    // limits (the string table's indices for the string and selector fields) and texts.
    EXPECT_EQ(fields,
              (std::vector<std::string>{
                  "Pag 1\ttipo\t0\tat\t16\tlen\t4\top\t%MW10\tformat\t####\tnivel\t1\tmin\t0\t"
                  "max\t1800\ttexts\t0",
                  "Pag 1\ttipo\t1\tat\t38\tlen\t5\top\t%MW11\tformat\t###.#\tnivel\t0\tmin\t0\t"
                  "max\t65535\ttexts\t0",
                  "Pag 2\ttipo\t2\tat\t7\tlen\t9\top\t%M10\tformat\tSSSSSSSSS\tnivel\t0\tmin\t3\t"
                  "max\t4\ttexts\t2",
                  "Pag 2\ttipo\t3\tat\t22\tlen\t10\top\t%MW12\tformat\tSSSSSSSSSS\tnivel\t0\tmin\t"
                  "0\tmax\t2\ttexts\t3",
                  "Pag 3\ttipo\t4\tat\t32\tlen\t16\top\t%MW14\tformat\t-\tnivel\t0\tmin\t0\t"
                  "max\t100\ttexts\t0"}));
    // The string field's table entries 3 and 4 come back numbered from 0 as its own texts, and the
    // selector's entries 0 to 2 come back the same way.
    EXPECT_NE(r.out.find("s\t0\tDESLIGADO\ns\t1\tLIGADO\n"), std::string::npos);
    EXPECT_NE(r.out.find("s\t0\tAUTOMATICO\ns\t1\tMANUAL\ns\t2\tPARADO\n"), std::string::npos);
    // Upload reports four groups, where the outline from the hmi command shows three. Here the
    // last two are eve and ala.
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].substr(groups[0].size() - 6), " - 1 -");
    EXPECT_EQ(groups[1].substr(groups[1].size() - 4), " 2 1"); // called by page 1
    EXPECT_EQ(groups[2], "eve Eventos - 3 -");
    EXPECT_EQ(groups[3], "ala Alarmes - 4 -");
    EXPECT_EQ(pageNames, (std::vector<std::string>{"Pag 1", "Pag 2", "Pag 3", "Pag 4"}));
    EXPECT_NE(r.out.find("alarm\t%M20"), std::string::npos);
}

TEST_F(HmiUploadCommand, BadDataIsDroppedNotFatal) {
    // Three whole records plus five leftover bytes, all 0x01 except the one set below.
    std::string junk(152 * 3 + 5, '\x01');
    junk[152 * 1 + 148] = 9; // record 2: unknown kind
    write(dir / "junk.bin", junk);
    // The start argument "x" is not a number, yet the command still exits 0. It reports on stderr
    // what it dropped.
    const test::Run r = run({"hmi-upload", (dir / "junk.bin").string(), "x"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("dropped"), std::string::npos);
    EXPECT_EQ(lines(r.out).at(0).substr(0, 8), "program\t");

    // A missing pages file, a missing strings file and no arguments each exit 2.
    EXPECT_EQ(run({"hmi-upload", (dir / "none.bin").string(), "1"}).status, 2);
    EXPECT_EQ(run({"hmi-upload", (dir / "junk.bin").string(), "1", "--strings",
                   (dir / "none.bin").string()})
                  .status,
              2);
    EXPECT_EQ(run({"hmi-upload"}).status, 2);
}

} // namespace
} // namespace velmora::cli

namespace velmora::cli {
namespace {

TEST(HmiImageCommand, ARefusedImageGivesItsReasonsAndNoOutput) {
    const std::string plain = (std::filesystem::temp_directory_path() /
                               ("velmora-refused-" + std::to_string(::getpid()) + ".vlp"))
                                  .string();
    // Three edits to a plain copy: the address %MW14 becomes %MW99999, the alarm address %M20
    // becomes %MW1, and the format ###.# becomes 999.9.
    ASSERT_EQ(run({"convert", kExample, plain, "--plain"}).status, 0);
    std::string text;
    {
        std::ifstream in(plain, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    text = replaceOnce(text, "  ENDERECO = %MW14\r\n", "  ENDERECO = %MW99999\r\n");
    text = replaceOnce(text, "  ENDALARME = %M20\r\n", "  ENDALARME = %MW1\r\n");
    text = replaceOnce(text, "  FORMATO = ###.#\r\n", "  FORMATO = 999.9\r\n");
    {
        std::ofstream o(plain, std::ios::binary | std::ios::trunc);
        o << text;
    }
    // --lang points the messages at the shipped language file.
    const test::Run r =
        run({"hmi-image", plain, "--lang", std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt"});
    std::filesystem::remove(plain);
    // Status 1 with empty stdout. Each refusal is one stderr line, three in all, naming the
    // operand, the page as number-name, or the quoted format.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("%MW99999"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("4-Porta"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("1-Inicio"), std::string::npos) << r.err; // the format with no code
    EXPECT_NE(r.err.find("\"999.9\""), std::string::npos) << r.err;
    EXPECT_EQ(lines(r.err).size(), 3u) << r.err;
}

} // namespace
} // namespace velmora::cli
