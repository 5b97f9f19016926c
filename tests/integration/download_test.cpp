// The download against the virtual controller: the controller ends up holding exactly the
// prepared frames, the model check and the confirmation, and every fault of the controller
// on the model answer, the header answer, the second code line, a page and the last answer.
#include "transfer_bench.h"

#include "core/lang/message_args.h"
#include "core/project/historico.h"
#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

using comm::EstadoLink;
using comm::Modo;

// A fixed time, so the prepared image comes out the same on every run.
class Clock2026 final : public Clock {
public:
    DateTime now() const override { return {2026, 5, 4, 10, 20, 30}; }
};

// Prepares the sample project's image and records everything the download reports through its
// hooks.
struct DownloadRun {
    TempFolder folder{"velmora-download"};
    MemoryMap map = shippedMap();
    Clock2026 clock;
    SampleProject sample;
    comm::DownloadImage image;
    // Each entry is a (position, maximum) pair, in the order the progress hook received them.
    std::vector<std::pair<int, int>> progress;
    std::vector<std::string> memo;
    std::vector<int> boxes;
    // finished counts calls to the finished hook, and complete counts the calls among them that
    // reported true.
    int finished = 0, complete = 0, confirms = 0, reloads = 0;
    // The value the confirm hook returns.
    bool answerYes = true;

    // tables is passed to the sample project; false gives the empty-tables case.
    explicit DownloadRun(bool tables = true) : sample(tables) {
        image = comm::PreparaDownload(sample.project, {nullptr, map, clock});
        EXPECT_TRUE(image.sendable());
    }
    comm::DownloadSettings settings(bool simulator = false) const {
        // The controller model is ZT640, and the history file is p.hdw in the temporary folder,
        // which historyCount reads.
        return {simulator, "ZT640", folder.path(), folder.path() / "p.hdw", "Enderecos.txt"};
    }
    comm::DownloadHooks hooks() {
        comm::DownloadHooks h;
        h.reloadMap = [this] {
            ++reloads;
            return true;
        };
        h.confirm = [this] {
            ++confirms;
            return answerYes;
        };
        // Only message numbers are kept; the texts are ignored.
        h.box = [this](int m, const std::string&) { boxes.push_back(m); };
        h.progress = [this](int p, int m) { progress.emplace_back(p, m); };
        h.memoCleared = [this] { memo.clear(); };
        h.memoLine = [this](const std::string& l) { memo.push_back(l); };
        h.finished = [this](bool c) {
            ++finished;
            complete += c ? 1 : 0;
        };
        return h;
    }
    std::size_t historyCount() const {
        // A missing file counts as no records.
        const auto bytes = text::readFileBytes(folder.path() / "p.hdw");
        return bytes ? project::historyRecords(*bytes).size() : 0;
    }
};

TEST(Download, TheControllerHoldsThePreparedFrames) {
    DownloadRun r;
    TransferBench b;
    b.connect();
    // IniciaDownload returns true once the transfer has started, and the link is in Download mode
    // straight away.
    ASSERT_TRUE(comm::IniciaDownload(b.link, b.comm, r.image, r.settings(), r.hooks()));
    EXPECT_EQ(b.link.modo(), Modo::Download);
    b.wait(2000);
    EXPECT_EQ(r.complete, 1);
    EXPECT_EQ(r.confirms, 1);
    EXPECT_EQ(r.reloads, 1);
    EXPECT_TRUE(r.boxes.empty());
    // Neither the hooks nor the bench showed any message box.
    EXPECT_TRUE(b.boxes.empty());
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.link.estado(), EstadoLink::Conectado);
    EXPECT_EQ(b.sim.state(), expectedState(r.image, r.map));
    // Every frame once, in order, after the model question.
    std::vector<std::string> frames{comm::hexPairs(*comm::MontaQuadro(91))};
    for (const auto& f : r.image.frames) {
        frames.push_back(comm::hexPairs(f.frame));
    }
    EXPECT_EQ(b.sent, frames);
    // The hand-worked parts: pages 1, 2 and 5 make five records, six texts one frame.
    EXPECT_EQ(b.sim.state().pages.size(), 5u);
    ASSERT_EQ(r.image.hmiStrings.size(), 6u);
    Bytes texts;
    for (const auto& t : r.image.hmiStrings) {
        // Each text is 4 bytes followed by a 0 byte, so six texts make 30 bytes.
        ASSERT_EQ(t.size(), 4u);
        texts.insert(texts.end(), t.begin(), t.end());
        texts.push_back(0);
    }
    EXPECT_EQ(b.sim.state().strings, texts);
    EXPECT_EQ(b.sim.state().recipeRows.size(), 2u);
    EXPECT_EQ(b.sim.state().sharing.size(), 1u);
    // The progress climbs to its maximum and never past it; the memo holds the code lines.
    ASSERT_FALSE(r.progress.empty());
    // The last progress report is (maximum, maximum).
    EXPECT_EQ(r.progress.back(), std::make_pair(r.image.maximum(), r.image.maximum()));
    for (std::size_t i = 1; i < r.progress.size(); ++i) {
        EXPECT_GE(r.progress[i].first, r.progress[i - 1].first);
        EXPECT_LE(r.progress[i].first, r.image.maximum());
    }
    ASSERT_EQ(r.memo.size(), r.image.codeLines.size());
    EXPECT_EQ(r.memo.back(), "FF 00");
    const auto hexa = text::readFileBytes(r.folder.path() / "downloadHexa.txt");
    ASSERT_TRUE(hexa);
    std::string expected;
    for (const auto& l : r.memo) {
        // downloadHexa.txt holds the memo lines, each ending in CRLF, including the last.
        expected += l + "\r\n";
    }
    EXPECT_EQ(*hexa, expected);
    EXPECT_EQ(r.historyCount(), 1u);
}

