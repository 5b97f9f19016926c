/*
 * Checks the HMI text form: readHmiLines and LeLinhasIHM turn object lines into a tprog_ihm, and
 * LinhasIHM and linhasIHMAvulso write one back in the project and stand-alone forms. Most tests
 * read a text, require checkInvariants to pass, check a few model values and then require the
 * written lines to equal the input exactly. Texts breaking a rule must be refused as a whole, with
 * a reason naming the object header and line, while the mends the reader makes instead (case,
 * control bytes, counters, page text length) each get a small text from text_builder.h. The last
 * tests round-trip a program built with the model API and export and import a file in a temporary
 * directory.
 */
#include "core/hmi/hmi_text.h"

#include "core/lang/message_args.h"
#include "core/text/line_file.h"
#include "text_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace velmora::hmi {
namespace {

using test::add;
using test::FieldSpec;
using test::Lines;
using test::PageSpec;

std::string pad(const std::string& s) {
    // Pads to the 64 characters every page text has.
    return s + std::string(64 - s.size(), ' ');
}

tprog_ihm readOk(const Lines& lines, TextForm form = TextForm::Project,
                 std::string_view projectName = "obra") {
    // On a refusal the failure is recorded with its reason and an empty program is returned, so
    // the test goes on and fails on its own checks instead of reaching into an empty optional.
    HmiReadResult r = readHmiLines(lines, form, projectName);
    EXPECT_TRUE(r) << r.reason;
    if (!r) {
        return tprog_ihm{};
    }
    // A program that reads without error must also pass checkInvariants.
    EXPECT_EQ(checkInvariants(*r.program), "");
    return std::move(*r.program);
}

const tgrupo& group(const tprog_ihm& p, GroupList l, std::size_t i) {
    // at() throws std::out_of_range for a missing group, so a too-short list becomes a test error
    // instead of a read past the end.
    return *p.list(l).at(i);
}

// ---- a text written by hand in the writer's order ----

// Two navigation groups with two pages each: the list's groups first, then the pages of its
// last group, each page list followed by the fields of its last page back to its first.
Lines handWritten() {
    // Names tie the objects together: GRUPOMESTRE is G1, G2's CHAMADOPOR is Um, the page whose
    // LINK_OP1 is G2, HEADERCAMPO gives each page's first field and the fields run through NEXT
    // and PRIOR; QTDE_CAMPO 6 equals the highest field number. The selector texts " " and "LIGADO
    // " carry blanks that must survive.
    return {
        "OBJECT PROG_IHM : tprog_ihm",
        "  HEADER_NAV = Header_Nav",
        "  HEADER_EVE = Header_Eve",
        "  HEADER_ALA = Header_Ala",
        "  GRUPOMESTRE = G1",
        "  QTDE_CAMPO = 6",
        "  QTDEPAGINAS = 4",
        "END",
        "OBJECT Header_Nav : tgrupo",
        "  TIPO = 0",
        "  NEXT = G1",
        "  PRIOR = NIL",
        "  HEADERPAG = NIL",
        "  CHAMADOPOR = NIL",
        "END",
        "OBJECT G1 : tgrupo",
        "  TIPO = 0",
        "  NEXT = G2",
        "  PRIOR = Header_Nav",
        "  HEADERPAG = 0-hpG1",
        "  CHAMADOPOR = NIL",
        "END",
        "OBJECT G2 : tgrupo",
        "  TIPO = 0",
        "  NEXT = NIL",
        "  PRIOR = G1",
        "  HEADERPAG = 0-hpG2",
        "  CHAMADOPOR = Um",
        "END",
        "OBJECT 0-hpG2 : tpagina",
        "  TEXTO = " + pad(""),
        "  QTDE_CAMPOS = 0",
        "  NOME = hpG2",
        "  ID_PAGINA = 0",
        "  TIPO = 0",
        "  BARGRAPH = 0",
        "  NIVSEN = 0",
        "  ENDALARME = ",
        "  DESCRICAO = ",
        "  NEXT = 3-Tres",
        "  LINK_OP1 = NIL",
        "  LINK_OP2 = NIL",
        "  HEADERCAMPO = NIL",
        "END",
        "OBJECT 3-Tres : tpagina",
        "  TEXTO = " + pad("Pressao"),
        "  QTDE_CAMPOS = 0",
        "  NOME = Tres",
        "  ID_PAGINA = 3",
        "  TIPO = 0",
        "  BARGRAPH = 0",
        "  NIVSEN = 1",
        "  ENDALARME = ",
        "  DESCRICAO = terceira",
        "  NEXT = 4-Quatro",
        "  LINK_OP1 = NIL",
        "  LINK_OP2 = NIL",
        "  HEADERCAMPO = 4",
        "END",
        "OBJECT 4-Quatro : tpagina",
        "  TEXTO = " + pad("Fim"),
        "  QTDE_CAMPOS = 0",
        "  NOME = Quatro",
        "  ID_PAGINA = 4",
        "  TIPO = 0",
        "  BARGRAPH = 0",
        "  NIVSEN = 0",
        "  ENDALARME = ",
        "  DESCRICAO = ",
        "  NEXT = NIL",
        "  LINK_OP1 = NIL",
        "  LINK_OP2 = NIL",
        "  HEADERCAMPO = 6",
        "END",
        "OBJECT 6 : tcampo",
        "  ID = 6",
        "  INICIO = 0",
        "  TAMANHO = 0",
        "  TIPO = 0",
        "  ENDERECO = ",
        "  FORMATO = ",
        "  NIVSEN = 0",
        "  VALMAX = 0",
        "  VALMIN = 0",
        "  NEXT = NIL",
        "  PRIOR = NIL",
        "END",
        "OBJECT 4 : tcampo",
        "  ID = 4",
        "  INICIO = 0",
        "  TAMANHO = 0",
        "  TIPO = 0",
        "  ENDERECO = ",
        "  FORMATO = ",
        "  NIVSEN = 0",
        "  VALMAX = 0",
        "  VALMIN = 0",
        "  NEXT = 5",
        "  PRIOR = NIL",
        "END",
        "OBJECT 5 : tcampo",
        "  ID = 5",
        "  INICIO = 16",
        "  TAMANHO = 5",
        "  TIPO = 3",
        "  ENDERECO = %MW10",
        "  FORMATO = ",
        "  NIVSEN = 0",
        "  VALMAX = 2",
        "  VALMIN = 0",
        "  S[00] = PARADO",
        "  S[01] =  ",
        "  S[02] = LIGADO ",
        "  NEXT = NIL",
        "  PRIOR = 4",
        "END",
        "OBJECT 0-hpG1 : tpagina",
        "  TEXTO = " + pad(""),
        "  QTDE_CAMPOS = 0",
        "  NOME = hpG1",
        "  ID_PAGINA = 0",
        "  TIPO = 0",
        "  BARGRAPH = 0",
        "  NIVSEN = 0",
        "  ENDALARME = ",
        "  DESCRICAO = ",
        "  NEXT = 1-Um",
        "  LINK_OP1 = NIL",
        "  LINK_OP2 = NIL",
        "  HEADERCAMPO = NIL",
        "END",
        "OBJECT 1-Um : tpagina",
        "  TEXTO = " + pad("Temperatura"),
        "  QTDE_CAMPOS = 0",
        "  NOME = Um",
        "  ID_PAGINA = 1",
        "  TIPO = 0",
        "  BARGRAPH = 0",
        "  NIVSEN = 0",
        "  ENDALARME = ",
        "  DESCRICAO = ",
        "  NEXT = 2-Dois",
        "  LINK_OP1 = G2",
        "  LINK_OP2 = NIL",
        "  HEADERCAMPO = 1",
        "END",
        "OBJECT 2-Dois : tpagina",
        "  TEXTO = " + pad("Nivel"),
        "  QTDE_CAMPOS = 0",
        "  NOME = Dois",
        "  ID_PAGINA = 2",
        "  TIPO = 0",
        "  BARGRAPH = 0",
        "  NIVSEN = 0",
        "  ENDALARME = ",
        "  DESCRICAO = ",
        "  NEXT = NIL",
        "  LINK_OP1 = NIL",
        "  LINK_OP2 = NIL",
        "  HEADERCAMPO = 3",
        "END",
        "OBJECT 3 : tcampo",
        "  ID = 3",
        "  INICIO = 0",
        "  TAMANHO = 0",
        "  TIPO = 0",
        "  ENDERECO = ",
        "  FORMATO = ",
        "  NIVSEN = 0",
        "  VALMAX = 0",
        "  VALMIN = 0",
        "  NEXT = NIL",
        "  PRIOR = NIL",
        "END",
        "OBJECT 1 : tcampo",
        "  ID = 1",
        "  INICIO = 0",
        "  TAMANHO = 0",
        "  TIPO = 0",
        "  ENDERECO = ",
        "  FORMATO = ",
        "  NIVSEN = 0",
        "  VALMAX = 0",
        "  VALMIN = 0",
        "  NEXT = 2",
        "  PRIOR = NIL",
        "END",
        "OBJECT 2 : tcampo",
        "  ID = 2",
        "  INICIO = 0",
        "  TAMANHO = 4",
        "  TIPO = 1",
        "  ENDERECO = %MW1",
        "  FORMATO = 999.9",
        "  NIVSEN = 2",
        "  VALMAX = 1000",
        "  VALMIN = 10",
        "  NEXT = NIL",
        "  PRIOR = 1",
        "END",
        "OBJECT Header_Eve : tgrupo",
        "  TIPO = 1",
        "  NEXT = NIL",
        "  PRIOR = NIL",
        "  HEADERPAG = NIL",
        "  CHAMADOPOR = NIL",
        "END",
        "OBJECT Header_Ala : tgrupo",
        "  TIPO = 2",
        "  NEXT = NIL",
        "  PRIOR = NIL",
        "  HEADERPAG = NIL",
        "  CHAMADOPOR = NIL",
        "END",
    };
}

TEST(HmiText, HandWrittenTextReadsAndWritesBackByteForByte) {
    const Lines text = handWritten();
    const tprog_ihm p = readOk(text);
    // The lines must match exactly, so any change to key order, spacing or number format in the
    // writer shows up here first.
    EXPECT_EQ(LinhasIHM(p), text);

    const auto& nav = p.list(GroupList::Navigation);
    // Three groups: the header group plus G1 and G2; in the same way each group's pages start with
    // its header page, so G1 holds three.
    ASSERT_EQ(nav.size(), 3u);
    const tgrupo& g1 = *nav[1];
    const tgrupo& g2 = *nav[2];
    EXPECT_EQ(p.GRUPOMESTRE, &g1);
    EXPECT_EQ(p.QTDE_CAMPO, 6);
    // groupCount counts only the user groups, not the header groups.
    EXPECT_EQ(p.groupCount, 2);
    ASSERT_EQ(g1.pages.size(), 3u);
    EXPECT_EQ(g1.pages[1]->LINK_OP1, &g2);
    EXPECT_EQ(g2.CHAMADOPOR, g1.pages[1].get());
    const tcampo& selector = *g2.pages[1]->fields[1];
    EXPECT_EQ(selector.S, (std::vector<std::string>{"PARADO", " ", "LIGADO "}));
    EXPECT_EQ(g1.pages[1]->fields[1]->FORMATO, "999.9");
}

TEST(HmiText, TheTestBuilderWritesWhatTheWriterWrites) {
    const Lines text = test::onePageProgram();
    // Ties the builder to the writer, so the round-trip checks of the builder-based tests fail
    // only for what they test.
    EXPECT_EQ(LinhasIHM(readOk(text)), text);
}

// ---- the edge cases of the text form ----

TEST(HmiText, ASelectorKeepsItsThreeTextsInTheProjectFormOnly) {
    // The project form writes S lines, so the three texts come back; the stand-alone form writes
    // the program object under the project name and no S lines, so an imported selector has no
    // texts.
    tprog_ihm p;
    tgrupo* g = appendGroup(p, GroupList::Navigation, "G");
    tpagina* page = appendPage(p, *g, 1, "P");
    tcampo* f = appendField(p, *page);
    f->TIPO = kFieldSelector;
    f->S = {"A", "B", "C"};
    const tprog_ihm back = readOk(LinhasIHM(p));
    EXPECT_EQ(back.list(GroupList::Navigation)[1]->pages[1]->fields[1]->S, f->S);

    const Lines standAlone = linhasIHMAvulso(p, "obra");
    EXPECT_EQ(standAlone.front(), "OBJECT obra : tprog_ihm");
    EXPECT_TRUE(std::none_of(standAlone.begin(), standAlone.end(),
                             [](const std::string& l) { return l.rfind("  S[", 0) == 0; }));
    const tprog_ihm imported = readOk(standAlone, TextForm::StandAlone);
    EXPECT_TRUE(imported.list(GroupList::Navigation)[1]->pages[1]->fields[1]->S.empty());
}

TEST(HmiText, APageNameWithADashKeepsItsWholeName) {
    tprog_ihm p;
    tgrupo* g = appendGroup(p, GroupList::Navigation, "G");
    // The header joins number and name with a dash, so a name holding its own dash must still come
    // back whole with number 5.
    appendPage(p, *g, 5, "Linha-2");
    const Lines lines = LinhasIHM(p);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "OBJECT 5-Linha-2 : tpagina"), lines.end());
    const tprog_ihm back = readOk(lines);
    const tpagina& page = *back.list(GroupList::Navigation)[1]->pages[1];
    EXPECT_EQ(page.ID_PAGINA, 5);
    EXPECT_EQ(page.NOME, "Linha-2");
}

