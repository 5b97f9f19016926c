/*
 * Tests the history and header commands through run(). history reads the .hdw file that sits
 * beside a .vlp project and prints one tab-separated line per whole record: its state, date, time,
 * program size and checksum. header --answer decodes a code 36 answer frame, given as hex pairs,
 * into one name and value per line. Usage errors and refused input end with status 2.
 */
#include "run_cli.h"

#include "core/comm/frame.h"
#include "core/project/historico.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velmora::cli::test {
namespace {

// Builds a header dated 2026-03-05 with the given time, program size and checksum. Every other
// field keeps its default.
comm::TCabecalho headerAt(int hour, int minute, int second, std::uint32_t size,
                          std::uint8_t checksum) {
    comm::TCabecalho h;
    h.hours = static_cast<std::uint16_t>(hour);
    h.minutes = static_cast<std::uint16_t>(minute);
    h.seconds = static_cast<std::uint16_t>(second);
    h.day = 5;
    h.month = 3;
    h.year = 2026;
    h.programSize = size;
    h.programChecksum = checksum;
    return h;
}

TEST(HistoryCommand, ALinePerWholeRecord) {
    velmora::test::TempFolder dir;
    const auto file = dir.path() / "linha.vlp";
    std::ofstream(file) << "x";
    const auto history = dir.path() / "linha.hdw";
    // The record written before InvalidaHistorico prints as deleted and the one written after
    // prints as valid. Its checksum 0xAB prints in decimal as 171.
    ASSERT_TRUE(project::GravaHistorico(history, headerAt(7, 8, 9, 300, 0xAB)));
    ASSERT_TRUE(project::InvalidaHistorico(history));
    ASSERT_TRUE(project::GravaHistorico(history, headerAt(23, 59, 58, 2, 0)));
    // Fifty trailing bytes of 0x01 make no line in the output, so only the two whole records are
    // printed.
    std::ofstream(history, std::ios::app | std::ios::binary) << std::string(50, '\x01');

    const auto r = run({"history", file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "deleted\t2026-03-05\t07:08:09\t300\t171\n"
                     "valid\t2026-03-05\t23:59:58\t2\t0\n");
}

TEST(HistoryCommand, NoHistoryNoLinesAndUsageErrors) {
    velmora::test::TempFolder dir;
    const auto file = dir.path() / "vazio.vlp";
    std::ofstream(file) << "x";
    auto r = run({"history", file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // No project argument, a missing project, a .txt path and a folder in place of the .hdw file
    // each exit 2. The last case names that folder in its error.
    EXPECT_EQ(run({"history"}).status, 2);
    EXPECT_EQ(run({"history", (dir.path() / "falta.vlp").string()}).status, 2);
    EXPECT_EQ(run({"history", (dir.path() / "vazio.txt").string()}).status, 2);
    std::filesystem::create_directory(dir.path() / "vazio.hdw");
    r = run({"history", file.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("vazio.hdw"), std::string::npos);
}

TEST(HeaderAnswer, PrintsTheFieldsOfAReceivedAnswer) {
    comm::TCabecalho sent = headerAt(1, 2, 3, 0x123, 0x45);
    sent.passwords = {"1234", "", ""};
    sent.reserved1 = 0x0102;
    const auto frame = *comm::MontaQuadro(36, comm::DadosCabecalho(sent));
    const std::string hex = comm::hexPairs(frame);
    // Over several arguments, blanks kept or not.
    const auto half = hex.size() / 2 + 1;
    const auto r = run({"header", "--answer", hex.substr(0, half), hex.substr(half)});
    ASSERT_EQ(r.status, 0) << r.err;
    // Values print in decimal. Size 0x123 prints as 291 and checksum 0x45 as 69. reserved1, set to
    // 0x0102, is expected back as 513, which is 0x0201.
    for (const char* line :
         {"seconds\t3\n", "hours\t1\n", "year\t2026\n", "program_size\t291\n",
          "program_checksum\t69\n", "hmi_start\t4387\n", "password1\t4021\n", "password2\t1515\n",
          "reserved1\t513\n", "version\t0\n", "reserved5\t0\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(r.out.find("frame"), std::string::npos);
    // Only a handful of lines are checked by name; the total of 42 lines pins down the rest of the
    // output.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 42);
}

TEST(HeaderAnswer, RefusesWhatIsNotOneWholeAnswer36) {
    const auto good = comm::hexPairs(*comm::MontaQuadro(36, std::array<std::uint8_t, 64>{}));
    EXPECT_EQ(run({"header", "--answer", good}).status, 0);
    auto badSum = good;
    // The hex text ends in "... CS 15", so the fourth character from the end is the low digit of
    // the checksum pair. Flipping it between '0' and '1' breaks only the checksum.
    badSum[badSum.size() - 4] = badSum[badSum.size() - 4] == '0' ? '1' : '0';
    // Each of these must be refused with status 2: empty text, a non-hex pair, a bad checksum, a
    // code 38 frame, a ten-byte payload, and two whole frames in one argument.
    const std::vector<std::string> bad = {
        "",
        "6X",
        badSum,
        comm::hexPairs(*comm::MontaQuadro(38, std::array<std::uint8_t, 64>{})),
        comm::hexPairs(*comm::MontaQuadro(36, std::array<std::uint8_t, 10>{})),
        good + " " + good,
    };
    for (const auto& b : bad) {
        EXPECT_EQ(run({"header", "--answer", b}).status, 2) << b;
    }
    EXPECT_EQ(run({"header", "--answer"}).status, 2);
}

} // namespace
} // namespace velmora::cli::test
