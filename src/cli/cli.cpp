/*
 * Turns the command line into a Context and runs the subcommand it names from commands(),
 * returning that command's exit status. runCli makes a single pass over argv: --map, --lang and
 * --home take the next word wherever they appear, the first other word is the command name, and
 * every word after that goes to the command's args. --help and --version count only before a name.
 * The Context methods work out paths on demand: the start-up folder from --home or the
 * environment, the data folder beside the program, and the map and language files from the option,
 * else the start-up folder's copy, else the shipped file.
 */
#include "cli/cli.h"

#include "core/project/home.h"
#include "velmora/version.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <string_view>
#include <system_error>

namespace velmora::cli {

namespace fs = std::filesystem;

fs::path Context::homeFolder() const {
    // The environment is read on every call, so a variable that is not set reaches
    // resolveHomeFolder as a null pointer.
    return resolveHomeFolder(home, std::getenv("VELMORA_HOME"), std::getenv("XDG_DATA_HOME"),
                             std::getenv("HOME"));
}

fs::path Context::dataFolder() const {
    return shippedDataFolder(programFolder, VELMORA_SOURCE_DATA_DIR);
}

namespace {

// The start-up folder's own copy of a data file when it has one, else the shipped file.
fs::path ownElseShipped(const Context& ctx, const fs::path& own, const char* name) {
    std::error_code ec;
    // The error_code overload means an unreadable path counts as absent instead of throwing, and
    // the shipped file is used.
    if (fs::exists(own, ec)) {
        return own;
    }
    return ctx.dataFolder() / name;
}

} // namespace

fs::path Context::mapFile() const {
    // A --map path is returned as given; whether it exists is not checked here.
    if (map) {
        return *map;
    }
    return ownElseShipped(*this, HomeFolder{homeFolder()}.memoryMapFile(), "Enderecos.txt");
}

fs::path Context::languageFile() const {
    if (lang) {
        return *lang;
    }
    return ownElseShipped(*this, HomeFolder{homeFolder()}.languageFile(), "ConfigIdiomas.txt");
}

fs::path runningProgramFolder(const char* argv0) {
    std::error_code ec;
    // This only succeeds where /proc is present; on failure ec is set and argv0 is tried instead.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) {
        return self.parent_path();
    }
    // An argv0 without a slash was found through PATH, so its folder cannot be told from it and
    // the result stays empty.
    if (argv0 != nullptr && std::string_view(argv0).find('/') != std::string_view::npos) {
        return fs::absolute(fs::path(argv0), ec).parent_path();
    }
    return {};
}

namespace {

void printHelp(std::ostream& out) {
    out << "usage: velmora-cli COMMAND [ARGS...] [--map FILE] [--lang FILE] [--home DIR]\n"
           "       velmora-cli --help | --version\n\n"
           "commands:\n";
    // A usage line is the syntax, two blanks, then what the command prints: align the latter.
    std::size_t width = 0;
    for (const auto& c : commands()) {
        const std::string_view usage = c.usage;
        // Width is the longest syntax part. A usage line without two blanks gets npos from find,
        // so the min counts its whole length instead.
        width = std::max(width, std::min(usage.find("  "), usage.size()));
    }
    for (const auto& c : commands()) {
        const std::string_view usage = c.usage;
        const std::size_t gap = usage.find("  ");
        if (gap == std::string_view::npos) {
            out << "  " << usage << "\n";
            continue;
        }
        // The padding lines each description up at width plus two. For example, with width 20 and
        // gap 12 there are 10 blanks, and the two blanks found at gap are skipped.
        out << "  " << usage.substr(0, gap) << std::string(width - gap + 2, ' ')
            << usage.substr(gap + 2) << "\n";
    }
    out << "\noptions:\n"
           "  --map FILE   memory map (default: the start-up folder's Enderecos.txt)\n"
           "  --lang FILE  language table (default: the start-up folder's ConfigIdiomas.txt)\n"
           "  --home DIR   start-up folder (default: $VELMORA_HOME, else "
           "$XDG_DATA_HOME/velmora)\n";
}

} // namespace

int runCli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err,
           const fs::path& programFolder) {
    return runCli(argv, std::cin, out, err, programFolder);
}

int runCli(const std::vector<std::string>& argv, std::istream& in, std::ostream& out,
           std::ostream& err, const fs::path& programFolder) {
    Context ctx;
    ctx.in = &in;
    ctx.out = &out;
    ctx.err = &err;
    ctx.programFolder = programFolder;
    std::optional<std::string> name;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        // The lambda consumes the next word by advancing the loop's i, so "--map --lang" takes
        // "--lang" as the file name.
        auto value = [&](std::optional<fs::path>& target) {
            if (i + 1 >= argv.size()) {
                err << "velmora-cli: " << a << " needs a value\n";
                return false;
            }
            target = argv[++i];
            return true;
        };
        // Common options are taken out at any position, even after the command name, so they never
        // reach ctx.args.
        if (a == "--map" || a == "--lang" || a == "--home") {
            auto& target = a == "--map" ? ctx.map : a == "--lang" ? ctx.lang : ctx.home;
            if (!value(target)) {
                return 2;
            }
        } else if (!name && (a == "--help" || a == "-h" || a == "help")) {
            printHelp(out);
            return 0;
        } else if (!name && a == "--version") {
            out << "velmora-cli " << kVersion << "\n";
            return 0;
        } else if (!name) {
            name = a;
        } else {
            ctx.args.push_back(a);
        }
    }
    // With no command at all, the help text goes to stderr and the exit status is 2.
    if (!name) {
        printHelp(err);
        return 2;
    }
    // The first command whose name matches runs.
    for (const auto& c : commands()) {
        if (*name == c.name) {
            return c.run(ctx);
        }
    }
    err << "velmora-cli: unknown command '" << *name << "' (see velmora-cli --help)\n";
    return 2;
}

} // namespace velmora::cli
