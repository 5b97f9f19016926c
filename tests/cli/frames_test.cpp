/*
 * Checks two frame commands against a table of arguments, exit status and exact output. frame
 * builds one frame from a code and data bytes; frames parses hex chunks into frame, skipped, error
 * and pending lines. Usage errors exit 2 with a message. Parse problems exit 1 with an empty
 * stderr. The output of frames must not depend on how the stream is split into arguments.
 */
#include "run_cli.h"

#include <gtest/gtest.h>

namespace velmora::cli::test {
namespace {

struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string out;
};

TEST(FrameCommands, PrintExactlyWhatTheContractSays) {
    const std::vector<Case> cases = {
        {"bare connect", {"frame", "1"}, 0, "63 00 01 00 02 01 00 01 15\n"},
        {"data bytes", {"frame", "15", "12", "34", "ff"}, 0, "63 00 01 00 04 0F 12 34 FF D6 15\n"},
        {"code out of range", {"frame", "256"}, 2, ""},
        {"byte not hex", {"frame", "1", "zz"}, 2, ""},
        {"too many bytes", {"frame", "1", std::string(496, '0')}, 2, ""},
        {"no code", {"frame"}, 2, ""},
        {"one frame", {"frames", "63 00 01 00 02 02 00 02 15"}, 0, "frame\t2\t00\n"},
        {"frame over chunks", {"frames", "630001", "00 02 5C", "41 1D 15"}, 0, "frame\t92\t41\n"},
        {"errors and runs",
         {"frames", "01 02 63 00 01 00 02 02 00 03 15 63 00 01 00 02 02 00 02 16",
          "63 00 01 00 00 AA"},
         1,
         "skipped\t2\nerror\t281\nerror\t282\nerror\tlength 0\nskipped\t5\n"},
        {"pending", {"frames", "63 00 01 00 02 02"}, 1, "pending\t6\n"},
        {"no input", {"frames"}, 0, ""},
        {"bad chunk", {"frames", "63 0"}, 2, ""},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.name;
        // Only status 2 writes to stderr; frames reports errors and pending bytes on stdout with
        // status 1.
        EXPECT_EQ(r.err.empty(), c.status != 2) << c.name;
    }
}

// The stream is one stray byte, two whole nine-byte frames and four trailing bytes: 1 + 9 + 9 + 4
// = 23 bytes, hence skipped 1 and pending 4. Sending it as 23 two-digit arguments must print the
// same lines.
TEST(FrameCommands, FramesOutputDoesNotDependOnTheChunking) {
    const std::string stream = "0163000100020200021563000100025C411D1563000100";
    const auto whole = run({"frames", stream});
    std::vector<std::string> bytes = {"frames"};
    for (std::size_t i = 0; i < stream.size(); i += 2) {
        bytes.push_back(stream.substr(i, 2));
    }
    const auto split = run(bytes);
    EXPECT_EQ(whole.out, "skipped\t1\nframe\t2\t00\nframe\t92\t41\npending\t4\n");
    EXPECT_EQ(split.out, whole.out);
    EXPECT_EQ(split.status, 1);
}

} // namespace
} // namespace velmora::cli::test
