// The upload against the virtual controller: a project downloaded and read back gives the same
// code, presets, panel, strings and recipes; the new project replaces the open one only at the
// end, saved and recorded; every fault and every impossible answer leaves the open project and
// the files as they were.
#include "transfer_bench.h"

#include "core/comm/upload.h"
#include "core/lang/message_args.h"
#include "core/project/historico.h"
#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using comm::EstadoLink;
using comm::Modo;

// A fixed time makes two PreparaDownload calls build the same bytes wherever the clock is used.
class Clock2026 final : public Clock {
public:
    DateTime now() const override { return {2026, 5, 4, 10, 20, 30}; }
};

// Downloads the sample project into the bench's controller.
comm::DownloadImage downloadSample(TransferBench& b, SampleProject& sample, const MemoryMap& map) {
    Clock2026 clock;
    // The image is prepared from the sample with the shipped map and the fixed clock.
    auto image = comm::PreparaDownload(sample.project, {nullptr, map, clock});
    EXPECT_TRUE(image.sendable());
    comm::DownloadSettings settings;
    settings.projectModel = "ZT640";
    bool complete = false;
    comm::DownloadHooks hooks;
    hooks.finished = [&complete](bool c) { complete = c; };
    // The download must start on the connected link, and the finished hook has to report
    // completion within 2 s of simulated time.
    EXPECT_TRUE(comm::IniciaDownload(b.link, b.comm, image, settings, hooks));
    b.wait(2000);
    EXPECT_TRUE(complete);
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
    return image;
}

// Records every upload hook call for one run, with a temporary folder as the save target.
struct UploadRun {
    TempFolder folder{"velmora-upload"};
    MemoryMap map = shippedMap();
    // adopted stays empty unless the adopt hook runs, so its presence shows that the open project
    // would have been replaced.
    std::optional<project::Project> adopted;
    // -1 marks that adopt was never called.
    int logics = -1;
    std::vector<std::string> notDrawn;
    std::vector<int> boxes;
    std::vector<std::pair<int, int>> progress;
    int finished = 0, complete = 0;
    std::optional<std::string> fixedModel;

    comm::UploadHooks hooks() {
        comm::UploadHooks h;
        h.reloadMap = [] { return true; };
        // The dialog always answers with the project name "lido" in the temporary folder. It also
        // records the fixed model that the upload offered.
        h.projectData = [this](const project::NewProjectDialogMode& mode) {
            fixedModel = mode.fixedModel;
            return std::optional<project::NewProjectData>(
                project::NewProjectData{"lido", folder.path(), "tester", "ZT640"});
        };
        h.box = [this](int m, const std::string&) { boxes.push_back(m); };
        h.progress = [this](int p, int m) { progress.emplace_back(p, m); };
        // The project is moved in, along with the logic count and the lines reported as not drawn.
        h.adopt = [this](project::Project&& p, int n, const std::vector<std::string>& lines) {
            adopted = std::move(p);
            logics = n;
            notDrawn = lines;
        };
        // finished counts every end of the upload, and complete counts only the successful ones.
        h.finished = [this](bool c) {
            ++finished;
            complete += c ? 1 : 0;
        };
        return h;
    }
    bool start(TransferBench& b) {
        return comm::IniciaUpload(b.link, map, {"Enderecos.txt", "Nav"}, hooks());
    }
    // Counts the top-level entries in the folder, so 0 means the upload wrote nothing.
    std::size_t files() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()));
    }
};

