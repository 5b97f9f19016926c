/*
 * Loads, checks and saves the language table, a file of rows whose fields are separated by ";".
 * parseLanguageTable splits the bytes into rows and accepts them only if every row has as many
 * fields as the first and the header names a language. It fills the caller's table only on
 * success. CarregaIdiomas reads the file and hands the bytes to parseLanguageTable. GravaIdiomas
 * refuses any field the parser would split differently, then writes the rows from
 * formatLanguageTable atomically. loadLanguageAtStartup wraps the load for start-up, showing the
 * fixed failure text and resetting the editor's indices.
 */
#include "core/lang/language_file.h"

#include "core/seams/prompts.h"
#include "core/text/line_file.h"
#include "core/text/strings.h"

namespace velmora {

namespace {

// A field holding ";" would be read back as two fields and break the equal-count rule, and a CR or
// LF would start a new line.
bool storable(const std::string& field) {
    return field.find_first_of(";\r\n") == std::string::npos;
}

} // namespace

LanguageLoadResult parseLanguageTable(std::string_view bytes, LanguageTable& table) {
    std::vector<std::string> lines = text::splitLines(bytes);
    // Only empty lines at the very end are dropped; an empty line between rows stays and is
    // checked like any other row.
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    LanguageLoadResult result;
    if (lines.empty()) {
        result.reason = "the file holds no header row";
        return result;
    }
    // Rows are built in a local table, so every early return below leaves the caller's table as it
    // was.
    LanguageTable read;
    read.rows.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        read.rows.push_back(text::splitFields(lines[i]));
        // On the first pass the header is compared with itself and always passes. Example: a
        // 3-field header and a 2-field fourth line give badLine 4.
        if (read.rows.back().size() != read.rows.front().size()) {
            result.badLine = static_cast<int>(i + 1);
            result.reason = "line " + std::to_string(i + 1) + " has " +
                            std::to_string(read.rows.back().size()) + " fields, the first has " +
                            std::to_string(read.rows.front().size());
            return result;
        }
    }
    if (read.languageCount() < 1) {
        result.reason = "the header row names no language";
        return result;
    }
    // The table is moved in only after every check has passed.
    table = std::move(read);
    result.ok = true;
    return result;
}

LanguageLoadResult CarregaIdiomas(const std::filesystem::path& path, LanguageTable& table) {
    const auto bytes = text::readFileBytes(path);
    // An unreadable file reports ok false with badLine left at 0.
    if (!bytes) {
        LanguageLoadResult result;
        result.reason = "cannot be read";
        return result;
    }
    return parseLanguageTable(*bytes, table);
}

std::vector<std::string> formatLanguageTable(const LanguageTable& table) {
    std::vector<std::string> lines;
    lines.reserve(table.rows.size());
    for (const auto& row : table.rows) {
        lines.push_back(text::joinFields(row));
    }
    return lines;
}

text::WriteResult GravaIdiomas(const std::filesystem::path& path, const LanguageTable& table) {
    // Every field is checked before anything is written, so a refusal leaves the file untouched.
    // Here r counts rows from 0, unlike the 1-based badLine.
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        for (const auto& field : table.rows[r]) {
            if (!storable(field)) {
                return {false, "row " + std::to_string(r) + " holds \";\" or a line break"};
            }
        }
    }
    return text::writeLinesAtomic(path, formatLanguageTable(table));
}

bool loadLanguageAtStartup(const std::filesystem::path& path, Language& language,
                           Prompts& prompts) {
    // Only ok is used; the reason text is dropped, and the user sees the fixed
    // kLanguageFileFailure text instead.
    const bool ok = static_cast<bool>(CarregaIdiomas(path, language.table));
    if (!ok) {
        prompts.message(std::string(kLanguageFileFailure));
    }
    // Both indices are reset whether or not the load succeeded.
    language.edited = 0;
    language.comparison = 0;
    return ok;
}

} // namespace velmora
