// Randomly generated projects survive save -> load -> save byte for byte.
#include "core/project/project_file.h"

#include "core/hmi/hmi_text.h"

#include "temp_dir.h"

#include "core/text/atomic_file.h"
#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace velmora::project {
namespace {

using ladder::TPrograma;

// Builds random projects and programs from one seed, so a failing seed can be rerun with the same
// data.
class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    // Both ends are included.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // True on about percent draws out of 100, and always true for 100.
    bool chance(int percent) { return between(1, 100) <= percent; }

    // Printable cell text, as the editor writes it: a catalogue element's first cell.
    std::string cell() {
        // Each form is a catalogue cell with placeholders: {d} becomes a digit from 0 to 7, and
        // {n} a number from 0 to 999.
        static const std::vector<std::string> forms = {
            "CNA1001000#%I0.{d}",
            "CNF1001010#%M{n}",
            "CBP1001000#%I1.{d}",
            "BOB1001000#%Q0.{d}",
            "BOS1001000#%M{n}",
            "TON1001000#%T{n}#{n}#1#1",
            "TON2001000",
            "TOF1001010#%T{n}#{n}#2#0",
            "CUP1001000#%C{n}#{n}",
            "CUD4001000",
            "CMB1001000#%MW{n}#{n}",
            "SMW1001000#%MW{n}#%MW{n}#%MW{n}",
            "JMP1001000#{n}",
            "CAL1001000#SUB{n}",
            "OPR1001000#%MW{n}:=%MW{n}+{n}",
            "CRT1001000",
            "MWW2001000",
            "PID1001000#PID {n}#0#0#0#0#0#255#%#0#255#%#0#4095"};
        std::string form = forms[static_cast<std::size_t>(between(0, int(forms.size()) - 1))];
        std::string out;
        for (std::size_t i = 0; i < form.size(); ++i) {
            if (form.compare(i, 3, "{d}") == 0) {
                out += std::to_string(between(0, 7));
                // Skips the rest of the three-character placeholder, and the loop's ++i moves past
                // its last character.
                i += 2;
            } else if (form.compare(i, 3, "{n}") == 0) {
                out += std::to_string(between(0, 999));
                i += 2;
            } else {
                out += form[i];
            }
        }
        return out;
    }

    // Free text of 1252 bytes without control characters and without `banned`.
    std::string text(int maxLength, std::string_view banned = "") {
        // The length is drawn first, then bytes are added until it is reached. A banned byte is
        // not added, and another byte is drawn in its place.
        std::string out;
        const int length = between(0, maxLength);
        while (static_cast<int>(out.size()) < length) {
            // About 85 in 100 bytes are printable ASCII and the rest fall in 160 ... 255, so no
            // byte is below 32 or in 127 ... 159.
            const char c = static_cast<char>(chance(85) ? between(32, 126) : between(160, 255));
            if (banned.find(c) == std::string_view::npos) {
                out += c;
            }
        }
        return out;
    }
    // Draws again until the text is not empty.
    std::string nonEmptyText(int maxLength, std::string_view banned = "") {
        std::string t;
        while (t.empty()) {
            t = text(maxLength, banned);
        }
        return t;
    }

    TPrograma program() {
        TPrograma p;
        // Between 1 and 12 logics, each with up to 15 cells at random columns 0 ... 19 and rows 0
        // ... 10. A cell drawn twice is simply set again.
        ladder::setLogicCount(p, between(1, 12));
        for (int q = 1; q <= p.count(); ++q) {
            auto& logic = p.logic(q);
            const int cells = between(0, 15);
            for (int i = 0; i < cells; ++i) {
                const int s = between(0, 19);
                const int r = between(0, 10);
                // Odd columns get a catalogue cell, and even columns the text "I000".
                logic.cell(s, r).set(s % 2 == 1 ? cell() : std::string("I000"));
            }
            logic.setTitle(text(50));
            std::string comment;
            const int commentLines = between(0, 3);
            for (int i = 0; i < commentLines; ++i) {
                // Comment lines are joined by CR LF, the line end the file keeps inside a comment.
                comment += (i == 0 ? text(40) : "\r\n" + text(40));
            }
            logic.setComment(comment);
            // The length test uses the comment before setComment, so only a comment that was cut
            // is checked for a trailing CR.
            if (comment.size() > ladder::kCommentCapacity &&
                logic.comment.substr(logic.comment.size() - 1) == "\r") {
                logic.comment.pop_back(); // a cut must not leave half a line end
            }
        }
        p.setName(text(50));
        return p;
    }

