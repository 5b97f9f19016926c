/*
 * Names, writes and reads the program files for slots 2 onward and the instruction-list file
 * beside a project file. Slot files are named "<stem>.subrotina<nn>.vlm". It also exports and
 * imports single programs as .vlm files. Failures become notices in a FileReport. An import's
 * outcome is kept in an ImportResult, which importRefusalText turns into text.
 */
#include "core/project/program_files.h"

#include "core/project/ladder_section.h"
#include "core/project/older_layout.h"
#include "core/text/atomic_file.h"
#include "core/text/fs_text.h"
#include "core/text/line_file.h"
#include "core/text/strings.h"

#include <algorithm>
#include <system_error>

namespace velmora::project {

namespace {

// The project file's name without ".vlp", as it is on disk.
std::string projectStem(const std::filesystem::path& projectFile) {
    std::string name = projectFile.filename().string();
    // For example, Plant.VLP gives "Plant"; a name without the suffix is kept whole.
    if (text::endsWithIgnoreCase(name, ".vlp")) {
        name.resize(name.size() - 4);
    }
    return name;
}

Notice cannotWrite(const std::filesystem::path& path, const std::string& why) {
    return Notice{Prompts::Kind::Error, kMsgFileCannotWrite,
                  pathArgument(path) + ";" + messageArgument(text::systemText(why))};
}

std::string droppedArgument(int logic, const std::vector<DroppedCell>& dropped) {
    std::string cells;
    for (const auto& d : dropped) {
        if (d.logic == logic) {
            // For example, logic 4 with dropped cells (1,2) and (3,0) gives "4;(1,2) (3,0)".
            cells += (cells.empty() ? "(" : " (") + std::to_string(d.row) + "," +
                     std::to_string(d.column) + ")";
        }
    }
    return std::to_string(logic) + ";" + cells;
}

} // namespace

std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix) {
    // A path already ending in the suffix, in any case, is kept. Otherwise the suffix is appended,
    // so "prog" becomes "prog.vlm".
    if (text::endsWithIgnoreCase(path.filename().string(), suffix)) {
        return path;
    }
    std::filesystem::path out = path;
    out += std::string(suffix);
    return out;
}

FileReport exportaPrograma(const std::filesystem::path& path, const ladder::TPrograma& program) {
    FileReport report;
    std::vector<DroppedCell> dropped;
    const auto written = GravaArquivoPrograma(path, program, &dropped);
    // A failed write leaves ok false and gives no dropped-cell warnings.
    if (!written) {
        report.notices.push_back(cannotWrite(path, written.error));
        return report;
    }
    report.ok = true;
    int lastLogic = 0;
    for (const auto& d : dropped) {
        // writeLadderSection lists dropped cells in ascending logic order. So each change of logic
        // starts one warning that lists all of that logic's cells.
        if (d.logic != lastLogic) {
            lastLogic = d.logic;
            report.notices.push_back(Notice{Prompts::Kind::Warning, kMsgCellsDropped,
                                            droppedArgument(d.logic, dropped)});
        }
    }
    return report;
}

ImportResult importaPrograma(const std::filesystem::path& path, TProjeto& record) {
    ImportResult result;
    result.path = path;
    // The slot check runs before the file is read, so a full project never opens the file.
    if (record.programCount >= kProgramSlots) {
        result.outcome = ImportOutcome::SlotsFull;
        return result;
    }
    ladder::TPrograma read;
    if (!LeArquivoPrograma(path, read)) {
        result.outcome = ImportOutcome::Unreadable;
        return result;
    }
    result.name = read.name;
    for (int slot = 1; slot <= record.programCount; ++slot) {
        // Names are compared ignoring ASCII case, so "MAIN" clashes with "Main".
        if (text::equalsIgnoreCaseAscii(record.program(slot).name, read.name)) {
            result.outcome = ImportOutcome::NameInUse;
            return result;
        }
    }
    // An imported program always takes the slot after the last used one.
    const int slot = record.programCount + 1;
    read.slot = slot;
    record.program(slot) = std::move(read);
    record.programCount = slot;
    record.modified = true;
    result.slot = slot;
    result.outcome = ImportOutcome::Added;
    return result;
}

