/*
 * Checks the text helpers against the disk. splitLines and readLines split bytes on CRLF or LF and
 * keep NUL, 0x1A and lone CR bytes inside a line. readLines and readFileBytes give no value for a
 * missing path or a folder. The atomic writers end every line with CRLF and replace the old
 * content. When a write fails because the folder is missing, read-only or over a size limit, the
 * old file is left and no extra entry stays in the folder.
 */
#include "core/text/atomic_file.h"
#include "core/text/line_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace velmora::text {
namespace {

namespace fs = std::filesystem;

// dir is declared after folder, so folder is built before dir binds to its path; swapping the two
// members would bind to an unbuilt object.
class TempDir : public ::testing::Test {
protected:
    test::TempFolder folder{"velmora-text"};
    const fs::path& dir = folder.path();
};

TEST(SplitLines, BinarySafe) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded NUL. The literal is split after \x1A because "\x1Aee" would
    // read ee as more hex digits.
    const std::string bytes = "one\r\ntw\0o\r\nthr\x1A"
                              "ee\nfour\rstill\r\nlast"s;
    const std::vector<std::string> expected = {"one", std::string("tw\0o", 4),
                                               "thr\x1A"
                                               "ee",
                                               "four\rstill", "last"};
    EXPECT_EQ(splitLines(bytes), expected);
    EXPECT_TRUE(splitLines("").empty());
    // A terminator closes a line without opening another, so "\r\n" gives one empty line and no
    // trailing empty one.
    EXPECT_EQ(splitLines("\r\n"), std::vector<std::string>{""});
}

using Files = TempDir;

TEST_F(Files, ReadLinesFromDisk) {
    const fs::path p = dir / "lines.txt";
    {
        std::ofstream out(p, std::ios::binary);
        // The explicit count of 8 writes the NUL too: a, NUL, b, CR, LF, c, LF, d. The final d has
        // no terminator and is still returned as a line.
        out.write("a\0b\r\nc\nd", 8);
    }
    const auto lines = readLines(p);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (std::vector<std::string>{std::string("a\0b", 3), "c", "d"}));
    EXPECT_FALSE(readLines(dir / "missing.txt").has_value());
    // A folder chosen as a file is no file: nothing read, nothing thrown.
    EXPECT_FALSE(readLines(dir).has_value());
    EXPECT_FALSE(readFileBytes(dir).has_value());
}

TEST_F(Files, AtomicWriteReplacesTheFile) {
    const fs::path p = dir / "out.txt";
    ASSERT_TRUE(writeLinesAtomic(p, {"first"}));
    ASSERT_TRUE(writeLinesAtomic(p, {"x", "y"}));
    // The second write replaced "first" entirely, and the last line gets CRLF too.
    EXPECT_EQ(readFileBytes(p), "x\r\ny\r\n");
    // No temporary file is left behind.
    int count = 0;
    // One entry means only out.txt is left.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) {
        ++count;
    }
    EXPECT_EQ(count, 1);
}

TEST_F(Files, WriteIntoAMissingFolderFails) {
    const auto r = writeFileAtomic(dir / "no-such-folder" / "f.txt", "new");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("no-such-folder"), std::string::npos);
}

TEST_F(Files, ReadOnlyFolderLeavesTheOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders; the full-disk case covers root";
    }
    const fs::path p = dir / "keep.txt";
    ASSERT_TRUE(writeFileAtomic(p, "old"));
    // With owner read and execute only, no file can be created in dir. Permissions come back
    // before the checks so the folder can still be cleaned up.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const auto r = writeFileAtomic(p, "new");
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_FALSE(r);
    EXPECT_EQ(readFileBytes(p), "old");
}

TEST_F(Files, FullDiskLeavesTheOldFile) {
    // A file-size limit makes every write past it fail, as a full disk does.
    const fs::path p = dir / "keep.txt";
    ASSERT_TRUE(writeFileAtomic(p, "old"));
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    tiny.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // At 4096 bytes, the write goes far past the 4-byte limit.
    const auto r = writeFileAtomic(p, std::string(4096, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(readFileBytes(p), "old");
    int count = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) {
        ++count;
    }
    EXPECT_EQ(count, 1) << "the temporary file was left behind";
}

} // namespace
} // namespace velmora::text