TEST(Upload, RoundTripGivesTheSameProgramPanelAndTables) {
    MemoryMap map = shippedMap();
    SampleProject p;
    TransferBench b;
    b.connect();
    // The first image is kept so that the read-back project can be compared with it frame by
    // frame.
    const auto sent = downloadSample(b, p, map);

    UploadRun r;
    ASSERT_TRUE(r.start(b));
    EXPECT_EQ(b.link.modo(), Modo::Upload);
    b.wait(3000);
    // On failure, the first message box number is printed, or 0 if there was none.
    ASSERT_EQ(r.complete, 1) << (r.boxes.empty() ? 0 : r.boxes[0]);
    EXPECT_TRUE(r.boxes.empty());
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.link.estado(), EstadoLink::Conectado);
    ASSERT_TRUE(r.adopted);
    // The dialog must have received the model that the controller reported, "ZT640".
    EXPECT_EQ(r.fixedModel, std::optional<std::string>("ZT640"));
    EXPECT_EQ(r.logics, 4);
    EXPECT_TRUE(r.notDrawn.empty());
    auto& q = *r.adopted;
    EXPECT_FALSE(q.record.modified);
    EXPECT_EQ(q.record.model, "ZT640");
    // Saved to its file, with the header read recorded in its history.
    EXPECT_TRUE(std::filesystem::exists(r.folder.path() / "lido.vlp"));
    const auto history = text::readFileBytes(r.folder.path() / "lido.hdw");
    ASSERT_TRUE(history);
    // Exactly one history record: the read header.
    EXPECT_EQ(project::historyRecords(*history).size(), 1u);

    // Sent again, Q gives the frames P gave: code, presets, pages, strings, sharing aside.
    Clock2026 clock;
    // The adopted project is prepared again with the same map and fixed clock, so only the
    // project's contents can differ.
    const auto again = comm::PreparaDownload(q, {nullptr, r.map, clock});
    ASSERT_TRUE(again.sendable());
    EXPECT_EQ(again.codeLines, sent.codeLines);
    EXPECT_EQ(again.hmiStrings, sent.hmiStrings);
    // Keeps, in order, the frames of one command code from an image.
    auto framesOf = [](const comm::DownloadImage& image, std::uint8_t code) {
        std::vector<Bytes> out;
        for (const auto& f : image.frames) {
            if (f.code() == code) {
                out.push_back(f.frame);
            }
        }
        return out;
    };
    // Code 39, which stateAfter stores as the header, and 49, stored as sharing, are left out
    // here. The header is checked through the config fields below.
    for (const std::uint8_t code : {7, 23, 27, 43, 55, 67}) {
        SCOPED_TRACE(static_cast<int>(code));
        EXPECT_EQ(framesOf(again, code), framesOf(sent, code));
    }
    EXPECT_EQ(q.recipes, p.project.recipes);
    const auto& c = q.record.config;
    EXPECT_EQ(c.enderecoRS232, sent.header.rs232Address);
    EXPECT_EQ(c.protocoloRS485, sent.header.rs485Protocol);
    EXPECT_EQ(c.baudRS485, sent.header.rs485Speed);
    // The progress stays within its maximum.
    for (const auto& [position, maximum] : r.progress) {
        EXPECT_LE(position, maximum);
    }
}

TEST(Upload, ACancelledDialogEndsConnectedWithNothingWritten) {
    TransferBench b;
    b.connect();
    UploadRun r;
    auto hooks = r.hooks();
    // A dialog that returns no data is a cancel.
    hooks.projectData = [](const project::NewProjectDialogMode&) {
        return std::optional<project::NewProjectData>();
    };
    ASSERT_TRUE(comm::IniciaUpload(b.link, r.map, {}, hooks));
    b.wait(2000);
    // The upload ends exactly once, with no project adopted and no file in the folder.
    EXPECT_EQ(r.finished, 1);
    EXPECT_FALSE(r.adopted);
    EXPECT_EQ(r.files(), 0u);
    EXPECT_EQ(b.link.estado(), EstadoLink::Conectado);
    // Only one frame was sent after connect().
    EXPECT_EQ(b.sent.size(), 1u);
}

