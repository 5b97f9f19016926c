/*
 * Reads and writes configvlm.cfg as lines of "KEY = value" and keeps the recent-projects list with
 * its menu entries. parseSettings applies the lines to a Settings and the session Language, and
 * formatSettings produces them in the order the reader expects back. LeConfiguracoes and
 * GravaConfiguracoes add the file access. AtualizaRecentes reorders the four recent paths and
 * rebuilds recentMenu, whose captions come from EncurtaCaminho.
 */
#include "core/project/settings.h"

#include "core/text/line_file.h"
#include "core/text/strings.h"

#include <climits>
#include <optional>

namespace velmora {

namespace {

constexpr const char* kModo = "MODO EXIBICAO";
constexpr const char* kPorta = "PORTA DE COM";
constexpr const char* kTempo = "TEMPOENTREBYTES";
constexpr const char* kIdioma = "IDIOMA";
constexpr const char* kManter = "MANTER LADDER";
constexpr const char* kPasta = "PASTA SIMULADOR";

// Yields "PROJETO 01" to "PROJETO 04"; the fixed "0" only fits because entries are single digits.
std::string projectKey(int entry) {
    return "PROJETO 0" + std::to_string(entry);
}

// A value outside int's range is refused, like text that does not parse.
std::optional<int> asInt32(std::string_view value) {
    const auto n = text::parseInteger(value);
    if (!n || *n < INT_MIN || *n > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

// A CR or LF in a value would split its line when written, so the writer leaves such values out.
bool holdsLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// A value written into one line; a stray line break would start a line of its own.
std::string oneLine(std::string_view s) {
    return std::string(s.substr(0, s.find_first_of("\r\n")));
}

} // namespace

std::string_view displayModeText(DisplayMode mode) {
    switch (mode) {
    case DisplayMode::Endereco:
        return "ENDERECO";
    case DisplayMode::Simbolo:
        return "SIMBOLO";
    case DisplayMode::SimboloEndereco:
        return "SIMBOLOENDERECO";
    case DisplayMode::None:
        break;
    }
    return {};
}

// None falls to miExibeEndereco, so exactly one item is checked for every mode.
DisplayModeChecks displayModeChecks(DisplayMode mode) {
    DisplayModeChecks checks;
    checks.miExibeSimbolo = mode == DisplayMode::Simbolo;
    checks.miEnderecoSimbolo = mode == DisplayMode::SimboloEndereco;
    checks.miExibeEndereco = !checks.miExibeSimbolo && !checks.miEnderecoSimbolo;
    return checks;
}

// The literal is split so the \xF5 escape ends before "es"; otherwise 'e' would be read as another
// hex digit.
RecentMenuItem recentPlaceholder() {
    return {"Aplica\xE7\xF5"
            "es Recentes",
            "", true};
}

SettingsReadResult parseSettings(const std::vector<std::string>& lines, Settings& settings,
                                 Language& language) {
    SettingsReadResult result;
    // found is set even for an empty list; LeConfiguracoes returns before this when the file is
    // missing.
    result.found = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int lineNumber = static_cast<int>(i + 1);
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            // The writer's own empty first line (no display mode) is one of these.
            if (!line.empty()) {
                result.skippedLines.push_back(lineNumber);
            }
            continue;
        }
        // The key stops one character (the blank) before "="; the value starts after "= ".
        const std::string key = eq == 0 ? std::string() : line.substr(0, eq - 1);
        // The min keeps substr in range when the line ends at "=" or "= ", which gives an empty
        // value.
        const std::string value = line.substr(std::min(eq + 2, line.size()));
        bool understood = true;
        // A letter other than S, E or B leaves the mode as it was and is not listed as skipped.
        if (key == kModo) {
            if (value == "S") {
                settings.modoExibicao = DisplayMode::Simbolo;
            } else if (value == "E") {
                settings.modoExibicao = DisplayMode::Endereco;
            } else if (value == "B") {
                settings.modoExibicao = DisplayMode::SimboloEndereco;
            }
        } else if (key == kPorta) {
            settings.porta = text::cut(value, Settings::kPortCapacity);
        } else if (key == kPasta) {
            settings.pastaSimulador = text::cut(value, Settings::kPathCapacity);
        } else if (key == kManter) {
            // Any text but "TRUE" turns the setting off.
            settings.manterLadder = value == "TRUE";
        } else if (key == kTempo) {
            const auto n = asInt32(value);
            understood = n.has_value();
            if (n) {
                settings.tempoEntreBytes = *n;
            }
        } else if (key == kIdioma) {
            const auto n = asInt32(value);
            const int count = language.table.languageCount();
            // With the table read, an index past it would turn every text into a failure.
            understood = n && *n >= 0 && (count == 0 || *n < count);
            if (understood) {
                language.current = *n;
            }
        } else {
            for (int entry = 1; entry <= 4; ++entry) {
                if (key == projectKey(entry)) {
                    const std::string path = text::cut(value, Settings::kPathCapacity);
                    settings.recentes[static_cast<std::size_t>(entry - 1)] = path;
                    // Each entry goes in front of the menu's current items, so the writer's order
                    // 04, 03, 02, 01 leaves 01 on top. An entry absent from the file keeps its
                    // earlier path.
                    settings.recentMenu.insert(settings.recentMenu.begin(),
                                               {EncurtaCaminho(path), path, false});
                }
            }
        }
        if (!understood) {
            result.skippedLines.push_back(lineNumber);
        }
    }
    return result;
}

SettingsReadResult LeConfiguracoes(const std::filesystem::path& path, Settings& settings,
                                   Language& language) {
    std::error_code ec;
    // An error while checking counts as missing, so nothing changes and found stays false.
    if (!std::filesystem::exists(path, ec)) {
        return {};
    }
    const auto lines = text::readLines(path);
    if (!lines) {
        SettingsReadResult result;
        result.unreadable = true;
        return result;
    }
    return parseSettings(*lines, settings, language);
}

std::vector<std::string> formatSettings(const Settings& settings, int language) {
    std::vector<std::string> lines;
    switch (settings.modoExibicao) {
    case DisplayMode::Endereco:
        lines.push_back(std::string(kModo) + " = E");
        break;
    case DisplayMode::Simbolo:
        lines.push_back(std::string(kModo) + " = S");
        break;
    case DisplayMode::SimboloEndereco:
        lines.push_back(std::string(kModo) + " = B");
        break;
    case DisplayMode::None:
        // With no mode the first line is empty, and parseSettings skips it without listing it.
        lines.emplace_back();
        break;
    }
    lines.push_back(std::string(kPorta) + " = " + oneLine(settings.porta));
    lines.push_back(std::string(kTempo) + " = " + std::to_string(settings.tempoEntreBytes));
    // Written only when chosen, so a file without it reads and writes back unchanged.
    if (!settings.pastaSimulador.empty() && !holdsLineBreak(settings.pastaSimulador)) {
        lines.push_back(std::string(kPasta) + " = " + settings.pastaSimulador);
    }
    lines.push_back(std::string(kIdioma) + " = " + std::to_string(language));
    // Written from 04 down to 01 because parseSettings puts each entry in front, which leaves 01
    // first.
    for (int entry = 4; entry >= 1; --entry) {
        const std::string& path = settings.recentes[static_cast<std::size_t>(entry - 1)];
        if (!path.empty() && !holdsLineBreak(path)) {
            lines.push_back(projectKey(entry) + " = " + path);
        }
    }
    lines.push_back(std::string(kManter) + (settings.manterLadder ? " = TRUE" : " = FALSE"));
    return lines;
}

text::WriteResult GravaConfiguracoes(const std::filesystem::path& path, const Settings& settings,
                                     int language) {
    return text::writeLinesAtomic(path, formatSettings(settings, language));
}

bool projectFileExists(const std::string& path) {
    std::error_code ec;
    // Only a regular file counts; a directory, or an error while checking, gives false.
    return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

bool AtualizaRecentes(Settings& settings, const std::string& path, const FileExists& exists) {
    if (path.empty() || holdsLineBreak(path)) {
        return false;
    }
    // The new path first, then the old entries without it; the oldest falls out.
    const std::string head = text::cut(path, Settings::kPathCapacity);
    std::array<std::string, 4> list;
    list[0] = head;
    std::size_t next = 1;
    // Empty slots are copied too. With recentes {A, B, C, D}, opening C gives {C, A, B, D} and
    // opening E gives {E, A, B, C}.
    for (const auto& entry : settings.recentes) {
        if (next < list.size() && entry != head) {
            list[next++] = entry;
        }
    }
    settings.recentes = list;
    // The rebuilt menu drops the placeholder and every path whose file is not found, and keeps
    // list order.
    settings.recentMenu.clear();
    for (const auto& entry : settings.recentes) {
        if (!entry.empty() && exists(entry)) {
            settings.recentMenu.push_back({EncurtaCaminho(entry), entry, false});
        }
    }
    return true;
}

std::string EncurtaCaminho(std::string_view path) {
    // b holds the 1-based positions of the separators.
    std::vector<std::size_t> b;
    // Only '/' counts as a separator.
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '/') {
            b.push_back(i + 1);
        }
    }
    if (b.empty()) {
        return std::string(path);
    }
    // Example: "/p/f.vlp" has b = {1, 3}; width is 8 + 1 - 3 = 6, the loop does not run, and the
    // result is "/.../f.vlp".
    const long long len = static_cast<long long>(path.size());
    std::size_t lo = 0;
    std::size_t hi = b.size() - 1;
    const auto width = [&] {
        return len + static_cast<long long>(b[lo]) - static_cast<long long>(b[hi]);
    };
    long long L = width();
    // width() is the kept length, not counting the four-character marker. Starting from the first
    // and last separators, the loop alternately keeps one more folder at the head and one at the
    // tail. It stops when that length reaches 35 or when lo and hi are neighbouring separators (or
    // the same one, when there is only one separator).
    while (L < 35 && hi > lo + 1) {
        ++lo;
        L = width();
        if (L < 35) {
            --hi;
            L = width();
        }
    }
    // Keep up to and including separator lo, put the marker, go on after separator hi.
    return std::string(path.substr(0, b[lo])) + ".../" + std::string(path.substr(b[hi]));
}

} // namespace velmora