TEST(HmiText, LowerCaseHeadersOfAStandAloneFileAreFound) {
    Lines lines = test::onePageProgram();
    for (auto& l : lines) {
        // Only the first six characters, "OBJECT", are swapped, keeping the rest of each header.
        if (l.rfind("OBJECT ", 0) == 0) {
            l.replace(0, 6, "object");
        } else if (l == "END") {
            l = "end";
        }
    }
    lines[0] = "object obra : tprog_ihm";
    // The stand-alone form accepts lower-case "object" and "end", which the project form refuses
    // (see EndInLowerCaseInProjectForm); the two fields are the header field and the one user
    // field.
    const tprog_ihm p = readOk(lines, TextForm::StandAlone);
    EXPECT_EQ(p.list(GroupList::Navigation)[1]->name, "G");
    EXPECT_EQ(p.list(GroupList::Navigation)[1]->pages[1]->fields.size(), 2u);
}

// A navigation page whose OP1 key names an event group not read yet.
Lines linkToEventGroup() {
    // Group E is named by page P's LINK_OP1 before the event list that holds it has been read.
    Lines out = test::programObject("Header_Nav", "Header_Eve", "Header_Ala", "G", "1", "2");
    add(out, test::groupObject("Header_Nav", 0, "G"));
    add(out, test::groupObject("G", 0, "NIL", "Header_Nav", "0-hpG"));
    PageSpec nav;
    nav.op1 = "E";
    add(out, test::headerPageObject("G", 0, "1-P"));
    add(out, test::pageObject(nav));
    add(out, test::groupObject("Header_Eve", 1, "E"));
    // CHAMADOPOR names the calling page by its NOME, as G2's does in handWritten.
    add(out, test::groupObject("E", 1, "NIL", "Header_Eve", "0-hpE", "P"));
    PageSpec event;
    event.id = "2";
    event.nome = "Alarme";
    event.tipo = 1;
    event.endAlarme = "%M1";
    add(out, test::headerPageObject("E", 1, "2-Alarme"));
    add(out, test::pageObject(event));
    add(out, test::groupObject("Header_Ala", 2));
    return out;
}

