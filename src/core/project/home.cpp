/*
 * Works out the start-up folder from an option and environment values, then prepares it. Preparing
 * creates projetos/ and copies in shipped data files the folder lacks. resolveHomeFolder and
 * shippedDataFolder only compute paths; prepareHomeFolder does all the filesystem work and
 * collects each failure as a problem instead of stopping.
 */
#include "core/project/home.h"

#include <system_error>

namespace velmora {

namespace fs = std::filesystem;

namespace {
// A null pointer and an empty string both count as unset.
bool set(const char* s) {
    return s != nullptr && *s != '\0';
}
} // namespace

fs::path resolveHomeFolder(const std::optional<fs::path>& option, const char* velmoraHome,
                           const char* xdgDataHome, const char* home) {
    if (option && !option->empty()) {
        return *option;
    }
    if (set(velmoraHome)) {
        return velmoraHome;
    }
    if (set(xdgDataHome)) {
        return fs::path(xdgDataHome) / "velmora";
    }
    if (set(home)) {
        return fs::path(home) / ".local" / "share" / "velmora";
    }
    // With nothing set, the result is a relative folder, found from the working directory.
    return fs::path(".velmora");
}

PrepareResult prepareHomeFolder(const HomeFolder& home, const fs::path& shippedData) {
    PrepareResult result;
    auto problem = [&](const fs::path& path, const std::error_code& ec) {
        result.problems.push_back(PrepareProblem{path, ec.message()});
    };
    std::error_code ec;
    // This is the only failure that leaves ok false; nothing after it is tried.
    fs::create_directories(home.projects(), ec);
    if (ec) {
        problem(home.projects(), ec);
        return result;
    }
    result.ok = true;
    if (shippedData.empty()) {
        return result;
    }
    // A path that exists but is not a folder gives no problem; only a failed status check is
    // reported.
    if (!fs::is_directory(shippedData, ec)) {
        if (ec) {
            problem(shippedData, ec);
        }
        return result;
    }
    fs::recursive_directory_iterator it(shippedData, ec);
    // Incrementing with ec ends the loop on a listing error instead of throwing; that error is
    // reported once after the loop.
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path& source = it->path();
        // For example, shipped/a/b.txt gives relative a/b.txt and target home/a/b.txt.
        const fs::path relative = source.lexically_relative(shippedData);
        const fs::path target = home.path / relative;
        std::error_code entryEc;
        const bool folder = it->is_directory(entryEc);
        if (entryEc) {
            problem(source, entryEc); // a link that loops or leads nowhere
            continue;
        }
        if (folder) {
            // A sub-folder is entered only when it can be read and its copy made: otherwise
            // it is one problem, not one per file, and the rest goes on.
            const fs::directory_iterator probe(source, entryEc);
            if (entryEc) {
                problem(source, entryEc);
            } else {
                fs::create_directories(target, entryEc);
                if (entryEc) {
                    problem(target, entryEc);
                }
            }
            if (entryEc) {
                // This skips only this folder's contents; its siblings are still visited.
                it.disable_recursion_pending();
            }
            continue;
        }
        // A link already there, even a broken one, is the user's: it is left as it is.
        const fs::file_status status = fs::symlink_status(target, entryEc);
        // not_found with ec set is the usual case for a new file, and it falls through to the
        // copy.
        if (entryEc && status.type() != fs::file_type::not_found) {
            problem(target, entryEc);
            continue;
        }
        const bool there = fs::exists(status);
        if (!there) {
            fs::copy_file(source, target, entryEc);
            if (entryEc) {
                problem(target, entryEc);
            } else {
                result.seeded.push_back(relative.string());
            }
        }
    }
    if (ec) {
        problem(shippedData, ec);
    }
    return result;
}

fs::path shippedDataFolder(const fs::path& programFolder, const fs::path& sourceData) {
    const fs::path installed = programFolder / ".." / "share" / "velmora";
    std::error_code ec;
    // The empty check avoids a relative "../share/velmora" being taken from the working directory.
    if (!programFolder.empty() && fs::is_directory(installed, ec)) {
        // For example, /opt/v/bin/../share/velmora becomes /opt/v/share/velmora.
        return installed.lexically_normal();
    }
    return sourceData;
}

} // namespace velmora
