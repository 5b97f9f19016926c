// The commit check of a logic: normalisation, the validation codes with their messages, the
// compaction of the coil column.
#include "core/compiler/validation.h"
#include "core/ladder/model/catalogue.h"
#include "core/lang/language_file.h"
#include "support/ladder_builder.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace velmora::compiler {
namespace {

using test::cellText;
using test::LogicBuilder;

// Loads the shipped language table so the expected messages are the same texts the prompts show. A
// failed load is recorded as a test failure, but the language is still returned.
Language shippedLanguage() {
    Language language;
    EXPECT_TRUE(
        CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt", language.table));
    return language;
}

// A contact feeding a coil through lines: the accepted base the cases below break.
LogicBuilder rung(int r = 0) {
    // Contact in column 0, horizontal lines through columns 1 to 8, then the coil in the coil
    // column of row `r`. The compaction tests below address that coil column as column 9.
    LogicBuilder b;
    b.contact(0, r, "%I0.0").wires(1, 8, r).coil(r, "%Q0.0");
    return b;
}

// A fresh element of `code` at column 2 of row 0, fed by a contact and followed by lines and a
// coil when it passes current on.
LogicBuilder freshElement(std::string_view code, int column = 2) {
    // The result is dereferenced without a check, so `code` must name a kind the catalogue knows.
    const ladder::ElementKind* kind = ladder::findElement(code);
    LogicBuilder b;
    // The lines span columns 1 to `column - 1`. With the default column 2 that is just column 1.
    b.contact(0, 0, "%I0.0").wires(1, column - 1, 0);
    // Each cell of the kind placed at `column`, row 0 is written at its own storage column and
    // row. The element's fields keep the catalogue's fresh placeholder text.
    for (const auto& cell : ladder::elementCells(*kind, column, 0)) {
        b.logic.cell(cell.storageColumn, cell.row).set(cell.text);
    }
    return b;
}

// One expectation per case: the code `VerificaLogica` returns and the language message id
// `validationMessage` maps it to. A message of 0 means no prompt is shown.
struct CodeCase {
    const char* name;
    LogicBuilder logic;
    int code;
    int message;
};

// Failure messages name the case.
void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << c.name;
}

class ValidationCodes : public ::testing::TestWithParam<CodeCase> {};

// Checks three layers for each case: the raw code, its message id, and the full commit through
// `ValidaLogica`.
TEST_P(ValidationCodes, CodeAndMessage) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(VerificaLogica(c.logic.logic), c.code);
    EXPECT_EQ(validationMessage(c.code), c.message);

    const Language language = shippedLanguage();
    velmora::test::ScriptedPrompts prompts;
    // `ValidaLogica` can rewrite the logic it gets (a validated logic is stored compacted), so it
    // works on a copy and the case keeps the logic as built.
    ladder::TLogica copy = c.logic.logic;
    bool hidden = false;
    // The commit must succeed only for code 0, and the hide callback must run whether the logic is
    // accepted or refused.
    EXPECT_EQ(ValidaLogica(copy, language, prompts, [&] { hidden = true; }), c.code == 0);
    EXPECT_TRUE(hidden);
    // Code 3 (the empty logic) has message 0, so an empty logic is refused without any prompt.
    if (c.message == 0) {
        EXPECT_TRUE(prompts.shown.empty());
    } else {
        // A refusal shows exactly one prompt, of the error kind, carrying the message text in the
        // loaded language.
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].kind, Prompts::Kind::Error);
        EXPECT_EQ(prompts.shown[0].text, language.text(c.message));
    }
}

