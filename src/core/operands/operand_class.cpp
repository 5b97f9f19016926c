/*
 * Classifies operand texts by their characters alone, and derives their number and field parts,
 * their size class and their sort order. ClasseOperando is the hub: it branches on the character
 * after '%' and hands prefix and field checks to the helpers in the unnamed namespace, which rely
 * on SoDigitos and SufixoOperando. TamanhoClasse and OrdemClasse look class texts up in fixed
 * tables. operandSortKey combines OrdemClasse with the integer values of NumeroOperando and
 * SufixoOperando. The size and sort results therefore depend on ClasseOperando producing texts
 * that match those table entries.
 */
#include "core/operands/operand_class.h"

#include <array>
#include <charconv>
#include <limits>
#include <utility>

namespace velmora {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Characters from 1-based position `pos` on (empty when the text is shorter).
std::string_view from(std::string_view s, std::size_t pos) {
    // Position 0 wraps pos - 1 to the largest size_t, so it also gives the empty view. For
    // example, from("%MW12", 4) is "12".
    return pos - 1 < s.size() ? s.substr(pos - 1) : std::string_view{};
}

// The class of a field operand: `base` + "." + the field part when the field is one of
// `fields`, else "".
template <std::size_t N>
std::string fieldClass(std::string_view operand, std::string_view base,
                       const std::array<std::string_view, N>& fields) {
    // Everything after the first dot must equal a listed field exactly: "%T3.Q" gives "T.Q", while
    // "%T3.QX" gives "".
    const std::string field = SufixoOperando(operand);
    for (auto f : fields) {
        if (field == f) {
            return std::string(base) + "." + field;
        }
    }
    return {};
}

bool hasDot(std::string_view s) {
    return s.find('.') != std::string_view::npos;
}

std::string memoryClass(std::string_view s) {
    // Longest prefixes first; a prefix wins only when digits follow it.
    static constexpr std::array<std::string_view, 12> prefixes = {
        "MBRR", "MWRR", "MWRE", "MBRE", "MB", "MW", "MD", "MF", "ML", "MRR", "MRE", "M"};
    for (auto p : prefixes) {
        // p is compared with the characters after '%', and the rest must be digits only. So a
        // shorter prefix cannot claim a longer one's text: for "%MWRR3" the "MW" test sees "RR3"
        // and fails, and only "MWRR" matches. "%MW" with no digits matches nothing and gives "".
        if (s.substr(1, p.size()) == p && SoDigitos(from(s, 2 + p.size()))) {
            return std::string(p);
        }
    }
    return {};
}

std::string prefixedDigitsClass(std::string_view s, std::initializer_list<std::string_view> ps) {
    for (auto p : ps) {
        // This is the same test as memoryClass, applied to the caller's list. "%KW7" gives "KW"
        // and "%S4" gives "S". "%SX4" gives "", because the "S" entry sees "X4", which is not all
        // digits.
        if (s.substr(1, p.size()) == p && SoDigitos(from(s, 2 + p.size()))) {
            return std::string(p);
        }
    }
    return {};
}

// "I"/"IA" or "Q"/"QA" (letter is the second character).
std::string pointClass(std::string_view s, char letter) {
    // The bit form needs one digit as the third character followed by a dot, so "%I1.3" gives "I";
    // nothing after the dot is checked. Otherwise an "A" followed by digits only gives the analog
    // form: "%QA12" gives "QA".
    if (s.size() >= 4 && isDigit(s[2]) && s[3] == '.') {
        return std::string(1, letter);
    }
    if (s.size() >= 3 && s[2] == 'A' && SoDigitos(from(s, 4))) {
        return std::string(1, letter) + "A";
    }
    return {};
}

} // namespace

