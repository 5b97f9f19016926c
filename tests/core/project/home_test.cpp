/*
 * Tests how the user's home folder is chosen and filled. resolveHomeFolder picks an explicit
 * option first, then a program-specific environment value, then the XDG data home, then HOME.
 * prepareHomeFolder copies shipped data files into the home without overwriting files the user
 * already has, creates the projects folder, and reports blocked paths as problems instead of
 * throwing. shippedDataFolder prefers share/velmora beside the program's folder over a built-in
 * path. Each filesystem test builds its tree under the temp directory, named with the process id
 * so parallel runs do not collide, and removes it afterwards.
 */
#include "core/project/home.h"

#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(HomeFolder, OptionThenEnvironmentThenXdgThenHome) {
    struct Case {
        std::optional<fs::path> option;
        const char* velmora;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // An empty value counts as unset, just like nullptr. The third case skips an empty environment
    // value; the last skips an empty option and an empty XDG value and falls through to HOME with
    // .local/share/velmora appended. XDG gets velmora appended, while the environment value is
    // taken as it stands.
    const std::vector<Case> cases = {
        {fs::path("/opt/h"), "/v", "/x", "/home/u", "/opt/h"},
        {std::nullopt, "/v", "/x", "/home/u", "/v"},
        {std::nullopt, "", "/x", "/home/u", "/x/velmora"},
        {std::nullopt, nullptr, nullptr, "/home/u", "/home/u/.local/share/velmora"},
        {fs::path(), nullptr, "", "/home/u", "/home/u/.local/share/velmora"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveHomeFolder(c.option, c.velmora, c.xdg, c.home), c.expected);
    }
}

// The home already holds a memory map file of its own, which must keep its text while the missing
// files, including an example in a subfolder, are copied from shipped.
TEST(HomeFolder, SeedsMissingFilesAndKeepsTheUsersOwn) {
    const fs::path root =
        fs::temp_directory_path() / ("velmora-home-" + std::to_string(::getpid()));
    // Removes leftovers from an earlier run that stopped before its cleanup.
    fs::remove_all(root);
    const fs::path shipped = root / "shipped";
    fs::create_directories(shipped / "examples");
    std::ofstream(shipped / "ConfigIdiomas.txt") << "shipped";
    std::ofstream(shipped / "Enderecos.txt") << "shipped";
    std::ofstream(shipped / "examples" / "a.vlp") << "example";
    HomeFolder home{root / "home"};
    fs::create_directories(home.path);
    std::ofstream(home.memoryMapFile()) << "mine";

    const auto r = prepareHomeFolder(home, shipped);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.problems.empty());
    EXPECT_TRUE(fs::is_directory(home.projects()));
    EXPECT_EQ(text::readFileBytes(home.languageFile()), "shipped");
    EXPECT_EQ(text::readFileBytes(home.memoryMapFile()), "mine");
    EXPECT_EQ(text::readFileBytes(home.path / "examples" / "a.vlp"), "example");
    EXPECT_EQ(r.seeded.size(), 2u);
    fs::remove_all(root);
}

// A start-up that meets a folder it cannot enter or a link that loops reports it and seeds
// everything else; it never throws. Unreadable folders are checked only when not root (root
// enters any folder).
struct BlockedCase {
    const char* name;
    // Set for cases built on permissions, because a process running as root passes through them.
    bool needsNonRoot;
    // Makes the obstacle under `shipped` or `home`; returns the path the problem must name.
    fs::path (*block)(const fs::path& shipped, const fs::path& home);
};

// Lets gtest print a case by its name in failure messages instead of as raw bytes.
void PrintTo(const BlockedCase& c, std::ostream* os) {
    *os << c.name;
}