    Project project() {
        Project project;
        TProjeto& r = project.record;
        // Config values stay inside small ranges, and the third password is always empty.
        r.kind = chance(80) ? "LD" : "ML";
        r.model = chance(50) ? "ZT640" : "ZT 320";
        r.config = {static_cast<std::uint8_t>(between(0, 99)),
                    static_cast<std::uint8_t>(between(1, 2)),
                    static_cast<std::uint8_t>(between(1, 8)),
                    static_cast<std::uint8_t>(between(0, 99)),
                    static_cast<std::uint8_t>(between(1, 2)),
                    static_cast<std::uint8_t>(between(1, 8)),
                    {std::to_string(between(1000, 9999)), std::to_string(between(0, 9999)), ""},
                    between(0, 2)};
        project.symbols.rows.clear();
        // Symbol and comment texts leave out ';', the field separator of the table lines. About 15
        // in 100 projects have no symbols.
        const int symbols = chance(15) ? 0 : between(0, 20);
        for (int i = 0; i < symbols; ++i) {
            project.symbols.rows.push_back(
                {"%M" + std::to_string(i), text(9, ";"), nonEmptyText(30, ";")});
        }
        // The row list always ends with one empty row.
        project.symbols.rows.emplace_back();
        const int strings = chance(15) ? 0 : between(0, 10);
        for (int i = 0; i < strings; ++i) {
            project.hmiStrings.texts.push_back(text(16, ";"));
        }
        if (chance(70)) {
            const int columns = between(1, 6);
            const int rows = between(1, 8);
            // Rows are made first, then setColumns sizes each row. Row 0 holds addresses, and
            // later rows hold values, about 1 in 10 of them empty.
            project.recipes.rows.assign(static_cast<std::size_t>(rows), std::vector<std::string>());
            project.recipes.setColumns(columns);
            for (int c = 0; c < columns; ++c) {
                project.recipes.cell(c, 0) = "%MW" + std::to_string(between(0, 500));
                for (int row = 1; row < rows; ++row) {
                    project.recipes.cell(c, row) =
                        chance(90) ? std::to_string(between(0, 65535)) : "";
                }
            }
        }
        project.sharing.rows.clear();
        const int sharing = chance(20) ? 0 : between(1, 5); // an empty table keeps no row
        for (int i = 0; i < sharing; ++i) {
            // Picks one of the first seven sharing functions by index.
            const auto& f = comm::sharingFunctions()[static_cast<std::size_t>(between(0, 6))];
            project.sharing.rows.push_back({std::string(f.name), std::to_string(between(1, 99)),
                                            "00" + std::to_string(between(10, 99)), "0100", "0000",
                                            text(4, ";")});
        }
        if (chance(60)) {
            hmi::tprog_ihm& h = project.hmi;
            const int groups = between(1, 4);
            int pageNumber = 0;
            for (int g = 0; g < groups; ++g) {
                // Each group goes into one of the three group lists.
                const auto l = hmi::kGroupLists[static_cast<std::size_t>(between(0, 2))];
                hmi::tgrupo* group = hmi::appendGroup(h, l, "G" + std::to_string(g));
                for (int n = between(0, 3); n > 0; --n) {
                    // Page numbers run on across all groups. Names leave out '-', the separator in
                    // page object names such as "0-hpMenu".
                    hmi::tpagina* page = hmi::appendPage(h, *group, ++pageNumber, text(12, "-"));
                    page->setTexto(text(64, ""));
                    page->DESCRICAO = text(20, "");
                    for (int f = between(0, 3); f > 0; --f) {
                        hmi::tcampo* field = hmi::appendField(h, *page);
                        // INICIO stays within 0 ... 63, the range the HMI reader accepts.
                        field->INICIO = between(0, 63);
                        field->TAMANHO = between(1, 16);
                        field->setEndereco("%MW" + std::to_string(between(0, 999)));
                        field->S.assign(static_cast<std::size_t>(between(0, 3)), text(16, ""));
                    }
                }
            }
        }
        return project;
    }

private:
    std::mt19937 rng_;
};

// Compares the count, the name and each logic's cells, title and comment. A count mismatch ends
// the helper before the logics are compared.
void expectSameProgram(const TPrograma& a, const TPrograma& b) {
    ASSERT_EQ(a.count(), b.count());
    EXPECT_EQ(a.name, b.name);
    for (int q = 1; q <= a.count(); ++q) {
        EXPECT_TRUE(ladder::LogicasIguais(a.logic(q), b.logic(q))) << "logic " << q;
        EXPECT_EQ(a.logic(q).title, b.logic(q).title);
        EXPECT_EQ(a.logic(q).comment, b.logic(q).comment);
    }
}

