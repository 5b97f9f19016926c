// The force places over one compiled program holding every instruction the compiler writes:
// the walk's line starts hold every logic's code position the addressing gives, the walk ends
// where the code does, and every written operand forced gets its place at its line's start
// plus its instruction's offset.
#include "core/comm/forcing.h"

#include "core/comm/timers_table.h"
#include "core/compiler/addressing.h"
#include "core/compiler/code_generator.h"
#include "core/compiler/code_table.h"
#include "core/compiler/compile_driver.h"
#include "core/compiler/expression_text.h"
#include "core/operands/memory_map.h"
#include "core/project/projeto.h"

#include "support/ladder_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace velmora::comm {
namespace {

using compiler::test::cellText;
using compiler::test::LogicBuilder;

MemoryMap defaultMap() {
    MemoryMap map;
    const auto r = LeMapaMemoria(map, std::filesystem::path(VELMORA_DATA_DIR) / "Enderecos.txt");
    EXPECT_TRUE(r.ok) << r.error;
    return map;
}

// A rung: an enabling contact, `element` laid by `lay`, and a coil when `coil` is given.
LogicBuilder seriesRung(const std::string& input, const char* code,
                        const std::vector<std::string>& fields, int parts, const char* coil) {
    LogicBuilder b;
    b.contact(0, 0, input).vertical(1, 0, code, fields, parts).wires(2, 8, 0).coil(0, coil);
    for (int r = 1; r < parts; ++r) {
        b.contact(0, r, "%I1." + std::to_string(r));
    }
    return b;
}

LogicBuilder boxRung(const std::string& input, const char* code,
                     const std::vector<std::string>& fields, int parts) {
    LogicBuilder b;
    b.contact(0, 0, input).wires(1, 8, 0).vertical(9, 0, code, fields, parts);
    return b;
}

LogicBuilder coilRung(std::initializer_list<const char*> parallel, const char* coil,
                      const char* coilCode, const char* contactCode = "CNA") {
    LogicBuilder b;
    int r = 0;
    for (const char* in : parallel) {
        b.contact(0, r, in, contactCode);
        if (r > 0) {
            b.link(0, r - 1);
        }
        ++r;
    }
    b.wires(1, 8, 0).coil(0, coil, coilCode);
    return b;
}

project::TProjeto everyKind() {
    std::vector<LogicBuilder> rungs;
    rungs.push_back(coilRung({"%I0.0"}, "%Q0.0", "BOB"));
    rungs.back().contact(1, 0, "%I0.1", "CNF").wires(2, 8, 0);
    rungs.push_back(coilRung({"%I0.2", "%I0.3"}, "%Q0.1", "BOB"));
    rungs.push_back(coilRung({"%I0.4"}, "%Q0.2", "BOS", "CBP"));
    rungs.push_back(coilRung({"%I0.5"}, "%Q0.2", "BOR", "CBN"));
    rungs.push_back(coilRung({"%I0.6", "%I0.7"}, "%Q0.4", "BOS"));
    rungs.push_back(coilRung({"%I1.0", "%I1.1"}, "%Q0.4", "BOR"));
    rungs.push_back(coilRung({"%I1.2"}, "%Q0.6", "BON"));
    rungs.push_back(seriesRung("%I0.0", "TON", {"%T1", "10", "1", "1"}, 2, "%M1"));
    rungs.push_back(seriesRung("%I0.1", "TOF", {"%T2", "10", "1", "1"}, 2, "%M2"));
    rungs.push_back(seriesRung("%I0.2", "TPP", {"%T3", "10", "1", "1"}, 2, "%M3"));
    rungs.push_back(seriesRung("%I0.3", "CUP", {"%C1", "5"}, 2, "%M4"));
    rungs.push_back(seriesRung("%I0.4", "CDO", {"%C2", "5"}, 2, "%M5"));
    rungs.push_back(seriesRung("%I0.5", "CUD", {"%C3", "5"}, 4, "%M6"));
    {
        // The fast counter ends its rung: enable, reset and direction inputs.
        LogicBuilder b;
        b.contact(0, 0, "%I0.6").contact(0, 1, "%I1.1").contact(0, 2, "%I1.2");
        b.vertical(1, 0, "CRP", {"%CR1", "10"}, 3);
        rungs.push_back(b);
    }
    int bit = 8;
    for (const char* code : {"CM1", "CM2", "CM3", "CM4", "CM5", "CM6"}) {
        rungs.push_back(
            seriesRung("%I0.7", code, {"%MB1", "%MB2"}, 2, ("%M" + std::to_string(bit++)).c_str()));
    }
    for (const char* code : {"CM7", "CM8", "CM9", "CMA", "CMB", "CMC"}) {
        rungs.push_back(
            seriesRung("%I0.7", code, {"%MW1", "%MW2"}, 2, ("%M" + std::to_string(bit++)).c_str()));
    }
    for (const char* code : {"CMD", "CME", "CMF", "CMG", "CMH", "CMI"}) {
        rungs.push_back(
            seriesRung("%I0.7", code, {"%ML2", "%ML4"}, 2, ("%M" + std::to_string(bit++)).c_str()));
    }
    rungs.push_back(boxRung("%I1.0", "MBB", {"%MB1", "%MB3"}, 2));
    rungs.push_back(boxRung("%I1.0", "MWW", {"%MW1", "%MW3"}, 2));
    rungs.push_back(boxRung("%I1.0", "MBW", {"%MB1", "%MW4"}, 2));
    rungs.push_back(boxRung("%I1.0", "MWB", {"%MW1", "%MB5"}, 2));
    rungs.push_back(boxRung("%I1.0", "MP1", {"%MB1", "%MW6"}, 2));
    rungs.push_back(boxRung("%I1.0", "MP2", {"%MW6", "%MB7"}, 2));
    rungs.push_back(boxRung("%I1.0", "MP3", {"%MW1", "%MW6"}, 2));
    rungs.push_back(boxRung("%I1.0", "MP4", {"%MW6", "%MW8"}, 2));
    int byte = 10, word = 10, dword = 4;
    for (const char* code : {"SMB", "SBB", "MLB", "DVB"}) {
        rungs.push_back(
            boxRung("%I1.1", code, {"%MB1", "%MB2", "%MB" + std::to_string(byte++)}, 3));
    }
    for (const char* code : {"SMW", "SBW", "MLW", "DVW"}) {
        rungs.push_back(
            boxRung("%I1.1", code, {"%MW1", "%MW2", "%MW" + std::to_string(word++)}, 3));
    }
    for (const char* code : {"SML", "SBL", "MLL", "DVL"}) {
        rungs.push_back(
            boxRung("%I1.1", code, {"%ML2", "%ML4", "%ML" + std::to_string(dword += 2)}, 3));
    }
    {
        LogicBuilder b;
        b.contact(0, 0, "%I1.2").wires(1, 6, 0);
        b.put(7, 0, cellText("OPR", '1', 7, {"%MW20 =%MW1+%MW2"}));
        b.put(8, 0, cellText("OPR", '2', 8)).put(9, 0, cellText("OPR", '3', 9));
        rungs.push_back(b);
    }
    rungs.push_back(boxRung(
        "%I1.3", "PID",
        {"%PID1", "0", "0", "0", "0", "0", "255", "%MW21", "0", "255", "%MW22", "0", "4095"}, 4));
    rungs.push_back(boxRung("%I1.4", "PRP", {"1", "2", "%MW23", "%MW24"}, 5));
    {
        // A jump over the next logic.
        LogicBuilder b;
        b.contact(0, 0, "%I1.5").wires(1, 7, 0);
        b.put(8, 0, cellText("JMP", '1', 8, {std::to_string(rungs.size() + 3)}));
        b.put(9, 0, cellText("JMP", '2', 9));
        rungs.push_back(b);
    }
    {
        LogicBuilder b;
        b.contact(0, 0, "%I1.6").wires(1, 7, 0);
        b.put(8, 0, cellText("CAL", '1', 8, {"SUB"})).put(9, 0, cellText("CAL", '2', 9));
        rungs.push_back(b);
    }
    rungs.push_back(coilRung({"%I1.7"}, "%Q1.0", "BOB"));

    project::TProjeto p;
    p.programCount = 2;
    ladder::TPrograma& main = p.program(1);
    ladder::setLogicCount(main, static_cast<int>(rungs.size()));
    for (std::size_t i = 0; i < rungs.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        main.logic(n) = rungs[i].logic;
        main.logic(n).number = n;
    }
    ladder::TPrograma& sub = p.program(2);
    ladder::setLogicCount(sub, 1);
    sub.logic(1) = coilRung({"%I2.0"}, "%Q1.1", "BOB").logic;
    sub.setName("SUB");
    return p;
}

// What no compile of a main program writes, and why: the panel's event and alarm lines come
// back only from an upload; a called program's end and the fast-counter program's end close
// slots that are not sent (only the main program is).
const std::set<std::string> kNotCompiled = {"EVENTO", "ALARME", "ESR", "ECR"};

TEST(ForcePlacesOverEveryKind, AgreeWithTheCodePositions) {
    const MemoryMap map = defaultMap();
    project::TProjeto project = everyKind();
    const compiler::ProgramCompile c = compiler::CompilaPrograma(project, map);
    // Two refusals are part of the program: the called program is not sent (the call line is
    // still laid out), and an operation block's formula steps have no code of their own.
    ASSERT_EQ(c.diagnostics.size(), 2u);
    for (const auto& d : c.diagnostics) {
        EXPECT_TRUE(d.message == 471 || d.message == 475) << d.message << " " << d.arguments;
    }

    // Every instruction kind is in the program.
    std::set<std::string> names;
    for (const auto& line : c.lines) {
        names.insert(compiler::NomeFuncao(line));
    }
    for (const auto& e : compiler::codeTable()) {
        const std::string name(e.name);
        EXPECT_NE(names.count(name) > 0, kNotCompiled.count(name) > 0) << name;
    }

    // The walk's line starts hold every logic's code position, and it ends where the code does.
    const auto starts = posicoesDasLinhas(c.lines, c.programStart);
    // The addressing as the compile asks it, with the timer kinds its timer merges need.
    comm::TimersTable timers;
    const auto timerLines =
        LinhasTemporizadores(timers, project.program(1), project.config.envioParcial);
    const compiler::ProgramAddresses a =
        compiler::EnderecaProgramas(project, map, nullptr, timerLines.kinds);
    ASSERT_GE(a.slots.size(), 2u);
    const auto& positions = a.slots[1].positions;
    ASSERT_EQ(static_cast<int>(positions.size()), project.program(1).count() + 1);
    EXPECT_EQ(positions, c.logicPositions);
    for (std::size_t k = 1; k < positions.size(); ++k) {
        EXPECT_TRUE(std::find(starts.begin(), starts.end(), positions[k]) != starts.end())
            << "logic " << k;
    }
    EXPECT_EQ(starts.front(), a.slots[1].start);
    EXPECT_EQ(starts.back() + compiler::countedBytes(c.lines.back()), c.programStart + c.codeSize);

    // Every written operand with an address, forced: each place is its line's start plus the
    // offset of the line's instruction, in line order, and every patched kind gives places.
    std::vector<TForce> list;
    for (const auto& line : c.lines) {
        const auto* e = compiler::findCode(compiler::NomeFuncao(line));
        if (e == nullptr || e->patchedArgument == 0) {
            continue;
        }
        const std::string op = compiler::ArgumentoExpressao(line, e->patchedArgument);
        if (enderecoForce(map, op) && std::none_of(list.begin(), list.end(), [&](const TForce& f) {
                return f.operand == op;
            })) {
            list.push_back({op, 1});
        }
    }
    const auto places = PontosForce(c.lines, list, c.programStart, map);
    std::size_t expected = 0;
    std::set<std::string> placed;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        const auto* e = compiler::findCode(compiler::NomeFuncao(c.lines[i]));
        if (e == nullptr || e->patchedArgument == 0) {
            continue;
        }
        const std::string op = compiler::ArgumentoExpressao(c.lines[i], e->patchedArgument);
        if (!enderecoForce(map, op)) {
            continue;
        }
        ASSERT_LT(expected, places.size());
        EXPECT_EQ(places[expected].operand, op) << c.lines[i];
        EXPECT_EQ(places[expected].address, *enderecoForce(map, op)) << c.lines[i];
        EXPECT_EQ(places[expected].position, starts[i] + e->patchOffset) << c.lines[i];
        placed.insert(std::string(e->name));
        ++expected;
    }
    EXPECT_EQ(places.size(), expected);
    for (const auto& e : compiler::codeTable()) {
        if (e.patchedArgument > 0) {
            EXPECT_TRUE(placed.count(std::string(e.name)) > 0) << e.name;
        }
    }
}

} // namespace
} // namespace velmora::comm
