// velmora-cli symbols and recipes on the example project tabelas.vlp, and check listing what
// a download could not send of a recipe table.
#include "cli/cli.h"
#include "run_cli.h"

#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

const std::string kExample = std::string(VELMORA_DATA_DIR) + "/examples/tabelas.vlp";

// The symbol table of tabelas.vlp as printed, in stored order, one ADDRESS;SYMBOL;COMMENT row per
// line.
const std::string kSymbols = "%I0.0;PARTIDA;Botao de partida\n"
                             "%I0.1;PARADA;Botao de parada\n"
                             "%M10;LIGADO;Motor ligado\n"
                             "%Q0.0;MOTOR;Contator do motor\n"
                             "%MW10;VELOC;Velocidade em rpm\n"
                             "%MW11;TEMPO;Tempo de ciclo\n";

// Every usage error of symbols must print exactly this on stderr.
const std::string kSymbolsUsage =
    "usage: velmora-cli symbols FILE.vlp [--row ADDRESS SYMBOL COMMENT]... [--insert-all] "
    "[--sort address|symbol] [--out OUT.vlp]\n";

class TableCommands : public ::testing::Test {
protected:
    // mkdtemp swaps the XXXXXX for a unique name in place, so it needs the writable buffer from
    // pattern.data(); nullptr means the directory was not made.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-tabcli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    // Removes the directory and everything the test wrote into it, including any --out files.
    void TearDown() override { fs::remove_all(dir); }
    // Puts the command first, then the shipped map, the language file and this test's own home,
    // and only then the test's arguments.
    test::Run cli(const std::string& command, std::vector<std::string> args) {
        args.insert(args.begin(),
                    {command, "--map", std::string(VELMORA_DATA_DIR) + "/Enderecos.txt", "--lang",
                     std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt", "--home", dir.string()});
        return test::run(args);
    }
    fs::path dir;
};

// name labels the case; args come after the project path; status, out and err must match exactly.
struct SymbolsCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

// Lets gtest print a case by its name rather than by its raw bytes.
void PrintTo(const SymbolsCase& c, std::ostream* os) {
    *os << c.name;
}

class SymbolsCommand : public TableCommands, public ::testing::WithParamInterface<SymbolsCase> {};

TEST_P(SymbolsCommand, PrintsTheTableAfterTheRules) {
    const SymbolsCase& c = GetParam();
    std::vector<std::string> args{kExample};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const test::Run r = cli("symbols", args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
}

// RowAdded turns "m20" into "%M20" and upper-cases the symbol, cutting it to nine characters:
// "bomba d'agua" becomes "BOMBA D'A". In RowRefusedWhole, the first row breaks two rules and the
// second repeats an existing address, so there are three messages, exit 1, and the table is
// printed unchanged. Address sort puts %Q before %M, so it is not plain text order. BadSort,
// RowShort (--row needs three values) and Unknown exit 2 with only the usage text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolsCommand,
    ::testing::Values(
        SymbolsCase{"AsStored", {}, 0, kSymbols, ""},
        SymbolsCase{"RowAdded",
                    {"--row", "m20", "bomba d'agua", "Bomba d\xC3\xA1gua"},
                    0,
                    kSymbols + "%M20;BOMBA D'A;Bomba d\xC3\xA1gua\n",
                    ""},
        SymbolsCase{"RowRefusedWhole",
                    {"--row", "m20", "M10", "x;y", "--row", "%m10", "OUTRO", ""},
                    1,
                    kSymbols,
                    "velmora-cli: O s\xC3\xAD"
                    "mbolo n\xC3\xA3o pode ser um operando.\n"
                    "velmora-cli: O texto n\xC3\xA3o pode conter \";\" nem quebras de linha ou "
                    "caracteres de controle\n"
                    "velmora-cli: Este endere\xC3\xA7o j\xC3\xA1 existe na tabela.\n"},
        SymbolsCase{"SortBySymbol",
                    {"--sort", "symbol"},
                    0,
                    "%M10;LIGADO;Motor ligado\n"
                    "%Q0.0;MOTOR;Contator do motor\n"
                    "%I0.1;PARADA;Botao de parada\n"
                    "%I0.0;PARTIDA;Botao de partida\n"
                    "%MW11;TEMPO;Tempo de ciclo\n"
                    "%MW10;VELOC;Velocidade em rpm\n",
                    ""},
        SymbolsCase{"InsertAllThenSortByAddress",
                    {"--row", "q0.7", "", "", "--insert-all", "--sort", "address"},
                    0,
                    "%I0.0;PARTIDA;Botao de partida\n"
                    "%I0.1;PARADA;Botao de parada\n"
                    "%Q0.0;MOTOR;Contator do motor\n"
                    "%Q0.7;;\n"
                    "%M10;LIGADO;Motor ligado\n"
                    "%MW10;VELOC;Velocidade em rpm\n"
                    "%MW11;TEMPO;Tempo de ciclo\n",
                    ""},
        SymbolsCase{"BadSort", {"--sort", "comment"}, 2, "", kSymbolsUsage},
        SymbolsCase{"RowShort", {"--row", "m1", "A"}, 2, "", kSymbolsUsage},
        SymbolsCase{"Unknown", {"--summary"}, 2, "", kSymbolsUsage}),
    [](const auto& info) { return std::string(info.param.name); });

// With no file, symbols prints usage and exits 2. A missing project for recipes exits 2 with
// nothing on stdout and the file name in stderr.
TEST_F(TableCommands, UsageAndLoadErrorsExitTwo) {
    test::Run r = cli("symbols", {});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("usage: velmora-cli symbols FILE.vlp", 0), 0u) << r.err;
    r = cli("recipes", {(dir / "none.vlp").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("none.vlp"), std::string::npos) << r.err;
}

// --out writes the edited project to a new path; listing that file shows the added row after the
// stored ones.
TEST_F(TableCommands, SymbolsOutSavesTheProject) {
    const fs::path out = dir / "novo.vlp";
    test::Run r = cli("symbols", {kExample, "--row", "m30", "BOMBA", "", "--out", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    r = cli("symbols", {out.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kSymbols + "%M30;BOMBA;\n");
    // Refused everything: still the same file as before the run.
    r = cli("symbols", {out.string(), "--row", "%M30", "", "", "--out", out.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(cli("symbols", {out.string()}).out, kSymbols + "%M30;BOMBA;\n");
    // An --out path inside folders that do not exist exits 2.
    r = cli("symbols", {kExample, "--out", (dir / "no" / "such" / "x.vlp").string()});
    EXPECT_EQ(r.status, 2);
}

// The first output line lists the column operands, and each following line is one recipe; every
// value ends with ";". --summary gives the number of columns, recipes and how many recipes fit;
// with 3 columns, 682 fit.
TEST_F(TableCommands, RecipesApplyTheWindowRules) {
    test::Run r = cli("recipes", {kExample});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "%MW10;%MW11;%MW12;\n1200;30;5;\n1500;25;8;\n1800;20;10;\n");
    r = cli("recipes", {kExample, "--summary"});
    EXPECT_EQ(r.out, "columns 3\nrecipes 3\nfit 682\n");

    // mb5 is refused as a byte operand and mw5 becomes a fourth column, so the stored recipes gain
    // an empty fourth field. "1,2,3,4" is kept. 70000 is over 65535. "1,2,3,4,5" has five values
    // for four columns. "9,,8" is kept with an empty middle and padded. The errors come in
    // argument order, and the valid edits still apply, with exit 1.
    r = cli("recipes", {kExample, "--operand", "mb5", "--operand", "mw5", "--recipe", "1,2,3,4",
                        "--recipe", "70000", "--recipe", "1,2,3,4,5", "--recipe", "9,,8"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "%MW10;%MW11;%MW12;%MW5;\n1200;30;5;;\n1500;25;8;;\n1800;20;10;;\n"
                     "1;2;3;4;\n9;;8;;\n");
    EXPECT_EQ(r.err, "velmora-cli: O operando da receita deve ser do tipo word.\n"
                     "velmora-cli: O valor deve ser um n\xC3\xBAmero de 0 a 65535.\n"
                     "velmora-cli: A receita tem mais valores do que a tabela tem colunas.\n");
}

TEST_F(TableCommands, RecipesBeyondTheFigureAreRefused) {
    // 123 columns: 16 recipes fit.
    std::vector<std::string> args{kExample};
    // 3 stored columns plus 120 new ones give 123; 3 stored recipes plus 14 new ones would give
    // 17, one more than fit, so exactly one recipe is refused.
    for (int i = 0; i < 120; ++i) {
        args.insert(args.end(), {"--operand", "mw" + std::to_string(100 + i)});
    }
    for (int i = 0; i < 14; ++i) {
        args.insert(args.end(), {"--recipe", std::to_string(i)});
    }
    args.push_back("--summary");
    test::Run r = cli("recipes", args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "columns 123\nrecipes 16\nfit 16\n");
    EXPECT_EQ(r.err, "velmora-cli: N\xC3\xA3o cabem mais receitas: no m\xC3\xA1ximo 16.\n");
    // One extra column makes 4, and the figure that fits drops from 682 to 511.
    r = cli("recipes", {kExample, "--operand", "mw1", "--recipe", "1", "--summary"});
    EXPECT_EQ(r.out, "columns 4\nrecipes 4\nfit 511\n");
}

TEST_F(TableCommands, CheckListsABadRecipeTable) {
    const fs::path plain = dir / "plain.vlp";
    // The plain copy is the reference file; it must check clean with status 0 before the broken
    // copy is tested.
    ASSERT_EQ(cli("convert", {kExample, plain.string(), "--plain"}).status, 0);
    auto bytes = text::readFileBytes(plain);
    ASSERT_TRUE(bytes);
    std::string t = *bytes;
    const auto at = t.find("%MW10;%MW11;%MW12;\r\n1200;");
    ASSERT_NE(at, std::string::npos);
    // Changes the second column into the byte operand %MB11 and makes the first recipe's first
    // value 70000, so check should report exactly two errors.
    t.replace(at, 24, "%MW10;%MB11;%MW12;\r\n70000;");
    const fs::path bad = dir / "bad.vlp";
    // Binary mode keeps the \r\n line ends of the plain file as they are.
    std::ofstream(bad, std::ios::binary) << t;
    const test::Run good = cli("check", {plain.string()});
    EXPECT_EQ(good.status, 0) << good.out;
    const test::Run r = cli("check", {bad.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Coluna 2 da tabela de receitas: \"%MB11\" n\xC3\xA3o \xC3\xA9 um "
                         "operando word v\xC3\xA1lido deste controlador.\n"
                         "Receita 1, coluna 1: \"70000\" n\xC3\xA3o \xC3\xA9 um n\xC3\xBAmero de "
                         "0 a 65535.\n"),
              std::string::npos)
        << r.out;
    // The closing summary counts the two errors and no warnings.
    EXPECT_NE(r.out.find(": 2 erro(s), 0 aviso(s).\n"), std::string::npos) << r.out;
}

} // namespace
} // namespace velmora::cli
