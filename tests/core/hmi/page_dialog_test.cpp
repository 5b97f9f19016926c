// The page dialog: what it shows for each kind of page and what its OK accepts.
#include "core/hmi/page_dialog.h"

#include "dialog_fixtures.h"

#include <gtest/gtest.h>

namespace velmora::hmi {
namespace {

// Builds a fresh program for each test with page 1 "INICIO" in a navigation group and page 2
// "FALHA" in an event group, so name clashes can be tried against pages of both lists.
struct Panel {
    tprog_ihm p;
    tgrupo* nav = appendGroup(p, GroupList::Navigation, "N");
    tgrupo* events = appendGroup(p, GroupList::Event, "E");
    Panel() {
        appendPage(p, *nav, 1, "INICIO");
        appendPage(p, *events, 2, "FALHA");
    }
};

// One row of the OK table: the request as typed, the message pageDialogOk must return, and,
// depending on that message, either the focus of the refusal or the values it accepts; refusing
// rows pass {} for the values.
struct OkCase {
    const char* name;
    PageDialogRequest typed;
    int message;               // 0: accepted
    PageDialogFocus focus;     // where a refusal sends the user
    PageDialogValues accepted; // checked when accepted
};

// An event request named NOVA with number 3 and no description or level, so accepted rows expect
// {"NOVA", "", 3, 0, address}, the values being name, description, number, level and address in
// that order.
PageDialogRequest eventPage(const char* address) {
    PageDialogRequest r;
    r.mode = PageDialogMode::Event;
    r.nome = "NOVA";
    r.numero = 3;
    r.endereco = address;
    return r;
}

PageDialogRequest alarmPage(const char* address) {
    PageDialogRequest r = eventPage(address);
    r.mode = PageDialogMode::Alarm;
    return r;
}

// Leaves mode at the request's default, which the rows expect to act as a navigation page: the
// typed address is dropped and nivel is kept. previousName is the page's name before the edit, so
// INICIO kept as INICIO is no clash, while taking FALHA is.
PageDialogRequest navigationPage(const char* nome, const char* previous, int nivel) {
    PageDialogRequest r;
    r.nome = nome;
    r.previousName = previous;
    r.descricao = "tela";
    r.numero = 7;
    r.nivel = nivel;
    r.endereco = "%M1"; // hidden on navigation pages: never taken
    return r;
}

// Takes the request by value and swaps in name, description and number, so rows about those fields
// keep a valid address such as "%M1" and fail only on what they test.
PageDialogRequest with(PageDialogRequest r, const char* nome, const char* descricao, int numero) {
    r.nome = nome;
    r.descricao = descricao;
    r.numero = numero;
    return r;
}

class PageDialogOkTest : public ::testing::TestWithParam<OkCase> {};

TEST_P(PageDialogOkTest, AcceptsOrRefusesWithItsMessage) {
    const OkCase& c = GetParam();
    SCOPED_TRACE(c.name);
    Panel panel;
    const PageDialogOk r = pageDialogOk(c.typed, panel.p, test::symbols(), test::projectLimits());
    EXPECT_EQ(r.message, c.message);
    // Message 0 means accepted, and then the values must be present and equal; any other message
    // must leave no values and move focus to the control the row names.
    if (c.message == 0) {
        ASSERT_TRUE(r.accepted.has_value());
        EXPECT_EQ(*r.accepted, c.accepted);
    } else {
        EXPECT_FALSE(r.accepted.has_value());
        EXPECT_EQ(r.focus, c.focus);
    }
}

// Reading the rows: addresses are stored upper case with a leading %, so "m5" and "%m5" both give
// "%M5"; a symbol stands for its address (LAMPADA gives %M7); word operands and word symbols get
// 270, an empty address 269, unknown or out-of-limit ones 268; 0, -4 and 256 get 611 while 255
// passes.
const OkCase kOkCases[] = {
    {"an event address typed in lower case without %",
     eventPage("m5"),
     0,
     PageDialogFocus::None,
     {"NOVA", "", 3, 0, "%M5"}},
    {"a lower-case operand with %",
     eventPage("%m5"),
     0,
     PageDialogFocus::None,
     {"NOVA", "", 3, 0, "%M5"}},
    {"a word operand", eventPage("%MW5"), 270, PageDialogFocus::Address, {}},
    {"a word operand typed without %", alarmPage("mw5"), 270, PageDialogFocus::Address, {}},
    {"no address", eventPage(""), 269, PageDialogFocus::Address, {}},
    {"a symbol of a bit",
     eventPage("LAMPADA"),
     0,
     PageDialogFocus::None,
     {"NOVA", "", 3, 0, "%M7"}},
    {"a symbol typed in lower case",
     alarmPage("lampada"),
     0,
     PageDialogFocus::None,
     {"NOVA", "", 3, 0, "%M7"}},
    {"an unknown symbol", eventPage("NADA"), 268, PageDialogFocus::Address, {}},
    {"an operand past its limit", eventPage("%M512"), 268, PageDialogFocus::Address, {}},
    {"a symbol whose address is past its limit",
     eventPage("FORA"),
     268,
     PageDialogFocus::Address,
     {}},
    {"a symbol of a word", eventPage("VELOC"), 270, PageDialogFocus::Address, {}},
    {"an input bit", alarmPage("%I0.3"), 0, PageDialogFocus::None, {"NOVA", "", 3, 0, "%I0.3"}},
    {"a name another page has",
     with(eventPage("%M1"), "INICIO", "", 3),
     271,
     PageDialogFocus::Name,
     {}},
    {"the page keeps its own name",
     navigationPage("INICIO", "INICIO", 2),
     0,
     PageDialogFocus::None,
     {"INICIO", "tela", 7, 2, ""}},
    {"renamed to another page's name",
     navigationPage("FALHA", "INICIO", 0),
     271,
     PageDialogFocus::Name,
     {}},
    {"a navigation page keeps its level and takes no address",
     navigationPage("X", "", 3),
     0,
     PageDialogFocus::None,
     {"X", "tela", 7, 3, ""}},
    {"a line break in the name",
     with(eventPage("%M1"), "A\nB", "", 3),
     610,
     PageDialogFocus::Name,
     {}},
    {"a tab in the description",
     with(eventPage("%M1"), "A", "x\ty", 3),
     610,
     PageDialogFocus::Description,
     {}},
    {"number 0 is the header pages'",
     with(eventPage("%M1"), "A", "", 0),
     611,
     PageDialogFocus::Number,
     {}},
    {"number 256 does not fit the record",
     with(eventPage("%M1"), "A", "", 256),
     611,
     PageDialogFocus::Number,
     {}},
    {"a negative number", with(eventPage("%M1"), "A", "", -4), 611, PageDialogFocus::Number, {}},
    {"number 255",
     with(eventPage("%M1"), "A", "d", 255),
     0,
     PageDialogFocus::None,
     {"A", "d", 255, 0, "%M1"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PageDialogOkTest, ::testing::ValuesIn(kOkCases));

// Both the address (a word operand) and the name (INICIO, already taken) are wrong; getting 270
// rather than 271 shows the address is checked first.
TEST(PageDialogOk, TheAddressIsCheckedBeforeTheName) {
    Panel panel;
    const PageDialogOk r = pageDialogOk(with(eventPage("%MW1"), "INICIO", "", 3), panel.p,
                                        test::symbols(), test::projectLimits());
    EXPECT_EQ(r.message, 270);
}

// One row of the open table: the request fields openPageDialog reads here and the view it should
// build from them.
struct ViewCase {
    const char* name;
    PageDialogMode mode;
    bool nivelEnabled;
    std::int32_t numero;
    int nivel;
    PageDialogView view;
};

class PageDialogOpenTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(PageDialogOpenTest, ShowsTheControlsOfItsKind) {
    const ViewCase& c = GetParam();
    SCOPED_TRACE(c.name);
    PageDialogRequest r;
    r.mode = c.mode;
    r.nivelEnabled = c.nivelEnabled;
    r.numero = c.numero;
    r.nivel = c.nivel;
    const PageDialogView v = openPageDialog(r);
    EXPECT_EQ(v.addressVisible, c.view.addressVisible);
    EXPECT_EQ(v.levelVisible, c.view.levelVisible);
    EXPECT_EQ(v.levelEnabled, c.view.levelEnabled);
    EXPECT_EQ(v.addressLabel, c.view.addressLabel);
    EXPECT_EQ(v.numero, c.view.numero);
    EXPECT_EQ(v.nivel, c.view.nivel);
}

// View values are, in order, addressVisible, levelVisible, levelEnabled, addressLabel, numero and
// nivel. Navigation shows the level and hides the address; event and alarm do the reverse and
// differ only in the label. Values out of range are brought in: numero 300 is shown as 255, numero
// 0 as 1 and nivel 7 as 3.
const ViewCase kViewCases[] = {
    {"navigation", PageDialogMode::Navigation, true, 4, 2, {false, true, true, 344, 4, 2}},
    {"navigation with a linked key",
     PageDialogMode::Navigation,
     false,
     4,
     1,
     {false, true, false, 344, 4, 1}},
    {"event", PageDialogMode::Event, true, 9, 0, {true, false, false, 421, 9, 0}},
    {"alarm", PageDialogMode::Alarm, true, 9, 0, {true, false, false, 422, 9, 0}},
    {"a number from a damaged file",
     PageDialogMode::Alarm,
     true,
     300,
     0,
     {true, false, false, 422, 255, 0}},
    {"number 0", PageDialogMode::Navigation, true, 0, 7, {false, true, true, 344, 1, 3}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PageDialogOpenTest, ::testing::ValuesIn(kViewCases));

} // namespace
} // namespace velmora::hmi
