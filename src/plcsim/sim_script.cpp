/*
 * Reads a test script into timed set and expect steps, checks their operands against a machine,
 * and plays them on that machine. parseScript turns the text into ScriptStep records and refuses
 * the whole script at its first bad line. checkOperands finds the first step whose operand the
 * machine cannot resolve; it is meant to run before playScript, because playing reads an
 * unresolved operand as 0. playScript moves the machine's time forward to each step and hands
 * every expectation's result to a callback, which can print it with expectationLine.
 */
#include "plcsim/sim_script.h"

#include "plcsim/command_words.h"

namespace velmora::plcsim {

namespace {

// The latest time a script may name: ten days of simulated time.
constexpr std::int64_t kLatestMs = 10LL * 24 * 60 * 60 * 1000;

} // namespace

ScriptRead parseScript(std::string_view text) {
    ScriptRead r;
    int n = 0;
    std::int64_t last = 0;
    // Each pass takes the text up to the next '\n', and a last line with no newline is taken
    // whole. n counts every line, blank and comment lines included, so a refusal names the line as
    // it stands in the file.
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++n;
        // Removing a trailing '\r' lets a file with CRLF endings read the same as one with LF
        // endings.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const auto w = commandWords(line);
        if (w.empty() || w[0].front() == '#') {
            continue;
        }
        // Clearing steps means a refused read never carries the steps parsed before the bad line.
        // Only line and reason then tell what went wrong.
        auto refuse = [&](std::string reason) {
            r.steps.clear();
            r.line = n;
            r.reason = std::move(reason);
            return r;
        };
        // A step needs exactly five words, for example "at 250 expect M10 1"; a sixth word or a
        // misspelt verb refuses the line.
        if (w.size() != 5 || w[0] != "at" || (w[2] != "set" && w[2] != "expect")) {
            return refuse("not \"at MS set OPERAND VALUE\" nor \"at MS expect OPERAND VALUE\"");
        }
        const auto at = commandInteger(w[1]);
        if (!at || *at < 0 || *at > kLatestMs) {
            return refuse("the time is not a number of milliseconds from 0 to " +
                          std::to_string(kLatestMs) + ": " + std::string(w[1]));
        }
        // Equal times pass this check, so "at 100 set" followed by "at 100 expect" is allowed; a
        // time below the line above is refused.
        if (*at < last) {
            return refuse("the time " + std::to_string(*at) + " comes before the line above's " +
                          std::to_string(last));
        }
        const auto value = commandInteger(w[4]);
        if (!value) {
            return refuse("the value is not a whole number: " + std::string(w[4]));
        }
        // last moves on only after the whole line is accepted, so a refused line never becomes the
        // floor for later lines.
        last = *at;
        r.steps.push_back({n, *at, w[2] == "set" ? ScriptStep::Kind::Set : ScriptStep::Kind::Expect,
                           std::string(w[3]), *value});
    }
    return r;
}

std::optional<std::pair<int, std::string>> checkOperands(const std::vector<ScriptStep>& steps,
                                                         const ScanMachine& machine) {
    // Steps are checked in order, and the first operand the machine cannot get is reported with
    // its script line.
    for (const auto& s : steps) {
        if (!machine.get(s.operand)) {
            return std::pair(s.line, "no address for " + s.operand);
        }
    }
    return std::nullopt;
}

std::optional<PlayStop> playScript(ScanMachine& machine, const std::vector<ScriptStep>& steps,
                                   const std::function<void(const ExpectResult&)>& expectation) {
    std::optional<PlayStop> stop;
    for (const auto& s : steps) {
        // Time moves only forward, and only while the machine has not stopped. With now at 0, a
        // step at 250 advances the machine by 250; a second step at 250 advances nothing.
        if (!stop && s.at > machine.now()) {
            machine.advance(s.at - machine.now());
            if (!machine.running()) {
                // If the machine stops without giving a problem, a default MachineProblem is
                // reported. The stop time is machine.now(), not the step's time.
                stop = PlayStop{machine.now(), machine.problem().value_or(MachineProblem{})};
            }
        }
        // Sets still go to the memory after a stop. They are not skipped, so later expectations
        // can see them.
        if (s.kind == ScriptStep::Kind::Set) {
            machine.set(s.operand, s.value);
            continue;
        }
        // The result carries the step's time even after a stop, when the machine's clock no longer
        // matches. An operand with no address reads as 0.
        ExpectResult r{s.at, s.operand, s.value, machine.get(s.operand).value_or(0)};
        if (expectation) {
            expectation(r);
        }
    }
    return stop;
}

// Example output: a step at 250 that expected 1 from M10 and read 0 gives "FAIL\t250\tM10\t1\t0".
std::string expectationLine(const ExpectResult& r) {
    return std::string(r.ok() ? "ok" : "FAIL") + "\t" + std::to_string(r.at) + "\t" + r.operand +
           "\t" + std::to_string(r.expected) + "\t" + std::to_string(r.got);
}

} // namespace velmora::plcsim
