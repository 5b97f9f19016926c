/*
 * Tests the export-program and import-program commands, which copy one program slot of a project
 * to a standalone .vlm file and back. The ProgramFileCommands fixture makes a fresh temp folder
 * holding two new projects, obra.vlp and outra.vlp. Its cli helper puts the command first and
 * appends --home with that folder. writeProgram builds a one-logic program in memory and saves it
 * through the project library, which gives import files with a chosen name and cell.
 */
#include "cli/cli.h"
#include "run_cli.h"

#include "core/ladder/model/program.h"
#include "core/project/ladder_section.h"
#include "core/project/project_file.h"
#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

using test::run;

class ProgramFileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-prgcli-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so pattern holds the new folder's path
        // afterwards. A null return fails SetUp.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Every test starts from these two new projects. Slot 1 of obra.vlp is "obra 01", as the
        // import output below shows.
        ASSERT_EQ(cli("new", {(dir / "obra.vlp").string()}).status, 0);
        ASSERT_EQ(cli("new", {(dir / "outra.vlp").string()}).status, 0);
    }
    void TearDown() override { fs::remove_all(dir); }
    test::Run cli(const std::string& command, std::vector<std::string> args) {
        args.insert(args.begin(), command);
        args.push_back("--home");
        args.push_back(dir.string());
        return run(args);
    }
    void writeProgram(const fs::path& path, const std::string& name, const std::string& cell) {
        ladder::TPrograma p;
        p.setName(name);
        p.logic(1).cell(1, 0).set(cell);
        p.logic(1).title = "T";
        ASSERT_TRUE(project::GravaArquivoPrograma(path, p));
    }
    std::optional<std::string> bytes(const fs::path& p) { return text::readFileBytes(p); }
    fs::path dir;
};

TEST_F(ProgramFileCommands, ExportThenImportIntoAnotherProject) {
    const fs::path vlm = dir / "obra1.vlm";
    test::Run r = cli("export-program", {(dir / "obra.vlp").string(), vlm.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    ASSERT_TRUE(fs::exists(vlm));

    r = cli("import-program", {(dir / "outra.vlp").string(), vlm.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The import takes the first free slot, 2, and prints slot<TAB>name.
    EXPECT_EQ(r.out, "2\tobra 01\n");

    // The project now has slot 2, kept beside it; it exports back the same file.
    const fs::path back = dir / "back.vlm";
    r = cli("export-program", {(dir / "outra.vlp").string(), back.string(), "--slot", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Exporting the imported slot gives a byte-identical file, so the round trip loses nothing.
    EXPECT_EQ(bytes(back), bytes(vlm));
    // The imported program is stored beside the project under the slot number written with two
    // digits.
    EXPECT_TRUE(fs::exists(dir / "outra.subrotina02.vlm"));
}

TEST_F(ProgramFileCommands, ExportRefusesASlotNotInUse) {
    const fs::path project = dir / "obra.vlp";
    // 0 is below the slot range, 2 is unused in a new project, 21 is past the last slot, 20, and
    // the last value is too large for a 32-bit int. All get the same not-in-use refusal with
    // status 1 and no file.
    for (const char* slot : {"0", "2", "21", "999999999999"}) {
        const test::Run r =
            cli("export-program", {project.string(), (dir / "x.vlm").string(), "--slot", slot});
        EXPECT_EQ(r.status, 1) << slot;
        EXPECT_NE(r.err.find("not in use"), std::string::npos) << slot;
        EXPECT_FALSE(fs::exists(dir / "x.vlm")) << slot;
    }
    // A missing destination folder fails with status 1 and names the file.
    test::Run r = cli("export-program", {project.string(), (dir / "none" / "x.vlm").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("x.vlm"), std::string::npos);
    // A missing destination, or --slot without a value, is a usage error with status 2.
    EXPECT_EQ(cli("export-program", {project.string()}).status, 2);
    EXPECT_EQ(cli("export-program", {project.string(), "a.vlm", "--slot"}).status, 2);
}

TEST_F(ProgramFileCommands, ImportRefusalsLeaveTheProjectUnchanged) {
    const fs::path project = dir / "obra.vlp";
    const auto before = bytes(project);
    // Same name as slot 1 in another letter case, which the first case expects to be refused as a
    // name in use.
    writeProgram(dir / "same.vlm", "OBRA 01", "CNA1001010#%I0.0"); // slot 1 is "obra 01"

    struct Case {
        const char* name;
        fs::path file;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"name in use", dir / "same.vlm", "J\xC3\xA1 existe uma sub-rotina com este nome!!!"},
        {"missing file", dir / "none.vlm", "none.vlm"},
    };
    for (const Case& c : cases) {
        const test::Run r = cli("import-program", {project.string(), c.file.string()});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        // A refusal must leave the project file byte for byte as it was.
        EXPECT_EQ(bytes(project), before) << c.name;
    }
    EXPECT_FALSE(fs::exists(dir / "obra.subrotina02.vlm"));

    // Nineteen programs go in as slots 2 ... 20; the next is refused.
    for (int n = 2; n <= 20; ++n) {
        const fs::path file = dir / ("p" + std::to_string(n) + ".vlm");
        writeProgram(file, "P" + std::to_string(n), "CNA1001010#%I0.1");
        const test::Run r = cli("import-program", {project.string(), file.string()});
        ASSERT_EQ(r.status, 0) << n << r.err;
        // Each import takes the next free slot, so the printed slot equals n.
        EXPECT_EQ(r.out, std::to_string(n) + "\tP" + std::to_string(n) + "\n");
    }
    // Snapshot of the full project, to show that the 21st import changes nothing.
    const auto full = bytes(project);
    writeProgram(dir / "p21.vlm", "P21", "CNA1001010#%I0.2");
    const test::Run r = cli("import-program", {project.string(), (dir / "p21.vlm").string()});
    EXPECT_EQ(r.status, 1);
    // The refusal names the 20-slot limit.
    EXPECT_NE(r.err.find("20"), std::string::npos) << r.err;
    EXPECT_EQ(bytes(project), full);
    // Import without a program file is a usage error, status 2.
    EXPECT_EQ(cli("import-program", {project.string()}).status, 2);
}

} // namespace
} // namespace velmora::cli
