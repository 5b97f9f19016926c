/*
 * Round-trips ladder programs between project files and single-program files. exportaPrograma
 * writes one program, importaPrograma adds it to the next free slot of a TProjeto, and
 * SalvaProjeto and CarregaProjeto write and read a project together with side files named after
 * the project and slot, such as destino.subrotina02.vlm. The fixture builds projects with
 * novoProjetoDe in a temporary folder. Its save and open helpers wrap the two project calls. Each
 * test writes its files, runs the calls in that order and compares names, slot numbers, counts and
 * cell contents of what comes back.
 */
#include "core/project/program_files.h"

#include "core/project/project_commands.h"
#include "core/project/project_file.h"

#include "temp_dir.h"

#include "core/text/atomic_file.h"
#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace velmora::project {
namespace {

using ladder::TPrograma;
namespace fs = std::filesystem;

// A program with two logics, a title and a two-line comment.
TPrograma sample(const std::string& name, const std::string& operand) {
    TPrograma p;
    p.setName(name);
    ladder::setLogicCount(p, 2);
    // The operand is appended to every cell, so two samples built with different operands differ
    // in cell text and not only in name.
    p.logic(1).cell(1, 0).set("CNA1001010#%I0." + operand);
    p.logic(1).cell(19, 0).set("BOB1001000#%Q0." + operand);
    p.logic(1).title = "Partida " + operand;
    // The CRLF inside the comment checks that a line break within a logic comment survives the
    // round trip.
    p.logic(1).comment = "linha um\r\nlinha dois";
    p.logic(2).cell(1, 1).set("CNF1001010#%M1." + operand);
    return p;
}

// The ASSERT on the logic count stops the loop before it indexes logics that only one side has.
// Logics are numbered from 1.
void expectSameProgram(const TPrograma& a, const TPrograma& b) {
    EXPECT_EQ(a.name, b.name);
    ASSERT_EQ(a.count(), b.count());
    for (int n = 1; n <= a.count(); ++n) {
        EXPECT_EQ(a.logic(n).title, b.logic(n).title) << n;
        EXPECT_EQ(a.logic(n).comment, b.logic(n).comment) << n;
        EXPECT_EQ(a.logic(n).cells, b.logic(n).cells) << n;
    }
}

struct ProgramFiles : ::testing::Test {
    test::TempDir dir;

