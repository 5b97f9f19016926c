// The writers of the HMI text form.
#include "core/hmi/hmi_text.h"

#include "core/text/line_file.h"
#include "core/text/strings.h"

namespace velmora::hmi {

namespace {

// The word written for an absent link: a null pointer, no neighbour at that end of a list, or an
// empty page or field list.
constexpr std::string_view kNil = "NIL";

// Appends lines to the caller's vector: each object is an "OBJECT name : type" line, then indented
// "key = value" lines, then "END". The vector is held by reference, so it must outlive the writer.
class Writer {
public:
    Writer(TextForm form, std::vector<std::string>& out) : form_(form), out_(out) {}

    // The program object comes first, then the three group lists in kGroupLists order. Each list
    // writes its groups, then their pages, then the pages' fields, so every object follows the
    // object that links to it.
    void program(const tprog_ihm& p, std::string_view objectName) {
        header(objectName, "tprog_ihm");
        for (const GroupList l : kGroupLists) {
            // Indexed by the GroupList value, so the key order has to match the enum's order.
            static constexpr std::array<std::string_view, 3> keys = {"HEADER_NAV", "HEADER_EVE",
                                                                     "HEADER_ALA"};
            attribute(keys[static_cast<std::size_t>(l)], p.header(l).name);
        }
        attribute("GRUPOMESTRE", p.GRUPOMESTRE != nullptr ? p.GRUPOMESTRE->name : kNil);
        attribute("QTDE_CAMPO", std::to_string(p.QTDE_CAMPO));
        attribute("QTDEPAGINAS", std::to_string(p.QTDEPAGINAS));
        end();
        for (const GroupList l : kGroupLists) {
            list(p.list(l));
        }
    }

private:
    // The group rule unrolled: the list's group objects in order, then the page lists of its
    // groups from the last group back to the first.
    void list(const GroupVector& groups) {
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const tgrupo& g = *groups[i];
            header(g.name, "tgrupo");
            attribute("TIPO", std::to_string(g.TIPO));
            // NEXT and PRIOR come from the group's place in the vector, not from stored links. For
            // groups A, B, C, B gets NEXT = C and PRIOR = A, A gets PRIOR = NIL and C gets NEXT =
            // NIL.
            attribute("NEXT", i + 1 < groups.size() ? std::string_view(groups[i + 1]->name) : kNil);
            attribute("PRIOR", i > 0 ? std::string_view(groups[i - 1]->name) : kNil);
            // HEADERPAG names the group's first page by its object name; a group without pages
            // writes NIL.
            attribute("HEADERPAG", g.pages.empty() ? std::string(kNil) : g.pages[0]->objectName());
            attribute("CHAMADOPOR", g.CHAMADOPOR != nullptr ? g.CHAMADOPOR->NOME : kNil);
            end();
        }
        // Counting down with `i-- > 0` keeps the unsigned index from wrapping. For size 3 it
        // visits 2, 1, 0; for an empty vector the body never runs.
        for (std::size_t i = groups.size(); i-- > 0;) {
            pages(groups[i]->pages);
        }
    }

    // The page rule unrolled: the page objects in order, then the field lists from the last
    // page back to the first.
    void pages(const std::vector<std::unique_ptr<tpagina>>& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const tpagina& p = *list[i];
            header(p.objectName(), "tpagina");
            attribute("TEXTO", p.TEXTO);
            attribute("QTDE_CAMPOS", std::to_string(p.QTDE_CAMPOS));
            attribute("NOME", p.NOME);
            attribute("ID_PAGINA", std::to_string(p.ID_PAGINA));
            attribute("TIPO", std::to_string(p.TIPO));
            attribute("BARGRAPH", std::to_string(p.BARGRAPH));
            attribute("NIVSEN", std::to_string(p.NIVSEN));
            attribute("ENDALARME", p.ENDALARME);
            attribute("DESCRICAO", p.DESCRICAO);
            // Pages are chained forward only: NEXT is written, PRIOR is not.
            attribute("NEXT", i + 1 < list.size() ? list[i + 1]->objectName() : std::string(kNil));
            attribute("LINK_OP1", p.LINK_OP1 != nullptr ? p.LINK_OP1->name : kNil);
            attribute("LINK_OP2", p.LINK_OP2 != nullptr ? p.LINK_OP2->name : kNil);
            // The first field is named by its numeric ID, the same name its own OBJECT line uses.
            attribute("HEADERCAMPO",
                      p.fields.empty() ? std::string(kNil) : std::to_string(p.fields[0]->ID));
            end();
        }
        for (std::size_t i = list.size(); i-- > 0;) {
            fields(list[i]->fields);
        }
    }