std::string ClasseOperando(std::string_view s) {
    if (s.empty()) {
        return std::string(kOperandoVazio);
    }
    // Text without '%' is either classed by its first letter or treated as a literal. "-12" parses
    // with toInt32 and is "N"; "X1" and "+5" fail to parse and are "D".
    if (s[0] != '%') {
        if (s[0] == 'L' || s[0] == 'B' || s[0] == 'O') {
            return std::string(1, s[0]);
        }
        return toInt32(s) ? "N" : "D";
    }
    if (s.size() == 1) {
        return std::string(kOperandoIncompleto);
    }
    const char second = s[1];
    // substr clamps, so for "%T" both two and three are "T", and the comparisons below simply
    // fail.
    const std::string_view two = s.substr(1, 2);
    const std::string_view three = s.substr(1, 3);
    if (second == 'M') {
        return memoryClass(s);
    }
    if (second == 'K') {
        return prefixedDigitsClass(s, {"KB", "KW", "KD", "KF"});
    }
    if (second == 'S') {
        return prefixedDigitsClass(s, {"SW", "SB", "S"});
    }
    // This test must come before the 'T' branch, which would give "" for "%TC.ENTER" because ENTER
    // is not a timer field. "%TC" without the dot falls into that branch and gives "".
    if (three == "TC.") {
        return "TC";
    }
    if (second == 'T') {
        if (!hasDot(s)) {
            return s.size() > 2 && SoDigitos(from(s, 3)) ? "T" : "";
        }
        static constexpr std::array<std::string_view, 5> fields = {"V", "P", "E", "Q", "B"};
        return fieldClass(s, "T", fields);
    }
    // "CR" is tested before the single 'C'; otherwise "%CR2.V" would be taken as a counter field
    // and give "C.V" instead of "CR.V".
    if (two == "CR") {
        if (!hasDot(s)) {
            return "CR";
        }
        static constexpr std::array<std::string_view, 5> fields = {"V", "P", "E", "R", "Q"};
        return fieldClass(s, "CR", fields);
    }
    if (second == 'C') {
        if (!hasDot(s)) {
            return "C";
        }
        static constexpr std::array<std::string_view, 9> fields = {"V", "P", "Q",  "D", "F",
                                                                   "R", "S", "CU", "CD"};
        return fieldClass(s, "C", fields);
    }
    // "%RC" without a dot is "REC" whatever follows it, e.g. "%RC1"; with a dot it is not an
    // operand.
    if (two == "RC") {
        return hasDot(s) ? "" : "REC";
    }
    if (three == "PID") {
        if (!hasDot(s)) {
            return "PID";
        }
        static constexpr std::array<std::string_view, 4> fields = {"KP", "KI", "KD", "SP"};
        return fieldClass(s, "PID", fields);
    }
    if (second == 'I' || second == 'Q') {
        return pointClass(s, second);
    }
    if (three == "LT.") {
        return "LT";
    }
    // Any other character after '%', including 'P' not followed by "ID", is not an operand.
    return {};
}

bool isOperandClass(std::string_view cls) {
    return !cls.empty() && cls != kOperandoVazio && cls != kOperandoIncompleto;
}

std::string NumeroOperando(std::string_view s) {
    if (s.empty()) {
        return std::string(kErro);
    }
    std::size_t start = 0;
    while (start < s.size() && !isDigit(s[start])) {
        ++start;
    }
    if (start == s.size()) {
        // When there is no digit at all, the last character is returned: "%TC.ESQ" gives "Q".
        return std::string(s.substr(s.size() - 1));
    }
    // The dot is searched from the first digit onward. "%PID2.KP" gives "2". "%MW12" has no dot,
    // so npos is used as the count and the rest, "12", is taken.
    const std::size_t dot = s.find('.', start);
    return std::string(s.substr(start, dot == std::string_view::npos ? dot : dot - start));
}

std::string SufixoOperando(std::string_view s) {
    const std::size_t dot = s.find('.');
    // Only the first dot counts: "%I1.3" gives "3", and "%T3.Q" gives "Q".
    return dot == std::string_view::npos ? std::string(kErro) : std::string(s.substr(dot + 1));
}