TEST(HmiText, ALinkToAGroupNotYetReadWaitsUntilItsListClaimsIt) {
    const Lines text = linkToEventGroup();
    // The link is settled once the event list reaches E: page and group point at each other, and
    // the text still writes back unchanged.
    const tprog_ihm p = readOk(text);
    const tgrupo& e = group(p, GroupList::Event, 1);
    const tpagina& page = *group(p, GroupList::Navigation, 1).pages[1];
    EXPECT_EQ(e.name, "E");
    EXPECT_EQ(page.LINK_OP1, &e);
    EXPECT_EQ(e.CHAMADOPOR, &page);
    ASSERT_EQ(e.pages.size(), 2u);
    EXPECT_EQ(e.pages[1]->ENDALARME, "%M1");
    EXPECT_EQ(LinhasIHM(p), text);
}

TEST(HmiText, TheMasterIsTheNavigationGroupOfThatName) {
    const tprog_ihm p = readOk(handWritten());
    // GRUPOMESTRE holds a name, and it resolves to the navigation group G1.
    EXPECT_EQ(p.GRUPOMESTRE, &group(p, GroupList::Navigation, 1));
}

TEST(HmiText, ANewProgramWrittenAndReadBackIsEmpty) {
    // NovoProgramaIHM gives only the three header groups, with every counter at zero.
    const tprog_ihm fresh = NovoProgramaIHM();
    const Lines lines = LinhasIHM(fresh);
    const tprog_ihm p = readOk(lines);
    for (const GroupList l : kGroupLists) {
        ASSERT_EQ(p.list(l).size(), 1u);
        EXPECT_EQ(p.header(l).name, kHeaderGroupNames[static_cast<std::size_t>(l)]);
        EXPECT_TRUE(p.header(l).pages.empty());
    }
    EXPECT_EQ(p.QTDE_CAMPO, 0);
    EXPECT_EQ(p.QTDEPAGINAS, 0);
    EXPECT_EQ(p.groupCount, 0);
    EXPECT_EQ(p.GRUPOMESTRE, nullptr);
    // Index 4 is the fifth line of the program object, its GRUPOMESTRE line.
    EXPECT_EQ(lines[4], "  GRUPOMESTRE = NIL");
    EXPECT_EQ(LinhasIHM(p), lines);
}

