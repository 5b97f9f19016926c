/*
 * Tests the settings file reader and writer and the recent-projects list. LeConfiguracoes reads a
 * file into a Settings and a Language and reports whether the file was found. parseSettings
 * applies one line at a time and returns the 1-based numbers of the lines it skipped.
 * formatSettings and GravaConfiguracoes produce the CRLF-ended lines again. AtualizaRecentes keeps
 * up to four distinct paths, newest first, and rebuilds the menu from the paths its existence
 * check accepts, with captions made by EncurtaCaminho.
 */
#include "core/project/settings.h"

#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <set>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running at the same time apart,
        // and remove_all first clears anything an earlier run with the same id left behind.
        folder_ = fs::temp_directory_path() / ("velmora-settings-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    // Removing the folder after each test means no test can read a file another one wrote.
    void TearDown() override { fs::remove_all(folder_); }
    fs::path file() const { return folder_ / "configvlm.cfg"; }
    // ASSERT_TRUE in a void helper only returns from write, but it still fails the test that
    // called it.
    void write(const std::string& bytes) { ASSERT_TRUE(text::writeFileAtomic(file(), bytes)); }
    std::string bytes() const { return text::readFileBytes(file()).value_or("<none>"); }

    fs::path folder_;
};

// A table naming `count` languages, as read at start-up before the settings.
Language languages(int count) {
    // Row 0 starts with two fixed cells, then one name per language, so languages(2) gives {"0",
    // "", "L0", "L1"}. With count 3, ParseLines accepts IDIOMA 0 to 2 and skips 3 and -1.
    Language lang;
    lang.table.rows = {{"0", ""}};
    for (int k = 0; k < count; ++k) {
        lang.table.rows[0].push_back("L" + std::to_string(k));
    }
    return lang;
}

// This is exactly what the writer produces: CRLF endings, PROJETO 04 down to 01, and MANTER LADDER
// last. That is why the round trip can compare the bytes.
const std::string kFullFile = "MODO EXIBICAO = B\r\n"
                              "PORTA DE COM = /dev/ttyUSB0\r\n"
                              "TEMPOENTREBYTES = 250\r\n"
                              "IDIOMA = 1\r\n"
                              "PROJETO 04 = /home/ana/projetos/d.vlp\r\n"
                              "PROJETO 03 = /home/ana/projetos/c.vlp\r\n"
                              "PROJETO 02 = /home/ana/projetos/b.vlp\r\n"
                              "PROJETO 01 = /home/ana/projetos/a.vlp\r\n"
                              "MANTER LADDER = TRUE\r\n";

TEST_F(SettingsFile, ReadWriteReadGivesTheSameFile) {
    // The second and third files start with an empty line because the writer gives an empty first
    // line when no display mode is set. The third puts PASTA SIMULADOR right after the time line.
    for (const std::string& original :
         {kFullFile,
          std::string("\r\nPORTA DE COM = \r\nTEMPOENTREBYTES = -3\r\nIDIOMA = 0\r\n"
                      "PROJETO 01 = /p/x.vlp\r\nMANTER LADDER = FALSE\r\n"),
          std::string("\r\nPORTA DE COM = SIMULADOR\r\nTEMPOENTREBYTES = 0\r\n"
                      "PASTA SIMULADOR = /home/ana/troca\r\nIDIOMA = 0\r\n"
                      "MANTER LADDER = FALSE\r\n")}) {
        write(original);
        Settings settings;
        Language lang = languages(2);
        // No line may be skipped, or the byte comparison below would just be checking a file that
        // lost data.
        const auto read = LeConfiguracoes(file(), settings, lang);
        EXPECT_TRUE(read.found);
        EXPECT_TRUE(read.skippedLines.empty());
        // The language is written as lang.current, the index that was just read, so it must come
        // back unchanged.
        ASSERT_TRUE(GravaConfiguracoes(file(), settings, lang.current));
        // Byte equality checks line order, spacing around "=", and CRLF all at once.
        EXPECT_EQ(bytes(), original);
        // A second read into fresh objects shows the written file carries the same values, not
        // just the same bytes.
        Settings again;
        Language lang2 = languages(2);
        EXPECT_TRUE(LeConfiguracoes(file(), again, lang2).found);
        EXPECT_EQ(again.recentes, settings.recentes);
        EXPECT_EQ(again.porta, settings.porta);
        EXPECT_EQ(again.pastaSimulador, settings.pastaSimulador);
        EXPECT_EQ(lang2.current, lang.current);
    }
}