bool SoDigitos(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

std::optional<std::int32_t> toInt32(std::string_view text) {
    if (text.empty() || text[0] == '+') {
        return std::nullopt;
    }
    std::int32_t value = 0;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, value);
    // ptr != last rejects trailing characters such as "12a". A value beyond int32, such as
    // "2147483648", sets an error code and also gives nullopt.
    if (ec != std::errc() || ptr != last) {
        return std::nullopt;
    }
    return value;
}

int TamanhoClasse(std::string_view cls) {
    static constexpr std::array<std::pair<std::string_view, int>, 43> sizes = {{
        {"I", 0},      {"Q", 0},      {"IA", 2},     {"QA", 2},     {"M", 0},    {"MRR", 0},
        {"MRE", 0},    {"MB", 1},     {"MBRR", 1},   {"MBRE", 1},   {"MW", 2},   {"MWRR", 2},
        {"MWRE", 2},   {"ML", 4},     {"S", 0},      {"SB", 1},     {"SW", 2},   {"T.V", 2},
        {"T.P", 2},    {"T.E", 0},    {"T.Q", 0},    {"T.B", 1},    {"C.V", 2},  {"C.P", 2},
        {"C.Q", 0},    {"C.D", 0},    {"C.F", 0},    {"C.R", 0},    {"C.S", 0},  {"C.CU", 0},
        {"C.CD", 0},   {"CR.V", 2},   {"CR.P", 2},   {"CR.E", 0},   {"CR.R", 0}, {"CR.Q", 0},
        {"PID.KP", 2}, {"PID.KI", 2}, {"PID.KD", 2}, {"PID.SP", 2}, {"TC", 0},   {"LT", 0},
        {"REC", 1},
    }};
    // This is a linear search. Classes missing from the table, such as "MD", "KW", "T" or "N",
    // give kNoSize.
    for (const auto& [name, size] : sizes) {
        if (name == cls) {
            return size;
        }
    }
    return kNoSize;
}

int TamanhoOperando(std::string_view operand) {
    return TamanhoClasse(ClasseOperando(operand));
}

bool isNotNumber(std::string_view operand) {
    return ClasseOperando(operand) != "N";
}

int OrdemClasse(std::string_view cls) {
    static constexpr std::array<std::string_view, 40> order = {
        "I",  "Q",   "TC",   "LT",   "IA",  "QA",  "M",   "S",    "MRE",  "MRR",
        "K",  "MB",  "MBRE", "MBRR", "KB",  "SB",  "MW",  "MWRE", "MWRR", "KW",
        "SW", "MD",  "KD",   "MF",   "KF",  "T",   "T.V", "T.P",  "T.E",  "T.Q",
        "C",  "C.V", "C.P",  "C.Q",  "C.D", "C.F", "C.R", "C.S",  "C.CU", "C.CD"};
    // The index in this list is the sort position. An unlisted class such as "N", "CR.V" or ""
    // sorts at 0, together with "I".
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == cls) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

std::array<long long, 3> operandSortKey(std::string_view s) {
    // The empty text sorts first (class orders are never negative).
    if (s.empty()) {
        return {-1, -1, -1};
    }
    // A number or suffix that is not a plain int32 becomes -1; this includes the "Erro" returned
    // when there is no dot. So "%MW3" has the key {16, 3, -1}.
    const auto part = [](const std::string& t) { return toInt32(t).value_or(-1); };
    return {OrdemClasse(ClasseOperando(s)), part(NumeroOperando(s)), part(SufixoOperando(s))};
}

int ComparaOperandos(std::string_view a, std::string_view b) {
    const auto ka = operandSortKey(a);
    const auto kb = operandSortKey(b);
    // std::array compares lexicographically. "%MW3" {16,3,-1} comes before "%MW10" {16,10,-1} and
    // gives 2, whereas plain string order would put "%MW10" first.
    if (ka < kb) {
        return 2;
    }
    if (kb < ka) {
        return 1;
    }
    return 0;
}

} // namespace velmora