TEST(Download, EmptyTablesSendOneZeroByteAndNoRecipeFrames) {
    DownloadRun r(false);
    TransferBench b;
    b.connect();
    ASSERT_TRUE(comm::IniciaDownload(b.link, b.comm, r.image, r.settings(), r.hooks()));
    b.wait(1000);
    EXPECT_EQ(r.complete, 1);
    // With no texts, the strings area is a single 0 byte.
    EXPECT_EQ(b.sim.state().strings, Bytes{0});
    EXPECT_EQ(b.sim.state().pages.size(), 1u); // the default page
    // The last frame sent has code 45.
    EXPECT_EQ(b.sent.back(), comm::hexPairs(*comm::MontaQuadro(45)));
    EXPECT_EQ(b.sim.state(), expectedState(r.image, r.map));
}

struct ModelCase {
    const char* name;
    const char* controllerModel;
    bool simulator;
    bool yes;
    // The message number expected in the box.
    int box;          // 0: none
    bool sendsFrames; // beyond the model question
};

class DownloadStart : public ::testing::TestWithParam<ModelCase> {};

TEST_P(DownloadStart, ModelAndConfirmation) {
    const auto& c = GetParam();
    DownloadRun r;
    r.answerYes = c.yes;
    TransferBench b(c.controllerModel);
    b.connect();
    ASSERT_TRUE(comm::IniciaDownload(b.link, b.comm, r.image, r.settings(c.simulator), r.hooks()));
    b.wait(2000);
    EXPECT_EQ(r.finished, 1);
    // A transfer is complete only when frames went out after the model question.
    EXPECT_EQ(r.complete, c.sendsFrames ? 1 : 0);
    EXPECT_EQ(r.boxes, c.box == 0 ? std::vector<int>{} : std::vector<int>{c.box});
    // More than one frame sent means something went beyond the model question.
    EXPECT_EQ(b.sent.size() > 1, c.sendsFrames);
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.link.estado(), EstadoLink::Conectado);
    EXPECT_EQ(r.historyCount(), c.sendsFrames ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadStart,
    ::testing::Values(ModelCase{"same model, letter case apart", "zt640", false, true, 0, true},
                      ModelCase{"other model", "ZT320", false, true, comm::kMsgModelMismatch,
                                false},
                      ModelCase{"other model in simulator mode", "ZT320", true, true, 0, true},
                      ModelCase{"declined", "ZT640", false, false, 0, false}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in parameter names, so "same model,
        // letter case apart" becomes same_model__letter_case_apart.
        std::string n = info.param.name;
        for (auto& ch : n) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return n;
    });

TEST(Download, AnImageThatCannotBeSentSendsNothing) {
    DownloadRun r;
    // A single problem makes the image unsendable, so IniciaDownload refuses to start and sends
    // not even the model question.
    r.image.problems.push_back({msg::kPresetNoSize, "x;y"});
    TransferBench b;
    b.connect();
    EXPECT_FALSE(comm::IniciaDownload(b.link, b.comm, r.image, r.settings(), r.hooks()));
    b.wait(100);
    EXPECT_TRUE(b.sent.empty());
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
}

TEST(Download, AMapThatCannotBeReadAgainStopsBeforeAnyFrame) {
    DownloadRun r;
    TransferBench b;
    b.connect();
    auto hooks = r.hooks();
    // The map reload fails after the model answer has come back.
    hooks.reloadMap = [] { return false; };
    ASSERT_TRUE(comm::IniciaDownload(b.link, b.comm, r.image, r.settings(), hooks));
    b.wait(1000);
    EXPECT_EQ(r.boxes, std::vector<int>{msg::kTransferMapReload});
    EXPECT_EQ(b.sent.size(), 1u); // the model question alone
    EXPECT_EQ(r.historyCount(), 0u);
}