TEST_F(SettingsFile, ReadsEverySetting) {
    write(kFullFile);
    Settings s;
    Language lang = languages(2);
    ASSERT_TRUE(LeConfiguracoes(file(), s, lang).found);
    // The mode letter "B" in kFullFile reads as SimboloEndereco.
    EXPECT_EQ(s.modoExibicao, DisplayMode::SimboloEndereco);
    EXPECT_EQ(s.porta, "/dev/ttyUSB0");
    EXPECT_EQ(s.tempoEntreBytes, 250);
    EXPECT_EQ(lang.current, 1);
    EXPECT_TRUE(s.manterLadder);
    // recentes[0] comes from PROJETO 01 and recentes[3] from PROJETO 04, even though the file
    // lists 04 first.
    EXPECT_EQ(s.recentes[0], "/home/ana/projetos/a.vlp");
    EXPECT_EQ(s.recentes[3], "/home/ana/projetos/d.vlp");
    // Start-up inserts each line's entry on top, the placeholder stays below them.
    ASSERT_EQ(s.recentMenu.size(), 5u);
    EXPECT_EQ(s.recentMenu[0].path, "/home/ana/projetos/a.vlp");
    // The menu caption is the path shortened by EncurtaCaminho, while path keeps the full text.
    EXPECT_EQ(s.recentMenu[0].caption, "/home/.../projetos/a.vlp");
    EXPECT_EQ(s.recentMenu[3].path, "/home/ana/projetos/d.vlp");
    // With four entries the menu has five items, and the placeholder is the last.
    EXPECT_EQ(s.recentMenu[4], recentPlaceholder());
}

TEST_F(SettingsFile, MissingFileKeepsTheValuesWhenNeverSet) {
    Settings s;
    Language lang = languages(2);
    // A missing file reports found false and leaves every value as it was.
    EXPECT_FALSE(LeConfiguracoes(file(), s, lang).found);
    EXPECT_EQ(s.modoExibicao, DisplayMode::None);
    EXPECT_EQ(s.porta, "");
    EXPECT_EQ(s.pastaSimulador, "");
    EXPECT_EQ(s.tempoEntreBytes, 0);
    EXPECT_EQ(lang.current, 0);
    EXPECT_FALSE(s.manterLadder);
    // With no recent projects, the menu holds only the placeholder.
    EXPECT_EQ(s.recentMenu, std::vector<RecentMenuItem>{recentPlaceholder()});
    // No mode set still ticks the address item, the same as Endereco.
    EXPECT_TRUE(displayModeChecks(s.modoExibicao).miExibeEndereco);
    ASSERT_TRUE(GravaConfiguracoes(file(), s, lang.current));
    // Default values give the empty mode line, an empty port, no PASTA SIMULADOR line and no
    // PROJETO lines.
    EXPECT_EQ(bytes(), "\r\nPORTA DE COM = \r\nTEMPOENTREBYTES = 0\r\nIDIOMA = 0\r\n"
                       "MANTER LADDER = FALSE\r\n");
}

// Expected state after parsing lines. skipped holds the 1-based numbers of the lines parseSettings
// reported.
struct LineCase {
    const char* what;
    std::vector<std::string> lines;
    DisplayMode mode;
    std::string port;
    int time;
    int language;
    bool keep;
    std::vector<int> skipped;
};

// Failure messages name the case.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.what;
}

class ParseLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ParseLines, AppliesWhatItUnderstandsAndGoesOn) {
    const auto& c = GetParam();
    Settings s;
    // Three languages, so IDIOMA values 0, 1 and 2 are accepted.
    Language lang = languages(3);
    const auto result = parseSettings(c.lines, s, lang);
    EXPECT_EQ(s.modoExibicao, c.mode) << c.what;
    EXPECT_EQ(s.porta, c.port) << c.what;
    EXPECT_EQ(s.tempoEntreBytes, c.time) << c.what;
    EXPECT_EQ(lang.current, c.language) << c.what;
    EXPECT_EQ(s.manterLadder, c.keep) << c.what;
    EXPECT_EQ(result.skippedLines, c.skipped) << c.what;
}

// The cases show these rules. An unknown mode letter keeps the earlier mode, so E then X leaves
// Endereco. Only upper-case TRUE sets manterLadder. A number with trailing text, an empty number,
// or one too large for int is skipped, and later lines still apply. "garbage" is reported, while
// empty lines, lines starting with "=", and "IDIOMA=1" without spaces are neither applied nor
// reported. Unknown keys are ignored without a report.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseLines,
    ::testing::Values(
        LineCase{"only the language", {"IDIOMA = 1"}, DisplayMode::None, "", 0, 1, false, {}},
        LineCase{"modes", {"MODO EXIBICAO = S"}, DisplayMode::Simbolo, "", 0, 0, false, {}},
        LineCase{"unknown mode changes nothing",
                 {"MODO EXIBICAO = E", "MODO EXIBICAO = X"},
                 DisplayMode::Endereco,
                 "",
                 0,
                 0,
                 false,
                 {}},
        LineCase{"lower-case TRUE leaves the button up",
                 {"MANTER LADDER = true"},
                 DisplayMode::None,
                 "",
                 0,
                 0,
                 false,
                 {}},
        LineCase{"bad numbers are skipped, reading goes on",
                 {"TEMPOENTREBYTES = 12x", "IDIOMA = ", "TEMPOENTREBYTES = 99999999999",
                  "PORTA DE COM = SIMULADOR", "IDIOMA = 2"},
                 DisplayMode::None,
                 "SIMULADOR",
                 0,
                 2,
                 false,
                 {1, 2, 3}},
        LineCase{"language index naming no language",
                 {"IDIOMA = 3", "IDIOMA = -1"},
                 DisplayMode::None,
                 "",
                 0,
                 0,
                 false,
                 {1, 2}},
        LineCase{"lines without = and = first",
                 {"", "garbage", "=", "= 5", "IDIOMA=1", "TEMPOENTREBYTES = 7"},
                 DisplayMode::None,
                 "",
                 7,
                 0,
                 false,
                 {2}},
        LineCase{"value cut short", {"PORTA DE COM ="}, DisplayMode::None, "", 0, 0, false, {}},
        LineCase{"unknown keys ignored",
                 {"COR = AZUL", "MANTER LADDER = TRUE"},
                 DisplayMode::None,
                 "",
                 0,
                 0,
                 true,
                 {}}));

TEST(Settings, PortHoldsADevicePathOfAHundredCharacters) {
    Settings s;
    // A default Language has no table loaded.
    Language lang;
    // 18 characters of prefix plus 120 make 138, and only the first 100 are kept without the line
    // being reported.
    const std::string longPath = "/dev/serial/by-id/" + std::string(120, 'x');
    EXPECT_TRUE(parseSettings({"PORTA DE COM = " + longPath}, s, lang).skippedLines.empty());
    EXPECT_EQ(s.porta.size(), 100u);
    EXPECT_EQ(s.porta, longPath.substr(0, 100));
}

TEST(Settings, LanguageIndexIsTakenAsItIsWhenTheTableWasNotRead) {
    Settings s;
    Language lang;
    // With no table read there is nothing to check the index against, so 4 is taken as it is.
    EXPECT_TRUE(parseSettings({"IDIOMA = 4"}, s, lang).skippedLines.empty());
    EXPECT_EQ(lang.current, 4);
}