// ---- texts that are refused as a whole ----

struct RefusedCase {
    const char* name;
    Lines lines;
    TextForm form;
    const char* reasonPart; // a piece of the reason
};

// Failure messages name the case.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

// Only the first matching line changes, so replacing "END" hits the program object's END; a
// missing line fails the test but the lines come back unchanged.
Lines replaced(Lines lines, const std::string& from, const std::string& to) {
    for (auto& l : lines) {
        if (l == from) {
            l = to;
            return lines;
        }
    }
    ADD_FAILURE() << "no line " << from;
    return lines;
}

// A NEXT chain that comes back to a group already read.
Lines nextCycle() {
    // Header_Nav leads to A, A to B, and B back to A.
    Lines out = test::programObject();
    add(out, test::groupObject("Header_Nav", 0, "A"));
    add(out, test::groupObject("A", 0, "B", "Header_Nav"));
    add(out, test::groupObject("B", 0, "A", "A"));
    add(out, test::groupObject("Header_Eve", 1));
    add(out, test::groupObject("Header_Ala", 2));
    return out;
}

// Two pages whose keys both call group "G2".
Lines calledTwice() {
    // P's OP1 and Q's OP2 both call G2, but a group can have only one caller.
    Lines out = test::programObject();
    add(out, test::groupObject("Header_Nav", 0, "G"));
    add(out, test::groupObject("G", 0, "G2", "Header_Nav", "0-hpG"));
    add(out, test::groupObject("G2", 0, "NIL", "G"));
    PageSpec a;
    a.next = "2-Q";
    a.op1 = "G2";
    PageSpec b;
    b.id = "2";
    b.nome = "Q";
    b.op2 = "G2";
    add(out, test::headerPageObject("G", 0, "1-P"));
    add(out, test::pageObject(a));
    add(out, test::pageObject(b));
    add(out, test::groupObject("Header_Eve", 1));
    add(out, test::groupObject("Header_Ala", 2));
    return out;
}

Lines fieldWith(const std::string& inicio, const std::string& tamanho, Lines texts = {}) {
    // A one-page program whose user field has the given INICIO, TAMANHO and S lines, for probing
    // the field limits.
    FieldSpec f;
    f.inicio = inicio;
    f.tamanho = tamanho;
    f.texts = std::move(texts);
    return test::onePageProgram(f);
}

