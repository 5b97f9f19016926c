// Where velmora-cli takes its data from: share/velmora beside the program's folder when it is
// installed, else the source tree; and what it does when the language table cannot be read.
#include "cli/cli.h"

#include "core/text/atomic_file.h"
#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <unistd.h>

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

struct Run {
    int status;
    std::string out, err;
};

Run runFrom(const fs::path& programFolder, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runCli(args, out, err, programFolder);
    return {status, out.str(), err.str()};
}

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-cli-data-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "bin");
        fs::create_directories(root / "home");
    }
    void TearDown() override { fs::remove_all(root); }

    // An installed tree whose memory map puts the inputs at 0200 instead of 01B0.
    void install() {
        auto lines = text::readLines(fs::path(VELMORA_DATA_DIR) / "Enderecos.txt");
        ASSERT_TRUE(lines);
        for (auto& l : *lines) {
            if (l.rfind("ADDINPUT ", 0) == 0) {
                l = "ADDINPUT = 0200";
            }
        }
        fs::create_directories(root / "share" / "velmora");
        ASSERT_TRUE(text::writeLinesAtomic(root / "share" / "velmora" / "Enderecos.txt", *lines));
    }
    fs::path root;
};

TEST_F(DataFolder, InstalledDataBesideTheProgramComesBeforeTheSourceTree) {
    const std::vector<std::string> args = {"address", "%I0.0", "--home", (root / "home").string()};
    const auto fromSource = runFrom(root / "bin", args);
    EXPECT_EQ(fromSource.status, 0) << fromSource.err;
    EXPECT_EQ(fromSource.out, "%I0.0\t01B0\n");
    install();
    const auto installed = runFrom(root / "bin", args);
    EXPECT_EQ(installed.status, 0) << installed.err;
    EXPECT_EQ(installed.out, "%I0.0\t0200\n");
}

TEST(RunningProgramFolder, IsTheFolderOfThisProgram) {
    const fs::path folder = runningProgramFolder(nullptr);
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::exists(folder / "test_cli"));
}

// Every command that prints the language table's texts stops (exit 2) when the table cannot
// be read, rather than printing empty texts.
class UnreadableLanguage : public ::testing::TestWithParam<const char*> {};

TEST_P(UnreadableLanguage, StopsWithExitTwoAndSaysSo) {
    const std::string project = std::string(VELMORA_CLI_TEST_DIR) + "/check_errors.vlp";
    const std::string missing = "/nonexistent-velmora/ConfigIdiomas.txt";
    const auto r = runFrom({}, {GetParam(), project, "--lang", missing});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("language table " + missing + ": cannot be read"), std::string::npos)
        << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cli, UnreadableLanguage,
                         ::testing::Values("il", "expressions", "code", "check"),
                         [](const auto& info) { return std::string(info.param); });

TEST(Cli, ANotLoadedProjectWithAnUnreadableLanguageTableStillSaysWhy) {
    const auto r = runFrom({}, {"expressions", "/nonexistent-velmora/obra.vlp", "--lang",
                                "/nonexistent-velmora/ConfigIdiomas.txt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("language table"), std::string::npos) << r.err;
}

} // namespace
} // namespace velmora::cli