std::vector<CodeCase> codeCases() {
    std::vector<CodeCase> v;
    v.push_back({"accepted", rung(), 0, 0});
    // A logic with nothing in it is refused with code 3 rather than accepted.
    v.push_back({"empty", LogicBuilder(), 3, 0});
    {
        auto b = rung();
        // Overwrites the contact in column 0 with a bare "%" operand, which has no address. Any
        // such operand gives code 1.
        b.contact(0, 0, "%");
        v.push_back({"contact_percent", b, 1, 226});
    }
    {
        auto b = rung();
        b.coil(0, "% ");
        v.push_back({"coil_placeholder", b, 1, 226});
    }
    {
        LogicBuilder b;
        // A contact with no coil to feed is refused with code 2, the same code a broken path
        // gives.
        b.contact(0, 0, "%I0.0");
        v.push_back({"contact_without_coil", b, 2, 227});
    }
    {
        LogicBuilder b;
        // A coil alone has an empty column 8 before it, so no current reaches it.
        b.coil(0, "%Q0.0");
        v.push_back({"coil_with_empty_column_8", b, 2, 227});
    }
    {
        LogicBuilder b;
        // Lines from column 0 straight into the coil are accepted. A coil needs a path of lines
        // from the left, not a contact.
        b.wires(0, 8, 0).coil(0, "%Q0.0");
        v.push_back({"coil_behind_line", b, 0, 0});
    }
    {
        LogicBuilder b;
        b.contact(0, 0, "%I0.0").wires(1, 8, 0).coil(0, "%Q0.0");
        b.contact(0, 1, "%I0.1").link(0, 0); // parallel contact joined on its right
        v.push_back({"parallel_contact", b, 0, 0});
    }
    {
        // Up counter: CU from a contact, R row with nothing on its left.
        LogicBuilder b;
        // A two-row up counter at column 1. Row 1 is its reset input, and with nothing on its left
        // the check returns code 4 with message 228.
        b.contact(0, 0, "%I0.0").vertical(1, 0, "CUP", {"%C1", "10"}).wires(2, 8, 0);
        b.coil(0, "%Q0.0");
        v.push_back({"counter_reset_unconnected", b, 4, 228});
    }
    {
        LogicBuilder b;
        b.contact(0, 0, "%I0.0").vertical(1, 0, "CUP", {"%C1", "10"}).wires(2, 8, 0);
        // A contact in column 0 of row 1 feeds the reset row, which is enough for the counter to
        // be accepted.
        b.coil(0, "%Q0.0").contact(0, 1, "%I0.1");
        v.push_back({"counter_reset_connected", b, 0, 0});
    }
    // Fresh placeholders of every kind that carries one.
    v.push_back({"ton_placeholder", freshElement("TON"), 1, 226});
    v.push_back({"cud_placeholder", freshElement("CUD"), 1, 226});
    v.push_back({"crp_placeholder", freshElement("CRP"), 1, 226});
    v.push_back({"pid_placeholder", freshElement("PID"), 1, 226});
    v.push_back({"sml_placeholder", freshElement("SML"), 1, 226});
    v.push_back({"dvl_placeholder", freshElement("DVL"), 1, 226});
    v.push_back({"opr_placeholder", freshElement("OPR"), 1, 226});
    v.push_back({"cal_placeholder", freshElement("CAL"), 1, 226});
    v.push_back({"jmp_placeholder", freshElement("JMP"), 1, 226});
    {
        auto b = freshElement("TON");
        // Replaces the fresh timer with filled fields whose first field, "T", has no "%" and no
        // number.
        b.put(2, 0, cellText("TON", '1', 2, {"T", "10", "1", "1"}));
        v.push_back({"ton_prefix_without_number", b, 1, 226});
    }
    {
        auto b = freshElement("TON");
        // The preset field is a single blank, which counts as unfilled.
        b.put(2, 0, cellText("TON", '1', 2, {"%T5", " ", "1", "1"}));
        v.push_back({"ton_without_preset", b, 1, 226});
    }
    {
        // Thirteen fields, all filled except a bare "%". That one field is enough for code 1.
        auto b = freshElement("PID");
        b.put(2, 0,
              cellText(
                  "PID", '1', 2,
                  {"PID1", "0", "0", "0", "0", "0", "255", "%MW1", "0", "255", "%", "0", "4095"}));
        v.push_back({"pid_without_control_variable", b, 1, 226});
    }
    {
        // A filled word move with nothing on its left.
        LogicBuilder b;
        // All fields are filled, so the refusal comes from the missing feed (code 2), not from a
        // placeholder.
        b.vertical(3, 0, "MWW", {"%MW1", "%MW2"});
        v.push_back({"move_unconnected", b, 2, 227});
    }
    // Each kind has its placeholders filled in, so only its unconnected left side can fail it. The
    // kind's code doubles as the case name.
    for (const char* code : {"MBB", "MP3", "SML", "CUD", "CRP", "OPR", "CAL"}) {
        // Filled, standing alone in column 4.
        const ladder::ElementKind* kind = ladder::findElement(code);
        LogicBuilder b;
        for (const auto& cell : ladder::elementCells(*kind, 4, 0)) {
            b.logic.cell(cell.storageColumn, cell.row).set(cell.text);
        }
        // A reference into the element, so each `TrocaCampo` result is written back in place.
        // Fields are numbered from 1, and field k becomes "%MWk".
        std::string& first = b.logic.element(4, 0).text;
        for (std::size_t k = 1; k <= kind->fieldSpecs.size(); ++k) {
            first = ladder::TrocaCampo(first, static_cast<int>(k), "%MW" + std::to_string(k));
        }
        v.push_back({code, b, 2, 227});
    }
    {
        auto b = rung();
        // Re-places the coil, then clears column 8, breaking the line right before the coil.
        b.coil(0, "%Q0.0").put(8, 0, ""); // gap before the coil
        v.push_back({"line_gap", b, 2, 227});
    }
    {
        // A horizontal line in the coil column has nothing on its right.
        LogicBuilder b;
        // Here the lines end in column 9 instead of a coil.
        b.contact(0, 0, "%I0.0").wires(1, 9, 0);
        v.push_back({"line_in_column_9", b, 2, 227});
    }
    return v;
}