std::vector<RefusedCase> refusedCases() {
    const Lines base = test::onePageProgram();
    // Neither program object is named after the project "obra" or PROG_IHM, so neither is
    // preferred and the text holds two candidates.
    Lines twoPrograms = base;
    add(twoPrograms, test::programObject("Header_Nav", "Header_Eve", "Header_Ala", "NIL", "0", "0",
                                         "OBJECT outra : tprog_ihm"));
    twoPrograms[0] = "OBJECT mais : tprog_ihm";
    Lines unclosed = base;
    // Drops the final END, that of Header_Ala.
    unclosed.pop_back();
    Lines linkNowhere = replaced(base, "  LINK_OP1 = NIL", "  LINK_OP1 = Fantasma");
    // Limits as the rows show them: byte values 0 ... 255, INICIO 0 ... 63, TAMANHO 0 ... 16, text
    // indices 0 ... 300 in digits only; values are not trimmed, so "3 " is not a number.
    // base.begin() + 8 drops the eight lines of the program object.
    return {
        {"NotANumber", replaced(base, "  QTDEPAGINAS = 1", "  QTDEPAGINAS = um"), TextForm::Project,
         "\"um\" is not a number"},
        {"NumberWithBlank", replaced(base, "  TAMANHO = 0", "  TAMANHO = 3 "), TextForm::Project,
         "is not a number"},
        {"ByteOutOfRange", replaced(base, "  NIVSEN = 0", "  NIVSEN = 256"), TextForm::Project,
         "outside 0 ... 255"},
        {"NoProgramObject", std::vector<std::string>(base.begin() + 8, base.end()),
         TextForm::Project, "no program object"},
        {"TwoProgramObjectsOfOtherNames", twoPrograms, TextForm::Project, "two program objects"},
        {"MissingObject", replaced(base, "OBJECT Header_Ala : tgrupo", "OBJECT Outro : tgrupo"),
         TextForm::Project, "no object \"OBJECT Header_Ala : tgrupo\""},
        {"LineWithoutEquals", replaced(base, "  TIPO = 0", "  TIPO 0"), TextForm::Project,
         "without \"=\""},
        {"ObjectWithoutEnd", unclosed, TextForm::Project, "has no END line"},
        {"NextCycle", nextCycle(), TextForm::Project, "read twice"},
        {"GroupStillWaiting", linkNowhere, TextForm::Project,
         "group Fantasma is linked from a page but is in no group list"},
        {"GroupCalledTwice", calledTwice(), TextForm::Project, "called by two links"},
        {"TextIndexAbove300", fieldWith("0", "0", {"  S[301] = x"}), TextForm::Project,
         "texts 0 ... 300"},
        {"TextIndexNotDigits", fieldWith("0", "0", {"  S[1a] = x"}), TextForm::Project,
         "not a text index"},
        {"InicioAbove63", fieldWith("64", "1"), TextForm::Project, "outside 0 ... 63"},
        {"InicioNegative", fieldWith("-1", "1"), TextForm::Project, "outside 0 ... 63"},
        {"TamanhoAbove16", fieldWith("0", "17"), TextForm::Project, "outside 0 ... 16"},
        {"EndInLowerCaseInProjectForm", replaced(base, "END", "end"), TextForm::Project,
         "has no END line"},
    };
}

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, TheWholeTextIsRefusedWithTheObjectAndLine) {
    const RefusedCase& c = GetParam();
    // A refusal is all or nothing: no program at all, message kHmiCannotRead, and a reason holding
    // the row's piece.
    const HmiReadResult r = readHmiLines(c.lines, c.form, "obra");
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.program.has_value());
    EXPECT_EQ(r.message, msg::kHmiCannotRead);
    EXPECT_NE(r.reason.find(c.reasonPart), std::string::npos) << r.reason;
}

// The name generator gives each row the case name as its gtest name, which therefore must hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(HmiText, Refused, ::testing::ValuesIn(refusedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HmiText, ARefusalNamesTheObjectHeaderAndTheLine) {
    const Lines text = replaced(test::onePageProgram(), "  TAMANHO = 0", "  TAMANHO = x");
    // at is the 0-based index of the bad line; the reason counts lines from 1, hence at + 1.
    const auto at = std::find(text.begin(), text.end(), "  TAMANHO = x") - text.begin();
    const HmiReadResult r = LeLinhasIHM(text, "obra");
    EXPECT_EQ(r.reason,
              "\"OBJECT 1 : tcampo\", line " + std::to_string(at + 1) + ": \"x\" is not a number");
}

// ---- the mends, each with a small text ----

TEST(HmiText, GroupNamesDifferingInCaseAreTwoGroups) {
    // Names are matched exactly first, so b2 and B2 are two groups, kept in NEXT order.
    Lines text = test::programObject();
    add(text, test::groupObject("Header_Nav", 0, "b2"));
    add(text, test::groupObject("b2", 0, "B2", "Header_Nav"));
    add(text, test::groupObject("B2", 0, "NIL", "b2"));
    add(text, test::groupObject("Header_Eve", 1));
    add(text, test::groupObject("Header_Ala", 2));
    const tprog_ihm p = readOk(text);
    ASSERT_EQ(p.list(GroupList::Navigation).size(), 3u);
    EXPECT_EQ(group(p, GroupList::Navigation, 1).name, "b2");
    EXPECT_EQ(group(p, GroupList::Navigation, 2).name, "B2");
    EXPECT_EQ(LinhasIHM(p), text);
}

TEST(HmiText, AHeaderFoundIgnoringCaseWhenNoExactOneExists) {
    // No header is exactly "G", so the reader falls back to "g" found ignoring case.
    Lines text = replaced(test::onePageProgram(), "OBJECT G : tgrupo", "OBJECT g : tgrupo");
    const tprog_ihm p = readOk(text);
    EXPECT_EQ(group(p, GroupList::Navigation, 1).name, "G"); // the name the list gives it
}

TEST(HmiText, StandAloneHeadersDoNotUpperCaseTheTexts) {
    PageSpec page;
    // "object" inside values must stay as written even though the stand-alone form matches headers
    // ignoring case.
    page.texto = pad("the object is here");
    page.nome = "object p";
    Lines text = test::onePageProgram({}, page);
    text[0] = "OBJECT obra : tprog_ihm";
    const tprog_ihm p = readOk(text, TextForm::StandAlone);
    const tpagina& read = *group(p, GroupList::Navigation, 1).pages[1];
    EXPECT_EQ(read.TEXTO, pad("the object is here"));
    EXPECT_EQ(read.NOME, "object p");
}

TEST(HmiText, TextIndexesOf100AndAboveComeBackInPlace) {
    Lines texts;
    // Indices below 10 are written with two digits and the rest as they are, so S[100] and S[101]
    // have three; the written text must match this input exactly.
    for (int i = 0; i <= 101; ++i) {
        texts.push_back("  S[" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "] = t" +
                        std::to_string(i));
    }
    const Lines text = fieldWith("0", "3", texts);
    const tprog_ihm p = readOk(text);
    const tcampo& f = *group(p, GroupList::Navigation, 1).pages[1]->fields[1];
    ASSERT_EQ(f.sCount(), 102);
    EXPECT_EQ(f.S[10], "t10");
    EXPECT_EQ(f.S[100], "t100");
    EXPECT_EQ(f.S[101], "t101");
    const Lines written = LinhasIHM(p);
    EXPECT_NE(std::find(written.begin(), written.end(), "  S[100] = t100"), written.end());
    EXPECT_EQ(written, text);
}

