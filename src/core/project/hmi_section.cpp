/*
 * Reads an operator-panel program, either from #IHM lines or from a stand-alone file. Both paths
 * go through one helper, which turns a refused read into an error notice and stores the program
 * only on success.
 */
#include "core/project/hmi_section.h"

#include "core/hmi/hmi_text.h"

#include <system_error>

namespace velmora::project {

namespace {

std::optional<Notice> take(hmi::HmiReadResult read, const std::filesystem::path& path,
                           Project& project) {
    if (!read) {
        std::string arguments = pathArgument(path);
        // Only the cannot-read message adds the reason, joined to the path by ";"; other refusals
        // name just the file.
        if (read.message == kMsgHmiCannotRead) {
            arguments += ";" + messageArgument(read.reason);
        }
        return Notice{Prompts::Kind::Error, read.message, arguments};
    }
    // This is the only place project.hmi is assigned, so every refusal leaves it as it was.
    project.hmi = std::move(*read.program);
    return std::nullopt;
}

} // namespace

std::optional<Notice> readHmiSection(const std::vector<std::string>& lines,
                                     const std::filesystem::path& path, Project& project) {
    return take(hmi::LeLinhasIHM(lines, project.record.name), path, project);
}

std::optional<Notice> readOlderHmiFile(const std::filesystem::path& file, Project& project) {
    std::error_code ec;
    // A status check that fails also returns false here, so it gives the missing-file warning, not
    // an error.
    if (!std::filesystem::is_regular_file(file, ec)) {
        return Notice{Prompts::Kind::Warning, kMsgHmiFileMissing, pathArgument(file)};
    }
    return readHmiFile(file, project);
}

std::optional<Notice> readHmiFile(const std::filesystem::path& file, Project& project) {
    return take(hmi::ImportaIHM(file, project.record.name), file, project);
}

} // namespace velmora::project
