#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace velmora::cli {

// What every subcommand receives: its own arguments (common options already taken out),
// the common options, and the streams to write to.
struct Context {
    std::vector<std::string> args;
    std::optional<std::filesystem::path> map;  // --map FILE
    std::optional<std::filesystem::path> lang; // --lang FILE
    std::optional<std::filesystem::path> home; // --home DIR
    std::istream* in = nullptr;                // standard input ("-" as a file name)
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
    std::filesystem::path programFolder; // where velmora-cli runs from; empty when unknown

    // The start-up folder these options name (see resolveHomeFolder).
    std::filesystem::path homeFolder() const;
    // The shipped data: share/velmora beside the program's folder, else the source tree's.
    std::filesystem::path dataFolder() const;
    // --map, else the start-up folder's Enderecos.txt, else the shipped one.
    std::filesystem::path mapFile() const;
    // --lang, else the start-up folder's ConfigIdiomas.txt, else the shipped one.
    std::filesystem::path languageFile() const;
};

struct Command {
    const char* name;
    const char* usage; // one line for --help
    int (*run)(Context&);
};

// Every subcommand, in the order --help lists them.
const std::vector<Command>& commands();

// Runs the command line; returns the exit status. `programFolder` is the folder of the
// running program, where an installed one finds its data (../share/velmora).
int runCli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err,
           const std::filesystem::path& programFolder = {});

// The same, reading standard input from `in`.
int runCli(const std::vector<std::string>& argv, std::istream& in, std::ostream& out,
           std::ostream& err, const std::filesystem::path& programFolder = {});

// The folder of the running program (/proc/self/exe), else of `argv0`; empty when neither
// tells.
std::filesystem::path runningProgramFolder(const char* argv0);

} // namespace velmora::cli
