// velmora-cli simulate: each shipped example passes its own script; a wrong expectation fails
// with exit 1 and its line; usage, script and compile errors exit 2 naming the line.
#include "run_cli.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace velmora::cli::test {
namespace {

namespace fs = std::filesystem;

// Joins the name onto VELMORA_DATA_DIR/examples without checking that the file exists, so a wrong
// name only shows up later as a failed run.
std::string example(const std::string& name) {
    return std::string(VELMORA_DATA_DIR) + "/examples/" + name;
}

// Runs "simulate PROJECT --script SCRIPT" through withShippedData with the temp folder's path, so
// each test works in its own home folder.
Run simulate(const velmora::test::TempFolder& home, const std::string& project,
             const std::string& script) {
    return run(withShippedData({"simulate", project, "--script", script}, home.path()));
}

// Returns the final line of the output, including its newline; the search starts at size()-2 so
// that the output's own closing newline is skipped. For example, "a\nb\n" has size 4, so the
// search from index 2 finds the newline at 1 and returns "b\n". If there is no earlier newline,
// the whole string is returned.
std::string lastLine(const std::string& out) {
    const auto end = out.find_last_of('\n', out.size() - 2);
    return out.substr(end == std::string::npos ? 0 : end + 1);
}

TEST(Simulate, EveryShippedExamplePassesItsScript) {
    velmora::test::TempFolder home{"velmora-simulate"};
    int examples = 0;
    // Every .vlp in the examples folder is a case, and each must have a script with the same stem
    // beside it.
    for (const auto& entry : fs::directory_iterator(std::string(VELMORA_DATA_DIR) + "/examples")) {
        if (entry.path().extension() != ".vlp") {
            continue;
        }
        ++examples;
        // replace_extension works on a copy of the path, turning "x.vlp" into "x.test".
        const auto script = fs::path(entry.path()).replace_extension(".test");
        ASSERT_TRUE(fs::exists(script)) << script;
        const auto r = simulate(home, entry.path().string(), script.string());
        EXPECT_EQ(r.status, 0) << entry.path() << "\n" << r.out << r.err;
        EXPECT_EQ(r.out.find("FAIL"), std::string::npos) << r.out;
        // The summary must say that none failed. The next check also rejects a summary that starts
        // with "0 passed", so a script with no expectations cannot pass.
        EXPECT_NE(lastLine(r.out).find(" passed, 0 failed\n"), std::string::npos) << r.out;
        EXPECT_EQ(lastLine(r.out).rfind("0 passed", 0), std::string::npos) << r.out;
    }
    // Requiring at least four examples keeps an empty or wrong data folder from passing with no
    // iterations.
    EXPECT_GE(examples, 4);
}

TEST(Simulate, PrintsEachExpectationAndTheCount) {
    velmora::test::TempFolder home{"velmora-simulate"};
    const auto script = home.path() / "t.txt";
    // Steps are "at MS set ADDRESS VALUE" and "at MS expect ADDRESS VALUE", with times in
    // milliseconds.
    std::ofstream(script) << "at 0 set %I0.0 1\n"
                             "at 50 expect %Q0.0 1\n"
                             "at 50 expect %M10 1\n";
    const auto r = simulate(home, example("tabelas.vlp"), script.string());
    EXPECT_EQ(r.status, 0) << r.err;
    // Each result line holds ok or FAIL, the time, the address, the expected value and the value
    // read, separated by tabs. The failing test below shows this order: it expected 1 and read 0.
    EXPECT_EQ(r.out, "ok\t50\t%Q0.0\t1\t1\n"
                     "ok\t50\t%M10\t1\t1\n"
                     "2 passed, 0 failed\n");
}

TEST(Simulate, AWrongExpectationFailsWithItsLine) {
    velmora::test::TempFolder home{"velmora-simulate"};
    // The shipped script with one expectation turned round.
    std::ifstream in(example("temporizadores.test"));
    // Reads the whole shipped script; if the file is missing, text is empty and the ASSERT that
    // follows stops the test.
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string right = "at 4900 expect %Q0.0 0";
    ASSERT_NE(text.find(right), std::string::npos);
    // Turns the expectation at 4900 ms from 0 to 1, so exactly one expectation should now fail.
    text.replace(text.find(right), right.size(), "at 4900 expect %Q0.0 1");
    const auto script = home.path() / "wrong.test";
    std::ofstream(script) << text;
    const auto r = simulate(home, example("temporizadores.vlp"), script.string());
    // A failed expectation gives exit 1, but the run goes on: the 5100 ms expectation after it is
    // still reported as ok.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("FAIL\t4900\t%Q0.0\t1\t0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ok\t5100\t%Q0.0\t1\t1\n"), std::string::npos) << r.out;
    EXPECT_NE(lastLine(r.out).find(" passed, 1 failed\n"), std::string::npos) << r.out;
}

// One malformed script: what labels the case, and err must appear somewhere in stderr.
struct Bad {
    const char* what;
    std::string script;
    std::string err; // a part of stderr
};

TEST(Simulate, ScriptErrorsExitTwoNamingTheLine) {
    velmora::test::TempFolder home{"velmora-simulate"};
    const std::vector<Bad> cases = {
        {"not a step", "at 0 set %I0.0 1\nat 10 press %I0.0\n", "bad.test: line 2: not \"at MS"},
        {"time backwards", "at 100 set %I0.0 1\n\nat 10 expect %Q0.0 1\n",
         "bad.test: line 3: the time 10 comes before"},
        {"no address", "# x\nat 0 set %I0.0 1\nat 10 expect %Z9.9 1\n",
         "bad.test: line 3: no address for %Z9.9"},
    };
    for (const auto& c : cases) {
        const auto script = home.path() / "bad.test";
        // trunc rewrites the same file for each case, so no text from an earlier case is left in
        // it.
        std::ofstream(script, std::ios::trunc) << c.script;
        const auto r = simulate(home, example("tabelas.vlp"), script.string());
        EXPECT_EQ(r.status, 2) << c.what;
        // For a script error, stdout must stay empty, so no expectation results are printed at
        // all.
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.what << ": " << r.err;
    }
}

TEST(Simulate, UsageAndCompileErrorsExitTwo) {
    velmora::test::TempFolder home{"velmora-simulate"};
    const auto script = home.path() / "t.test";
    std::ofstream(script) << "at 0 expect %Q0.0 0\n";
    const std::string project = example("tabelas.vlp");
    // The lists are: no --script; no project; --script with no value; a script given where the
    // project goes; a missing script file; a missing project file.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"simulate", project},
             {"simulate", "--script", script.string()},
             {"simulate", project, "--script"},
             {"simulate", script.string(), "--script", script.string()},
             {"simulate", project, "--script", (home.path() / "none.test").string()},
             {"simulate", (home.path() / "none.vlp").string(), "--script", script.string()}}) {
        const auto r = run(withShippedData(args, home.path()));
        // args.back() labels the failure, since the last argument differs in most of the cases.
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(r.out, "") << args.back();
        EXPECT_FALSE(r.err.empty()) << args.back();
    }
    // A project that does not compile.
    const auto r =
        simulate(home, std::string(VELMORA_CLI_TEST_DIR) + "/check_errors.vlp", script.string());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("velmora-cli: "), std::string::npos) << r.err;
}

} // namespace
} // namespace velmora::cli::test