TEST(RoundTrip, TwoHundredRandomProjectsAreByteIdentical) {
    test::TempDir dir;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Generator gen(seed);
        Project project = gen.project();
        TPrograma edited = gen.program();
        // Saving may change what it writes, so the values from before the save are kept and the
        // load is compared against them.
        const TPrograma generated = edited;
        const tables::SymbolTable symbols = project.symbols;
        const auto first = dir / "first.vlp";
        const auto second = dir / "second.vlp";
        ASSERT_TRUE(SalvaProjeto(first, project, edited).ok);

        Project loaded;
        TPrograma loadedEdited;
        ASSERT_TRUE(CarregaProjeto(first, loaded, loadedEdited).ok);
        expectSameProgram(loadedEdited, generated);
        EXPECT_EQ(loaded.symbols, symbols);
        EXPECT_EQ(loaded.hmiStrings, project.hmiStrings);
        EXPECT_EQ(loaded.sharing, project.sharing);
        EXPECT_EQ(loaded.record.config, project.record.config);
        // HMI programs are compared by the lines they write.
        EXPECT_EQ(hmi::LinhasIHM(loaded.hmi), hmi::LinhasIHM(project.hmi));
        // An empty top-left recipe cell makes the writer leave the section empty, so recipes are
        // only compared when that cell is filled.
        if (!project.recipes.cell(0, 0).empty()) {
            EXPECT_EQ(loaded.recipes, project.recipes);
        }

        ASSERT_TRUE(SalvaProjeto(second, loaded, loadedEdited).ok);
        const auto a = text::readFileBytes(first);
        const auto b = text::readFileBytes(second);
        ASSERT_TRUE(a && b);
        // The second save of the loaded data must match the first, byte for byte.
        ASSERT_EQ(*a, *b);
    }
}

// Empty symbol, string, recipe and sharing tables: their sections stay without lines, and a
// project read and saved unchanged is the same file, byte for byte.
TEST(RoundTrip, EmptyTablesStayEmpty) {
    test::TempDir dir;
    const auto first = dir / "empty.vlp";
    const auto second = dir / "again.vlp";
    // Every section is present with no lines, except the two ladder lines "00198P".
    const std::string plain = "#\r\n#CONFIGGERAL\r\n#\r\n#LADDER\r\n00198P\r\n00198P\r\n#\r\n"
                              "#IHM\r\n#\r\n#TABSIMB\r\n#\r\n#TABSTR\r\n#\r\n#TABREC\r\n#\r\n"
                              "#TABCOMP\r\n#\r\n";
    ASSERT_TRUE(text::writeFileAtomic(first, plain).ok);
    Project loaded;
    TPrograma edited;
    ASSERT_TRUE(CarregaProjeto(first, loaded, edited).ok);
    // An empty #TABCOMP gives no sharing rows, unlike the single empty row of a new project.
    EXPECT_TRUE(loaded.sharing.rows.empty());
    EXPECT_EQ(comm::NumeroEntradasCompartilhamento(loaded.sharing), 0);
    EXPECT_TRUE(loaded.hmiStrings.texts.empty());
    ASSERT_TRUE(SalvaProjeto(second, loaded, edited).ok);

    // Each table section of the saved file is followed directly by the next one.
    const ProjectLines saved = projectLines(loaded, edited);
    for (const char* section : {"#TABSIMB", "#TABSTR", "#TABREC", "#TABCOMP"}) {
        const auto at = std::find(saved.lines.begin(), saved.lines.end(), section);
        ASSERT_NE(at, saved.lines.end()) << section;
        ASSERT_NE(at + 1, saved.lines.end());
        EXPECT_EQ(*(at + 1), "#") << section << " holds " << *(at + 1);
    }

    Project again;
    TPrograma againEdited;
    // A second load and save must give the same bytes again.
    ASSERT_TRUE(CarregaProjeto(second, again, againEdited).ok);
    const auto third = dir / "third.vlp";
    ASSERT_TRUE(SalvaProjeto(third, again, againEdited).ok);
    const auto a = text::readFileBytes(second);
    const auto b = text::readFileBytes(third);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
}

} // namespace
} // namespace velmora::project
