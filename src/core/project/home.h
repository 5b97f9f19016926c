#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The start-up folder: where ConfigIdiomas.txt, configvlm.cfg and Enderecos.txt live, with
// the default projects folder projetos/ below it.
struct HomeFolder {
    std::filesystem::path path;
    std::filesystem::path projects() const { return path / "projetos"; }
    std::filesystem::path languageFile() const { return path / "ConfigIdiomas.txt"; }
    std::filesystem::path settingsFile() const { return path / "configvlm.cfg"; }
    std::filesystem::path memoryMapFile() const { return path / "Enderecos.txt"; }
};

// --home DIR, else $VELMORA_HOME, else $XDG_DATA_HOME/velmora, else ~/.local/share/velmora.
// Empty values count as unset.
std::filesystem::path resolveHomeFolder(const std::optional<std::filesystem::path>& option,
                                        const char* velmoraHome, const char* xdgDataHome,
                                        const char* home);

// One thing preparation could not do: the file or folder and the system's reason (UTF-8).
struct PrepareProblem {
    std::filesystem::path path;
    std::string reason;
    bool operator==(const PrepareProblem&) const = default;
};

struct [[nodiscard]] PrepareResult {
    bool ok = false;                      // the folder and projetos/ are there
    std::vector<PrepareProblem> problems; // what could not be created, read or copied
    std::vector<std::string> seeded;      // files copied in from the shipped data
};

// Creates the folder (and projetos/) when missing and copies in every shipped data file
// that is not there yet; files the user already has are never overwritten. It never throws:
// a shipped or start-up sub-folder that cannot be entered, a symbolic link that loops or a
// file that cannot be copied is a problem of the result, and the rest is still done.
PrepareResult prepareHomeFolder(const HomeFolder& home, const std::filesystem::path& shippedData);

// The shipped data files: `share/velmora` beside the program's folder (an installed program)
// when that is a folder, else `sourceData` (a build run from the source tree).
std::filesystem::path shippedDataFolder(const std::filesystem::path& programFolder,
                                        const std::filesystem::path& sourceData);

} // namespace velmora
