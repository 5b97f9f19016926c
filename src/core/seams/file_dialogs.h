#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The file choosers the core asks for: open a file, save a file, choose a folder. Titles and
// captions are Windows-1252 text; paths are the file system's own.
class FileDialogs {
public:
    struct Filter {
        std::string caption;               // "Projetos Velmora"
        std::vector<std::string> patterns; // "*.vlp"; matched in any letter case
        bool operator==(const Filter&) const = default;
    };
    struct Request {
        std::string title;
        std::filesystem::path initialFolder;
        std::string fileName; // preset file name, may be empty
        std::vector<Filter> filters;
        std::string defaultSuffix; // "vlp": added to a name typed without a suffix
    };

    virtual ~FileDialogs() = default;

    // Each answers the chosen path, or nothing when cancelled.
    virtual std::optional<std::filesystem::path> openFile(const Request& request) = 0;
    virtual std::optional<std::filesystem::path> saveFile(const Request& request) = 0;
    virtual std::optional<std::filesystem::path> chooseFolder(const Request& request) = 0;
};

} // namespace velmora