    void fields(const std::vector<std::unique_ptr<tcampo>>& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const tcampo& f = *list[i];
            header(std::to_string(f.ID), "tcampo");
            attribute("ID", std::to_string(f.ID));
            attribute("INICIO", std::to_string(f.INICIO));
            attribute("TAMANHO", std::to_string(f.TAMANHO));
            attribute("TIPO", std::to_string(f.TIPO));
            attribute("ENDERECO", f.ENDERECO);
            attribute("FORMATO", f.FORMATO);
            attribute("NIVSEN", std::to_string(f.NIVSEN));
            attribute("VALMAX", std::to_string(f.VALMAX));
            attribute("VALMIN", std::to_string(f.VALMIN));
            // Only the project form writes the S entries; the stand-alone form leaves every S line
            // out.
            if (form_ == TextForm::Project) {
                for (std::size_t s = 0; s < f.S.size(); ++s) {
                    // At least two digits; the reader takes every digit up to "]".
                    const std::string n = (s < 10 ? "0" : "") + std::to_string(s);
                    attribute("S[" + n + "]", f.S[s]);
                }
            }
            attribute("NEXT",
                      i + 1 < list.size() ? std::to_string(list[i + 1]->ID) : std::string(kNil));
            attribute("PRIOR", i > 0 ? std::to_string(list[i - 1]->ID) : std::string(kNil));
            end();
        }
    }

    void header(std::string_view name, std::string_view type) {
        std::string line = "OBJECT ";
        line.append(name).append(" : ").append(type);
        out_.push_back(std::move(line));
    }
    void attribute(std::string_view key, std::string_view value) {
        std::string line = "  ";
        line.append(key).append(" = ").append(value);
        out_.push_back(std::move(line));
    }
    void end() { out_.emplace_back("END"); }

    // Decides whether the S lines of fields are written.
    TextForm form_;
    std::vector<std::string>& out_;
};

} // namespace

// The project form always names the program object "PROG_IHM" and ignores projectName; the
// stand-alone form uses projectName as given.
std::vector<std::string> hmiLines(const tprog_ihm& program, TextForm form,
                                  std::string_view projectName) {
    std::vector<std::string> out;
    Writer(form, out).program(program, form == TextForm::Project ? "PROG_IHM" : projectName);
    return out;
}

std::vector<std::string> LinhasIHM(const tprog_ihm& program) {
    // The project form never reads the name, so an empty one is passed.
    return hmiLines(program, TextForm::Project, {});
}

std::vector<std::string> linhasIHMAvulso(const tprog_ihm& program, std::string_view projectName) {
    return hmiLines(program, TextForm::StandAlone, projectName);
}

// Changes program.name to projectName cut to kProgramNameCapacity before writing. The header line
// still takes projectName as passed. The result of text::writeLinesAtomic is returned unchanged.
text::WriteResult ExportaIHM(const std::filesystem::path& path, tprog_ihm& program,
                             std::string_view projectName) {
    program.name = text::cut(projectName, kProgramNameCapacity);
    return text::writeLinesAtomic(path, linhasIHMAvulso(program, projectName));
}

} // namespace velmora::hmi
