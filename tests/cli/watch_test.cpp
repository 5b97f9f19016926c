// velmora-cli watch: the watch list's command 33 frames and the values of given answers on the
// example projects (goldens), the refusals, and live polling of the virtual controller in this
// process (a value changed meanwhile shows in the following blocks) and as its own program
// over a socat pty pair.
#include "run_cli.h"
#include "support/cli_process.h"

#include "adapters/qt_timers.h"
#include "core/comm/file_exchange_link.h"
#include "core/comm/frame.h"
#include "core/operands/memory_map.h"
#include "plcsim/virtual_controller.h"

#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace velmora::cli::test {
namespace {

namespace fs = std::filesystem;
using velmora::test::application;
using velmora::test::waitFor;

// Binary mode keeps line ends as stored; a missing file gives an empty string, so the golden
// comparison fails.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Splits on "\n"; a final newline adds no empty line, but blank lines inside the text stay as
// empty strings, which blocks relies on.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

fs::path example(const char* name) {
    return fs::path(VELMORA_DATA_DIR) / "examples" / name;
}

// The examples in the order their sections appear in both golden files.
const char* const kExamples[] = {"ihm.vlp", "maquina.vlp", "tabelas.vlp", "temporizadores.vlp"};

// The answer to a frame of command 33: each address's value is the address plus `offset`.
std::string answerTo(const std::string& frameHex, int offset) {
    const auto bytes = *comm::parseHexPairs(frameHex);
    Bytes data;
    // Reads 16-bit little-endian addresses from byte 6 on, leaving the last two bytes of the frame
    // unread. With offset 1, address 0x01B3 answers 0x01B4, written low byte first.
    for (std::size_t i = 6; i + 3 < bytes.size(); i += 2) {
        const int v = (bytes[i] | (bytes[i + 1] << 8)) + offset;
        data.push_back(static_cast<std::uint8_t>(v & 0xFF));
        data.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return comm::hexPairs(*comm::MontaQuadro(34, data));
}

// Every example: its frames, then, with 40 word operands more, its frames in two chunks.
std::string framesOfTheExamples(const fs::path& home) {
    std::string out;
    // Each section starts with "== NAME" and holds one hex frame per line.
    for (const char* name : kExamples) {
        const test::Run r =
            run(withShippedData({"watch", example(name).string(), "--frames"}, home));
        EXPECT_EQ(r.status, 0) << r.err;
        out += std::string("== ") + name + "\n" + r.out;
    }
    std::vector<std::string> args = {"watch", example("maquina.vlp").string(), "--frames"};
    // 40 even word addresses, %MW0 to %MW78.
    for (int i = 0; i < 40; ++i) {
        args.push_back("%MW" + std::to_string(2 * i));
    }
    const test::Run r = run(withShippedData(args, home));
    EXPECT_EQ(r.status, 0) << r.err;
    return out + "== maquina.vlp and %MW0 ... %MW78\n" + r.out;
}

TEST(Watch, FramesOfTheExamples) {
    velmora::test::TempFolder home;
    EXPECT_EQ(framesOfTheExamples(home.path()),
              readText(fs::path(VELMORA_CLI_TEST_DIR) / "watch_frames.golden"));
}

TEST(Watch, AnswersOfTheExamples) {
    velmora::test::TempFolder home;
    std::string out;
    for (const char* name : kExamples) {
        const test::Run frames =
            run(withShippedData({"watch", example(name).string(), "--frames"}, home.path()));
        std::vector<std::string> args = {"watch", example(name).string()};
        // One --answer per frame, in the order the frames were printed, each giving every address
        // its own value plus one.
        for (const auto& f : linesOf(frames.out)) {
            args.insert(args.end(), {"--answer", answerTo(f, 1)});
        }
        const test::Run r = run(withShippedData(args, home.path()));
        EXPECT_EQ(r.status, 0) << r.err;
        out += std::string("== ") + name + "\n" + r.out;
    }
    EXPECT_EQ(out, readText(fs::path(VELMORA_CLI_TEST_DIR) / "watch_answers.golden"));
}

TEST(Watch, ARefusedAnswerPrintsNothingForItsFrameAndExitsOne) {
    velmora::test::TempFolder home;
    std::vector<std::string> operands;
    // 31 word operands, %MW0 to %MW60, with no project; --frames must split them into two frames.
    for (int i = 0; i < 31; ++i) {
        operands.push_back("%MW" + std::to_string(2 * i));
    }
    std::vector<std::string> args = {"watch"};
    args.insert(args.end(), operands.begin(), operands.end());
    args.push_back("--frames");
    const auto frames = linesOf(run(withShippedData(args, home.path())).out);
    ASSERT_EQ(frames.size(), 2u);
    // Drops --frames, so the runs that follow decode the given answers.
    args.pop_back();
    struct Case {
        std::string first, second;
        int status;
        std::size_t lines;
    };
    // wrongCode answers with command 36 rather than 34, and shortAnswer carries only one value.
    const std::string wrongCode = comm::hexPairs(*comm::MontaQuadro(36, Bytes{1, 0}));
    const std::string shortAnswer = comm::hexPairs(*comm::MontaQuadro(34, Bytes{1, 0}));
    // The cases show that the first frame holds 30 operands and the second only %MW60. A refused
    // second answer leaves 30 lines, and a refused first answer leaves 1; either refusal gives
    // exit 1.
    const Case cases[] = {
        {answerTo(frames[0], 0), answerTo(frames[1], 0), 0, 31},
        {answerTo(frames[0], 0), wrongCode, 1, 30},
        {shortAnswer, answerTo(frames[1], 0), 1, 1},
        {"63 00 01 00 03 22 01 00 FF 15", answerTo(frames[1], 0), 1, 1}, // bad checksum
        {"zz", answerTo(frames[1], 0), 1, 1},
    };
    for (const auto& c : cases) {
        auto a = args;
        a.insert(a.end(), {"--answer", c.first, "--answer", c.second});
        const test::Run r = run(withShippedData(a, home.path()));
        EXPECT_EQ(r.status, c.status) << c.first << " / " << c.second;
        const auto lines = linesOf(r.out);
        EXPECT_EQ(lines.size(), c.lines);
        if (c.lines == 1) {
            // A line is ADDRESS, four hex digits and a decimal. "%MW60\t" is 6 characters long, so
            // substr(6,4) is the hex field, and the decimal must equal it read in base 16.
            EXPECT_EQ(lines[0], "%MW60\t" + lines[0].substr(6, 4) + "\t" +
                                    std::to_string(std::stoi(lines[0].substr(6, 4), nullptr, 16)));
        }
    }
}

TEST(Watch, Refusals) {
    velmora::test::TempFolder home;
    const std::vector<std::vector<std::string>> usage = {
        {"watch", "%MW8"},                                    // no mode
        {"watch", "%MW8", "--frames", "--cycles", "2"},       // two modes
        {"watch", "%MW8", "--frames", "--port", "/dev/null"}, // link options without --cycles
        {"watch", "%MW8", "--cycles", "0", "--port", "x"},    // no cycle
        {"watch", "%MW8", "--answer"},                        // no answer
        {"watch", "%PID1", "--frames"},                       // no address
        {"watch", "%MW99999", "--frames"},                    // out of range
        {"watch", "missing.vlp", "--frames"},                 // no such project
    };
    // Every case must exit 2 with nothing on stdout and a message on stderr.
    for (const auto& args : usage) {
        const test::Run r = run(withShippedData(args, home.path()));
        EXPECT_EQ(r.status, 2) << args[1] << " " << args[2];
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(r.err.empty());
    }
}

// Blocks of a live run: lines between blank lines.
std::vector<std::vector<std::string>> blocks(const std::string& out) {
    // Starts with one block, and each blank line opens the next one. Blank lines therefore
    // separate blocks rather than end them: 20 cycles need 19 blank lines, and a blank line at the
    // end would add an empty twenty-first block.
    std::vector<std::vector<std::string>> b(1);
    for (const auto& l : linesOf(out)) {
        if (l.empty()) {
            b.emplace_back();
        } else {
            b.back().push_back(l);
        }
    }
    return b;
}

TEST(Watch, LivePollingSeesAChangedValueFromTheNextCycleOn) {
    application();
    velmora::test::TempFolder dir;
    adapters::QtTimers linkTimers, simTimers;
    comm::FileExchangeLink link{dir.path(), linkTimers, comm::FileExchangeLink::Side::Controller,
                                10};
    plcsim::VirtualController sim{link, simTimers};
    ASSERT_TRUE(link.open());
    MemoryMap map;
    ASSERT_TRUE(LeMapaMemoria(map, fs::path(VELMORA_DATA_DIR) / "Enderecos.txt").ok);
    // With the memory map loaded, values.set accepts the text addresses.
    sim.values.setMap(map);
    ASSERT_TRUE(sim.values.set("%MW8", 275));
    ASSERT_TRUE(sim.values.set("%I0.3", 1));
    int asked = 0;
    sim.trace = [&](const std::string& l) {
        // In a trace line, byte k starts at character 2 + 3k, so characters 17-18 are byte 5, the
        // command. Hex 21 is 33, the watch question. On the eighth question the value changes
        // before it is answered, so blocks 0 to 6 show 275 and blocks 7 on show 300.
        if (l.rfind("< 63 00 01", 0) == 0 && l.substr(17, 2) == "21" && ++asked == 8) {
            sim.values.set("%MW8", 300); // between the 8th question and its answer
        }
    };
    const test::Run r = run(withShippedData(
        {"watch", "%MW8", "%I0.3", "--cycles", "20", "--exchange", dir.path().string()},
        dir.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    const auto b = blocks(r.out);
    ASSERT_EQ(b.size(), 20u);
    for (std::size_t i = 0; i < b.size(); ++i) {
        ASSERT_EQ(b[i].size(), 2u);
        EXPECT_EQ(b[i][0], std::string("%MW8\t0F50\t") + (i < 7 ? "275" : "300")) << i;
        EXPECT_EQ(b[i][1], "%I0.3\t01B3\t1");
    }
    // One question per cycle, so 20 cycles make 20 questions.
    EXPECT_EQ(asked, 20);
}

TEST(Watch, LivePollingOfTheProgramOverASocatPtyPair) {
    application();
    velmora::test::TempFolder dir;
    const auto a = dir.path() / "a", b = dir.path() / "b";
    QProcess socat;
    socat.start("socat", {QString::fromStdString("pty,raw,echo=0,link=" + a.string()),
                          QString::fromStdString("pty,raw,echo=0,link=" + b.string())});
    ASSERT_TRUE(socat.waitForStarted(5000));
    ASSERT_TRUE(waitFor(a) && waitFor(b));
    {
        QProcess sim;
        // The simulator starts with these values already set; %I0.4 is left unset and must read 0.
        sim.start(VELMORA_PLCSIM, {"--port", QString::fromStdString(b.string()), "--set",
                                   "%T4.V=12", "--set", "%MW8=275", "--set", "%I0.3=1"});
        ASSERT_TRUE(sim.waitForStarted(5000));
        QThread::msleep(300);
        const test::Run r =
            run(withShippedData({"watch", "%I0.3", "%T4.V", "%MW8", "%I0.4", "--cycles", "3",
                                 "--port", a.string(), "--pacing", "0"},
                                dir.path()));
        EXPECT_EQ(r.status, 0) << r.err;
        const auto blk = blocks(r.out);
        ASSERT_EQ(blk.size(), 3u);
        for (const auto& block : blk) {
            ASSERT_EQ(block.size(), 4u);
            EXPECT_EQ(block[0], "%I0.3\t01B3\t1");
            EXPECT_EQ(block[1].substr(0, 6), "%T4.V\t");
            // "%T4.V\t" is 6 characters and the hex field 4 more, so substr(10) is the tab and the
            // value; the hex field is not checked.
            EXPECT_EQ(block[1].substr(10), "\t12");
            EXPECT_EQ(block[2], "%MW8\t0F50\t275");
            EXPECT_EQ(block[3], "%I0.4\t01B4\t0");
        }
        sim.kill();
        sim.waitForFinished(5000);
    }
    socat.kill();
    socat.waitForFinished(5000);
}

// Twenty cycles against the executable over a pty pair; a value set in the simulator while the
// command polls (through its standard input) shows from the first cycle asked after it on.
TEST(Watch, TwentyCyclesOverASocatPtyPairSeeAChangeFromTheNextCycleOn) {
    application();
    velmora::test::TempFolder dir;
    const auto a = dir.path() / "a", b = dir.path() / "b", trace = dir.path() / "trace.txt";
    QProcess socat;
    socat.start("socat", {QString::fromStdString("pty,raw,echo=0,link=" + a.string()),
                          QString::fromStdString("pty,raw,echo=0,link=" + b.string())});
    ASSERT_TRUE(socat.waitForStarted(5000));
    ASSERT_TRUE(waitFor(a) && waitFor(b));
    {
        QProcess sim;
        sim.start(VELMORA_PLCSIM,
                  {"--port", QString::fromStdString(b.string()), "--set", "%MW8=275", "--set",
                   "%I0.3=1", "--stdin", "--trace", QString::fromStdString(trace.string())});
        ASSERT_TRUE(sim.waitForStarted(5000));
        QThread::msleep(300);
        // Part way through the polling.
        QTimer::singleShot(1500, [&sim] { sim.write("%MW8=300\n%I0.3=0\n"); });
        const test::Run r = run(withShippedData(
            {"watch", "%MW8", "%I0.3", "--cycles", "20", "--port", a.string(), "--pacing", "0"},
            dir.path()));
        EXPECT_EQ(r.status, 0) << r.err;
        sim.kill();
        sim.waitForFinished(5000);
        // The questions the simulator had answered when the values changed.
        std::ifstream in(trace);
        std::string line;
        int asked = 0, before = -1, sets = 0;
        while (std::getline(in, line)) {
            // Counts questions as in the in-process test. A "= " line marks a setting, and before
            // records how many questions had been answered when the last one arrived.
            if (line.rfind("< 63 00 01", 0) == 0 && line.substr(17, 2) == "21") {
                ++asked;
            } else if (line.rfind("= ", 0) == 0) {
                ++sets;
                before = asked;
            }
        }
        EXPECT_EQ(asked, 20);
        ASSERT_EQ(sets, 2);
        // Both bounds make sure the change fell strictly inside the run, so some blocks show the
        // old values and some the new.
        ASSERT_GT(before, 0);
        ASSERT_LT(before, 20);
        const auto blk = blocks(r.out);
        ASSERT_EQ(blk.size(), 20u);
        for (int i = 0; i < 20; ++i) {
            ASSERT_EQ(blk[i].size(), 2u);
            // For example, with before = 9, blocks 0 to 8 show 275 and 1, and blocks 9 on show 300
            // and 0.
            const bool changed = i >= before;
            EXPECT_EQ(blk[i][0], std::string("%MW8\t0F50\t") + (changed ? "300" : "275")) << i;
            EXPECT_EQ(blk[i][1], std::string("%I0.3\t01B3\t") + (changed ? "0" : "1")) << i;
        }
    }
    socat.kill();
    socat.waitForFinished(5000);
}

} // namespace
} // namespace velmora::cli::test
