/*
 * Answers one control line by driving a ScanMachine. The line is split into words, the first word
 * picks the command, the word count and numbers are checked, and only then is the machine called.
 * Each refusal is a string beginning "error ". Step and advance report the time and scan count
 * afterwards, or why the scan stopped. The channel keeps no state of its own; everything read or
 * changed lives in the machine it references.
 */
#include "plcsim/control_channel.h"

#include "plcsim/command_words.h"

#include <vector>

namespace velmora::plcsim {

namespace {

// The longest stretch of simulated time one command may ask for (a day), and the most scans.
constexpr std::int64_t kMaxAdvanceMs = 24LL * 60 * 60 * 1000;
// Capping the steps at a million keeps N within int for the cast to step's argument.
constexpr std::int64_t kMaxSteps = 1000000;

} // namespace

// Message 12 with arguments "x" gives "message 12: x"; with none, "message 12".
std::string problemText(const MachineProblem& problem) {
    std::string out = "message " + std::to_string(problem.message);
    if (!problem.arguments.empty()) {
        out += ": " + problem.arguments;
    }
    return out;
}

std::optional<std::string> ControlChannel::answer(std::string_view line) {
    // A client that ends lines with CR LF would otherwise leave '\r' on the last word, and "1\r"
    // would not be a number.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const auto w = commandWords(line);
    // A blank or empty line gets no answer at all, not an error.
    if (w.empty()) {
        return std::nullopt;
    }
    const std::string_view command = w[0];
    auto usage = [](const char* form) { return std::string("error usage: ") + form; };
    // Read after step or advance: a machine no longer running was stopped by its own scan, and the
    // problem, if any, is named.
    auto progress = [this]() {
        if (!machine_.running()) {
            // Stopped by the scan itself: a loop, a bad jump.
            return "error stopped: " +
                   (machine_.problem() ? problemText(*machine_.problem()) : "in Stop");
        }
        // For example "ok 1500 150": the time since Run in milliseconds and the scan count.
        return "ok " + std::to_string(machine_.now()) + " " + std::to_string(machine_.scans());
    };
    if (command == "set") {
        if (w.size() != 3) {
            return usage("set OPERAND VALUE");
        }
        // The value is checked before the operand, so "set X abc" reports the number even when X
        // has no address.
        const auto value = commandInteger(w[2]);
        if (!value) {
            return "error not a number: " + std::string(w[2]);
        }
        if (!machine_.set(w[1], *value)) {
            return "error no address for " + std::string(w[1]);
        }
        return "ok";
    }
    if (command == "get") {
        if (w.size() != 2) {
            return usage("get OPERAND");
        }
        const auto value = machine_.get(w[1]);
        if (!value) {
            return "error no address for " + std::string(w[1]);
        }
        return std::to_string(*value);
    }
    if (command == "step" || command == "advance") {
        const bool step = command == "step";
        if (w.size() != 2) {
            return usage(step ? "step N" : "advance MS");
        }
        const auto n = commandInteger(w[1]);
        const std::int64_t most = step ? kMaxSteps : kMaxAdvanceMs;
        // The range is checked before the run state: "step 0" in Stop reports the range, not Stop.
        if (!n || *n < 1 || *n > most) {
            return "error not a number from 1 to " + std::to_string(most) + ": " +
                   std::string(w[1]);
        }
        if (!machine_.running()) {
            return std::string("error the controller is in Stop");
        }
        if (step) {
            machine_.step(static_cast<int>(*n));
        } else {
            machine_.advance(*n);
        }
        return progress();
    }
    if (command == "run" || command == "stop" || command == "status") {
        if (w.size() != 1) {
            // The answer names the command itself, as "error usage: run". The temporary string
            // lives until usage has copied its text.
            return usage(std::string(command).c_str());
        }
        if (command == "run") {
            // run gives a problem when it refuses to start; no value means it runs.
            if (const auto problem = machine_.run()) {
                return "error run refused: " + problemText(*problem);
            }
            return "ok";
        }
        if (command == "stop") {
            machine_.stop();
            return "ok";
        }
        // For example "Run 1500 150" or "Stop 0 0".
        return std::string(machine_.running() ? "Run " : "Stop ") + std::to_string(machine_.now()) +
               " " + std::to_string(machine_.scans());
    }
    return "error unknown command: " + std::string(command);
}

} // namespace velmora::plcsim
