/*
 * Writes and reads the sectioned project file together with its side files. A save writes the side
 * files first, then builds the sections (configuration, ladder, HMI, tables, and kept foreign
 * sections in their original order), cleans each name and line, frames them, may scramble them,
 * and writes the file atomically. After a write that is not a copy, it updates the stored
 * programs, reports dropped cells and cleaned sections, and marks the history file. A load reads
 * the bytes, detects the layout (older, scrambled or plain), and parses everything into a fresh
 * Project and program. These are moved into the caller's objects only on success.
 */
#include "core/project/project_file.h"

#include "core/hmi/hmi_text.h"
#include "core/project/hmi_section.h"
#include "core/project/program_files.h"

#include "core/project/historico.h"
#include "core/text/atomic_file.h"
#include "core/text/fs_text.h"
#include "core/text/line_file.h"
#include "core/text/strings.h"

#include <algorithm>

namespace velmora::project {

namespace {

// Produces "logic;cells" from the whole list, so cells of one logic need not be adjacent; for
// example, logic 3 with cells (2,4) and (5,1) gives "3;(2,4) (5,1)".
std::string droppedCellsArgument(int logic, const std::vector<DroppedCell>& dropped) {
    std::string cells;
    for (const auto& d : dropped) {
        if (d.logic != logic) {
            continue;
        }
        if (!cells.empty()) {
            cells += ' ';
        }
        cells += "(" + std::to_string(d.row) + "," + std::to_string(d.column) + ")";
    }
    return std::to_string(logic) + ";" + cells;
}

// Adds a warning each time the logic number changes while walking the list, and its argument
// gathers every dropped cell of that logic.
std::vector<Notice> droppedCellNotices(const std::vector<DroppedCell>& dropped) {
    std::vector<Notice> notices;
    int lastLogic = 0;
    for (const auto& d : dropped) {
        if (d.logic != lastLogic) {
            lastLogic = d.logic;
            notices.push_back(Notice{Prompts::Kind::Warning, kMsgCellsDropped,
                                     droppedCellsArgument(d.logic, dropped)});
        }
    }
    return notices;
}

// An out-of-range slot, such as 0, is treated as slot 1.
int validSlot(int slot) {
    return slot >= 1 && slot <= kProgramSlots ? slot : 1;
}

// The program #LADDER holds: slot 1, which is the edited program unless another slot is being
// edited (an older-layout project opens on its last program); that slot goes to its own file.
const ladder::TPrograma& mainProgram(const Project& project, const ladder::TPrograma& edited) {
    return validSlot(edited.slot) == 1 ? edited : project.record.program(1);
}

std::string projectName(const std::filesystem::path& path) {
    std::string name = text::pathText(path.filename());
    // Exactly four bytes are removed, which is the ".vlp" suffix in any letter case: "Tank.VLP"
    // gives "Tank".
    if (isProjectFileName(path)) {
        name.resize(name.size() - 4);
    }
    return name; // uncut: the name gives the file a save writes
}

// A new project for the file at `path`: reset, named after the file, in the file's folder.
Project freshProject(const std::filesystem::path& path) {
    Project project;
    resetProject(project.record);
    project.record.name = projectName(path);
    project.record.location = path.parent_path();
    return project;
}

// Cleaning can make two foreign section names equal (two control bytes both become a blank),
// and the reader joins sections of one name: a name already written gets " (2)", " (3)"...
std::string distinctName(std::string name, const std::vector<std::string>& written, bool& changed) {
    // If "X" was already written, this gives "X (2)"; if that is taken too, it gives "X (3)", and
    // so on. changed is set so the section is reported as cleaned.
    auto taken = [&](const std::string& n) {
        return std::find(written.begin(), written.end(), n) != written.end();
    };
    if (!taken(name)) {
        return name;
    }
    changed = true;
    for (int n = 2;; ++n) {
        std::string candidate = name + " (" + std::to_string(n) + ")";
        if (!taken(candidate)) {
            return candidate;
        }
    }
}

// False when a section refuses the whole file (the reason is in result.notices).
bool readSectioned(const SplitSections& split, const std::filesystem::path& path, Project& project,
                   ladder::TPrograma& edited, LoadResult& result) {
    TProjeto& record = project.record;
    // The current record values are used as defaults, so a missing #CONFIGGERAL leaves the reset
    // kind, model and configuration in place.
    ConfigGeralSection config{record.kind, record.model, record.config};
    if (const Section* s = split.find("#CONFIGGERAL")) {
        LeConfigGeral(config, s->lines);
    }
    record.kind = config.tipo;
    record.model = config.modelo;
    record.config = config.config;

    // Missing and empty sections both give null, so those tables keep their fresh state.
    auto lines = [&](std::string_view name) -> const std::vector<std::string>* {
        const Section* s = split.find(name);
        return s != nullptr && !s->lines.empty() ? &s->lines : nullptr;
    };
    if (const auto* l = lines("#TABSIMB")) {
        tables::readSymbolSection(project.symbols, *l);
    }
    // edited starts as a copy of slot 1; a read #LADDER is forced to slot 1 and stored back into
    // the record.
    edited = record.program(1);
    if (const auto* l = lines("#LADDER")) {
        result.ladder = readLadderSection(edited, *l);
        edited.slot = 1;
        record.program(1) = edited;
    }
    if (const auto* l = lines("#IHM")) {
        // An HMI refusal stops the read, and none of the sections after it are applied.
        if (auto refused = readHmiSection(*l, path, project)) {
            result.notices.push_back(std::move(*refused));
            return false;
        }
    }
    if (const auto* l = lines("#TABSTR")) {
        tables::readStringSection(project.hmiStrings, *l);
    }
    if (const auto* l = lines("#TABREC")) {
        tables::readRecipeSection(project.recipes, *l);
    }
    // A section without lines is a table without rows: it must not keep the one empty row a
    // new table starts with, or the next save would add a line the file never had.
    if (const Section* s = split.find("#TABCOMP")) {
        comm::LeTabComp(project.sharing, s->lines);
    }
    // Unknown sections are kept with their lines, in the file's order, so a save writes them back
    // after the known ones.
    for (const auto& section : split.sections) {
        const bool known = std::find(kSectionNames.begin(), kSectionNames.end(), section.name) !=
                           kSectionNames.end();
        if (!known) {
            project.foreignSections.push_back(ForeignSection{section.name, section.lines});
        }
    }
    return true;
}

} // namespace

bool isProjectFileName(const std::filesystem::path& path) {
    return text::endsWithIgnoreCase(path.filename().string(), ".vlp");
}

ProjectLines projectLines(const Project& project, const ladder::TPrograma& edited) {
    ProjectLines out;
    const TProjeto& record = project.record;
    // #LADDER always holds slot 1 (see mainProgram); the cells it could not write are kept for the
    // report and for removal after the save.
    LadderLines ladderLines = writeLadderSection(mainProgram(project, edited));
    out.dropped = std::move(ladderLines.dropped);

    std::vector<Section> sections;
    sections.reserve(kSectionNames.size() + project.foreignSections.size());
    sections.push_back(
        {"#CONFIGGERAL", LinhasConfigGeral({record.kind, record.model, record.config})});
    sections.push_back({"#LADDER", std::move(ladderLines.lines)});
    sections.push_back({"#IHM", hmi::LinhasIHM(project.hmi)});
    sections.push_back({"#TABSIMB", tables::writeSymbolSection(project.symbols)});
    sections.push_back({"#TABSTR", tables::writeStringSection(project.hmiStrings)});
    sections.push_back({"#TABREC", tables::writeRecipeSection(project.recipes)});
    sections.push_back({"#TABCOMP", comm::EscreveTabComp(project.sharing)});
    for (const auto& foreign : project.foreignSections) {
        sections.push_back({foreign.name, foreign.lines});
    }
    std::vector<std::string> written;
    written.reserve(sections.size());
    for (auto& section : sections) {
        bool sectionChanged = false;
        // The name is cleaned before the duplicate check, because cleaning can be what makes two
        // names equal.
        section.name =
            distinctName(safeContentLine(section.name, sectionChanged), written, sectionChanged);
        written.push_back(section.name);
        for (auto& line : section.lines) {
            bool changed = false;
            line = safeContentLine(line, changed);
            sectionChanged = sectionChanged || changed;
        }
        if (sectionChanged) {
            out.cleanedSections.push_back(section.name);
        }
    }
    out.lines = frameSections(sections);
    return out;
}

text::WriteResult markDownloadHistory(const std::filesystem::path& path) {
    std::error_code ec;
    // A missing history file counts as success, with nothing to mark.
    if (!std::filesystem::exists(path, ec)) {
        return text::WriteResult{true, {}};
    }
    auto bytes = text::readFileBytes(path);
    if (!bytes) {
        return text::WriteResult{false, "cannot read"};
    }
    // Only full records are visited, and the first byte of each is set to 1; a trailing partial
    // record is left as it was.
    for (std::size_t i = 0; i + kHistoryRecordSize <= bytes->size(); i += kHistoryRecordSize) {
        (*bytes)[i] = 1;
    }
    return text::writeFileAtomic(path, *bytes);
}

FileReport SalvaProjeto(const std::filesystem::path& path, Project& project,
                        ladder::TPrograma& edited, const SaveOptions& options) {
    FileReport report;
    // The slots after the first and an instruction list go beside the file, first: a failure
    // there leaves the project file as it was.
    FileReport side = writeSideFiles(path, project, edited);
    if (!side.ok) {
        return side;
    }
    ProjectLines out = projectLines(project, edited);
    // Scrambling runs after cleaning, so it works on the exact lines that would otherwise be
    // written.
    if (options.scrambled) {
        for (auto& line : out.lines) {
            line = scrambleLine(line);
        }
    }
    const auto written = text::writeLinesAtomic(path, out.lines);
    if (!written) {
        report.notices.push_back(
            Notice{Prompts::Kind::Error, kMsgFileCannotWrite,
                   pathArgument(path) + ";" + messageArgument(text::systemText(written.error))});
        return report;
    }
    report.ok = true;
    // A copy leaves the project untouched: no dropped cells are removed, the modified flag stays,
    // and onSaved is not called.
    if (options.copy) {
        return report;
    }
    // The dropped cells are removed from whichever program #LADDER was written from, and then the
    // edited program is stored in its slot.
    if (validSlot(edited.slot) == 1) {
        removeDroppedCells(edited, out.dropped);
    } else {
        removeDroppedCells(project.record.program(1), out.dropped);
    }
    project.record.program(validSlot(edited.slot)) = edited;
    for (auto& n : droppedCellNotices(out.dropped)) {
        report.notices.push_back(std::move(n));
    }
    for (const auto& section : out.cleanedSections) {
        report.notices.push_back(
            Notice{Prompts::Kind::Warning, kMsgTextCleaned, messageArgument(section)});
    }
    // Marking the history file happens only for a modified, named project, and a failure there is
    // only a warning because the project file is already written.
    if (project.record.modified && !project.record.name.empty()) {
        const auto history = project.record.historyPath();
        const auto marked = markDownloadHistory(history);
        if (!marked) {
            report.notices.push_back(Notice{Prompts::Kind::Warning, kMsgFileCannotWrite,
                                            pathArgument(history) + ";" +
                                                messageArgument(text::systemText(marked.error))});
        }
    }
    project.record.modified = false;
    if (options.onSaved) {
        options.onSaved(path);
    }
    return report;
}

std::vector<std::string> plainProjectText(std::string_view bytes) {
    std::vector<std::string> lines = text::splitLines(bytes);
    // Lines are unscrambled only when the layout is detected as scrambled; other layouts are
    // returned as split.
    if (detectLayout(lines) == FileLayout::Scrambled) {
        for (auto& line : lines) {
            line = unscrambleLine(line);
        }
    }
    return lines;
}

LoadResult parseProjectFile(std::string_view bytes, const std::filesystem::path& path,
                            Project& project, ladder::TPrograma& edited) {
    LoadResult result;
    std::vector<std::string> lines = text::splitLines(bytes);
    result.layout = detectLayout(lines);
    // Everything is parsed into a fresh project named after the file, so a refusal at any point
    // leaves project and edited untouched.
    Project fresh = freshProject(path);
    ladder::TPrograma freshEdited = fresh.record.program(1);

    if (result.layout == FileLayout::Older) {
        const FileReport older = readOlderLayout(lines, fresh, freshEdited, result.older);
        result.notices = older.notices;
        if (!older.ok) {
            return result;
        }
        if (result.older.hmiFile) {
            if (auto notice = readOlderHmiFile(*result.older.hmiFile, fresh)) {
                // An Error notice from the older HMI file refuses the load; any other notice is
                // kept and the load goes on.
                const bool refused = notice->kind == Prompts::Kind::Error;
                result.notices.push_back(std::move(*notice));
                if (refused) {
                    return result;
                }
            }
        }
    } else {
        if (result.layout == FileLayout::Scrambled) {
            for (auto& line : lines) {
                line = unscrambleLine(line);
            }
        }
        const SplitSections split = splitSections(lines);
        // An unclosed section makes the file damaged; the message shows its name cut to 50
        // characters.
        if (split.unclosed) {
            result.notices.push_back(
                Notice{Prompts::Kind::Error, kMsgFileDamaged,
                       pathArgument(path) + ";" + messageArgument(text::cut(*split.unclosed, 50))});
            return result;
        }
        if (!readSectioned(split, path, fresh, freshEdited, result)) {
            return result;
        }
        // The file has no section for the timers and counters tables: the ladder's own cells
        // fill them, in the order the load met them.
        for (const auto& cell : result.ladder.timerCells) {
            comm::RegistraTemporizador(fresh.timers, cell);
        }
        for (const auto& cell : result.ladder.counterCells) {
            comm::RegistraContador(fresh.counters, cell);
        }
        FileReport side = readSideFiles(path, fresh);
        // A side-file refusal replaces the notices gathered so far with its own.
        if (!side.ok) {
            result.notices = std::move(side.notices);
            return result;
        }
    }
    fresh.record.modified = false;
    project = std::move(fresh);
    edited = std::move(freshEdited);
    result.ok = true;
    return result;
}

LoadResult CarregaProjeto(const std::filesystem::path& path, Project& project,
                          ladder::TPrograma& edited) {
    const auto bytes = text::readFileBytes(path);
    // If the file cannot be read, only the error is returned, and project and edited stay as they
    // were.
    if (!bytes) {
        LoadResult result;
        result.notices.push_back(
            Notice{Prompts::Kind::Error, kMsgFileCannotRead, pathArgument(path)});
        return result;
    }
    return parseProjectFile(*bytes, path, project, edited);
}

} // namespace velmora::project