TEST(Settings, BadLineDoesNotLoseTheRecentList) {
    Settings s;
    Language lang = languages(1);
    EXPECT_EQ(parseSettings({"IDIOMA = x", "PROJETO 01 = /p/a.vlp"}, s, lang).skippedLines,
              std::vector<int>{1});
    EXPECT_EQ(s.recentes[0], "/p/a.vlp");
    const auto lines = formatSettings(s, lang.current);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "PROJETO 01 = /p/a.vlp"), lines.end());
}

TEST(Settings, WriterKeepsEveryValueOnItsOwnLine) {
    Settings s;
    // Each value holds a newline. The port is written only up to the newline, so "IDIOMA = 9"
    // never becomes a line of its own.
    s.porta = "/dev/tty\nIDIOMA = 9";
    s.recentes[0] = "/p/a\nb.vlp";
    s.recentes[1] = "/p/ok.vlp";
    const auto lines = formatSettings(s, 0);
    // recentes[0] has no PROJETO 01 line at all, while recentes[1] is still written as PROJETO 02.
    // The empty first line is the unset mode.
    EXPECT_EQ(lines, (std::vector<std::string>{"", "PORTA DE COM = /dev/tty", "TEMPOENTREBYTES = 0",
                                               "IDIOMA = 0", "PROJETO 02 = /p/ok.vlp",
                                               "MANTER LADDER = FALSE"}));
}

TEST(Settings, DisplayModeTextsAndChecks) {
    struct Case {
        DisplayMode mode;
        std::string_view text;
        bool endereco, simbolo, ambos;
    };
    // None and Endereco tick the same menu item, but None has an empty text.
    const std::vector<Case> cases = {
        {DisplayMode::None, "", true, false, false},
        {DisplayMode::Endereco, "ENDERECO", true, false, false},
        {DisplayMode::Simbolo, "SIMBOLO", false, true, false},
        {DisplayMode::SimboloEndereco, "SIMBOLOENDERECO", false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayModeText(c.mode), c.text);
        const auto checks = displayModeChecks(c.mode);
        EXPECT_EQ(checks.miExibeEndereco, c.endereco) << c.text;
        EXPECT_EQ(checks.miExibeSimbolo, c.simbolo) << c.text;
        EXPECT_EQ(checks.miEnderecoSimbolo, c.ambos) << c.text;
    }
}

TEST(RecentProjects, ListUpdates) {
    struct Case {
        const char* what;
        std::vector<std::string> saves;
        std::array<std::string, 4> entries;
    };
    // A repeated path moves to the top with no duplicate, and a fifth distinct path drops the
    // oldest. For example, saving 1 to 4 gives 4, 3, 2, 1, and saving 1 again gives 1, 4, 3, 2.
    const std::vector<Case> cases = {
        {"A, B, A gives A, B",
         {"/p/A.vlp", "/p/B.vlp", "/p/A.vlp"},
         {"/p/A.vlp", "/p/B.vlp", "", ""}},
        {"five saves keep four",
         {"/p/1.vlp", "/p/2.vlp", "/p/3.vlp", "/p/4.vlp", "/p/5.vlp"},
         {"/p/5.vlp", "/p/4.vlp", "/p/3.vlp", "/p/2.vlp"}},
        {"the oldest moves to the top",
         {"/p/1", "/p/2", "/p/3", "/p/4", "/p/1"},
         {"/p/1", "/p/4", "/p/3", "/p/2"}},
        {"same twice", {"/p/A", "/p/A"}, {"/p/A", "", "", ""}},
    };
    for (const auto& c : cases) {
        Settings s;
        for (const auto& p : c.saves) {
            // The existence check accepts every path, so each save is stored.
            EXPECT_TRUE(AtualizaRecentes(s, p, [](const std::string&) { return true; }));
        }
        EXPECT_EQ(s.recentes, c.entries) << c.what;
    }
}