    // Slot 1 of the new project is named after the project, as the "destino 01" check below shows.
    Project newProject(const std::string& name) {
        return novoProjetoDe(NewProjectData{name, dir.path(), "", "ZT640"});
    }
    void save(Project& project, const fs::path& path) {
        // The edited program handed to SalvaProjeto is a copy of slot 1, so tests that only change
        // the record need no editor state.
        TPrograma edited = project.record.program(1);
        ASSERT_TRUE(SalvaProjeto(path, project, edited).ok);
    }
    Project open(const fs::path& path) {
        Project project;
        TPrograma edited;
        // The edited program filled by the load is dropped. A failed read is recorded as a test
        // failure, but the project is still returned.
        const auto read = CarregaProjeto(path, project, edited);
        EXPECT_TRUE(read.ok);
        return project;
    }
};

TEST_F(ProgramFiles, ExportedImportedSavedAndReopenedSlotStaysTheSame) {
    Project origin = newProject("origem");
    origin.record.program(1) = sample("ESTEIRA", "1");
    const fs::path vlm = dir / "esteira.vlm";
    ASSERT_TRUE(exportaPrograma(vlm, origin.record.program(1)).ok);

    Project target = newProject("destino");
    // Cleared so that the check below shows the import itself set modified.
    target.record.modified = false;
    const ImportResult imported = importaPrograma(vlm, target.record);
    ASSERT_TRUE(imported.added());
    // The new project uses slot 1 only, so the import takes slot 2 and keeps the exported name.
    EXPECT_EQ(imported.slot, 2);
    EXPECT_EQ(imported.name, "ESTEIRA");
    EXPECT_EQ(target.record.programCount, 2);
    EXPECT_EQ(target.record.program(2).slot, 2);
    EXPECT_TRUE(target.record.modified);

    const fs::path path = dir / "destino.vlp";
    save(target, path);
    // Slot 2 is written beside the project file, named after the project with the two-digit slot
    // number.
    EXPECT_TRUE(fs::exists(dir / "destino.subrotina02.vlm"));
    // The project file keeps its one program.
    const auto text = plainProjectText(*text::readFileBytes(path));
    // A single "#LADDER" entry in the project text shows that slot 2's program lives only in its
    // side file.
    EXPECT_EQ(std::count(text.begin(), text.end(), "#LADDER"), 1);

    const Project reopened = open(path);
    EXPECT_EQ(reopened.record.programCount, 2);
    EXPECT_EQ(reopened.record.program(2).slot, 2);
    expectSameProgram(reopened.record.program(2), origin.record.program(1));
    EXPECT_EQ(reopened.record.program(1).name, "destino 01");
}

TEST_F(ProgramFiles, ImportRefusalsChangeNothing) {
    Project p = newProject("obra");
    p.record.program(1) = sample("Principal", "0");
    ASSERT_TRUE(exportaPrograma(dir / "outro.vlm", sample("PRINCIPAL", "3")).ok);
    ASSERT_TRUE(text::writeFileAtomic(dir / "vazio.vlm", ""));

    struct Case {
        const char* name;
        fs::path file;
        int count; // slots in use before the import
        ImportOutcome outcome;
    };
    // "PRINCIPAL" differs from slot 1's "Principal" only in letter case, yet it is refused. The
    // empty vazio.vlm is used where the file's content must not decide the outcome.
    const std::vector<Case> cases = {
        {"name in use in another letter case", dir / "outro.vlm", 1, ImportOutcome::NameInUse},
        {"missing file", dir / "nada.vlm", 1, ImportOutcome::Unreadable},
        {"a folder", dir.path(), 1, ImportOutcome::Unreadable},
        {"twenty slots in use", dir / "vazio.vlm", kProgramSlots, ImportOutcome::SlotsFull},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy with modified cleared. before is kept to show that a
        // refusal changes neither the count, the flag nor the slot the import would have filled.
        TProjeto record = p.record;
        record.programCount = c.count;
        record.modified = false;
        const TProjeto before = record;
        const ImportResult r = importaPrograma(c.file, record);
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_FALSE(r.added()) << c.name;
        EXPECT_EQ(record.programCount, before.programCount) << c.name;
        EXPECT_FALSE(record.modified) << c.name;
        // The slot checked is count + 1, the one the import would fill. min keeps the full case,
        // where count is kProgramSlots, on the last slot instead of past it.
        EXPECT_EQ(record.program(std::min(c.count + 1, kProgramSlots)).name,
                  before.program(std::min(c.count + 1, kProgramSlots)).name)
            << c.name;
    }
    // With nineteen in use the twentieth goes in.
    TProjeto record = p.record;
    record.programCount = kProgramSlots - 1;
    // The same empty file that was refused as SlotsFull goes in once one slot is free, so that
    // refusal came from the count alone.
    EXPECT_EQ(importaPrograma(dir / "vazio.vlm", record).slot, kProgramSlots);
}

TEST_F(ProgramFiles, RefusalTexts) {
    Language language;
    ImportResult r;
    r.outcome = ImportOutcome::NameInUse;
    EXPECT_EQ(importRefusalText(r, language), "J\xE1 existe uma sub-rotina com este nome!!!");
    r.outcome = ImportOutcome::Added;
    EXPECT_EQ(importRefusalText(r, language), "");
}

TEST_F(ProgramFiles, OlderLayoutSlotsSurviveSaveAndReopen) {
    // This project file only names its programs' files on SRT lines. The programs are written
    // separately with GravaArquivoPrograma.
    ASSERT_TRUE(text::writeLinesAtomic(
        dir / "antigo.vlp", {"TIPO   = LD", "SRT 01 = principal.vlm", "SRT 02 = sub.vlm"}));
    ASSERT_TRUE(GravaArquivoPrograma(dir / "principal.vlm", sample("PRINCIPAL", "1")));
    ASSERT_TRUE(GravaArquivoPrograma(dir / "sub.vlm", sample("SUB", "2")));
    Project project;
    TPrograma edited;
    ASSERT_TRUE(CarregaProjeto(dir / "antigo.vlp", project, edited).ok);
    ASSERT_EQ(edited.slot, 2); // the older layout opens on its last program
    const fs::path saved = dir / "novo.vlp";
    // Saving into a new file with slot 2 as the edited program must still keep both programs, as
    // the reopen below shows.
    ASSERT_TRUE(SalvaProjeto(saved, project, edited).ok);

    const Project reopened = open(saved);
    EXPECT_EQ(reopened.record.programCount, 2);
    expectSameProgram(reopened.record.program(1), sample("PRINCIPAL", "1"));
    expectSameProgram(reopened.record.program(2), sample("SUB", "2"));
}

TEST_F(ProgramFiles, SlotFilesFollowTheProgramCount) {
    Project p = newProject("obra");
    p.record.programCount = 3;
    p.record.program(2) = sample("DOIS", "2");
    p.record.program(3) = sample("TRES", "3");
    const fs::path path = dir / "obra.vlp";
    save(p, path);
    // slotFile derives the side file from the project path and the slot: obra.vlp with slot 3
    // gives obra.subrotina03.vlm.
    EXPECT_EQ(slotFile(path, 3), dir / "obra.subrotina03.vlm");
    EXPECT_TRUE(fs::exists(slotFile(path, 3)));
    // One slot fewer: its file goes, and the reopened project has two slots.
    p.record.programCount = 2;
    save(p, path);
    EXPECT_FALSE(fs::exists(slotFile(path, 3)));
    EXPECT_EQ(open(path).record.programCount, 2);
    // A gap ends the slots: a file after it is not read.
    ASSERT_TRUE(GravaArquivoPrograma(slotFile(path, 4), sample("QUATRO", "4")));
    // Slots 1 and 2 exist and slot 3 does not, so the file at slot 4 is ignored and the count
    // stays 2.
    EXPECT_EQ(open(path).record.programCount, 2);
}

TEST_F(ProgramFiles, AnUnreadableSlotFileRefusesTheOpen) {
    // Root ignores permission bits, so the slot file would stay readable and the refusal could not
    // happen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the file stays readable (running as root)";
    }
    Project p = newProject("obra");
    p.record.programCount = 2;
    const fs::path path = dir / "obra.vlp";
    save(p, path);
    // With every permission removed, the project file stays readable but its second program's file
    // does not.
    fs::permissions(slotFile(path, 2), fs::perms::none);
    Project project;
    TPrograma edited;
    const auto read = CarregaProjeto(path, project, edited);
    EXPECT_FALSE(read.ok);
    ASSERT_EQ(read.notices.size(), 1u);
    EXPECT_EQ(read.notices[0].message, kMsgFileCannotRead);
}

