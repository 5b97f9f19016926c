/*
 * Tests the language file. parseLanguageTable accepts only ';'-separated rows with as many fields
 * as the header row, reports the first bad line, and leaves the target table untouched on failure.
 * Writing with GravaIdiomas and reading back with CarregaIdiomas must give the same rows and exact
 * bytes, and a text holding ';' or a line break is refused without changing the file already on
 * disk. loadLanguageAtStartup resets the edit counters, and on a missing or malformed file shows
 * one plain prompt and returns false.
 */
#include "core/lang/language_file.h"

#include "core/text/line_file.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() {
        // The process id plus a per-process counter give each folder its own name, so folders in
        // one run and in parallel test processes don't collide. remove_all clears anything left
        // over from an earlier run.
        path_ = fs::temp_directory_path() /
                ("velmora-lang-" + std::to_string(::getpid()) + "-" + std::to_string(next_++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    // An inline static member is shared by every TempFolder without needing a definition outside
    // the class.
    static inline int next_ = 0;
    fs::path path_;
};

struct ParseCase {
    const char* what;
    std::string bytes;
    bool ok;
    // 0 when parsing succeeds, or when the failure is not tied to a line (an empty file, or a
    // header without a language column).
    int badLine;
    std::size_t rows;
};

// Failure messages name the case.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.what;
}

class ParseLanguage : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLanguage, AcceptsRowsOfEqualWidthOnly) {
    const auto& c = GetParam();
    LanguageTable table;
    // A sentinel row: on failure it must still be the only row, which shows the parser writes
    // nothing.
    table.rows = {{"untouched"}};
    const auto result = parseLanguageTable(c.bytes, table);
    EXPECT_EQ(result.ok, c.ok) << c.what << ": " << result.reason;
    EXPECT_EQ(result.badLine, c.badLine) << c.what;
    if (c.ok) {
        EXPECT_EQ(table.rows.size(), c.rows) << c.what;
    } else {
        ASSERT_EQ(table.rows.size(), 1u) << c.what;
        EXPECT_EQ(table.rows[0][0], "untouched") << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseLanguage,
    ::testing::Values(
        ParseCase{"writer's form", "0;;Pt;En;\r\n1;menu;Abrir;Open;\r\n", true, 0, 2},
        ParseCase{"no final ;", "0;;Pt;En\r\n1;menu;Abrir;Open\r\n", true, 0, 2},
        ParseCase{"empty fields count", "0;;Pt;\r\n1;;;\r\n2;x;;\r\n", true, 0, 3},
        ParseCase{"LF only, no final line end", "0;;Pt;\n1;a;b;", true, 0, 2},
        ParseCase{"trailing empty lines ignored", "0;;Pt;\r\n1;a;b;\r\n\r\n\r\n", true, 0, 2},
        ParseCase{"a row with an extra field", "0;;Pt;\r\n1;a;b;c;\r\n2;a;b;\r\n", false, 2, 0},
        ParseCase{"a short row", "0;;Pt;En;\r\n1;a;b;c;\r\n2;a;b;\r\n", false, 3, 0},
        ParseCase{"an empty line inside", "0;;Pt;\r\n\r\n2;a;b;\r\n", false, 2, 0},
        ParseCase{"empty file", "", false, 0, 0},
        ParseCase{"header without language", "0;x;\r\n1;y;\r\n", false, 0, 0}));

TEST(LanguageFile, WriteThenReadGivesTheSameTableAndBytes) {
    TempFolder folder;
    LanguageTable table;
    // The non-ASCII bytes must survive both write and read unchanged, as the exact-bytes check
    // below requires.
    table.rows = {{"0", "", "Portugu\xEAs", "English"},
                  {"1", "menu Projeto", "&Projeto", "&Project"},
                  {"2", "", "", ""},
                  {"3", "box", "Arquivo [0] n\xE3o encontrado", "File [0] not found"}};
    const fs::path file = folder.path() / "ConfigIdiomas.txt";
    ASSERT_TRUE(GravaIdiomas(file, table));
    const auto bytes = text::readFileBytes(file);
    ASSERT_TRUE(bytes);
    // Every row is written with a final ';' and CRLF, and an empty field leaves nothing between
    // its semicolons.
    EXPECT_EQ(*bytes, "0;;Portugu\xEAs;English;\r\n1;menu Projeto;&Projeto;&Project;\r\n"
                      "2;;;;\r\n3;box;Arquivo [0] n\xE3o encontrado;File [0] not found;\r\n");
    LanguageTable back;
    ASSERT_TRUE(CarregaIdiomas(file, back));
    EXPECT_EQ(back.rows, table.rows);
}

TEST(LanguageFile, RefusesToWriteATextThatWouldBreakTheFile) {
    TempFolder folder;
    const fs::path file = folder.path() / "ConfigIdiomas.txt";
    LanguageTable good;
    good.rows = {{"0", "", "Pt"}, {"1", "", "ok"}};
    // A good file is written first, so reading it back after the refused writes shows that a
    // refusal leaves the file intact.
    ASSERT_TRUE(GravaIdiomas(file, good));
    for (const std::string bad : {"a;b", "a\nb", "a\rb"}) {
        LanguageTable table = good;
        table.rows[1][2] = bad;
        const auto result = GravaIdiomas(file, table);
        EXPECT_FALSE(result) << bad;
        EXPECT_FALSE(result.error.empty());
    }
    LanguageTable back;
    ASSERT_TRUE(CarregaIdiomas(file, back));
    EXPECT_EQ(back.rows, good.rows);
}

TEST(LanguageFile, StartupShowsTheFailureAndGoesOn) {
    TempFolder folder;
    struct Case {
        const char* what;
        std::optional<std::string> bytes; // nullopt: no file
        bool ok;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, false},
        {"unequal rows", std::string("0;;Pt;\r\n1;a;\r\n"), false},
        {"good", std::string("0;;Pt;En;\r\n1;a;b;c;\r\n"), true},
    };
    for (const auto& c : cases) {
        const fs::path file = folder.path() / "ConfigIdiomas.txt";
        // Removing the file first keeps one case's file from leaking into the next, and leaves it
        // absent for the missing case.
        fs::remove(file);
        if (c.bytes) {
            ASSERT_TRUE(text::writeFileAtomic(file, *c.bytes));
        }
        Language lang;
        // Nonzero starting values show that startup resets both counters, whether loading succeeds
        // or fails.
        lang.edited = 3;
        lang.comparison = 2;
        test::ScriptedPrompts prompts;
        EXPECT_EQ(loadLanguageAtStartup(file, lang, prompts), c.ok) << c.what;
        EXPECT_EQ(lang.edited, 0);
        EXPECT_EQ(lang.comparison, 0);
        if (c.ok) {
            EXPECT_TRUE(prompts.shown.empty()) << c.what;
            // With the header "0;;Pt;En;" and the row "1;a;b;c;", text(1) is "b", the first
            // language column of row 1.
            EXPECT_EQ(lang.text(1), "b");
        } else {
            ASSERT_EQ(prompts.shown.size(), 1u) << c.what;
            EXPECT_EQ(prompts.shown[0].kind, Prompts::Kind::Plain);
            EXPECT_EQ(prompts.shown[0].text, "Falha na abertura do arquivo de Idiomas");
            // After a failed load, a text reads as the placeholder shown here rather than as an
            // empty string.
            EXPECT_EQ(lang.text(1), " [1 ] com Falha") << c.what;
        }
    }
}

} // namespace
} // namespace velmora
