// The example projects shipped in data/examples are written by this generator through the
// project writer. The test fails when a shipped file differs from what the writer makes now;
// run it with VELMORA_WRITE_EXAMPLES=1 to write the files afresh.
#include "core/hmi/hmi_image.h"
#include "core/hmi/hmi_rebuild.h"
#include "core/ladder/model/cell.h"
#include "core/operands/memory_map.h"
#include "core/project/project_file.h"

#include "temp_dir.h"

#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace velmora::project {
namespace {

using ladder::TLogica;
using ladder::TPrograma;

// An element's first cell at element column c: header plus "#"-joined fields.
std::string element(std::string_view code, int c, std::vector<std::string> fields,
                    char part = '1') {
    // The header from CabecalhoCelula takes the code, the part character and whether this is
    // element column 0; each field follows a "#", so element("CNA", 0, {"%I0.0"}) is the header
    // followed by "#%I0.0". Later parts of a multi-cell element pass '2' or '3' and no fields.
    std::string text = ladder::CabecalhoCelula(code, part, c == 0);
    for (const auto& f : fields) {
        text += "#" + f;
    }
    return text;
}

// Horizontal lines from element column `from` to `to` in row r.
void wire(TLogica& logic, int r, int from, int to) {
    // Both ends are included: wire(logic, 0, 2, 8) fills element columns 2 to 8, seven cells, each
    // with a part-1 CRT header.
    for (int c = from; c <= to; ++c) {
        logic.element(c, r).set(ladder::CabecalhoCelula("CRT", '1', c == 0));
    }
}

// File name under data/examples, the project tables, and the ladder program saved with them.
struct Example {
    std::string file;
    Project project;
    TPrograma program;
};

// Timers, counters and a jump over one logic.
Example timersExample() {
    Example ex{"temporizadores.vlp", {}, {}};
    // Five logics: on-delay timer, up counter, jump to logic 5, off-delay timer, and the jump's
    // target.
    TPrograma& p = ex.program;
    ladder::setLogicCount(p, 5);
    p.setName("temporizadores 01");

    TLogica& l1 = p.logic(1);
    l1.setTitle("Partida com retardo");
    l1.setComment("O motor liga 5 s depois do botao de partida");
    l1.element(0, 0).set(element("CNA", 0, {"%I0.0"}));
    // Each timer takes two rows in one element column: part 1 with its fields in row 0 and part 2
    // in row 1; ShippedFilesLoad counts these cells.
    l1.element(1, 0).set(element("TON", 1, {"%T1", "50", "2", "1"}));
    l1.element(1, 1).set(element("TON", 1, {}, '2'));
    wire(l1, 0, 2, 8);
    l1.element(9, 0).set(element("BOB", 9, {"%Q0.0"}));

    TLogica& l2 = p.logic(2);
    l2.setTitle("Contagem de pecas");
    l2.element(0, 0).set(element("CNA", 0, {"%I0.1"}));
    l2.element(0, 1).set(element("CNA", 0, {"%I0.2"}));
    l2.element(1, 0).set(element("CUP", 1, {"%C1", "10"}));
    l2.element(1, 1).set(element("CUP", 1, {}, '2'));
    wire(l2, 0, 2, 8);
    l2.element(9, 0).set(element("BOB", 9, {"%Q0.1"}));

    TLogica& l3 = p.logic(3);
    l3.setTitle("Lote completo: salta para a logica 5");
    l3.element(0, 0).set(element("CNA", 0, {"%C1.Q"}));
    wire(l3, 0, 1, 7);
    l3.element(8, 0).set(element("JMP", 8, {"5"}));
    // The jump's part 2 goes in element column 9; passing 8 or 9 builds the same header, since
    // only column 0 differs.
    l3.element(9, 0).set(element("JMP", 8, {}, '2'));

    TLogica& l4 = p.logic(4);
    l4.setTitle("Desligamento retardado");
    l4.element(0, 0).set(element("CNA", 0, {"%I0.3"}));
    l4.element(1, 0).set(element("TOF", 1, {"%T2", "20", "1", "1"}));
    l4.element(1, 1).set(element("TOF", 1, {}, '2'));
    wire(l4, 0, 2, 8);
    l4.element(9, 0).set(element("BOB", 9, {"%Q0.2"}));

    TLogica& l5 = p.logic(5);
    l5.setTitle("Destino do salto: selo da sirene");
    l5.setComment("Liga a sirene\r\nDesliga pela entrada 4");
    l5.element(0, 0).set(element("CNA", 0, {"%I0.5"}));
    l5.element(0, 1).set(element("CNA", 0, {"%Q0.3"}));
    // cell() addresses the raw grid rather than an element column; this link joins the seal-in
    // branch, %Q0.3 in row 1, with the start contact in row 0.
    l5.cell(2, 0).set(ladder::kLinkDown);
    l5.element(1, 0).set(element("CNF", 1, {"%I0.4"}));
    wire(l5, 0, 2, 8);
    l5.element(9, 0).set(element("BOB", 9, {"%Q0.3"}));

    // Only the name is set; the project's other tables keep their default contents.
    ex.project.record.name = "temporizadores";
    return ex;
}

// Symbols, HMI strings, recipes and the sharing table.
Example tablesExample() {
    Example ex{"tabelas.vlp", {}, {}};
    TPrograma& p = ex.program;
    ladder::setLogicCount(p, 2);
    p.setName("tabelas 01");
    TLogica& l1 = p.logic(1);
    l1.setTitle("Liga o motor");
    l1.element(0, 0).set(element("CNA", 0, {"%I0.0"}));
    l1.element(1, 0).set(element("CNF", 1, {"%I0.1"}));
    wire(l1, 0, 2, 8);
    l1.element(9, 0).set(element("BOB", 9, {"%M10"}));
    TLogica& l2 = p.logic(2);
    l2.setTitle("Contator");
    l2.element(0, 0).set(element("CNA", 0, {"%M10"}));
    wire(l2, 0, 1, 8);
    l2.element(9, 0).set(element("BOB", 9, {"%Q0.0"}));

    Project& project = ex.project;
    project.record.name = "tabelas";
    project.record.model = "ZT 320";
    // Each row is address, symbol and description; ShippedFilesLoad looks up "%MW10" and expects
    // "VELOC".
    project.symbols.rows = {{"%I0.0", "PARTIDA", "Botao de partida"},
                            {"%I0.1", "PARADA", "Botao de parada"},
                            {"%M10", "LIGADO", "Motor ligado"},
                            {"%Q0.0", "MOTOR", "Contator do motor"},
                            {"%MW10", "VELOC", "Velocidade em rpm"},
                            {"%MW11", "TEMPO", "Tempo de ciclo"},
                            {}};
    project.hmiStrings.texts = {"LIGADO", "DESLIGADO", "AUTOMATICO", "MANUAL"};
    // The first row names the operands and each further row is one recipe, so three recipes of
    // three columns, the count ShippedFilesLoad expects.
    project.recipes.rows = {{"%MW10", "%MW11", "%MW12"},
                            {"1200", "30", "5"},
                            {"1500", "25", "8"},
                            {"1800", "20", "10"}};
    project.recipes.columns = 3;
    // Two sharing entries, the count ShippedFilesLoad reads back.
    project.sharing.rows = {{"Read holding register", "1", "0010", "0020", "0005", "0001"},
                            {"Preset multiple register", "2", "0030", "0033", "0100", "0103"}};
    return ex;
}

// A contact in column 0 and horizontal lines to the output in column 9.
void rung(TLogica& logic, const std::string& contact, std::string_view code = "CNA") {
    // Leaves element column 9 free for the output the caller places.
    logic.element(0, 0).set(element(code, 0, {contact}));
    wire(logic, 0, 1, 8);
}

// A small machine: a motor started and stopped with a seal-in, an over-temperature alarm, a
// production count, the speed set-point copied, the lubrication set and reset, a batch counter
// with its reset, and the fan running on after the motor stops. Every operand has a symbol.
Example machineExample() {
    Example ex{"maquina.vlp", {}, {}};
    TPrograma& p = ex.program;
    ladder::setLogicCount(p, 8);
    p.setName("maquina 01");

    TLogica& l1 = p.logic(1);
    l1.setTitle("Partida e parada do motor");
    l1.setComment("PARTIDA liga o motor e o contato do motor o mantem\r\nPARADA desliga");
    l1.element(0, 0).set(element("CNA", 0, {"%I0.0"}));
    l1.element(0, 1).set(element("CNA", 0, {"%Q0.0"}));
    l1.cell(2, 0).set(ladder::kLinkDown);
    l1.element(1, 0).set(element("CNF", 1, {"%I0.1"}));
    wire(l1, 0, 2, 8);
    l1.element(9, 0).set(element("BOB", 9, {"%Q0.0"}));

    TLogica& l2 = p.logic(2);
    l2.setTitle("Alarme de temperatura alta");
    l2.setComment("Com o motor ligado, temperatura acima do limite");
    l2.element(0, 0).set(element("CNA", 0, {"%Q0.0"}));
    l2.element(1, 0).set(element("CM7", 1, {"%MW10", "%MW11"}));
    l2.element(1, 1).set(element("CM7", 1, {}, '2'));
    wire(l2, 0, 2, 8);
    l2.element(9, 0).set(element("BOB", 9, {"%Q0.1"}));

    TLogica& l3 = p.logic(3);
    l3.setTitle("Soma uma peca produzida");
    // The seven-cell wire from rung() runs from the contact up to the add block in column 9.
    rung(l3, "%I0.2", "CBP");
    // The add block takes three rows of column 9, part 1 with its three fields and parts 2 and 3
    // below it.
    l3.element(9, 0).set(element("SMW", 9, {"%MW20", "1", "%MW20"}));
    l3.element(9, 1).set(element("SMW", 9, {}, '2'));
    l3.element(9, 2).set(element("SMW", 9, {}, '3'));

    TLogica& l4 = p.logic(4);
    l4.setTitle("Copia o ajuste de velocidade");
    rung(l4, "%Q0.0");
    l4.element(9, 0).set(element("MWW", 9, {"%MW30", "%MW31"}));
    l4.element(9, 1).set(element("MWW", 9, {}, '2'));

    TLogica& l5 = p.logic(5);
    l5.setTitle("Liga a lubrificacao");
    rung(l5, "%I0.3");
    l5.element(9, 0).set(element("BOS", 9, {"%Q0.2"}));

    TLogica& l6 = p.logic(6);
    l6.setTitle("Desliga a lubrificacao");
    rung(l6, "%I0.4");
    l6.element(9, 0).set(element("BOR", 9, {"%Q0.2"}));

    TLogica& l7 = p.logic(7);
    l7.setTitle("Contagem do lote");
    l7.setComment("Cada peca conta um; ZERA recomeca o lote");
    l7.element(0, 0).set(element("CNA", 0, {"%I0.2"}));
    l7.element(0, 1).set(element("CNA", 0, {"%I0.5"}));
    l7.element(1, 0).set(element("CUP", 1, {"%C1", "100"}));
    l7.element(1, 1).set(element("CUP", 1, {}, '2'));
    wire(l7, 0, 2, 8);
    l7.element(9, 0).set(element("BOB", 9, {"%Q0.3"}));

    TLogica& l8 = p.logic(8);
    l8.setTitle("Ventilacao depois da parada");
    l8.setComment("O ventilador segue 30 s depois que o motor para");
    l8.element(0, 0).set(element("CNA", 0, {"%Q0.0"}));
    l8.element(1, 0).set(element("TOF", 1, {"%T1", "300", "1", "1"}));
    l8.element(1, 1).set(element("TOF", 1, {}, '2'));
    wire(l8, 0, 2, 8);
    l8.element(9, 0).set(element("BOB", 9, {"%Q0.4"}));

    Project& project = ex.project;
    project.record.name = "maquina";
    // Every operand the logics use has a row here.
    project.symbols.rows = {{"%I0.0", "PARTIDA", "Botao de partida do motor"},
                            {"%I0.1", "PARADA", "Botao de parada (fechado em repouso)"},
                            {"%I0.2", "SENSOR", "Sensor de peca na saida"},
                            {"%I0.3", "LUB_LIGA", "Liga a lubrificacao"},
                            {"%I0.4", "LUB_DESL", "Desliga a lubrificacao"},
                            {"%I0.5", "ZERA", "Zera a contagem do lote"},
                            {"%Q0.0", "MOTOR", "Contator do motor"},
                            {"%Q0.1", "ALARME", "Sinaleiro de temperatura alta"},
                            {"%Q0.2", "LUBRIF", "Bomba de lubrificacao"},
                            {"%Q0.3", "LOTE", "Lote completo"},
                            {"%Q0.4", "VENTIL", "Ventilador do motor"},
                            {"%MW10", "TEMP", "Temperatura do motor"},
                            {"%MW11", "LIMITE", "Limite de temperatura"},
                            {"%MW20", "PRODUCAO", "Pecas produzidas"},
                            {"%MW30", "AJUSTE", "Ajuste de velocidade"},
                            {"%MW31", "VELOC", "Velocidade enviada ao inversor"},
                            {"%C1", "CONT_LOTE", "Pecas por lote"},
                            {"%T1", "T_VENTIL", "Tempo do ventilador"},
                            {}};
    return ex;
}

// An operator panel: a master group of two pages, a group its first page's OP1 key leads to,
// an event page, and a field of each kind (the selector with three texts).
Example hmiExample() {
    Example ex{"ihm.vlp", {}, {}};
    TPrograma& p = ex.program;
    p.setName("ihm 01");
    TLogica& l1 = p.logic(1);
    l1.setTitle("Porta aberta");
    l1.element(0, 0).set(element("CNA", 0, {"%I0.7"}));
    wire(l1, 0, 1, 8);
    l1.element(9, 0).set(element("BOB", 9, {"%M20"}));

    Project& project = ex.project;
    project.record.name = "ihm";
    hmi::tprog_ihm& h = project.hmi;
    h.name = "ihm";
    // After these calls ShippedFilesLoad finds three entries in the Navigation list, with
    // Principal at index 1 and Receitas at 2, so index 0 is none of the groups appended here.
    hmi::tgrupo* principal = hmi::appendGroup(h, hmi::GroupList::Navigation, "Principal");
    hmi::tgrupo* receitas = hmi::appendGroup(h, hmi::GroupList::Navigation, "Receitas");
    hmi::tgrupo* eventos = hmi::appendGroup(h, hmi::GroupList::Event, "Eventos");

    hmi::tpagina* inicio = hmi::appendPage(h, *principal, 1, "Inicio");
    // Four rows of 16 characters, 64 in all; counting from 0, the edit field at 16 with length 4
    // covers the first four blanks of row 2, and the view field at 38 with length 5 covers the
    // blanks after "Vazao:" in row 3.
    inicio->setTexto("Velocidade:     "
                     "     rpm        "
                     "Vazao:          "
                     "      l/min OP1>");
    inicio->DESCRICAO = "Tela inicial";
    // Key 1 of the start page leads to Receitas; after a load, that group's CHAMADOPOR is this
    // page.
    hmi::linkKey(h, *inicio, 1, receitas);
    hmi::tcampo* velocidade = hmi::appendField(h, *inicio);
    velocidade->TIPO = hmi::kFieldEdit;
    velocidade->INICIO = 16;
    velocidade->TAMANHO = 4;
    velocidade->setEndereco("%MW10");
    velocidade->setFormato("####");
    velocidade->VALMAX = 1800;
    velocidade->NIVSEN = 1;
    hmi::tcampo* vazao = hmi::appendField(h, *inicio);
    vazao->TIPO = hmi::kFieldView;
    vazao->INICIO = 38;
    vazao->TAMANHO = 5;
    vazao->setEndereco("%MW11");
    vazao->setFormato("###.#");

    hmi::tpagina* ajustes = hmi::appendPage(h, *principal, 2, "Ajustes");
    // "Motor: " is seven characters, so the string field at 7 with length 9 fills the rest of row
    // 1, and the selector at 22 with length 10 sits after "Modo:" and ends the row at 31.
    ajustes->setTexto("Motor:          Modo:");
    ajustes->NIVSEN = 2;
    hmi::tcampo* motor = hmi::appendField(h, *ajustes);
    motor->TIPO = hmi::kFieldString;
    motor->INICIO = 7;
    motor->TAMANHO = 9;
    motor->setEndereco("%M10");
    motor->setFormato("SSSSSSSSS");
    // Each text is at most the nine characters the field's length and its format allow.
    motor->S = {"DESLIGADO", "LIGADO"};
    hmi::tcampo* modo = hmi::appendField(h, *ajustes);
    modo->TIPO = hmi::kFieldSelector;
    modo->INICIO = 22;
    modo->TAMANHO = 10;
    modo->setEndereco("%MW12");
    modo->setFormato("SSSSSSSSSS");
    modo->S = {"AUTOMATICO", "MANUAL", "PARADO"};
    modo->VALMAX = 2;

    hmi::tpagina* receita = hmi::appendPage(h, *receitas, 3, "Receita");
    receita->setTexto("Nivel do tanque");
    hmi::tcampo* nivel = hmi::appendField(h, *receita);
    nivel->TIPO = hmi::kFieldBargraph;
    nivel->INICIO = 32;
    nivel->TAMANHO = 16;
    nivel->setEndereco("%MW14");
    nivel->VALMAX = 100;
    receita->BARGRAPH = 1;

    hmi::tpagina* porta = hmi::appendPage(h, *eventos, 4, "Porta");
    porta->setTexto("Porta aberta!   Feche a porta");
    // %M20 is the bit logic 1 sets from input %I0.7, so this event page is tied to the door rung.
    porta->setEndAlarme("%M20");
    porta->DESCRICAO = "Aviso de porta aberta";
    return ex;
}

// The order here is the order the shipped-files test writes and compares them in.
std::vector<Example> examples() {
    std::vector<Example> list;
    list.push_back(timersExample());
    list.push_back(tablesExample());
    list.push_back(machineExample());
    list.push_back(hmiExample());
    return list;
}

const std::filesystem::path kExamples = std::filesystem::path(VELMORA_DATA_DIR) / "examples";

// With VELMORA_WRITE_EXAMPLES unset each example is written into the temp folder and compared byte
// for byte with the shipped file; with it set, the shipped file is overwritten and then compared
// with itself.
TEST(Examples, ShippedFilesAreWhatTheWriterMakes) {
    const char* write = std::getenv("VELMORA_WRITE_EXAMPLES");
    test::TempDir dir;
    for (auto& ex : examples()) {
        SCOPED_TRACE(ex.file);
        const auto target = write != nullptr ? kExamples / ex.file : dir / ex.file;
        const auto report = SalvaProjeto(target, ex.project, ex.program);
        ASSERT_TRUE(report.ok);
        // Saving an example must produce no notices, as well as succeed.
        EXPECT_TRUE(report.notices.empty());
        const auto made = text::readFileBytes(target);
        const auto shipped = text::readFileBytes(kExamples / ex.file);
        ASSERT_TRUE(made && shipped) << "run with VELMORA_WRITE_EXAMPLES=1 to write it";
        EXPECT_EQ(*made, *shipped);
    }
}

// Loads each shipped file and checks one or two things per example that only a correct read of
// that section would give.
TEST(Examples, ShippedFilesLoad) {
    Project project;
    TPrograma edited;
    auto r = CarregaProjeto(kExamples / "temporizadores.vlp", project, edited);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(edited.count(), 5);
    // Two two-cell timers give four timer cells and one two-cell counter gives two counter cells.
    EXPECT_EQ(r.ladder.timerCells.size(), 4u);
    EXPECT_EQ(r.ladder.counterCells.size(), 2u);
    // Field 1 of the jump cell is its target logic, "5".
    EXPECT_EQ(ladder::CampoCelula(edited.logic(3).element(8, 0).text, 1), "5");

    r = CarregaProjeto(kExamples / "tabelas.vlp", project, edited);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(tables::SimboloDoEndereco(project.symbols, "%MW10"), "VELOC");
    EXPECT_EQ(project.hmiStrings.texts.size(), 4u);
    EXPECT_EQ(tables::QuantidadeReceitas(project.recipes), 3);
    EXPECT_EQ(comm::NumeroEntradasCompartilhamento(project.sharing), 2);

    r = CarregaProjeto(kExamples / "maquina.vlp", project, edited);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(edited.count(), 8);
    EXPECT_EQ(tables::SimboloDoEndereco(project.symbols, "%Q0.0"), "MOTOR");
    EXPECT_EQ(ladder::CampoCelula(edited.logic(8).element(1, 0).text, 1), "%T1");

    r = CarregaProjeto(kExamples / "ihm.vlp", project, edited);
    ASSERT_TRUE(r.ok);
    const hmi::tprog_ihm& h = project.hmi;
    // An empty text from checkInvariants means the loaded panel passes every check it makes.
    EXPECT_EQ(hmi::checkInvariants(h), "");
    ASSERT_EQ(h.list(hmi::GroupList::Navigation).size(), 3u);
    const hmi::tgrupo& principal = *h.list(hmi::GroupList::Navigation)[1];
    const hmi::tgrupo& receitas = *h.list(hmi::GroupList::Navigation)[2];
    EXPECT_EQ(h.GRUPOMESTRE, &principal);
    EXPECT_EQ(principal.userPageCount(), 2u);
    EXPECT_EQ(receitas.CHAMADOPOR, principal.pages[1].get());
    EXPECT_EQ(h.list(hmi::GroupList::Event)[1]->pages[1]->ENDALARME, "%M20");
    std::vector<int> kinds;
    hmi::forEachField(h, [&](const hmi::tcampo& f) { kinds.push_back(f.TIPO); });
    // One field of each kind, visited in the order they were created on the pages, gives kinds 0
    // to 4.
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(principal.pages[2]->fields[2]->S,
              (std::vector<std::string>{"AUTOMATICO", "MANUAL", "PARADO"}));
}

// Every field of a panel program, page by page (keyed by page number) in list order: kind,
// password level, position, length, format, operand and texts.
std::map<int, std::vector<std::string>> fieldsByPage(const hmi::tprog_ihm& h) {
    // Every field becomes one text line so the two maps compare in one step and a difference
    // prints readably; the loop starts at 1, leaving fields[0] out of the description.
    std::map<int, std::vector<std::string>> out;
    hmi::forEachPage(h, [&](const hmi::tpagina& p) {
        auto& list = out[p.ID_PAGINA];
        for (std::size_t i = 1; i < p.fields.size(); ++i) {
            const hmi::tcampo& f = *p.fields[i];
            std::string d = "tipo " + std::to_string(f.TIPO) + " nivel " +
                            std::to_string(f.NIVSEN) + " at " + std::to_string(f.INICIO) + " len " +
                            std::to_string(f.TAMANHO) + " format '" + f.FORMATO + "' op " +
                            f.ENDERECO + " min " + std::to_string(f.VALMIN) + " max " +
                            std::to_string(f.VALMAX) + " texts";
            for (const auto& t : f.S) {
                d += " " + t;
            }
            list.push_back(d);
        }
    });
    return out;
}

// The panel example goes to the controller and comes back whole: every field of the project
// has a format the image knows, so the upload rebuild places each one again.
TEST(Examples, PanelExampleSurvivesImageAndUpload) {
    Project project;
    TPrograma edited;
    ASSERT_TRUE(CarregaProjeto(kExamples / "ihm.vlp", project, edited).ok);
    MemoryMap map;
    ASSERT_TRUE(LeMapaMemoria(map, std::filesystem::path(VELMORA_DATA_DIR) / "Enderecos.txt"));

    const hmi::HmiImage image = hmi::buildHmiImage(project.hmi, {map, project.recipes});
    ASSERT_TRUE(image.diagnostics.empty());
    for (const auto& r : image.pages) {
        for (std::size_t slot = 0; slot < hmi::kFieldRecords; ++slot) {
            // Each field record starts at kFieldArea plus slot times kFieldRecordSize; byte 0 of
            // it is the format code and byte 1 the position code.
            const std::size_t at = hmi::kFieldArea + slot * hmi::kFieldRecordSize;
            if (r[at + 1] != 0) { // a field's position code is never 0 on this example
                EXPECT_NE(r[at], 0) << "field record " << slot << " has no format code";
            }
        }
    }
    std::vector<std::uint8_t> table;
    // The rebuild reads the page records back to back, as one table.
    for (const auto& r : image.pages) {
        table.insert(table.end(), r.begin(), r.end());
    }
    const hmi::RebuildResult back = hmi::ReconstroiIHM(
        table, image.startPage, hmi::splitStringTable(image.stringBytes()), map, "Nav");
    // The streamed message is only evaluated when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(back.dropped.empty()) << back.dropped.front();

    // The image gives the string and selector fields their places in the string table, so the
    // project is compared as it stands after building it.
    const auto sent = fieldsByPage(project.hmi);
    const auto received = fieldsByPage(back.program);
    std::size_t count = 0;
    for (const auto& [page, fields] : sent) {
        count += fields.size();
    }
    // Five fields in all, one of each kind, so the comparison covers every kind.
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(received, sent);
}

} // namespace
} // namespace velmora::project
