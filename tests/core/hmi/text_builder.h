/*
 * Builds line lists in the HMI text form for the reader tests: the program object, a group, a
 * page, a header page and a field, each as its header, key lines and END, with a default for every
 * key a test leaves unset. onePageProgram strings these into a whole program whose NEXT, PRIOR,
 * HEADERPAG and HEADERCAMPO names point at one another, so it reads without error and writes back
 * as the same lines. Tests then change single lines or add objects to probe one rule of the
 * reader.
 */
#pragma once

// Small HMI texts for the reader tests: each helper gives one object's lines in the order the
// writer uses, so a test states only what it is about.

#include <string>
#include <vector>

namespace velmora::hmi::test {

using Lines = std::vector<std::string>;

inline void add(Lines& out, const Lines& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// The defaults make an empty program: all three list heads named, no master, no fields and no
// pages; header lets a test give the program object another name.
inline Lines programObject(const std::string& nav = "Header_Nav",
                           const std::string& eve = "Header_Eve",
                           const std::string& ala = "Header_Ala", const std::string& master = "NIL",
                           const std::string& fields = "0", const std::string& pages = "0",
                           const std::string& header = "OBJECT PROG_IHM : tprog_ihm") {
    return {header,
            "  HEADER_NAV = " + nav,
            "  HEADER_EVE = " + eve,
            "  HEADER_ALA = " + ala,
            "  GRUPOMESTRE = " + master,
            "  QTDE_CAMPO = " + fields,
            "  QTDEPAGINAS = " + pages,
            "END"};
}

// tipo is the list kind as these texts use it: 0 for Header_Nav, 1 for Header_Eve and 2 for
// Header_Ala.
inline Lines groupObject(const std::string& name, int tipo, const std::string& next = "NIL",
                         const std::string& prior = "NIL", const std::string& headerPage = "NIL",
                         const std::string& caller = "NIL") {
    return {"OBJECT " + name + " : tgrupo",
            "  TIPO = " + std::to_string(tipo),
            "  NEXT = " + next,
            "  PRIOR = " + prior,
            "  HEADERPAG = " + headerPage,
            "  CHAMADOPOR = " + caller,
            "END"};
}

struct PageSpec {
    std::string id = "1";
    std::string nome = "P";
    // 64 blanks, the length the reader keeps for page texts.
    std::string texto = std::string(64, ' ');
    int tipo = 0;
    std::string endAlarme;
    std::string next = "NIL";
    std::string op1 = "NIL";
    std::string op2 = "NIL";
    std::string headerField = "NIL";
    std::string header; // the object's header name; "id-nome" when empty
};

inline Lines pageObject(const PageSpec& p) {
    // With the defaults the header is "OBJECT 1-P : tpagina", the name NEXT lines and
    // headerPageObject's next refer to.
    return {"OBJECT " + (p.header.empty() ? p.id + "-" + p.nome : p.header) + " : tpagina",
            "  TEXTO = " + p.texto,
            "  QTDE_CAMPOS = 0",
            "  NOME = " + p.nome,
            "  ID_PAGINA = " + p.id,
            "  TIPO = " + std::to_string(p.tipo),
            "  BARGRAPH = 0",
            "  NIVSEN = 0",
            "  ENDALARME = " + p.endAlarme,
            "  DESCRICAO = ",
            "  NEXT = " + p.next,
            "  LINK_OP1 = " + p.op1,
            "  LINK_OP2 = " + p.op2,
            "  HEADERCAMPO = " + p.headerField,
            "END"};
}

// A group's header page has number 0 and name "hp" plus the group name, so group G's is "0-hpG",
// matching the HEADERPAG of its group.
inline Lines headerPageObject(const std::string& group, int tipo, const std::string& next) {
    PageSpec p;
    p.id = "0";
    p.nome = "hp" + group;
    p.tipo = tipo;
    p.next = next;
    return pageObject(p);
}

struct FieldSpec {
    std::string id = "1";
    std::string inicio = "0";
    std::string tamanho = "0";
    int tipo = 0;
    std::string endereco;
    Lines texts; // S lines, written as given
    std::string next = "NIL";
    std::string prior = "NIL";
};

inline Lines fieldObject(const FieldSpec& f) {
    Lines out = {"OBJECT " + f.id + " : tcampo",
                 "  ID = " + f.id,
                 "  INICIO = " + f.inicio,
                 "  TAMANHO = " + f.tamanho,
                 "  TIPO = " + std::to_string(f.tipo),
                 "  ENDERECO = " + f.endereco,
                 "  FORMATO = ",
                 "  NIVSEN = 0",
                 "  VALMAX = 65535",
                 "  VALMIN = 0"};
    // S lines go between VALMIN and NEXT, where the writer puts them.
    add(out, f.texts);
    add(out, {"  NEXT = " + f.next, "  PRIOR = " + f.prior, "END"});
    return out;
}

// A program with one navigation group "G" holding one page (1-P) whose header field is 1 and
// whose one user field is 2 (as `field` says); the event and alarm lists are empty.
inline Lines onePageProgram(FieldSpec field = {}, PageSpec page = {}) {
    // Counts 2 fields and 1 page, matching the objects that follow.
    Lines out = programObject("Header_Nav", "Header_Eve", "Header_Ala", "G", "2", "1");
    add(out, groupObject("Header_Nav", 0, "G"));
    add(out, groupObject("G", 0, "NIL", "Header_Nav", "0-hpG"));
    add(out, headerPageObject("G", 0, page.id + "-" + page.nome));
    // The page's header field is field 1 unless the test set another.
    if (page.headerField == "NIL") {
        page.headerField = "1";
    }
    add(out, pageObject(page));
    FieldSpec header;
    // A user field left at id "1" is renumbered to "2" so it does not share the header field's
    // number; the chained assignment also points the header field's NEXT at it, and its PRIOR goes
    // back to field 1.
    header.next = field.id = field.id == "1" ? "2" : field.id;
    field.prior = "1";
    add(out, fieldObject(header));
    add(out, fieldObject(field));
    add(out, groupObject("Header_Eve", 1));
    add(out, groupObject("Header_Ala", 2));
    return out;
}

} // namespace velmora::hmi::test
