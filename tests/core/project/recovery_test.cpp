/*
 * Checks where the recovery copy of an unsaved project goes. recoveryFile derives a name beside
 * the project file, and writeRecoveryCopy writes the project with its edited program there. When
 * that fails, it writes into a fallback folder, and when both fail it returns no path. Each copy
 * is read back with CarregaProjeto, and the project in memory is checked to be unchanged.
 */
#include "core/project/recovery.h"

#include "core/project/project_commands.h"
#include "core/project/project_file.h"
#include "core/text/atomic_file.h"
#include "core/text/line_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(RecoveryFile, BesideTheProjectNeverOverIt) {
    struct Case {
        std::filesystem::path project, expected;
    };
    // The extension is replaced by ".recuperacao.vlp" whatever its case, and added when there is
    // none. A name that is only ".vlp" becomes "projeto".
    const std::vector<Case> cases = {
        {"/obras/linha.vlp", "/obras/linha.recuperacao.vlp"},
        {"/obras/LINHA.VLP", "/obras/LINHA.recuperacao.vlp"},
        {"/obras/sem-extensao", "/obras/sem-extensao.recuperacao.vlp"},
        {"/obras/.vlp", "/obras/projeto.recuperacao.vlp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recoveryFile(c.project), c.expected);
        // In each case the copy's path differs from the project's.
        EXPECT_NE(recoveryFile(c.project), c.project);
    }
}

// Where the copy goes: beside the project, else the fallback folder, else nowhere. Writing it
// changes nothing in memory: the mark, the edited program and slot 1 stay as they were.
TEST(RecoveryCopy, BesideElseTheFallbackElseNothing) {
    struct Case {
        const char* name;
        bool blockBeside, blockFallback;
        const char* where; // "beside", "fallback" or ""
    };
    for (const Case& c :
         {Case{"beside", false, false, "beside"}, Case{"fallback", true, false, "fallback"},
          Case{"nowhere", true, true, ""}}) {
        test::TempDir dir;
        project::Project p = project::novoProjetoDe({"obra", dir / "obras", "", "ZT640"});
        // Creates the project's folder for the copy beside the project; the project file itself is
        // not written.
        fs::create_directories(dir / "obras");
        p.record.modified = true;
        // A copy of slot 1 changed in one cell, so the recovery copy can be told apart from slot
        // 1.
        ladder::TPrograma edited = p.record.program(1);
        edited.logic(1).cell(1, 0).set("CNA1001010#%I0.3"); // not yet in slot 1
        const fs::path beside = recoveryFile(p.record.filePath());
        const fs::path fallback = dir / "projetos";
        if (c.blockBeside) {
            // A folder at the recovery path leaves no room for the file.
            fs::create_directories(beside); // a folder holds the name
        }
        if (c.blockFallback) {
            // A file where the fallback folder should be blocks the fallback.
            ASSERT_TRUE(text::writeFileAtomic(fallback, "x").ok);
        }
        const auto written = project::writeRecoveryCopy(p, edited, fallback);
        const std::string where = c.where;
        if (where.empty()) {
            EXPECT_FALSE(written) << c.name;
        } else {
            ASSERT_TRUE(written) << c.name;
            // In the fallback folder, the copy keeps the file name it would have had beside the
            // project.
            EXPECT_EQ(*written, where == "beside" ? beside : fallback / beside.filename())
                << c.name;
            project::Project read;
            ladder::TPrograma readEdited;
            ASSERT_TRUE(project::CarregaProjeto(*written, read, readEdited).ok) << c.name;
            EXPECT_EQ(readEdited.logic(1).cell(1, 0).text, "CNA1001010#%I0.3") << c.name;
        }
        EXPECT_TRUE(p.record.modified) << c.name;
        EXPECT_EQ(p.record.program(1).logic(1).cell(1, 0).text, "") << c.name;
        EXPECT_FALSE(fs::exists(p.record.filePath())) << c.name; // never the own file
    }
}

} // namespace
} // namespace velmora
