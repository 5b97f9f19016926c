#include "core/project/older_layout.h"

#include "core/project/config_geral.h"
#include "core/project/ladder_section.h"
#include "core/text/fs_text.h"
#include "core/text/line_file.h"
#include "core/text/strings.h"

#include <system_error>

namespace velmora::project {

namespace {

// The value of a key line: character 10 to the end.
std::string_view valueOf(std::string_view line) {
    return line.size() > 9 ? line.substr(9) : std::string_view();
}

// Files the key file names live in the project's folder: only the last part of the name is
// used, so a name with folders (or an absolute one) cannot reach files elsewhere. The name is
// 1252 text in the file, UTF-8 on disk.
std::string localName(std::string_view value) {
    const std::size_t slash = value.find_last_of("/\\");
    return text::textPath(slash == std::string_view::npos ? value : value.substr(slash + 1))
        .string();
}

bool startsWith(std::string_view line, std::string_view key) {
    return line.substr(0, key.size()) == key;
}

// A side file's lines; nullopt when there is none. One that is there but cannot be read is
// named in `unreadable` (the first such file), so the open is refused rather than the
// project's table opened empty and saved over.
std::optional<std::vector<std::string>>
readSideFile(const std::filesystem::path& folder, const std::string& name,
             std::optional<std::filesystem::path>& unreadable) {
    const auto path = findFileIgnoringCase(folder, name);
    if (!path) {
        return std::nullopt;
    }
    auto lines = text::readLines(*path);
    if (!lines && !unreadable) {
        unreadable = *path;
    }
    return lines;
}

} // namespace

std::optional<std::filesystem::path> findFileIgnoringCase(const std::filesystem::path& folder,
                                                          const std::string& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
    std::error_code ec;
    const auto exact = dir / name;
    if (std::filesystem::is_regular_file(exact, ec)) {
        return exact;
    }
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (text::equalsIgnoreCaseAscii(candidate, name) && it->is_regular_file(ec)) {
            return it->path();
        }
    }
    return std::nullopt;
}

FileReport readOlderLayout(const std::vector<std::string>& lines, Project& project,
                           ladder::TPrograma& edited, OlderLayoutExtras& extras) {
    FileReport report;
    TProjeto& record = project.record;
    const std::filesystem::path folder = record.location;
    bool anyKey = false;
    for (const auto& line : lines) {
        const std::string_view value = valueOf(line);
        if (startsWith(line, "TIPO")) {
            record.kind = std::string(line.size() > 9 ? std::string_view(line).substr(9, 2)
                                                      : std::string_view());
            anyKey = true;
        } else if (startsWith(line, "IHM")) {
            extras.hmiFile =
                findFileIgnoringCase(folder, localName(value)).value_or(folder / localName(value));
            anyKey = true;
        } else if (startsWith(line, "AUTOR")) {
            record.author = text::cut(value, kAuthorCapacity);
            anyKey = true;
        } else if (startsWith(line, "MODELO")) {
            record.model = std::string(value);
            anyKey = true;
        } else if (startsWith(line, "SRT")) {
            anyKey = true;
            if (record.kind != "LD" || line.size() < 6) {
                continue;
            }
            const std::string_view nn = std::string_view(line).substr(4, 2);
            const auto slot = text::isDigits(nn) ? text::parseInteger(nn) : std::nullopt;
            if (!slot || *slot < 1 || *slot > kProgramSlots) {
                continue; // only slots 01 ... 20 exist
            }
            const int n = static_cast<int>(*slot);
            record.programCount = std::max(record.programCount, n);
            ladder::TPrograma& program = record.program(n);
            ladder::LimpaPrograma(program);
            // A program file that is missing or cannot be read refuses the open: an empty slot
            // opened in its place would be written over the program by the next save.
            const auto file = findFileIgnoringCase(folder, localName(value));
            if (!file || !LeArquivoPrograma(*file, program)) {
                report.notices.push_back(
                    Notice{Prompts::Kind::Error, kMsgFileCannotRead,
                           pathArgument(file.value_or(folder / localName(value)))});
                return report;
            }
            program.slot = n;
            edited = program;
        }
    }
    if (!anyKey) {
        report.notices.push_back(
            Notice{Prompts::Kind::Error, kMsgNotAProject, pathArgument(record.filePath())});
        return report;
    }
    // The side files are named after the project (a 1252 text): their names on disk.
    const std::string name = text::textPath(record.name).string();
    std::optional<std::filesystem::path> unreadable;
    if (record.kind == "ML") {
        if (auto il = readSideFile(folder, name + ".txt", unreadable)) {
            project.instructionList = std::move(*il);
        }
    }
    extras.timerGrid = readSideFile(folder, name + "cfgtc.txt", unreadable);
    extras.counterGrid = readSideFile(folder, name + "cfgCounter.txt", unreadable);
    if (auto l = readSideFile(folder, name + "tabsimb.txt", unreadable)) {
        tables::readSymbolSection(project.symbols, *l);
    }
    if (auto l = readSideFile(folder, name + "receita.txt", unreadable)) {
        tables::readRecipeSection(project.recipes, *l);
    }
    if (auto l = readSideFile(folder, name + "compartilha.txt", unreadable)) {
        comm::LeTabComp(project.sharing, *l);
    }
    // The configuration file is optional too, and refuses the open in the same way.
    if (const auto cfg = findFileIgnoringCase(folder, name + "CFGPRJ.CFG")) {
        if (!LeArquivoConfig(*cfg, record.config) && !unreadable) {
            unreadable = *cfg;
        }
    }
    if (unreadable) {
        report.notices.push_back(
            Notice{Prompts::Kind::Error, kMsgFileCannotRead, pathArgument(*unreadable)});
        return report;
    }
    report.ok = true;
    return report;
}

} // namespace velmora::project