// Uses the case name as the parameter suffix of the test name. gtest needs these suffixes unique
// and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ValidationCodes, ::testing::ValuesIn(codeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Validation, CheckNamesTheCell) {
    LogicBuilder b = rung();
    b.contact(0, 1, "%I0.1").wires(1, 3, 1).contact(4, 1, "%");
    // `checkLogic` reports the refusal code with the position of the offending cell: here code 1
    // for the bare "%" at column 4 of row 1.
    EXPECT_EQ(checkLogic(b.logic), (LogicCheck{1, 4, 1}));
}

TEST(Validation, VerifyChangesNothing) {
    LogicBuilder b;
    // Row 3 with the contact in column 2 after two lines: the layout the normalisation test shows
    // being moved. Verification alone must leave it where it is.
    b.wires(0, 1, 3).contact(2, 3, "%I0.0").wires(3, 8, 3).coil(3, "%Q0.0");
    const ladder::TLogica before = b.logic;
    VerificaLogica(b.logic);
    EXPECT_TRUE(ladder::LogicasIguais(b.logic, before));
}

// One normalisation layout: the row of the rung, whether a link joins column 2 from the row above,
// and whether the contact is expected to shift left.
struct NormaliseCase {
    const char* name;
    int row;
    bool linkOnLeft;
    bool moves;
};

// Failure messages name the case.
void PrintTo(const NormaliseCase& c, std::ostream* os) {
    *os << c.name;
}

class Normalise : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(Normalise, ContactMovesOneColumn) {
    const NormaliseCase& c = GetParam();
    LogicBuilder b;
    // Lines in columns 0 and 1 push the contact to column 2, one column right of where
    // normalisation wants it.
    b.wires(0, 1, c.row).contact(2, c.row, "%I0.0").wires(3, 8, c.row).coil(c.row, "%Q0.0");
    if (c.linkOnLeft) {
        // Joins column 2 to the row above on its left, which keeps the contact in place.
        b.leftLink(2, c.row - 1);
    }
    const std::string contact = b.logic.element(2, c.row).text;
    // The contact's text is taken before normalising so it can be found again after a move.
    NormalizaContatos(b.logic);
    if (c.moves) {
        EXPECT_EQ(b.logic.element(1, c.row).text, contact);
        // The column the contact left must hold exactly this text, and column 0 still holds its
        // line: a call shifts the contact only one column.
        EXPECT_EQ(b.logic.element(2, c.row).text, "CRT0001010");
        EXPECT_EQ(b.logic.element(0, c.row).text, cellText("CRT", '1', 0)); // one column per pass
    } else {
        EXPECT_EQ(b.logic.element(2, c.row).text, contact);
    }
}