TEST_F(ProgramFiles, InstructionListOfAnMlProjectSurvivesSaveAndReopen) {
    Project p = newProject("lista");
    p.record.kind = "ML";
    // The trailing empty entry checks that a blank last line of the list survives the save and the
    // reopen.
    p.instructionList = {"LD %I0.0", "ST %Q0.0", ""};
    const fs::path path = dir / "lista.vlp";
    save(p, path);
    EXPECT_TRUE(fs::exists(dir / "lista.txt"));
    EXPECT_EQ(open(path).instructionList, p.instructionList);

    // A ladder project writes no list and reads none.
    Project ld = newProject("ladder");
    // Filled only so that the check below shows a ladder project ignores the list.
    ld.instructionList = {"LD %I0.0"};
    save(ld, dir / "ladder.vlp");
    EXPECT_FALSE(fs::exists(dir / "ladder.txt"));
}

TEST_F(ProgramFiles, ExportNamesCellsLeftOutAndAddsTheSuffix) {
    TPrograma p = sample("X", "1");
    // A control byte in a cell's text makes the exporter leave that cell out. The export still
    // succeeds, with one notice.
    p.logic(2).cell(3, 2).text = std::string("CNA1001010#%I\x01");
    const auto report = exportaPrograma(dir / "x.vlm", p);
    ASSERT_TRUE(report.ok);
    ASSERT_EQ(report.notices.size(), 1u);
    EXPECT_EQ(report.notices[0].message, kMsgCellsDropped);
    // The arguments carry the logic number, then the position: the cell set through cell(3, 2) in
    // logic 2 is reported as "(2,3)".
    EXPECT_EQ(report.notices[0].arguments, "2;(2,3)");
    // The parent folder does not exist, so the write fails.
    EXPECT_FALSE(exportaPrograma(dir / "nada" / "x.vlm", p).ok);

    // The suffix is appended only when the path does not already end with it in any letter case.
    // Another extension such as .ihm is kept, and .vlm is added after it.
    EXPECT_EQ(withSuffix("/a/b", ".vlm"), fs::path("/a/b.vlm"));
    EXPECT_EQ(withSuffix("/a/b.VLM", ".vlm"), fs::path("/a/b.VLM"));
    EXPECT_EQ(withSuffix("/a/b.ihm", ".vlm"), fs::path("/a/b.ihm.vlm"));
}

} // namespace
} // namespace velmora::project
