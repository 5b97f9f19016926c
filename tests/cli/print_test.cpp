/*
 * Runs the print command on the shipped example projects and checks the PDF it writes against the
 * document list it prints on stdout. capture reads a shell command's output into a string.
 * pdfPages and pdfText use it to read the written PDF through pdfinfo and pdftotext, and count
 * tallies headings in that text. documents parses the title<TAB>pages lines from stdout, and each
 * test checks those page counts against the PDF. Refusals must leave stdout empty and write no
 * PDF.
 */
#include "run_cli.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace velmora::cli::test {
namespace {

const std::string kData = VELMORA_DATA_DIR;

// The standard output of a shell command (the poppler tools).
std::string capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    // A failed popen returns an empty string, so pdfPages gives -1 and every count on the text is
    // zero.
    if (pipe == nullptr) {
        return out;
    }
    char buffer[4096];
    std::size_t n;
    // fread returns 0 at end of stream or on error, and either ends the loop, so whatever was read
    // so far is returned.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, n);
    }
    pclose(pipe);
    return out;
}

int pdfPages(const std::filesystem::path& pdf) {
    const std::string info = capture("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const auto at = info.find("Pages:");
    // pdfinfo prints a line such as "Pages:   3". stoi skips the spaces after the six-character
    // label and stops at the newline, giving 3. The result is -1 when there is no label.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::string pdfText(const std::filesystem::path& pdf) {
    // -layout keeps the page layout, and "-" sends the text to stdout, where capture reads it.
    // stderr is dropped so warnings don't enter the counts.
    return capture("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    // Searching again from at + 1 also counts overlapping matches: "aa" occurs twice in "aaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// The page counts of stdout's lines "title<TAB>pages".
std::vector<std::pair<std::string, int>> documents(const std::string& out) {
    std::vector<std::pair<std::string, int>> docs;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const auto tab = line.find('\t');
        // Lines without a tab are skipped. The part after the tab must parse as an integer, or
        // stoi throws and the test fails.
        if (tab != std::string::npos) {
            docs.emplace_back(line.substr(0, tab), std::stoi(line.substr(tab + 1)));
        }
    }
    return docs;
}

TEST(PrintCommand, EveryExampleGivesOnePdfWithItsDocuments) {
    velmora::test::TempFolder dir;
    for (const char* example : {"ihm", "maquina", "tabelas", "temporizadores"}) {
        const auto pdf = dir.path() / (std::string(example) + ".pdf");
        const auto r = run(withShippedData({"print", kData + "/examples/" + example + ".vlp",
                                            "--out", pdf.string(), "--date", "2026-03-04"},
                                           dir.path()));
        ASSERT_EQ(r.status, 0) << example << r.err;
        const auto docs = documents(r.out);
        // The ladder documents come first and two fixed documents close the list, which the
        // heading arithmetic below relies on.
        ASSERT_GE(docs.size(), 3u) << example;
        EXPECT_EQ(docs.front().first, "Impress\xC3\xA3o do Ladder");
        EXPECT_EQ(docs[docs.size() - 2].first, "Velmora - Impress\xC3\xA3o de IHM");
        EXPECT_EQ(docs.back().first, "Drumvale - Impress\xC3\xA3o da tabela de s\xC3\xADmbolos");
        int pages = 0;
        for (const auto& d : docs) {
            pages += d.second;
        }
        // The PDF holds every listed document, so its page count is the sum of the stdout counts.
        EXPECT_EQ(pdfPages(pdf), pages) << example;
        const std::string text = pdfText(pdf);
        // One ladder heading per page outside the last two documents. For example, 7 pages with 2
        // and 1 in the trailing documents needs 4 headings.
        EXPECT_EQ(count(text, "DIAGRAMA LADDER"),
                  pages - docs[docs.size() - 2].second - docs.back().second)
            << example;
        EXPECT_GE(count(text, "TELAS DA IHM"), 1) << example;
        EXPECT_EQ(count(text, "TABELA DE SIMBOLOS"), docs.back().second) << example;
        // Each ladder document shows its first logic at least once, so the count is at least the
        // number of documents before the last two.
        EXPECT_GE(count(text, "L\xC3\xB3gica 001"), static_cast<int>(docs.size()) - 2) << example;
        // The --date value appears at least once on every page.
        EXPECT_GE(count(text, "04/03/2026"), pages) << example;
        EXPECT_GE(count(text, "Pag. 1"), 3) << example;
        // No ".part" file may be left beside the finished PDF.
        EXPECT_FALSE(std::filesystem::exists(pdf.string() + ".part"));
    }
}

TEST(PrintCommand, ALogicRangePrintsThoseLogicsOnly) {
    velmora::test::TempFolder dir;
    const auto pdf = dir.path() / "out.pdf";
    // "2;3-3" lists logic 2 and the one-logic range 3-3, and --ladder keeps the other sections
    // out.
    const auto r = run(withShippedData({"print", kData + "/examples/maquina.vlp", "--out",
                                        pdf.string(), "--ladder", "--logics", "2;3-3"},
                                       dir.path()));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = pdfText(pdf);
    EXPECT_EQ(count(text, "L\xC3\xB3gica 001"), 0);
    EXPECT_GE(count(text, "L\xC3\xB3gica 002"), 1);
    EXPECT_EQ(count(text, "TELAS DA IHM"), 0);
    EXPECT_EQ(count(text, "TABELA DE SIMBOLOS"), 0);
}

TEST(PrintCommand, RefusalsWriteNothing) {
    velmora::test::TempFolder dir;
    const auto pdf = dir.path() / "out.pdf";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    };
    const std::string file = kData + "/examples/ihm.vlp";
    // Status 1 marks a bad list value, which stderr must name. Status 2 marks a usage error, an
    // unreadable project or an unwritable output.
    const std::vector<Case> cases = {
        {{"print", file, "--out", pdf.string(), "--logics", "1-x"}, 1, "1-x"},
        {{"print", file, "--out", pdf.string(), "--hmi", "--pages", "1;;2"}, 1, "\"\""},
        {{"print", file}, 2, "usage"},
        {{"print", file, "--out", pdf.string(), "--paper", "A3"}, 2, "usage"},
        {{"print", file, "--out", pdf.string(), "--logics", "1", "--logic", "2"}, 2, "usage"},
        {{"print", dir.path().string() + "/missing.vlp", "--out", pdf.string()}, 2, ""},
        {{"print", file, "--out", (dir.path() / "no-such-folder" / "x.pdf").string()}, 2, ""},
    };
    for (const Case& c : cases) {
        const auto r = run(withShippedData(c.args, dir.path()));
        EXPECT_EQ(r.status, c.status) << c.args.back() << r.err;
        // An empty expected text always matches, because find of "" returns 0.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
    // Passes when the folder is empty or when the last case created no no-such-folder directory.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()) ||
                !std::filesystem::exists(dir.path() / "no-such-folder"));
}

} // namespace
} // namespace velmora::cli::test
