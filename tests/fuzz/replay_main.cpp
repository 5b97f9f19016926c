// Runs a fuzz target over stored inputs without libFuzzer: every file of the folders (or the
// files) named on the command line, in name order. A target that crashes, aborts or trips a
// sanitizer fails the run. A missing folder holds no inputs (a target may have no regressions
// yet), but the run fails when there is nothing at all to replay.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const fs::path& where) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_regular_file(where, ec)) {
        files.push_back(where);
        return files;
    }
    if (!fs::is_directory(where, ec)) {
        return files;
    }
    for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t total = 0;
    for (int i = 1; i < argc; ++i) {
        const auto files = inputsOf(argv[i]);
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            if (!in.good() && !in.eof()) {
                std::cerr << file.string() << ": cannot read\n";
                return 1;
            }
            std::cout << file.filename().string() << " (" << bytes.size() << " bytes)" << std::endl;
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size());
        }
        std::cout << files.size() << " input(s) from " << argv[i] << "\n";
        total += files.size();
    }
    if (total == 0) {
        std::cerr << "no inputs to replay\n";
        return 1;
    }
    return 0;
}
