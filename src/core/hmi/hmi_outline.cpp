// The outline of an HMI program, one tab-separated line per object (velmora-cli hmi).
#include "core/hmi/hmi_text.h"

namespace velmora::hmi {

namespace {

// Shows an empty string as "-", so the column is never blank and each line keeps its column count.
std::string orNone(std::string_view s) {
    return s.empty() ? std::string("-") : std::string(s);
}

} // namespace

// Writes one "program" line, then, for each list in `GroupList` order, each user group, its user
// pages with a "text" line, their user fields and the texts of each field. Header groups, header
// pages and header fields are never written. The "fields" column shows `QTDE_CAMPO`, the last
// number given out, which can exceed the number of live fields.
std::vector<std::string> hmiOutline(const tprog_ihm& program) {
    // Indexed by the `GroupList` value, so the order must match Navigation 0, Event 1, Alarm 2.
    static constexpr std::array<std::string_view, 3> kinds = {"nav", "eve", "ala"};
    std::vector<std::string> out;
    // `t` prefixes a tab to a text column and `n` to a number column, so each column after the
    // first starts with a tab.
    const auto t = [](std::string_view s) { return "\t" + std::string(s); };
    const auto n = [](long long v) { return "\t" + std::to_string(v); };
    out.push_back("program" + t("fields") + n(program.QTDE_CAMPO) + t("pages") +
                  n(program.QTDEPAGINAS) + t("groups") + n(program.groupCount) + t("master") +
                  t(program.GRUPOMESTRE != nullptr ? program.GRUPOMESTRE->name : "-"));
    for (const GroupList l : kGroupLists) {
        const GroupVector& groups = program.list(l);
        for (std::size_t gi = 1; gi < groups.size(); ++gi) {
            const tgrupo& g = *groups[gi];
            out.push_back("group" + t(kinds[static_cast<std::size_t>(l)]) + t(g.name) +
                          t("caller") +
                          (g.CHAMADOPOR != nullptr ? n(g.CHAMADOPOR->ID_PAGINA) : t("-")));
            for (std::size_t pi = 1; pi < g.pages.size(); ++pi) {
                const tpagina& p = *g.pages[pi];
                out.push_back("page" + n(p.ID_PAGINA) + t(p.NOME) + t("tipo") + n(p.TIPO) +
                              t("nivel") + n(p.NIVSEN) + t("bargraph") + n(p.BARGRAPH) +
                              t("alarm") + t(orNone(p.ENDALARME)) + t("op1") +
                              t(p.LINK_OP1 != nullptr ? p.LINK_OP1->name : "-") + t("op2") +
                              t(p.LINK_OP2 != nullptr ? p.LINK_OP2->name : "-") + t("descr") +
                              t(p.DESCRICAO));
                // The bars show the leading and trailing blanks of the 64-character text.
                out.push_back("text" + t("|" + p.TEXTO + "|"));
                for (std::size_t fi = 1; fi < p.fields.size(); ++fi) {
                    const tcampo& f = *p.fields[fi];
                    out.push_back("field" + n(f.ID) + t("tipo") + n(f.TIPO) + t("at") +
                                  n(f.INICIO) + t("len") + n(f.TAMANHO) + t("op") +
                                  t(orNone(f.ENDERECO)) + t("format") + t(orNone(f.FORMATO)) +
                                  t("nivel") + n(f.NIVSEN) + t("min") + n(f.VALMIN) + t("max") +
                                  n(f.VALMAX) + t("texts") + n(f.sCount()));
                    // Lists every entry of `S` by its index, empty texts included.
                    for (std::size_t s = 0; s < f.S.size(); ++s) {
                        out.push_back("s" + n(static_cast<long long>(s)) + t(f.S[s]));
                    }
                }
            }
        }
    }
    return out;
}

} // namespace velmora::hmi