TEST(RecentProjects, MenuShowsExistingEntriesMostRecentFirst) {
    Settings s;
    Language lang;
    // Parsing fills recentes[0] with a.vlp and recentes[1] with gone.vlp.
    EXPECT_TRUE(parseSettings({"PROJETO 02 = /p/gone.vlp", "PROJETO 01 = /p/a.vlp"}, s, lang)
                    .skippedLines.empty());
    // Two entries plus the placeholder, because parsing builds the menu without the existence
    // check.
    ASSERT_EQ(s.recentMenu.size(), 3u); // start-up does not look at the files
    const std::set<std::string> present = {"/p/a.vlp", "/p/Fabrica/Linha2/Maquina/b.vlp"};
    const auto exists = [&](const std::string& p) { return present.count(p) > 0; };
    // After the save, the list is b.vlp, a.vlp, gone.vlp. The menu keeps only the two paths that
    // exist and drops the placeholder.
    ASSERT_TRUE(AtualizaRecentes(s, "/p/Fabrica/Linha2/Maquina/b.vlp", exists));
    EXPECT_EQ(s.recentes[2], "/p/gone.vlp");
    ASSERT_EQ(s.recentMenu.size(), 2u);
    EXPECT_EQ(s.recentMenu[0].caption, EncurtaCaminho("/p/Fabrica/Linha2/Maquina/b.vlp"));
    EXPECT_EQ(s.recentMenu[0].path, "/p/Fabrica/Linha2/Maquina/b.vlp");
    EXPECT_EQ(s.recentMenu[1].caption, "/.../a.vlp");
    EXPECT_EQ(s.recentMenu[1].path, "/p/a.vlp");
    EXPECT_FALSE(s.recentMenu[0].placeholder || s.recentMenu[1].placeholder);
}

TEST(RecentProjects, PathsThatCannotBeStoredAreRefused) {
    Settings s;
    const auto any = [](const std::string&) { return true; };
    // Empty paths and paths with a newline are refused, and the list stays empty.
    EXPECT_FALSE(AtualizaRecentes(s, "", any));
    EXPECT_FALSE(AtualizaRecentes(s, "/p/a\nb.vlp", any));
    EXPECT_EQ(s.recentes, (std::array<std::string, 4>{}));
    EXPECT_TRUE(AtualizaRecentes(s, "/p/" + std::string(150, 'x'), any));
    // 153 characters are kept whole. 5000 are cut to kPathCapacity.
    EXPECT_EQ(s.recentes[0].size(), 153u); // a whole Linux path
    EXPECT_TRUE(AtualizaRecentes(s, "/p/" + std::string(5000, 'x'), any));
    EXPECT_EQ(s.recentes[0].size(), Settings::kPathCapacity);
}

TEST(EncurtaCaminho, ShortensTheMiddleFolders) {
    struct Case {
        std::string path, caption;
    };
    // A name with no slash, and the empty string, come back unchanged. Every other case gets "..."
    // after its leading folders, even when no folder is removed.
    const std::vector<Case> cases = {
        {"D:/Projetos/Fabrica/Linha2/Maquina/prog.vlp", "D:/Projetos/Fabrica/.../Maquina/prog.vlp"},
        {"D:/a/b/prog.vlp", "D:/a/.../b/prog.vlp"},
        {"D:/prog.vlp", "D:/.../prog.vlp"},
        {"/home/ana/projetos/fabrica/linha2/maquina/prog.vlp",
         "/home/ana/projetos/.../linha2/maquina/prog.vlp"},
        {"/x.vlp", "/.../x.vlp"},
        {"prog.vlp", "prog.vlp"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncurtaCaminho(c.path), c.caption) << c.path;
    }
    // The first caption comes to exactly 40 characters.
    EXPECT_EQ(EncurtaCaminho("D:/Projetos/Fabrica/Linha2/Maquina/prog.vlp").size(), 40u);
}

} // namespace
} // namespace velmora
