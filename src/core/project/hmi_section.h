#pragma once

// The operator-panel program of a project: section #IHM, or the stand-alone HMI file the older
// layout names. Both are read into a program built aside, which replaces the project's only
// when the whole text was read.

#include "core/project/file_report.h"
#include "core/project/projeto.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora::project {

inline constexpr int kMsgHmiCannotRead = msg::kHmiCannotRead;
inline constexpr int kMsgHmiFileMissing = msg::kHmiFileMissing;

// Reads #IHM (`lines`, not empty) of the file at `path` into project.hmi. A refused text gives
// an error notice naming the file and why, and leaves project.hmi as it was.
std::optional<Notice> readHmiSection(const std::vector<std::string>& lines,
                                     const std::filesystem::path& path, Project& project);

// Reads the older layout's stand-alone HMI file into project.hmi. A missing file keeps the
// default program and gives a warning; a file that cannot be read or is refused gives an error.
std::optional<Notice> readOlderHmiFile(const std::filesystem::path& file, Project& project);

// Reads a stand-alone HMI file into project.hmi (Import HMI program); an error notice, and
// project.hmi unchanged, when the file cannot be read or is refused.
std::optional<Notice> readHmiFile(const std::filesystem::path& file, Project& project);

} // namespace velmora::project