TEST(HmiText, ALinkFindsAnEventGroupAlreadyRead) {
    // The event list is read before the alarm page that links to it.
    Lines out = test::programObject("Header_Nav", "Header_Eve", "Header_Ala", "NIL", "1", "1");
    add(out, test::groupObject("Header_Nav", 0));
    add(out, test::groupObject("Header_Eve", 1, "E"));
    add(out, test::groupObject("E", 1, "NIL", "Header_Eve", "NIL", "P"));
    add(out, test::groupObject("Header_Ala", 2, "A"));
    add(out, test::groupObject("A", 2, "NIL", "Header_Ala", "0-hpA"));
    PageSpec alarm;
    alarm.tipo = 2;
    alarm.op2 = "E";
    add(out, test::headerPageObject("A", 2, "1-P"));
    add(out, test::pageObject(alarm));
    const tprog_ihm p = readOk(out);
    const tgrupo& e = group(p, GroupList::Event, 1);
    EXPECT_EQ(group(p, GroupList::Alarm, 1).pages[1]->LINK_OP2, &e);
    EXPECT_EQ(LinhasIHM(p), out);
}

TEST(HmiText, APageNumberMayBeNegative) {
    PageSpec page;
    // The page number is signed, so the header "-3-Nome" must still give number -3 and name Nome.
    page.id = "-3";
    page.nome = "Nome";
    const Lines text = test::onePageProgram({}, page);
    const tprog_ihm p = readOk(text);
    const tpagina& read = *group(p, GroupList::Navigation, 1).pages[1];
    EXPECT_EQ(read.ID_PAGINA, -3);
    EXPECT_EQ(read.NOME, "Nome");
    EXPECT_EQ(LinhasIHM(p), text);
}

TEST(HmiText, TheFieldCounterIsNeverBelowTheHighestFieldNumber) {
    // The text claims 0 fields though fields 1 and 2 exist, so the counter is raised to 2 and the
    // next appended field gets number 3.
    const Lines text = replaced(test::onePageProgram(), "  QTDE_CAMPO = 2", "  QTDE_CAMPO = 0");
    tprog_ihm p = readOk(text);
    EXPECT_EQ(p.QTDE_CAMPO, 2);
    EXPECT_EQ(p.groupCount, 1);
    tcampo* added = appendField(p, *group(p, GroupList::Navigation, 1).pages[1]);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->ID, 3);
}

TEST(HmiText, ThePageTextIsAlways64PrintableCharacters) {
    PageSpec page;
    // The explicit length 4 keeps the NUL inside the string; NUL and backspace each become a
    // blank, giving "A B C" padded to 64.
    page.texto = std::string("A\0B\x08", 4) + "C";
    const tprog_ihm p = readOk(test::onePageProgram({}, page));
    EXPECT_EQ(group(p, GroupList::Navigation, 1).pages[1]->TEXTO, pad("A B C"));

    // 70 characters are cut to 64.
    page.texto = std::string(70, 'x');
    const tprog_ihm longer = readOk(test::onePageProgram({}, page));
    EXPECT_EQ(group(longer, GroupList::Navigation, 1).pages[1]->TEXTO, std::string(64, 'x'));
}

TEST(HmiText, ControlBytesInNamesAndTextsBecomeBlanks) {
    PageSpec page;
    page.nome = "P\x01";
    FieldSpec f;
    f.endereco = "%MW\t1";
    // Control bytes in name, address and description: 0x01, a tab and 0x1f.
    Lines text = replaced(test::onePageProgram(f, page), "  DESCRICAO = ", "  DESCRICAO = a\x1f");
    const tprog_ihm p = readOk(text);
    const tpagina& read = *group(p, GroupList::Navigation, 1).pages[1];
    EXPECT_EQ(read.NOME, "P ");
    EXPECT_EQ(read.fields[1]->ENDERECO, "%MW 1");
    const Lines written = LinhasIHM(p);
    EXPECT_TRUE(std::none_of(written.begin(), written.end(), [](const std::string& l) {
        return std::any_of(l.begin(), l.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 32; });
    }));
    // The written lines hold no byte below 32, and reading and writing them again changes nothing.
    EXPECT_EQ(LinhasIHM(readOk(written)), written);

    // Two groups whose names differ only in a control byte would be one group once saved.
    Lines twins = test::programObject();
    add(twins, test::groupObject("Header_Nav", 0, "G\x01"));
    add(twins, test::groupObject("G\x01", 0, "G\x02", "Header_Nav"));
    add(twins, test::groupObject("G\x02", 0, "NIL", "G\x01"));
    add(twins, test::groupObject("Header_Eve", 1));
    add(twins, test::groupObject("Header_Ala", 2));
    // Both names become "G " once their control byte is a blank, so the whole text is refused.
    EXPECT_FALSE(LeLinhasIHM(twins, "obra"));
}

