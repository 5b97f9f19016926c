// The virtual controller's state file: every part of the store comes back as it was written,
// a file that is damaged anywhere is refused naming its line, and writing replaces the file
// whole.
#include "plcsim/state_file.h"

#include "core/hmi/hmi_image.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velmora::plcsim {
namespace {

namespace fs = std::filesystem;

// A state with every part of the store filled in, memory runs at both ends included.
ControllerState fullState() {
    ControllerState s;
    s.running = true;
    s.clock = std::array<std::uint8_t, 8>{0x26, 0x12, 0x13, 0x02, 0x10, 0x30, 0x00, 0x07};
    for (std::size_t i = 0; i < s.header.size(); ++i) {
        s.header[i] = static_cast<std::uint8_t>(i * 7);
    }
    s.lines = {Bytes{0x01, 0x10, 0x00}, Bytes(247, 0xAB), Bytes{0xFF, 0x00}};
    Bytes page(hmi::kRecordSize, 0x20);
    page[0] = 3;
    s.pages.push_back(page);
    s.memory[0] = 1;
    for (std::size_t a = 0x100; a < 0x100 + 150; ++a) { // longer than one line's run
        s.memory[a] = static_cast<std::uint8_t>(a);
    }
    s.memory[0xFFFF] = 0x80;
    s.strings = Bytes{'O', 'l', 'a', 0, 'B', 0};
    s.sharing = {Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, Bytes(10, 0)};
    s.recipeColumns = Bytes{0x00, 0x50, 0x02, 0x50};
    s.recipeRows = {Bytes{1, 0, 2, 0}, Bytes{}};
    s.forces = {{0x1000, 1}, {0x5002, 0xFFFF}};
    s.forcePlaces = {{0x1000, 0x0123}};
    return s;
}

TEST(StateFile, EveryPartComesBackAsWritten) {
    for (const auto& state : {ControllerState{}, fullState()}) {
        const auto text = formatState(state);
        EXPECT_EQ(text.substr(0, text.find('\n')), kStateFileMagic);
        const auto back = parseState(text);
        ASSERT_TRUE(back.state) << back.line << ": " << back.reason;
        EXPECT_EQ(*back.state, state);
        EXPECT_EQ(formatState(*back.state), text);
    }
}

struct Damage {
    const char* what;
    std::string text;
    int line;
    const char* reason; // a part of the reason
};

// The fresh state's text with `from` replaced by `to` (the first time it occurs).
std::string freshWith(const std::string& from, const std::string& to) {
    auto text = formatState(ControllerState{});
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(StateFile, DamageIsRefusedNamingTheLine) {
    const auto fresh = formatState(ControllerState{});
    const auto pageAt = fresh.find("page\t");
    const std::string page = fresh.substr(pageAt, fresh.find('\n', pageAt) + 1 - pageAt);
    // Fresh: 1 magic, 2 run, 3 clock, 4 header, 5 line, 6 page, 7 strings, 8 recipe, 9 end.
    const std::vector<Damage> cases = {
        {"empty", "", 0, "empty"},
        {"other version", freshWith("state 1", "state 2"), 1, "version"},
        {"run state", freshWith("run\tStop", "run\tGo"), 2, "neither Run nor Stop"},
        {"short clock", freshWith("clock\tnone", "clock\t0102"), 3, "8 bytes, 2 given"},
        {"short header", freshWith("header\t00", "header\t"), 4, "64 bytes, 63 given"},
        {"odd hex", freshWith("line\tFF00", "line\tFF0"), 5, "hexadecimal"},
        {"blank in hex", freshWith("line\tFF00", "line\tFF 00"), 5, "hexadecimal"},
        {"empty line", freshWith("line\tFF00", "line\t"), 5, "1 to 247 bytes"},
        {"long line", freshWith("line\tFF00", "line\t" + std::string(2 * 248, 'A')), 5,
         "248 given"},
        {"short page", freshWith(page, "page\t00\n"), 6, "152 bytes"},
        {"memory past the end", freshWith("strings", "mem\tFFFF\t0102\nstrings"), 7,
         "past the end"},
        {"memory address", freshWith("strings", "mem\t1FFFF\t01\nstrings"), 7, "address"},
        {"force", freshWith("strings", "force\t10\t0001\nstrings"), 7, "four-digit"},
        {"share size", freshWith("strings", "share\t0102\nstrings"), 7, "10 bytes"},
        {"unknown", freshWith("strings", "coil\t01\nstrings"), 7, "unknown item"},
        {"missing field", freshWith("strings", "mem\t0010\nstrings"), 7, "needs 2 field(s)"},
        {"twice", freshWith("strings", "run\tRun\nstrings"), 7, "twice"},
        {"cut short", freshWith("end\n", ""), 8, "no \"end\""},
        {"cut mid-line", freshWith("end\n", "end"), 9, "cut short"},
        {"after the end", freshWith("end\n", "end\nline\tFF00\n"), 10, "after \"end\""},
        {"no header line", freshWith("header\t" + std::string(128, '0') + "\n", ""), 0,
         "no \"header\""},
        {"no run line", freshWith("run\tStop\n", ""), 0, "no \"run\""},
    };
    for (const auto& c : cases) {
        const auto r = parseState(c.text);
        EXPECT_FALSE(r.state) << c.what;
        EXPECT_EQ(r.line, c.line) << c.what << ": " << r.reason;
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.what << ": " << r.reason;
    }
}

TEST(StateFile, WritingReplacesTheFileWholeAndReadsBack) {
    test::TempFolder dir{"velmora-state"};
    const auto file = dir.path() / "plc.state";
    // Not there yet: a fresh controller.
    auto r = readStateFile(file);
    ASSERT_TRUE(r.state);
    EXPECT_EQ(*r.state, ControllerState{});

    EXPECT_EQ(writeStateFile(file, ControllerState{}), std::nullopt);
    EXPECT_EQ(writeStateFile(file, fullState()), std::nullopt);
    r = readStateFile(file);
    ASSERT_TRUE(r.state) << r.reason;
    EXPECT_EQ(*r.state, fullState());
    // Nothing but the file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);

    // A damaged file is refused with its line.
    { std::ofstream(file, std::ios::trunc) << formatState(fullState()).substr(0, 200); }
    r = readStateFile(file);
    EXPECT_FALSE(r.state);
    EXPECT_GT(r.line, 0);
    EXPECT_FALSE(r.reason.empty());
}

TEST(StateFile, AWriteThatFailsGivesTheReasonAndLeavesNothingBehind) {
    test::TempFolder dir{"velmora-state-fail"};
    // No such folder.
    auto reason = writeStateFile(dir.path() / "missing" / "plc.state", fullState());
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find("cannot create"), std::string::npos) << *reason;
    // The name is a folder: the rename fails, the folder stays and the temporary file goes.
    const auto folder = dir.path() / "plc.state";
    fs::create_directory(folder);
    fs::create_directory(folder / "inside");
    reason = writeStateFile(folder, fullState());
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find("cannot replace"), std::string::npos) << *reason;
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(StateFile, TheCommandsThatChangeTheStore) {
    for (const int code :
         {5, 7, 17, 19, 23, 25, 27, 37, 39, 41, 43, 47, 49, 53, 55, 65, 67, 93, 95}) {
        EXPECT_TRUE(changesStore(code)) << code;
    }
    for (const int code :
         {1, 3, 9, 11, 13, 15, 29, 33, 35, 59, 61, 63, 75, 77, 79, 81, 83, 85, 91, 101}) {
        EXPECT_FALSE(changesStore(code)) << code;
    }
}

} // namespace
} // namespace velmora::plcsim
