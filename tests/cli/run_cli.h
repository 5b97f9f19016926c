#pragma once

#include "cli/cli.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::cli::test {

// What one in-process run of the command line gave.
struct Run {
    int status;
    std::string out, err;
};

inline Run run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runCli(args, out, err);
    return {status, out.str(), err.str()};
}

// The same with `input` as standard input.
inline Run runWithInput(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = runCli(args, in, out, err);
    return {status, out.str(), err.str()};
}

// `args` with the shipped memory map and language table and `home` as the start-up folder.
inline std::vector<std::string> withShippedData(std::vector<std::string> args,
                                                const std::filesystem::path& home) {
    args.insert(args.end(),
                {"--map", std::string(VELMORA_DATA_DIR) + "/Enderecos.txt", "--lang",
                 std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt", "--home", home.string()});
    return args;
}

} // namespace velmora::cli::test