// Impossible answers end the upload at once with a message naming the step.
TEST(Upload, ImpossibleAnswersEndAtOnce) {
    struct Case {
        const char* name;
        std::uint8_t command;
        Bytes answer; // whole frame
        int message;
    };
    const Bytes header(64, 0);
    // Each answer is a whole frame built with the command code plus one. A message of -1 means any
    // number from 690 to 709 is accepted.
    const std::vector<Case> cases = {
        {"continuation byte 2", 15, *comm::MontaQuadro(16, Bytes{2}), msg::kTransferBadAnswer},
        {"code line of one byte", 13, *comm::MontaQuadro(14, Bytes{0x01}), msg::kTransferBadAnswer},
        {"code line of 32 bytes", 13, *comm::MontaQuadro(14, Bytes(32, 1)),
         msg::kTransferBadAnswer},
        {"page of 151 bytes", 61, *comm::MontaQuadro(62, Bytes(151, 0)), msg::kTransferBadAnswer},
        {"values of odd length", 33, *comm::MontaQuadro(34, Bytes{1, 2, 3}),
         msg::kTransferBadAnswer},
        {"recipe row of odd length", 77, *comm::MontaQuadro(78, Bytes{1, 2, 3}),
         msg::kTransferBadAnswer},
        {"recipe columns of odd length", 101, *comm::MontaQuadro(102, Bytes{1, 2, 3}),
         msg::kTransferBadAnswer},
        {"strings continuation 7", 85, *comm::MontaQuadro(86, Bytes{7}), msg::kTransferBadAnswer},
        // A line the decoder refuses: its own message (690 ... 709), at once.
        {"code line of an unknown instruction", 13, *comm::MontaQuadro(14, Bytes{0xEE, 0xEE}), -1},
    };
    // Each case gets a fresh bench, loaded again with the sample project.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryMap map = shippedMap();
        SampleProject p;
        TransferBench b;
        b.connect();
        downloadSample(b, p, map);
        // The controller's answer to that command is replaced.
        b.sim.replaceAnswer = [&c](const comm::FrameEvent& e) -> std::optional<Bytes> {
            if (e.code() == c.command) {
                return c.answer;
            }
            return std::nullopt;
        };
        UploadRun r;
        ASSERT_TRUE(r.start(b));
        b.wait(3000);
        EXPECT_EQ(r.complete, 0);
        EXPECT_FALSE(r.adopted);
        // Exactly one message box comes from the upload hooks.
        ASSERT_EQ(r.boxes.size(), 1u);
        if (c.message == -1) {
            EXPECT_GE(r.boxes[0], 690);
            EXPECT_LE(r.boxes[0], 709);
        } else {
            EXPECT_EQ(r.boxes[0], c.message);
        }
        EXPECT_TRUE(b.boxes.empty()); // ended at once, not by the time-out
        EXPECT_EQ(b.link.modo(), Modo::Ocioso);
        EXPECT_EQ(r.files(), 0u);
    }
}

// Every fault, once and for ever, on the model answer, the header answer, the second code
// line, the second page and the last answer: idle within 10 s; either complete, or the open
// project untouched and no file written.
TEST(Upload, FaultMatrix) {
    // Ten kinds by five places by two counts make 100 runs. Each run builds a string such as
    // "garbage:61@2*0" for parseFault.
    const char* kinds[] = {"silence", "lost-answer", "bad-checksum", "bad-end",  "wrong-code",
                           "chunks",  "garbage",     "twice",        "oversize", "late"};
    const std::vector<std::string> places = {"91", "35", "13@2", "61@2", "79@2"};
    MemoryMap map = shippedMap();
    for (const char* kind : kinds) {
        for (const auto& place : places) {
            for (const char* count : {"1", "0"}) {
                const std::string fault = std::string(kind) + ":" + place + "*" + count;
                SCOPED_TRACE(fault);
                SampleProject p;
                TransferBench b;
                b.connect();
                downloadSample(b, p, map);
                b.sim.addFault(*plcsim::parseFault(fault));
                UploadRun r;
                ASSERT_TRUE(r.start(b));
                // 10 s of simulated time is the limit for the link to become idle.
                b.wait(10000);
                EXPECT_EQ(b.link.modo(), Modo::Ocioso);
                // No procedure may stay attached to the link after the run.
                EXPECT_EQ(b.link.procedimento(), nullptr);
                EXPECT_EQ(r.finished, 1);
                if (r.complete == 1) {
                    ASSERT_TRUE(r.adopted);
                    EXPECT_EQ(r.logics, 4);
                    EXPECT_TRUE(std::filesystem::exists(r.folder.path() / "lido.vlp"));
                } else {
                    EXPECT_FALSE(r.adopted);
                    EXPECT_EQ(r.files(), 0u);
                    // A run that did not complete must have failed only with the link's no-answer
                    // message.
                    EXPECT_EQ(b.boxes, std::vector<int>{comm::kMsgNoAnswer});
                }
                const std::string k = kind;
                // These four kinds must never stop the upload from completing.
                const bool harmless =
                    k == "chunks" || k == "garbage" || k == "twice" || k == "oversize";
                if (harmless) {
                    EXPECT_EQ(r.complete, 1);
                }
            }
        }
    }
}

} // namespace
} // namespace velmora::test