// A lost answer to a code line: the transfer starts again at "begin download", and the
// controller holds every line once.
TEST(Download, ALostLineAnswerRestartsFromTheBeginning) {
    DownloadRun r;
    TransferBench b;
    // The fault drops the answer to the second frame with code 7.
    b.sim.addFault(*plcsim::parseFault("lost-answer:7@2"));
    b.connect();
    ASSERT_TRUE(comm::IniciaDownload(b.link, b.comm, r.image, r.settings(), r.hooks()));
    b.wait(3000);
    EXPECT_EQ(r.complete, 1);
    EXPECT_EQ(b.sim.state(), expectedState(r.image, r.map));
    const std::string begin = comm::hexPairs(*comm::MontaQuadro(5));
    // Begin download, frame 5, goes out twice: once at the start and once at the restart.
    EXPECT_EQ(std::count(b.sent.begin(), b.sent.end(), begin), 2);
    // memoCleared empties the memo at the restart, so it still holds each code line once.
    EXPECT_EQ(r.memo.size(), r.image.codeLines.size());
    EXPECT_EQ(r.historyCount(), 1u);
}

// A lost answer to a frame that only sets something: that frame again, byte for byte.
TEST(Download, ALostHeaderAnswerResendsTheHeader) {
    DownloadRun r;
    TransferBench b;
    // The fault drops the answer to frame 39, the image's second frame.
    b.sim.addFault(*plcsim::parseFault("lost-answer:39"));
    b.connect();
    ASSERT_TRUE(comm::IniciaDownload(b.link, b.comm, r.image, r.settings(), r.hooks()));
    b.wait(3000);
    EXPECT_EQ(r.complete, 1);
    ASSERT_GE(b.sent.size(), 4u);
    // Index 0 is the model question and index 1 is begin download, so indexes 2 and 3 are the
    // header and its resend.
    EXPECT_EQ(b.sent[2], b.sent[3]); // 91, 5, 39, 39
    EXPECT_EQ(b.sent[2], comm::hexPairs(r.image.frames[1].frame));
    EXPECT_EQ(b.sim.state(), expectedState(r.image, r.map));
}

// Every fault of the controller, once and for ever, on the model answer, the header answer,
// the second code line, the second page and the last answer: idle within 10 s; either the
// controller holds the image and the history has its record, or 267 and no record.
TEST(Download, FaultMatrix) {
    const char* kinds[] = {"silence", "lost-answer", "bad-checksum", "bad-end",  "wrong-code",
                           "chunks",  "garbage",     "twice",        "oversize", "late"};
    DownloadRun probe;
    // The last place is the code of the image's final frame.
    const std::string last = std::to_string(probe.image.frames.back().code());
    const std::vector<std::string> places = {"91", "39", "7@2", "27@2", last};
    for (const char* kind : kinds) {
        for (const auto& place : places) {
            // A count of 1 applies the fault once, and a count of 0 applies it for ever, for
            // example silence:39*0.
            for (const char* count : {"1", "0"}) {
                const std::string fault = std::string(kind) + ":" + place + "*" + count;
                SCOPED_TRACE(fault);
                DownloadRun r;
                TransferBench b;
                b.sim.addFault(*plcsim::parseFault(fault));
                b.connect();
                ASSERT_TRUE(comm::IniciaDownload(b.link, b.comm, r.image, r.settings(), r.hooks()));
                b.wait(10000);
                EXPECT_EQ(b.link.modo(), Modo::Ocioso);
                EXPECT_EQ(b.link.procedimento(), nullptr);
                EXPECT_EQ(r.finished, 1);
                if (r.complete == 1) {
                    EXPECT_EQ(b.sim.state(), expectedState(r.image, r.map));
                    EXPECT_TRUE(b.boxes.empty());
                    EXPECT_EQ(r.historyCount(), 1u);
                    EXPECT_EQ(r.progress.back().first, r.image.maximum());
                } else {
                    EXPECT_EQ(b.boxes, std::vector<int>{comm::kMsgNoAnswer});
                    EXPECT_EQ(r.historyCount(), 0u);
                    EXPECT_EQ(b.link.estado(), EstadoLink::NaoConectado);
                }
                // Whether the transfer ends or not, the progress never goes past its maximum.
                for (const auto& [position, maximum] : r.progress) {
                    EXPECT_LE(position, maximum);
                }
                // A single fault never stops the download.
                if (std::string(count) == "1") {
                    EXPECT_EQ(r.complete, 1);
                }
            }
        }
    }
}

} // namespace
} // namespace velmora::test
