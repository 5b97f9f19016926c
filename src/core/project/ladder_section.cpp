/*
 * Converts ladder programs to and from the fixed-width line form and reads and writes .vlm files.
 * writeLadderSection emits each logic's cell, title and comment lines, then the doubled name line.
 * readLadderSection resets the program and applies the lines one by one through readLine. It
 * counts skipped lines and collects timer and counter cell texts. GravaArquivoPrograma and
 * LeArquivoPrograma wrap these around an atomic write and a whole-file read.
 */
#include "core/project/ladder_section.h"

#include "core/text/fs_text.h"
#include "core/text/line_file.h"
#include "core/text/strings.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace velmora::project {

namespace {

using ladder::TLogica;
using ladder::TPrograma;

std::string digits(int value, int width) {
    char buffer[16];
    // The "%0*d" format pads with zeros to width, so digits(7, 3) is "007". A value wider than
    // width is not cut.
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

bool printable(std::string_view line) {
    for (const char c : line) {
        const auto b = static_cast<unsigned char>(c);
        // Every byte outside 32 ... 126 fails, including each byte of multibyte UTF-8 text.
        if (b < 32 || b > 126) {
            return false;
        }
    }
    return true;
}

// The comment's lines, split at CR LF.
std::vector<std::string> commentLines(std::string_view comment) {
    std::vector<std::string> lines;
    if (comment.empty()) {
        return lines;
    }
    std::size_t start = 0;
    while (true) {
        // Only CR LF splits a line; a bare LF stays inside it. A trailing CR LF adds a last empty
        // line: "a\r\n" gives "a" and "".
        const std::size_t end = comment.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(comment.substr(start));
            break;
        }
        lines.emplace_back(comment.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::optional<int> number(std::string_view field) {
    if (!text::isDigits(field)) {
        return std::nullopt;
    }
    const auto value = text::parseInteger(field);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

bool startsWithAny(std::string_view text, std::initializer_list<std::string_view> codes) {
    for (const auto code : codes) {
        if (text.substr(0, code.size()) == code) {
            return true;
        }
    }
    return false;
}

// Applies one line; false when it is skipped.
// `commented[q]` tells whether logic q has had a comment line, so that a comment whose first
// lines are empty keeps them.
bool readLine(TPrograma& program, std::string_view line, LadderReadResult& result,
              std::vector<bool>& commented) {
    // Five bytes are the minimum: three for the logic and two for the row or line code.
    if (line.size() < 5) {
        return false;
    }
    // For example, "0020305TON" gives q 2, k 3, column 5 and cell text "TON" from index 7.
    const auto q = number(line.substr(0, 3));
    const auto k = number(line.substr(3, 2));
    if (!q || !k || *q < 1 || *q > ladder::kMaxLogics) {
        return false;
    }
    const std::string_view rest = line.substr(5);
    std::optional<int> column;
    // Codes up to 96 are rows of cells. Codes 97, 98 and 99 are comment, name and title lines,
    // whose text starts at index 5.
    if (*k <= 96) {
        // A cell line: the row must be in the grid and the column one that the files carry.
        if (*k >= ladder::kStorageRows || line.size() < 7) {
            return false;
        }
        column = number(line.substr(5, 2));
        // The last storage column is never read; writeLadderSection stops short of it too.
        if (!column || *column >= ladder::kStorageColumns - 1) {
            return false;
        }
    } else if (*k != 97 && *k != 98 && *k != 99) {
        return false;
    }
    // A line for a later logic grows the program to that count, so logics may come in any order.
    // This happens even for a name line.
    if (*q > program.count()) {
        ladder::setLogicCount(program, *q);
    }
    TLogica& logic = program.logic(*q);
    switch (*k) {
    case 99:
        logic.setTitle(rest);
        break;
    case 98:
        program.setName(rest);
        break;
    case 97:
        // The flags grow as needed. A logic's first 97 line replaces its comment and later ones
        // append after CR LF, so a first empty comment line still counts.
        if (commented.size() <= static_cast<std::size_t>(*q)) {
            commented.resize(static_cast<std::size_t>(*q) + 1, false);
        }
        if (!commented[static_cast<std::size_t>(*q)]) {
            commented[static_cast<std::size_t>(*q)] = true;
            logic.setComment(rest);
        } else {
            logic.setComment(logic.comment + "\r\n" + std::string(rest));
        }
        break;
    default: {
        const std::string_view cellText = line.substr(7);
        logic.cell(*column, *k).set(cellText);
        // The timer and counter check reads the text back from the cell after set(), not the
        // line's own text.
        const std::string& stored = logic.cell(*column, *k).text;
        if (startsWithAny(stored, {"TON", "TOF", "TPP"})) {
            result.timerCells.push_back(stored);
        } else if (startsWithAny(stored, {"CUP", "CDO", "CUD"})) {
            result.counterCells.push_back(stored);
        }
        break;
    }
    }
    return true;
}

} // namespace

bool storableCellText(std::string_view text) {
    return printable(text);
}

LadderLines writeLadderSection(const TPrograma& program) {
    LadderLines out;
    // Logics above kMaxLogics are not written, since readLine would skip them.
    for (int q = 1; q <= program.count() && q <= ladder::kMaxLogics; ++q) {
        const TLogica& logic = program.logic(q);
        const std::string qqq = digits(q, 3);
        for (int r = 0; r < ladder::kStorageRows; ++r) {
            for (int s = 0; s < ladder::kStorageColumns - 1; ++s) {
                const auto& cell = logic.cell(s, r);
                if (cell.empty()) {
                    continue;
                }
                // For example, logic 2, row 3, column 5 and text TON give "0020305TON". The prefix
                // is all digits, so only the cell text can fail the check.
                std::string line = qqq + digits(r, 2) + digits(s, 2) + cell.text;
                if (printable(line)) {
                    out.lines.push_back(std::move(line));
                } else {
                    out.dropped.push_back(DroppedCell{q, r, s});
                }
            }
        }
        // The title line is written even when the title is empty.
        out.lines.push_back(qqq + "99" + logic.title);
        for (const auto& commentLine : commentLines(logic.comment)) {
            out.lines.push_back(qqq + "97" + commentLine);
        }
    }
    // The name line is written twice because the #LADDER reader drops its last line by default.
    // The first copy still sets the name.
    out.lines.push_back("00198" + program.name);
    out.lines.push_back("00198" + program.name);
    return out;
}

void removeDroppedCells(TPrograma& program, const std::vector<DroppedCell>& dropped) {
    for (const auto& d : dropped) {
        // Entries for a logic outside the program or a cell outside the grid are ignored.
        if (d.logic >= 1 && d.logic <= program.count() && ladder::inGrid(d.column, d.row)) {
            program.logic(d.logic).cell(d.column, d.row).clear();
        }
    }
}

LadderReadResult readLadderSection(TPrograma& program, const std::vector<std::string>& lines,
                                   const LadderReadOptions& options) {
    LadderReadResult result;
    ladder::LimpaPrograma(program);
    program.setName(options.initialName);
    std::vector<bool> commented;
    std::size_t count = lines.size();
    // With an empty list there is nothing to skip, so count stays 0.
    if (options.skipLastLine && count > 0) {
        --count;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!readLine(program, lines[i], result, commented)) {
            ++result.skippedLines;
        }
    }
    return result;
}

bool isProgramFileName(const std::filesystem::path& path) {
    return text::endsWithIgnoreCase(path.filename().string(), ".vlm");
}

text::WriteResult GravaArquivoPrograma(const std::filesystem::path& path, const TPrograma& program,
                                       std::vector<DroppedCell>* dropped) {
    LadderLines out = writeLadderSection(program);
    if (dropped != nullptr) {
        *dropped = out.dropped;
    }
    for (auto& line : out.lines) {
        for (char& c : line) {
            // Only bytes below 32 are replaced. Bytes above 126 in a title, comment or name are
            // written as they are.
            if (static_cast<unsigned char>(c) < 32) {
                c = ' '; // a control byte in a title or comment would split the line
            }
        }
    }
    return text::writeLinesAtomic(path, out.lines);
}

bool LeArquivoPrograma(const std::filesystem::path& path, TPrograma& program) {
    const auto lines = text::readLines(path);
    if (!lines) {
        return false;
    }
    // The read goes into a copy that is assigned only after the lines were read. The read result,
    // skipped lines included, is discarded.
    TPrograma read = program;
    std::string fileName = text::pathText(path.filename());
    if (isProgramFileName(path)) {
        // For example, Main.VLM gives the name "Main"; a file without that suffix keeps its whole
        // name.
        fileName.resize(fileName.size() - 4);
    }
    readLadderSection(read, *lines, LadderReadOptions{false, fileName});
    program = std::move(read);
    return true;
}

} // namespace velmora::project
