/*
 * Converts a block of ladder logics to clipboard text and back. The writer copies the chosen
 * logics into a temporary program, adds an empty logic at the end, and joins the section lines
 * with CRLF. The reader splits the text into lines, reads them as a ladder section, clears every
 * cell whose text cannot be stored while recording it, and removes a trailing empty logic.
 */
#include "core/project/block_text.h"

namespace velmora::project {

namespace {

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each "\r", "\n" or "\r\n" ends one line: "a\r\nb\n" gives ["a","b"], and "a\n\nb" gives
        // ["a","","b"].
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.emplace_back(text.substr(start));
    }
    return lines;
}

bool emptyLogic(const ladder::TLogica& logic) {
    return logic.title.empty() && logic.comment.empty() &&
           ladder::LogicasIguais(logic, ladder::NovaLogica());
}

} // namespace

std::string blockClipboardText(const ladder::TPrograma& program, int first, int last) {
    ladder::TPrograma temporary;
    temporary.logics.resize(1);
    for (int i = first; i <= last; ++i) {
        temporary.logics.push_back(program.logic(i));
        // Each copied logic is renumbered from the temporary program's count, so the block's
        // numbers follow its own order rather than `first`.
        temporary.logics.back().number = temporary.count();
    }
    // The trailing empty logic that is written here is the one readBlockText removes again when it
    // reads the text back.
    temporary.logics.push_back(ladder::NovaLogica());
    temporary.logics.back().number = temporary.count();
    std::string text;
    for (const std::string& line : writeLadderSection(temporary).lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

BlockTextRead readBlockText(std::string_view text) {
    BlockTextRead read;
    LadderReadOptions options;
    options.skipLastLine = false;
    read.skippedLines = readLadderSection(read.block, splitLines(text), options).skippedLines;
    for (int q = 1; q <= read.block.count(); ++q) {
        ladder::TLogica& logic = read.block.logic(q);
        for (int s = 0; s < ladder::kStorageColumns; ++s) {
            for (int r = 0; r < ladder::kStorageRows; ++r) {
                ladder::TCelula& cell = logic.cell(s, r);
                // Non-empty cells whose text cannot be stored are cleared and listed with their
                // logic, row and column, so the caller can report them.
                if (!cell.empty() && !storableCellText(cell.text)) {
                    read.dropped.push_back(DroppedCell{q, r, s});
                    cell.clear();
                }
            }
        }
    }
    // Only a last logic with no title, no comment and no difference from a new logic is removed.
    if (read.block.count() >= 1 && emptyLogic(read.block.logic(read.block.count()))) {
        read.block.logics.pop_back();
    }
    return read;
}

} // namespace velmora::project