struct PrepareWithObstacle : ::testing::TestWithParam<BlockedCase> {
    fs::path root =
        fs::temp_directory_path() / ("velmora-home-blocked-" + std::to_string(::getpid()));
    void SetUp() override { fs::remove_all(root); }
    // Restores owner permissions on both examples folders first, since remove_all cannot descend
    // into a folder without them. The error_code overloads keep cleanup from throwing when a
    // folder is missing or is a link.
    void TearDown() override {
        std::error_code ec;
        for (const auto& dir : {root / "shipped" / "examples", root / "home" / "examples"}) {
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(root, ec);
    }
};

TEST_P(PrepareWithObstacle, ReportsTheObstacleAndSeedsTheRest) {
    const BlockedCase& c = GetParam();
    if (c.needsNonRoot && ::geteuid() == 0) {
        GTEST_SKIP() << "root enters every folder";
    }
    const fs::path shipped = root / "shipped";
    fs::create_directories(shipped / "examples");
    std::ofstream(shipped / "ConfigIdiomas.txt") << "shipped";
    std::ofstream(shipped / "examples" / "a.vlp") << "example";
    // A file beside the obstacle, used to check that seeding carries on past the problem.
    std::ofstream(shipped / "zz.txt") << "last";
    HomeFolder home{root / "home"};
    fs::create_directories(home.path);
    const fs::path named = c.block(shipped, home.path);

    PrepareResult r;
    ASSERT_NO_THROW(r = prepareHomeFolder(home, shipped));
    EXPECT_TRUE(r.ok);
    // Exactly one problem, naming the path the case returned, so the obstacle is neither missed
    // nor reported twice.
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].path, named);
    EXPECT_FALSE(r.problems[0].reason.empty());
    EXPECT_EQ(text::readFileBytes(home.languageFile()), "shipped");
    EXPECT_EQ(text::readFileBytes(home.path / "zz.txt"), "last");
    EXPECT_TRUE(fs::is_directory(home.projects()));
}

INSTANTIATE_TEST_SUITE_P(
    HomeFolder, PrepareWithObstacle,
    ::testing::Values(BlockedCase{"HomeExamplesNotEnterable", true,
                                  [](const fs::path&, const fs::path& home) {
                                      // The home's examples folder can be read but not entered, so
                                      // the shipped example cannot be written into it; the problem
                                      // names that file.
                                      fs::create_directories(home / "examples");
                                      fs::permissions(home / "examples", fs::perms::owner_read);
                                      return home / "examples" / "a.vlp";
                                  }},
                      BlockedCase{"ShippedExamplesNotEnterable", true,
                                  [](const fs::path& shipped, const fs::path&) {
                                      fs::permissions(shipped / "examples", fs::perms::none);
                                      return shipped / "examples";
                                  }},
                      BlockedCase{"HomeExamplesLinkLoops", false,
                                  [](const fs::path&, const fs::path& home) {
                                      // The relative target "examples" resolves to the link
                                      // itself, so following it loops.
                                      fs::create_directory_symlink("examples", home / "examples");
                                      return home / "examples";
                                  }},
                      BlockedCase{"ShippedLinkLoops", false,
                                  [](const fs::path& shipped, const fs::path&) {
                                      // A link named loop pointing at itself inside the shipped
                                      // folder.
                                      fs::create_symlink("loop", shipped / "loop");
                                      return shipped / "loop";
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// With no program folder, or no share/velmora beside it, the built-in path is returned. Once
// root/share/velmora exists next to root/bin, it is preferred.
TEST(HomeFolder, ShippedDataBesideTheProgramComesFirst) {
    const fs::path root =
        fs::temp_directory_path() / ("velmora-home-data-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    EXPECT_EQ(shippedDataFolder(root / "bin", "/src/data"), fs::path("/src/data"));
    EXPECT_EQ(shippedDataFolder({}, "/src/data"), fs::path("/src/data"));
    fs::create_directories(root / "share" / "velmora");
    EXPECT_EQ(shippedDataFolder(root / "bin", "/src/data"), root / "share" / "velmora");
    fs::remove_all(root);
}

} // namespace
} // namespace velmora