TEST(HmiText, CrowdedPagesAndFieldsPastTheRowEndAreKept) {
    // A field from column 14 of 5 characters runs past the row; a page holds 9 user fields.
    Lines text = test::programObject("Header_Nav", "Header_Eve", "Header_Ala", "G", "10", "1");
    add(text, test::groupObject("Header_Nav", 0, "G"));
    add(text, test::groupObject("G", 0, "NIL", "Header_Nav", "0-hpG"));
    PageSpec page;
    page.headerField = "1";
    add(text, test::headerPageObject("G", 0, "1-P"));
    add(text, test::pageObject(page));
    // Ten fields chained by NEXT and PRIOR: field 1 is the header field of size 0, fields 2 to 10
    // are user fields of size 5, field 2 starting at column 14.
    for (int id = 1; id <= 10; ++id) {
        FieldSpec f;
        f.id = std::to_string(id);
        f.inicio = id == 2 ? "14" : "0";
        f.tamanho = id == 1 ? "0" : "5";
        f.prior = id > 1 ? std::to_string(id - 1) : "NIL";
        f.next = id < 10 ? std::to_string(id + 1) : "NIL";
        add(text, test::fieldObject(f));
    }
    add(text, test::groupObject("Header_Eve", 1));
    add(text, test::groupObject("Header_Ala", 2));
    const tprog_ihm p = readOk(text);
    EXPECT_EQ(group(p, GroupList::Navigation, 1).pages[1]->userFieldCount(), 9u);
    EXPECT_EQ(LinhasIHM(p), text);
}

TEST(HmiText, ValuesAreNeverTrimmed) {
    PageSpec page;
    // The trailing blank of "P " and the single blank of S[00], whose line ends "=  ", must both
    // be kept.
    page.nome = "P ";
    FieldSpec f;
    f.texts = {"  S[00] =  "};
    const Lines text = test::onePageProgram(f, page);
    const tprog_ihm p = readOk(text);
    const tpagina& read = *group(p, GroupList::Navigation, 1).pages[1];
    EXPECT_EQ(read.NOME, "P ");
    EXPECT_EQ(read.fields[1]->S, std::vector<std::string>{" "});
    EXPECT_EQ(LinhasIHM(p), text);
}

TEST(HmiText, TheProgramObjectIsFoundByProjectNameThenProgIhmThenAlone) {
    Lines text = test::onePageProgram();
    text[0] = "OBJECT outro : tprog_ihm"; // exported from a project of another name
    // In the stand-alone form a sole program object is taken whatever its name.
    EXPECT_TRUE(readHmiLines(text, TextForm::StandAlone, "obra"));
    Lines named = test::onePageProgram();
    named[0] = "OBJECT obra : tprog_ihm";
    Lines both = named;
    add(both, test::programObject("NIL", "NIL", "NIL", "NIL", "0", "0"));
    // The project's own name wins over PROG_IHM.
    const HmiReadResult r = readHmiLines(both, TextForm::Project, "obra");
    ASSERT_TRUE(r) << r.reason;
    // Two navigation groups, the header and G, show the "obra" object was read and not the empty
    // PROG_IHM one.
    EXPECT_EQ(r.program->list(GroupList::Navigation).size(), 2u);
    // The program takes the project's name.
    EXPECT_EQ(r.program->name, "obra");
}

TEST(HmiText, NilHeadsAndAnUnknownMasterGiveDefaults) {
    // Heads given as NIL or "nil" fall back to the default header names, and a master naming no
    // group gives none.
    Lines text = test::programObject("NIL", "NIL", "nil", "Nenhum", "0", "0");
    const tprog_ihm p = readOk(text);
    for (const GroupList l : kGroupLists) {
        EXPECT_EQ(p.header(l).name, kHeaderGroupNames[static_cast<std::size_t>(l)]);
    }
    EXPECT_EQ(p.GRUPOMESTRE, nullptr);
}

// ---- a program built with the model, written and read back object by object ----

void expectSameGroupRef(const tgrupo* a, const tgrupo* b) {
    // Groups of two programs cannot be compared by pointer, so they are compared by null-ness and
    // then by name; a failing ASSERT returns from this helper only.
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (a != nullptr) {
        EXPECT_EQ(a->name, b->name);
    }
}

