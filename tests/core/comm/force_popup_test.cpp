// The force pop-up over the drawing: any cell of an element leads to that element's operands,
// and its items' captions and roles.
#include "core/comm/force_popup.h"

#include "core/comm/forcing.h"
#include "core/ladder/model/program.h"
#include "core/operands/memory_map.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

namespace velmora::comm {
namespace {

// A failed load is reported as a test failure, but the map is still returned so later expectations
// show what follows from it.
MemoryMap defaultMap() {
    MemoryMap map;
    const auto r = LeMapaMemoria(map, std::filesystem::path(VELMORA_DATA_DIR) / "Enderecos.txt");
    EXPECT_TRUE(r.ok) << r.error;
    return map;
}

// A continuation cell of a multi-cell element, such as "CM72001000" under "CM71001000#...", leads
// back to the element's first cell and its operands. (4,4) reaches the three-cell SMW at (4,2).
// Empty cells give "".
TEST(ForcePopupCell, AnyCellOfAnElementLeadsToItsFirstCell) {
    ladder::TLogica logic;
    logic.element(0, 0).set("CNA1001000#%I0.3");
    logic.element(2, 0).set("CM71001000#%MW8#%MW9");
    logic.element(2, 1).set("CM72001000");
    logic.element(4, 2).set("SMW1001000#%MW2#7#%MW10");
    logic.element(4, 3).set("SMW2001000");
    logic.element(4, 4).set("SMW3001000");
    logic.element(5, 0).set("CRT1001000");
    struct Case {
        int c, r;
        std::string cell;
    };
    for (const Case& k : {Case{0, 0, "CNA1001000#%I0.3"}, Case{2, 0, "CM71001000#%MW8#%MW9"},
                          Case{2, 1, "CM71001000#%MW8#%MW9"}, Case{4, 4, "SMW1001000#%MW2#7#%MW10"},
                          Case{5, 0, "CRT1001000"}, Case{1, 0, ""}, Case{3, 5, ""}}) {
        EXPECT_EQ(celulaDoForce(logic, k.c, k.r), k.cell) << k.c << "," << k.r;
    }
    // The comparison's second row offers both its words; a wire, and no element, nothing.
    const MemoryMap map = defaultMap();
    // Both operands of the comparison have addresses, so both force items are on. There is no
    // third operand, so the third item stays off.
    const auto items = EstadoPopupForce(celulaDoForce(logic, 2, 1), map, nullptr);
    EXPECT_TRUE(items.abre);
    EXPECT_EQ(items.forcar, (std::array<bool, 3>{true, true, false}));
    // A cell with no operand fields, and an empty cell, both keep the menu closed.
    EXPECT_FALSE(EstadoPopupForce(celulaDoForce(logic, 5, 0), map, nullptr).abre);
    EXPECT_FALSE(EstadoPopupForce(celulaDoForce(logic, 1, 0), map, nullptr).abre);
}

// The menu item names map to a caption, the index of the operand they act on (0 to 2, or -1 for
// any other item) and whether they force or exclude. Only the "Forceopr" items force.
TEST(ForcePopupItems, CaptionsOperandsAndRoles) {
    struct Case {
        const char* item;
        const char* caption;
        int operand;
        bool forces;
    };
    for (const Case& c : {Case{"Forceopr01", "For\xE7\x61r operando 01", 0, true},
                          Case{"Excluiopr01", "Excluir operando 01 da lista de force", 0, false},
                          Case{"Forceopr02", "For\xE7\x61r operando 02", 1, true},
                          Case{"Excluiopr02", "Excluir operando 02 da lista de force", 1, false},
                          Case{"Forceopr03", "For\xE7\x61r operando 03", 2, true},
                          Case{"Excluiopr03", "Excluir operando 03 da lista de force", 2, false},
                          Case{"Traco01", "", -1, false}, Case{"miEditar", "", -1, false}}) {
        EXPECT_EQ(legendaItemForce(c.item), c.caption) << c.item;
        EXPECT_EQ(operandoDoItemForce(c.item), c.operand) << c.item;
        EXPECT_EQ(itemForca(c.item), c.forces) << c.item;
    }
}

} // namespace
} // namespace velmora::comm