std::string importRefusalText(const ImportResult& result, const Language& language) {
    switch (result.outcome) {
    case ImportOutcome::Added:
        return {};
    case ImportOutcome::SlotsFull:
        return language.text(msg::kProgramSlotsFull, std::to_string(kProgramSlots));
    case ImportOutcome::Unreadable:
        return language.text(kMsgFileCannotRead, pathArgument(result.path));
    case ImportOutcome::NameInUse:
        return std::string(kProgramNameInUse);
    }
    // This is reached only for a value outside the listed outcomes.
    return {};
}

std::filesystem::path slotFile(const std::filesystem::path& projectFile, int slot) {
    std::string nn = std::to_string(slot);
    // For example, slot 7 gives "07", and slot 12 stays "12".
    if (nn.size() < 2) {
        nn.insert(0, 1, '0');
    }
    // For example, /p/Plant.vlp with slot 3 gives /p/Plant.subrotina03.vlm.
    return projectFile.parent_path() / (projectStem(projectFile) + ".subrotina" + nn + ".vlm");
}

std::filesystem::path instructionListFile(const std::filesystem::path& projectFile) {
    return projectFile.parent_path() / (projectStem(projectFile) + ".txt");
}

FileReport writeSideFiles(const std::filesystem::path& projectFile, const Project& project,
                          const ladder::TPrograma& edited) {
    FileReport report;
    const TProjeto& record = project.record;
    // A count below 1 is treated as 1, so no slot file is written and every slot file is removed.
    const int count = std::clamp(record.programCount, 1, kProgramSlots);
    for (int slot = 2; slot <= count; ++slot) {
        // The edited copy stands in for its slot, so edits not yet stored in the record are saved.
        const ladder::TPrograma& program = edited.slot == slot ? edited : record.program(slot);
        const auto path = slotFile(projectFile, slot);
        const auto written = GravaArquivoPrograma(path, program);
        // Writing stops at the first failure: later slots are not written and surplus files are
        // not removed.
        if (!written) {
            report.notices.push_back(cannotWrite(path, written.error));
            return report;
        }
    }
    // Files for slots past the count are removed, ignoring errors. Otherwise readSideFiles would
    // load them back as programs.
    for (int slot = count + 1; slot <= kProgramSlots; ++slot) {
        std::error_code ec;
        std::filesystem::remove(slotFile(projectFile, slot), ec);
    }
    if (record.kind == "ML") {
        const auto path = instructionListFile(projectFile);
        const auto written = text::writeLinesAtomic(path, project.instructionList);
        if (!written) {
            report.notices.push_back(cannotWrite(path, written.error));
            return report;
        }
    }
    report.ok = true;
    return report;
}

FileReport readSideFiles(const std::filesystem::path& projectFile, Project& project) {
    FileReport report;
    TProjeto& record = project.record;
    const std::filesystem::path folder = projectFile.parent_path();
    // Reading stops at the first missing slot file, so a file after a gap is never read.
    for (int slot = 2; slot <= kProgramSlots; ++slot) {
        const auto file =
            findFileIgnoringCase(folder, slotFile(projectFile, slot).filename().string());
        if (!file) {
            break;
        }
        ladder::TPrograma& program = record.program(slot);
        if (!LeArquivoPrograma(*file, program)) {
            report.notices.push_back(
                Notice{Prompts::Kind::Error, kMsgFileCannotRead, pathArgument(*file)});
            return report;
        }
        program.slot = slot;
        // The count becomes the last slot found; with no slot files it is left as it was.
        record.programCount = slot;
    }
    if (record.kind == "ML") {
        // A missing instruction list is not an error; one that exists but cannot be read refuses
        // the open.
        if (const auto file = findFileIgnoringCase(
                folder, instructionListFile(projectFile).filename().string())) {
            auto lines = text::readLines(*file);
            if (!lines) {
                report.notices.push_back(
                    Notice{Prompts::Kind::Error, kMsgFileCannotRead, pathArgument(*file)});
                return report;
            }
            project.instructionList = std::move(*lines);
        }
    }
    report.ok = true;
    return report;
}

} // namespace velmora::project