// Walks both programs in step, list by list, group by group, page by page and field by field,
// comparing values, comparing cross references by name, and checking that back pointers lead into
// b itself.
void expectSame(const tprog_ihm& a, const tprog_ihm& b) {
    EXPECT_EQ(a.QTDE_CAMPO, b.QTDE_CAMPO);
    EXPECT_EQ(a.QTDEPAGINAS, b.QTDEPAGINAS);
    EXPECT_EQ(a.groupCount, b.groupCount);
    expectSameGroupRef(a.GRUPOMESTRE, b.GRUPOMESTRE);
    for (const GroupList l : kGroupLists) {
        ASSERT_EQ(a.list(l).size(), b.list(l).size());
        for (std::size_t gi = 0; gi < a.list(l).size(); ++gi) {
            const tgrupo& ga = *a.list(l)[gi];
            const tgrupo& gb = *b.list(l)[gi];
            SCOPED_TRACE(ga.name);
            EXPECT_EQ(ga.name, gb.name);
            EXPECT_EQ(ga.TIPO, gb.TIPO);
            ASSERT_EQ(ga.CHAMADOPOR == nullptr, gb.CHAMADOPOR == nullptr);
            if (ga.CHAMADOPOR != nullptr) {
                EXPECT_EQ(ga.CHAMADOPOR->objectName(), gb.CHAMADOPOR->objectName());
            }
            ASSERT_EQ(ga.pages.size(), gb.pages.size());
            for (std::size_t pi = 0; pi < ga.pages.size(); ++pi) {
                const tpagina& pa = *ga.pages[pi];
                const tpagina& pb = *gb.pages[pi];
                SCOPED_TRACE(pa.objectName());
                EXPECT_EQ(pb.group, &gb);
                EXPECT_EQ(pa.objectName(), pb.objectName());
                EXPECT_EQ(pa.TEXTO, pb.TEXTO);
                EXPECT_EQ(pa.TIPO, pb.TIPO);
                EXPECT_EQ(pa.BARGRAPH, pb.BARGRAPH);
                EXPECT_EQ(pa.NIVSEN, pb.NIVSEN);
                EXPECT_EQ(pa.ENDALARME, pb.ENDALARME);
                EXPECT_EQ(pa.DESCRICAO, pb.DESCRICAO);
                expectSameGroupRef(pa.LINK_OP1, pb.LINK_OP1);
                expectSameGroupRef(pa.LINK_OP2, pb.LINK_OP2);
                ASSERT_EQ(pa.fields.size(), pb.fields.size());
                for (std::size_t fi = 0; fi < pa.fields.size(); ++fi) {
                    const tcampo& fa = *pa.fields[fi];
                    const tcampo& fb = *pb.fields[fi];
                    EXPECT_EQ(fb.page, &pb);
                    EXPECT_EQ(fa.ID, fb.ID);
                    EXPECT_EQ(fa.INICIO, fb.INICIO);
                    EXPECT_EQ(fa.TAMANHO, fb.TAMANHO);
                    EXPECT_EQ(fa.TIPO, fb.TIPO);
                    EXPECT_EQ(fa.ENDERECO, fb.ENDERECO);
                    EXPECT_EQ(fa.FORMATO, fb.FORMATO);
                    EXPECT_EQ(fa.NIVSEN, fb.NIVSEN);
                    EXPECT_EQ(fa.VALMAX, fb.VALMAX);
                    EXPECT_EQ(fa.VALMIN, fb.VALMIN);
                    EXPECT_EQ(fa.S, fb.S);
                }
            }
        }
    }
}

TEST(HmiText, AProgramBuiltWithTheModelComesBackObjectByObject) {
    tprog_ihm p;
    // Covers all three lists, both link keys (OP2 linking to an event group), a page level, an
    // alarm address, an edit field, a selector with texts and a blank field.
    tgrupo* menu = appendGroup(p, GroupList::Navigation, "Menu");
    tgrupo* ajustes = appendGroup(p, GroupList::Navigation, "Ajustes");
    tgrupo* falhas = appendGroup(p, GroupList::Alarm, "Falhas");
    tgrupo* avisos = appendGroup(p, GroupList::Event, "Avisos");
    tpagina* inicio = appendPage(p, *menu, 1, "Inicio");
    inicio->setTexto("Bomba 1         Vazao");
    inicio->DESCRICAO = "tela inicial";
    tpagina* ajuste = appendPage(p, *ajustes, 2, "Ajuste");
    ajuste->NIVSEN = 2;
    tpagina* falha = appendPage(p, *falhas, 3, "Sobrecarga");
    falha->setEndAlarme("%M100");
    tpagina* aviso = appendPage(p, *avisos, 4, "Manutencao");
    ASSERT_TRUE(linkKey(p, *inicio, 1, ajustes));
    ASSERT_TRUE(linkKey(p, *ajuste, 2, avisos));
    tcampo* vazao = appendField(p, *inicio);
    vazao->INICIO = 22;
    vazao->TAMANHO = 5;
    vazao->setEndereco("%MW20");
    vazao->setFormato("999.9");
    tcampo* modo = appendField(p, *ajuste);
    modo->TIPO = kFieldSelector;
    modo->S = {"AUTO", "MANUAL"};
    appendField(p, *aviso);
    ASSERT_EQ(checkInvariants(p), "");

    // Reading the written lines must give an equal program and then the same lines again.
    const tprog_ihm back = readOk(LinhasIHM(p));
    expectSame(p, back);
    EXPECT_EQ(LinhasIHM(back), LinhasIHM(p));
}

TEST(HmiFile, ExportedFileImportsBackUnderTheProjectName) {
    // mkdtemp replaces the trailing XXXXXX in place, hence the writable buffer from
    // pattern.data().
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-hmi-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    tprog_ihm p;
    tgrupo* g = appendGroup(p, GroupList::Navigation, "Menu");
    tpagina* page = appendPage(p, *g, 1, "Inicio");
    appendField(p, *page)->S = {"A", "B"};
    const auto file = dir / "Obra.IHM";
    // Exporting also names the program after the project, and the file holds exactly the
    // stand-alone lines.
    ASSERT_TRUE(ExportaIHM(file, p, "Obra"));
    EXPECT_EQ(p.name, "Obra");
    const auto lines = text::readLines(file);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, linhasIHMAvulso(p, "Obra"));

    // Importing under "Outra" takes the only program object even though it is named Obra and
    // renames the program; written back under Obra it matches the file.
    HmiReadResult back = ImportaIHM(file, "Outra"); // the only program object is taken
    ASSERT_TRUE(back) << back.reason;
    EXPECT_EQ(back.program->name, "Outra");
    EXPECT_EQ(linhasIHMAvulso(*back.program, "Obra"), *lines);

    // Export fails into a folder that does not exist, and importing a missing file fails with
    // kFileCannotRead.
    EXPECT_FALSE(ExportaIHM(dir / "no-folder" / "x.IHM", p, "Obra"));
    const HmiReadResult missing = ImportaIHM(dir / "missing.IHM", "Obra");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.message, msg::kFileCannotRead);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace velmora::hmi
