#include "core/hmi/hmi_program.h"
#include "core/operands/operand_class.h"
#include "core/project/projeto.h"
#include "core/xref/cross_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// The edited program (slot 1): a contact %I0.1 and a coil %Q0.3; a timer %T5 with a contact
// on %T5.Q; a word move %MW1 -> %MW2; an add %MW2 + 5 -> %MW3. Slot 2: a contact %Q0.3.
// Panel: a field on %MW2, an alarm page on %M7. Symbols: %Q0.3, %T5. Recipes: %MW1, %MW3.
project::Project fixture(ladder::TPrograma& edited) {
    project::Project p;
    ladder::setLogicCount(edited, 3);
    edited.slot = 1;
    edited.logic(1).element(0, 0).set("CNA1001010#%I0.1");
    edited.logic(1).element(9, 0).set("BOB1001000#%Q0.3");
    edited.logic(2).element(0, 0).set("CNA1001010#%T5.Q");
    edited.logic(2).element(1, 0).set("TON1001000#%T5#100#1#1");
    edited.logic(2).element(1, 1).set("TON2001000");
    edited.logic(3).element(0, 0).set("MWW1001000#%MW1#%MW2");
    edited.logic(3).element(0, 1).set("MWW2001000");
    edited.logic(3).element(2, 0).set("SMW1001000#%MW2#5#%MW3");
    p.record.programCount = 2;
    p.record.program(1).logic(1).element(0, 0).set("CNA1001010#%M99"); // stale: edited wins
    p.record.program(2).logic(1).element(0, 0).set("CNA1001010#%Q0.3");
    hmi::tgrupo* nav = hmi::appendGroup(p.hmi, hmi::GroupList::Navigation, "N");
    hmi::tpagina* page = hmi::appendPage(p.hmi, *nav, 4, "p");
    hmi::appendField(p.hmi, *page)->setEndereco("%MW2");
    hmi::tgrupo* alarms = hmi::appendGroup(p.hmi, hmi::GroupList::Alarm, "A");
    hmi::appendPage(p.hmi, *alarms, 8, "a")->setEndAlarme("%M7");
    p.symbols.rows = {{"%Q0.3", "LAMP", ""}, {"%T5", "DELAY", ""}, {}};
    p.recipes.setColumns(2);
    p.recipes.cell(0, 0) = "%MW1";
    p.recipes.cell(1, 0) = "%MW3";
    return p;
}

std::vector<std::string> lines(const std::vector<OperandUse>& uses) {
    std::vector<std::string> out;
    for (const OperandUse& u : uses) {
        out.push_back(u.operand + "\t" + placeText(u));
    }
    return out;
}

TEST(ReferenciaCruzada, ListsEveryUseSortedByOperandThenPlace) {
    ladder::TPrograma edited;
    const project::Project p = fixture(edited);
    const auto uses = ReferenciaCruzada(p, edited);
    // Within one operand: ladder (slot, logic, column, row), panel, symbols, recipes.
    const std::vector<std::string> q03 = {
        "%Q0.3\tladder\t1\t1\t9\t0\tBOB\t1\twritten",
        "%Q0.3\tladder\t2\t1\t0\t0\tCNA\t1\tread",
        "%Q0.3\tsymbols\t1",
    };
    EXPECT_EQ(lines(usesOf(uses, "%Q0.3")), q03);
    const std::vector<std::string> mw2 = {
        "%MW2\tladder\t1\t3\t0\t0\tMWW\t2\twritten",
        "%MW2\tladder\t1\t3\t2\t0\tSMW\t1\tread",
        "%MW2\thmi\t4\t2",
    };
    EXPECT_EQ(lines(usesOf(uses, "%MW2")), mw2);
    const std::vector<std::string> mw3 = {"%MW3\tladder\t1\t3\t2\t0\tSMW\t3\twritten",
                                          "%MW3\trecipes\t2"};
    EXPECT_EQ(lines(usesOf(uses, "%MW3")), mw3);
    EXPECT_EQ(lines(usesOf(uses, "%M7")), std::vector<std::string>{"%M7\thmi\t8\talarm"});
    // The slot's stored copy of the edited program is not read; the constant 5 is no operand.
    EXPECT_TRUE(usesOf(uses, "%M99").empty());
    for (const OperandUse& u : uses) {
        EXPECT_EQ(u.operand.front(), '%') << u.operand;
        EXPECT_NE(u.operand, "%T5#100"); // fields come whole from the catalogue's roles
    }
    // The whole list is in ComparaOperandos order.
    for (std::size_t i = 1; i < uses.size(); ++i) {
        EXPECT_NE(ComparaOperandos(uses[i].operand, uses[i - 1].operand), 2)
            << uses[i - 1].operand << " before " << uses[i].operand;
    }
    EXPECT_EQ(uses.size(), 15u);
}

TEST(ReferenciaCruzada, ATimerListsItsFields) {
    ladder::TPrograma edited;
    const project::Project p = fixture(edited);
    const auto uses = ReferenciaCruzada(p, edited);
    // The block first, then its fields, each by place.
    const std::vector<std::string> expected = {"%T5\tladder\t1\t2\t1\t0\tTON\t1\tread",
                                               "%T5\tsymbols\t2",
                                               "%T5.Q\tladder\t1\t2\t0\t0\tCNA\t1\tread"};
    EXPECT_EQ(lines(usesOf(uses, "%T5")), expected);
    // A field names itself only; a word is no block with fields.
    EXPECT_EQ(usesOf(uses, "%T5.Q").size(), 1u);
    EXPECT_FALSE(usesOperand("%T50", "%T5"));
    EXPECT_FALSE(usesOperand("%MW1.3", "%MW1"));
    EXPECT_FALSE(usesOperand("%T5", ""));
}

} // namespace
} // namespace velmora
