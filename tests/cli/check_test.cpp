// velmora-cli check: clean example projects, and a project with one logic for each kind of
// error (check_errors.vlp) listed with its logic number and message.
#include "cli/cli.h"
#include "run_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

// A start-up folder of its own for each run, so that only what a test writes there (the
// chosen language) counts.
class Home {
public:
    Home() {
        std::string pattern = (fs::temp_directory_path() / "velmora-check-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~Home() { fs::remove_all(path_); }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;
    // The language index the program keeps in its settings file.
    void chooseLanguage(int index) {
        // The stream is a temporary that is closed at the end of this statement, so the settings
        // file is complete before check reads it.
        std::ofstream(path_ / "configvlm.cfg", std::ios::binary) << "IDIOMA = " << index << "\r\n";
    }
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

// The command name, the shipped map, the language table and the home folder go before the caller's
// arguments, so check({"x.vlp"}, home) runs "check --map DATA/Enderecos.txt --lang
// DATA/ConfigIdiomas.txt --home HOME x.vlp".
test::Run check(std::vector<std::string> args, const Home& home) {
    args.insert(args.begin(),
                {"check", "--map", std::string(VELMORA_DATA_DIR) + "/Enderecos.txt", "--lang",
                 std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt", "--home", home.path()});
    return test::run(args);
}

// The Home lives only as long as this run and is removed when the call returns.
test::Run check(std::vector<std::string> args) {
    const Home home;
    return check(std::move(args), home);
}

const std::string kCliDir = std::string(VELMORA_CLI_TEST_DIR) + "/";

// The size and checksum are compared as text, in the form the summary line prints them.
struct CleanCase {
    const char* name;
    std::string path;
    const char* size;
    const char* checksum;
};

// Failure messages name the case.
void PrintTo(const CleanCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckClean : public ::testing::TestWithParam<CleanCase> {};

// The output must be the summary line and nothing more; for tabelas it reads "Tamanho 23 de 8704
// bytes, checksum 3F: 0 erro(s), 0 aviso(s).\n".
TEST_P(CheckClean, Downloadable) {
    const test::Run r = check({GetParam().path});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, std::string("Tamanho ") + GetParam().size + " de 8704 bytes, checksum " +
                         GetParam().checksum + ": 0 erro(s), 0 aviso(s).\n");
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CheckClean,
    ::testing::Values(
        CleanCase{"tabelas", std::string(VELMORA_DATA_DIR) + "/examples/tabelas.vlp", "23", "3F"},
        CleanCase{"temporizadores", std::string(VELMORA_DATA_DIR) + "/examples/temporizadores.vlp",
                  "51", "7D"},
        CleanCase{"maquina", std::string(VELMORA_DATA_DIR) + "/examples/maquina.vlp", "97", "F3"},
        CleanCase{"compile_example", kCliDir + "compile_example.vlp", "111", "91"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every example the program ships, whatever it is named: downloadable, no error, no warning.
TEST(Check, EveryShippedExampleIsDownloadableWithoutWarning) {
    // The count keeps the test from passing when the folder holds no .vlp file.
    int examples = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VELMORA_DATA_DIR) / "examples")) {
        if (entry.path().extension() != ".vlp") {
            continue;
        }
        ++examples;
        const test::Run r = check({entry.path().string()});
        EXPECT_EQ(r.status, 0) << entry.path() << "\n" << r.out << r.err;
        EXPECT_EQ(r.err, "") << entry.path();
        // One line only, the summary, with no error and no warning.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << entry.path() << "\n" << r.out;
        EXPECT_NE(r.out.find(": 0 erro(s), 0 aviso(s).\n"), std::string::npos) << r.out;
    }
    // At least three .vlp files must have been found, the same number the clean cases above name.
    EXPECT_GE(examples, 3);
}

TEST(Check, EveryKindOfErrorWithItsLogic) {
    const test::Run r = check({kCliDir + "check_errors.vlp"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    const char* const expected[] = {
        "L\u00f3gica 002: Existe um elemento sem operando na l\u00f3gica.\n",
        "L\u00f3gica 003: Existe um elemento sem liga\u00e7\u00e3o na l\u00f3gica.\n",
        "L\u00f3gica 004: A segunda entrada do contador n\u00e3o est\u00e1 ligada.\n",
        "L\u00f3gica 009: O operando %T3 est\u00e1 repetido na l\u00f3gica 9\n",
        "L\u00f3gica 005: O operando %Q0.0 est\u00e1 repetido na l\u00f3gica 5\n",
        "L\u00f3gica 006: O endere\u00e7o %M1 possui instru\u00e7\u00e3o de Set, mas "
        "n\u00e3o possui instru\u00e7\u00e3o de Reset\n",
        "L\u00f3gica 007: N\u00e3o \u00e9 poss\u00edvel traduzir %Q99.0 na instru\u00e7\u00e3o "
        "AND(%I0.5,1,%Q99.0).\n",
        "Tamanho 80 de 8704 bytes, checksum 8A: 8 erro(s), 1 aviso(s).\n",
    };
    // Each line is searched from where the previous one started, so the lines must appear in this
    // order; any extra lines between them are allowed.
    std::size_t at = 0;
    for (const char* line : expected) {
        const std::size_t found = r.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\nin\n" << r.out;
        at = found;
    }
    // The correct logic 1 and the timer without number's code problems are its own lines.
    EXPECT_EQ(r.out.find("L\u00f3gica 001"), std::string::npos);
}

// Words that only one of the two languages of the shipped table uses in these lines.
const std::vector<std::string> kPortugueseWords = {
    "L\u00f3gica", "erro(s)",       "aviso(s)",           "Tamanho",  " de ",
    "operando",    "endere\u00e7o", "n\u00e3o",           "traduzir", "Existe",
    "elemento",    "contador",      "instru\u00e7\u00e3o"};
const std::vector<std::string> kEnglishWords = {
    "Logic", "error",     "warning", "Size",        " of ",       "Operand", "Address",
    " not ", "translate", "counter", "instruction", "downloaded", "size "};

struct LanguageCase {
    const char* name;
    int index;
    // These words must not appear in any line of the run in this language.
    const std::vector<std::string>* foreign; // words of the other language
    // Each byte is checked to be below 0x80, so any accented letter fails the case.
    bool asciiOnly;                          // English needs no accented letter
};

// Failure messages name the case.
void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckLanguage : public ::testing::TestWithParam<LanguageCase> {};

// check_errors.vlp prints every kind of line check has: each is in the chosen language.
TEST_P(CheckLanguage, EveryLineInTheChosenLanguage) {
    Home home;
    home.chooseLanguage(GetParam().index);
    const test::Run r = check({kCliDir + "check_errors.vlp"}, home);
    ASSERT_EQ(r.status, 1);
    // The error file prints ten lines, the summary among them, so a line lost in one language is
    // caught here.
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 10) << r.out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        for (const auto& word : *GetParam().foreign) {
            EXPECT_EQ(line.find(word), std::string::npos) << "\"" << word << "\" in: " << line;
        }
        if (GetParam().asciiOnly) {
            // The cast to unsigned char is needed because a plain char may be signed, and then a
            // byte of 0x80 or above would be negative and pass the test.
            EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x80;
            })) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CheckLanguage,
                         ::testing::Values(LanguageCase{"portuguese", 0, &kEnglishWords, false},
                                           LanguageCase{"english", 1, &kPortugueseWords, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Check, EnglishLines) {
    Home home;
    home.chooseLanguage(1);
    const test::Run r = check({kCliDir + "check_errors.vlp"}, home);
    EXPECT_NE(r.out.find("Logic 007: Cannot translate %Q99.0 in the instruction "
                         "AND(%I0.5,1,%Q99.0).\n"),
              std::string::npos)
        << r.out;
    // Logic 9 keeps its own number in the message text, as the Portuguese line does.
    EXPECT_NE(r.out.find("Logic 009: Operand %T3 is repeated in logic 9\n"), std::string::npos);
    EXPECT_NE(r.out.find("Size 80 of 8704 bytes, checksum 8A: 8 error(s), 1 warning(s).\n"),
              std::string::npos);
}

TEST(Check, ProgramLargerThanTheAreaIsRefused) {
    // The shipped map with the program starting 16 bytes before the panel pages.
    std::ifstream in(std::string(VELMORA_DATA_DIR) + "/Enderecos.txt", std::ios::binary);
    std::string map((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "ADDINICIOPROGRAMA = ";
    const std::size_t at = map.find(key);
    ASSERT_NE(at, std::string::npos);
    // The value is replaced from just after the key up to the next carriage return, so the line
    // keeps its CRLF end and only the program start changes.
    map.replace(at + key.size(), map.find('\r', at) - at - key.size(), "4FF0");
    const auto path = std::filesystem::temp_directory_path() /
                      ("velmora_check_map_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path, std::ios::binary) << map;

    const Home home;
    std::ostringstream out, err;
    // runCli is called directly instead of the check helper, because this run needs the changed
    // map path.
    const int status = runCli({"check", "--map", path.string(), "--lang",
                               std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt", "--home",
                               home.path(), kCliDir + "compile_example.vlp"},
                              out, err);
    // The map file is removed before the checks; they only look at the captured streams.
    std::filesystem::remove(path);
    EXPECT_EQ(status, 1);
    // The area message comes before the summary, and the summary then reports an area of 16 bytes
    // instead of 8704.
    EXPECT_EQ(out.str(), "O programa precisa de 111 bytes, o CLP tem 16.\n"
                         "Tamanho 111 de 16 bytes, checksum 91: 1 erro(s), 0 aviso(s).\n");
}

TEST(Check, Usage) {
    const test::Run none = check({});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("usage: velmora-cli check FILE.vlp"), std::string::npos);
    // A project that cannot be read also exits with 2, like a missing argument, and puts a message
    // on the error stream.
    const test::Run missing = check({kCliDir + "no_such_project.vlp"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_FALSE(missing.err.empty());
}

} // namespace
} // namespace velmora::cli