// Row 0 stays put, row 3 moves, and row 3 with a link on its left stays.
INSTANTIATE_TEST_SUITE_P(Cases, Normalise,
                         ::testing::Values(NormaliseCase{"row0_stays", 0, false, false},
                                           NormaliseCase{"row3_moves", 3, false, true},
                                           NormaliseCase{"under_link_stays", 3, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Compaction, CoilsJoinedByLinksCloseUp) {
    // Coils in rows 0 and 2 on one node: links join rows 0, 1 and 2 left of the coil column.
    LogicBuilder b = rung();
    // Adds a second coil in row 2 and links in column 9 joining rows 0–1 and 1–2. Both coils now
    // hang on one node with row 1 empty between them.
    b.coil(2, "%Q0.1").leftLink(9, 0).leftLink(9, 1);
    // Returns true because it moved something: the row 2 coil closes up into row 1 and row 2 is
    // left empty.
    EXPECT_TRUE(CompactaUltimaColuna(b.logic));
    EXPECT_EQ(b.logic.element(9, 1).text, cellText("BOB", '1', 9, {"%Q0.1"}));
    EXPECT_TRUE(b.logic.element(9, 2).empty());
    EXPECT_EQ(b.logic.element(9, 0).text, cellText("BOB", '1', 9, {"%Q0.0"}));
}

TEST(Compaction, ValidatedLogicIsStoredCompacted) {
    LogicBuilder b = rung();
    b.coil(2, "%Q0.1").leftLink(9, 0).leftLink(9, 1);
    const Language language = shippedLanguage();
    velmora::test::ScriptedPrompts prompts;
    // The commit itself runs the compaction, so the stored logic already has the coil moved from
    // row 2 to row 1.
    ASSERT_TRUE(ValidaLogica(b.logic, language, prompts));
    EXPECT_FALSE(b.logic.element(9, 1).empty());
    EXPECT_TRUE(b.logic.element(9, 2).empty());
}

TEST(Compaction, CoilOnItsOwnRungStays) {
    // A timer over rows 0 and 1 with its coil in row 0, a second rung in row 2: moving the
    // row 2 coil up would hang it on the timer's reset row.
    LogicBuilder b;
    b.contact(0, 0, "%I0.0").vertical(1, 0, "TON", {"%T1", "10", "1", "1"});
    b.wires(2, 8, 0).coil(0, "%Q0.0");
    b.contact(0, 2, "%I0.2").wires(1, 8, 2).coil(2, "%Q0.2");
    const ladder::TLogica before = b.logic;
    // Returns false when nothing can close up, and the logic stays equal to its copy.
    EXPECT_FALSE(CompactaUltimaColuna(b.logic));
    EXPECT_TRUE(ladder::LogicasIguais(b.logic, before));

    const Language language = shippedLanguage();
    velmora::test::ScriptedPrompts prompts;
    // The commit accepts this layout and also leaves it untouched.
    EXPECT_TRUE(ValidaLogica(b.logic, language, prompts));
    EXPECT_TRUE(ladder::LogicasIguais(b.logic, before));
}

TEST(Compaction, FullColumnUntouched) {
    LogicBuilder b = rung();
    const ladder::TLogica before = b.logic;
    // A single coil in row 0 has no gap above it, so compaction reports no change.
    EXPECT_FALSE(CompactaUltimaColuna(b.logic));
    EXPECT_TRUE(ladder::LogicasIguais(b.logic, before));
}

TEST(Validator, EditorSessionStoresOnlyAcceptedLogics) {
    const Language language = shippedLanguage();
    velmora::test::ScriptedPrompts prompts;
    ladder::EditorSession session;
    // The program's logic 1 starts as an accepted rung and must carry its number for `AbreLogica`
    // to open it.
    session.program.logic(1) = rung().logic;
    session.program.logic(1).number = 1;
    ASSERT_TRUE(session.AbreLogica(1));
    // Edits only the working copy, putting a bare "%" on the contact.
    session.workingCopy.element(0, 0).set(cellText("CNA", '1', 0, {"%"}));
    const auto validator = logicValidator(language, prompts);
    // A refused confirmation keeps the session open and shows message 226 once. The program's
    // logic is not replaced.
    session.ConfirmaLogica(validator);
    EXPECT_TRUE(session.isOpen());
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{language.text(226)});
    session.workingCopy.element(0, 0).set(cellText("CNA", '1', 0, {"%I0.5"}));
    // After the operand is filled in, the confirmation closes the session and copies the working
    // copy into the program.
    session.ConfirmaLogica(validator);
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(session.program.logic(1).element(0, 0).text, cellText("CNA", '1', 0, {"%I0.5"}));
}

} // namespace
} // namespace velmora::compiler
