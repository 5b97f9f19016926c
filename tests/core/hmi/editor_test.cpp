// The panel editor's commands with scripted prompts and the scripted dialogs.
#include "core/hmi/editor.h"

#include "core/hmi/hmi_text.h"
#include "core/lang/language_file.h"
#include "core/tables/recipe_grid.h"
#include "support/scripted_hmi_dialogs.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::hmi {
namespace {

using velmora::test::ScriptedHmiDialogs;
using velmora::test::ScriptedPrompts;
using Answer = Prompts::Answer;

// Only these five memory-map entries are set before the `ImageContext` is built from the map.
MemoryMap testMap() {
    MemoryMap m;
    m[MapKey::ADDBITMEMORY] = 0x0300;
    m[MapKey::TAMBITMEMORY] = 0x0100;
    m[MapKey::ADDWORDMEMORY] = 0x0500;
    m[MapKey::TAMWORDMEMORY] = 0x0200;
    m[MapKey::ADDREC] = 0x0A00;
    return m;
}

Language loadLanguage() {
    Language l;
    EXPECT_TRUE(CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt", l.table));
    // Selects the first language. One test later switches to language 1 to check names that were
    // already stored.
    l.current = 0;
    return l;
}

PageDialogValues pageValues(const std::string& nome, int numero, int nivel = 0) {
    PageDialogValues v;
    v.nome = nome;
    v.numero = numero;
    v.nivel = nivel;
    return v;
}

// Members are initialised in declaration order, so `env` must stay below the members it is built
// from.
struct Editor : ::testing::Test {
    MemoryMap map = testMap();
    tables::RecipeGrid recipes;
    Language language = loadLanguage();
    tprog_ihm program;
    ScriptedPrompts prompts;
    ScriptedHmiDialogs dialogs;
    HmiEnv env{program, language, prompts, dialogs, ImageContext{map, recipes}};
    HmiEditor ed;

    std::string msg(int n, const std::string& args = {}) { return language.text(n, args); }

    TreeSelection rootOf(GroupList l) { return {NodeKind::Root, l, nullptr, nullptr}; }
    // `locateGroup` finds which list holds the group. The index it returns is not needed for a
    // selection.
    TreeSelection groupNode(tgrupo* g) {
        GroupList l{};
        std::size_t at = 0;
        locateGroup(program, *g, l, at);
        return {NodeKind::Group, l, g, nullptr};
    }
    TreeSelection pageNode(tpagina* p) {
        // A page selection is its group's selection with the kind and the page filled in.
        auto s = groupNode(p->group);
        s.kind = NodeKind::Page;
        s.page = p;
        return s;
    }

    // Relies on the new-group command selecting the group it creates, which is what this helper
    // returns.
    tgrupo* newGroup(const std::string& name, GroupList l = GroupList::Navigation) {
        ed.select(env, rootOf(l));
        prompts.queueInput(name);
        const auto u = ed.newGroup(env);
        EXPECT_TRUE(u.modified);
        return ed.selection().group;
    }
    // Relies on the new-page command making the new page current.
    tpagina* newPage(tgrupo* g, const std::string& nome, int numero, int nivel = 0) {
        ed.select(env, groupNode(g));
        dialogs.queuePage(pageValues(nome, numero, nivel));
        const auto u = ed.newPage(env);
        EXPECT_TRUE(u.modified);
        return ed.currentPage();
    }
    // A field placed through the grid with the dialog answering OK with `len` cells.
    tcampo* newField(ArmedField kind, int cell, int len) {
        ed.arm(kind);
        // The dialog callback sets the length, a format of that many '#' and address %MW1. Without
        // this, the field would keep the dialog's defaults.
        dialogs.queueFieldOk([len](tcampo& f) {
            f.TAMANHO = len;
            f.setFormato(std::string(static_cast<std::size_t>(len), '#'));
            f.setEndereco("%MW1");
        });
        ed.gridClick(env, cell);
        // New fields are appended, so the last one in the list is the field just placed.
        return ed.currentPage()->fields.back().get();
    }
    // Flattens the tree to its labels, indented one space per level: roots, then groups, then
    // pages.
    std::vector<std::string> treeTexts() {
        std::vector<std::string> out;
        for (const auto& root : treeNodes(program, language)) {
            out.push_back(root.text);
            for (const auto& g : root.children) {
                out.push_back(" " + g.text);
                for (const auto& p : g.children) {
                    out.push_back("  " + p.text);
                }
            }
        }
        return out;
    }
    // Looks a control up by name in the state list. A name missing from the list fails the test
    // instead of reading as disabled.
    bool enabled(std::string_view name) {
        for (const auto& [n, on] : hmiControlStates(ed, program)) {
            if (n == name) {
                return on;
            }
        }
        ADD_FAILURE() << "no row " << name;
        return false;
    }
    // Writes the program as lines, reads them back and writes again. The two writes must match and
    // the read program must keep its invariants, catching state that does not survive a save.
    void roundTrip() {
        const auto lines = LinhasIHM(program);
        auto read = LeLinhasIHM(lines, "P");
        ASSERT_TRUE(read) << read.reason;
        EXPECT_EQ(LinhasIHM(*read.program), lines);
        EXPECT_EQ(checkInvariants(*read.program), "");
    }
};

TEST_F(Editor, TreeRootsGroupsPagesAndTheMasterMark) {
    tgrupo* a = newGroup("a1");
    newGroup("menu");
    newGroup("ev", GroupList::Event);
    newPage(a, "Start", 1);
    // Group names come out upper-cased, and the first navigation group carries the master mark.
    // The second root, msg(335), lists the event group. The third root, msg(334), is empty here.
    EXPECT_EQ(treeTexts(), (std::vector<std::string>{msg(333), " A1 (Mestre)", "  Start (1)",
                                                     " MENU", msg(335), " EV", msg(334)}));
    const auto nodes = treeNodes(program, language);
    EXPECT_EQ(nodes[0].children[0].group, a);
    // Index 0 of a group's pages is its header page, so the first user page is at index 1.
    EXPECT_EQ(nodes[0].children[0].children[0].page, a->pages[1].get());
    EXPECT_EQ(nodes[0].children[0].children[0].icon, NodeIcon::NavigationPage);
    EXPECT_EQ(nodes[1].children[0].icon, NodeIcon::EventGroup);
}

TEST_F(Editor, NewGroupUpperCasesRenameKeepsCase) {
    tgrupo* g = newGroup("a1");
    EXPECT_EQ(g->name, "A1");
    // The header page is named "hp" plus the group name and follows every rename.
    EXPECT_EQ(g->pages.front()->NOME, "hpA1");
    prompts.queueInput("b2");
    EXPECT_TRUE(ed.renameGroup(env).modified);
    EXPECT_EQ(g->name, "b2");
    EXPECT_EQ(g->pages.front()->NOME, "hpb2");
}

struct NameCase {
    // Each refused answer must show its message and ask again, so the queue ends with the accepted
    // name.
    std::vector<std::string> answers; // the last one is accepted
    std::vector<int> messages;
};

class NewGroupNames : public Editor, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NewGroupNames, RefusalsRepeatTheQuery) {
    newGroup("TAKEN");
    ed.select(env, rootOf(GroupList::Event));
    for (const auto& a : GetParam().answers) {
        prompts.queueInput(a);
    }
    // Clears the prompts left by the setup group, so only this command's messages are compared.
    prompts.shown.clear();
    const auto u = ed.newGroup(env);
    std::vector<std::string> want;
    for (int m : GetParam().messages) {
        want.push_back(msg(m));
    }
    EXPECT_EQ(prompts.texts(), want);
    EXPECT_TRUE(u.modified);
    // The list already holds one group before the command, so one accepted name makes two.
    EXPECT_EQ(program.list(GroupList::Event).size(), 2u);
}

// Names are refused if empty (238), too long (237), already used (239), reserved (239) or
// containing a control character (630). Already used ignores case: "taken" clashes with TAKEN even
// in another list. A 24-character name is already too long.
INSTANTIATE_TEST_SUITE_P(Cases, NewGroupNames,
                         ::testing::Values(NameCase{{"ok"}, {}}, NameCase{{"", "ok"}, {238}},
                                           NameCase{{std::string(24, 'x'), "ok"}, {237}},
                                           NameCase{{std::string(30, 'x'), "ok"}, {237}},
                                           NameCase{{"taken", "ok"}, {239}},
                                           NameCase{{"nil", "ok"}, {239}},
                                           NameCase{{"header_nav", "ok"}, {239}},
                                           NameCase{{"a\tb", "ok"}, {630}}));

struct RenameCase {
    std::string answer;
    int message; // 0: accepted
};

class RenameGroups : public Editor, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameGroups, NamesStayUniqueAndReadable) {
    newGroup("OTHER");
    tgrupo* g = newGroup("MINE");
    prompts.shown.clear();
    prompts.queueInput(GetParam().answer);
    // A refused rename changes nothing, marks nothing modified and shows one message without
    // asking again.
    const auto u = ed.renameGroup(env);
    if (GetParam().message == 0) {
        EXPECT_TRUE(u.modified);
        EXPECT_EQ(g->name, GetParam().answer);
        EXPECT_TRUE(prompts.shown.empty());
    } else {
        EXPECT_FALSE(u.modified);
        EXPECT_EQ(g->name, "MINE");
        EXPECT_EQ(prompts.texts(), std::vector<std::string>{msg(GetParam().message)});
    }
    roundTrip();
}

// The reserved names are refused in any letter case: "NIL", "nil" and "Header_Ala" all give 239. A
// line break is refused like a tab.
INSTANTIATE_TEST_SUITE_P(Cases, RenameGroups,
                         ::testing::Values(RenameCase{"Mine2", 0}, RenameCase{"other", 239},
                                           RenameCase{"NIL", 239}, RenameCase{"nil", 239},
                                           RenameCase{"Header_Ala", 239}, RenameCase{"", 238},
                                           RenameCase{"a\nb", 630}));

TEST_F(Editor, FirstNavigationGroupIsMasterDeletingItLeavesNone) {
    tgrupo* a = newGroup("A");
    tgrupo* b = newGroup("B");
    // The first navigation group becomes master when it is created.
    EXPECT_EQ(program.GRUPOMESTRE, a);
    ed.select(env, groupNode(a));
    prompts.queueAnswer(Answer::Yes);
    ed.deleteGroup(env, "A (Mestre)");
    EXPECT_EQ(program.GRUPOMESTRE, nullptr);
    // The list still held user groups when C was added, so no group is made master automatically.
    newGroup("C");
    EXPECT_EQ(program.GRUPOMESTRE, nullptr); // the list had user groups: no new master
    ed.select(env, groupNode(b));
    EXPECT_TRUE(enabled("miGrupoMestre"));
    // The master command must report a tree rebuild, since the master mark moves to another label.
    EXPECT_TRUE(ed.masterGroup(env).rebuildTree);
    EXPECT_EQ(program.GRUPOMESTRE, b);
}

TEST_F(Editor, MasterOnlyForNavigationGroupsNoPageCalls) {
    tgrupo* nav = newGroup("NAV");
    tgrupo* sub = newGroup("SUB");
    tgrupo* ev = newGroup("EV", GroupList::Event);
    tpagina* p = newPage(nav, "P", 1);
    // Links key 1 of the current page to SUB, so SUB becomes a group called from a page.
    ASSERT_TRUE(ed.linkKey(env, 1, sub).modified);
    ed.select(env, groupNode(ev));
    // Only a navigation group that no page calls can become master. Both the event group and the
    // called group are refused.
    EXPECT_FALSE(enabled("miGrupoMestre"));
    EXPECT_FALSE(ed.masterGroup(env).modified);
    ed.select(env, groupNode(sub));
    EXPECT_FALSE(enabled("miGrupoMestre"));
    EXPECT_FALSE(ed.masterGroup(env).modified);
    EXPECT_EQ(program.GRUPOMESTRE, nav);
    EXPECT_EQ(p->LINK_OP1, sub);
}

TEST_F(Editor, NewPageTakesTheSmallestFreeNumberAndRefusesAUsedOne) {
    tgrupo* g = newGroup("G");
    newPage(g, "one", 1);
    newPage(g, "two", 2);
    newPage(g, "four", 4);
    ed.select(env, groupNode(g));
    dialogs.queuePage(pageValues("again", 2));
    dialogs.queuePage(pageValues("three", 3));
    prompts.shown.clear();
    const auto u = ed.newPage(env);
    // The dialog first offers 3, the smallest free number. The refused entry 2 shows message 241,
    // and the dialog reopens showing 2, the value typed. The queued 3 is then accepted.
    EXPECT_EQ(dialogs.pagesAsked.back().numero, 2); // the dialog opens again with the entry
    EXPECT_EQ(dialogs.pagesAsked[dialogs.pagesAsked.size() - 2].numero, 3);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{msg(241)});
    ASSERT_NE(ed.currentPage(), nullptr);
    EXPECT_EQ(ed.currentPage()->ID_PAGINA, 3);
    EXPECT_TRUE(u.showPage && u.rebuildTree && u.modified);
    EXPECT_EQ(ed.selection().kind, NodeKind::Page);
    // The update asks to select the new page's node, matching the editor's own selection.
    EXPECT_EQ(*u.select, pageNode(ed.currentPage()));
}

TEST_F(Editor, EditPageMarksModifiedAndKeepsNumbersUnique) {
    tgrupo* g = newGroup("G");
    newPage(g, "one", 1);
    tpagina* p = newPage(g, "two", 2, 2);
    ed.select(env, pageNode(p));
    auto v = pageValues("renamed", 1, 1);
    dialogs.queuePage(v);
    v.numero = 9;
    dialogs.queuePage(v);
    // The first answer reuses number 1 and is refused. The dialog reopens, and the second answer
    // with 9 is taken with its name and level.
    const auto u = ed.editPage(env);
    // The dialog opens with the page's current level, 2.
    EXPECT_EQ(dialogs.pagesAsked[dialogs.pagesAsked.size() - 2].nivel, 2);
    EXPECT_TRUE(u.modified && u.rebuildTree);
    EXPECT_EQ(p->NOME, "renamed");
    EXPECT_EQ(p->ID_PAGINA, 9);
    EXPECT_EQ(p->NIVSEN, 1);
}

TEST_F(Editor, MoveGroupsAndPagesWithinTheirList) {
    tgrupo* a = newGroup("A");
    tgrupo* b = newGroup("B");
    ed.select(env, groupNode(a));
    // The first group cannot move up. Moving it down swaps it with B and reports a change.
    EXPECT_FALSE(enabled("TbSobe"));
    EXPECT_TRUE(enabled("TbDesce"));
    EXPECT_FALSE(ed.moveUp(env).modified);
    EXPECT_TRUE(ed.moveDown(env).modified);
    EXPECT_EQ(program.list(GroupList::Navigation)[1].get(), b);
    tpagina* p1 = newPage(a, "p1", 1);
    tpagina* p2 = newPage(a, "p2", 2);
    ed.select(env, pageNode(p2));
    // The last page cannot move down. Moving p2 up swaps it with p1 at indexes 1 and 2, behind the
    // header page.
    EXPECT_FALSE(enabled("TbDesce"));
    EXPECT_TRUE(ed.moveUp(env).modified);
    EXPECT_EQ(a->pages[1].get(), p2);
    EXPECT_EQ(a->pages[2].get(), p1);
}

TEST_F(Editor, RecipePagesOnceAndByPageKindNotName) {
    // Creates two navigation groups after the existing one. Their first user pages have kinds 3
    // and 4, and the kind 3 page holds a 4-cell "%RC1" field at cell 54.
    EXPECT_TRUE(ed.recipePages(env).rebuildTree);
    const auto& nav = program.list(GroupList::Navigation);
    ASSERT_EQ(nav.size(), 3u);
    EXPECT_EQ(nav[1]->name, msg(427));
    EXPECT_EQ(nav[1]->pages[1]->TIPO, 3);
    EXPECT_EQ(nav[2]->pages[1]->TIPO, 4);
    const tcampo& f = *nav[1]->pages[1]->fields[1];
    EXPECT_EQ(f.INICIO, 54);
    EXPECT_EQ(f.TAMANHO, 4);
    EXPECT_EQ(f.FORMATO, "####");
    EXPECT_EQ(f.ENDERECO, "%RC1");
    prompts.shown.clear();
    // The second call finds the recipe pages and refuses with message 252.
    EXPECT_FALSE(ed.recipePages(env).modified);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{msg(252)});
    // Another language: the groups keep their names, the command still knows them.
    language.current = 1;
    prompts.shown.clear();
    // The pages are still recognised after a language switch, because they are found by page kind
    // rather than by name.
    EXPECT_FALSE(ed.recipePages(env).modified);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{msg(252)});
    EXPECT_EQ(nav.size(), 3u);
}

TEST_F(Editor, RecipePagesRefusedWhenTheirNameIsTaken) {
    // A user group with the recipe name in upper case takes it ignoring case, so the recipe
    // command refuses with 239 and adds nothing.
    newGroup(msg(426)); // upper-cased: the same name ignoring case
    prompts.shown.clear();
    EXPECT_FALSE(ed.recipePages(env).modified);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{msg(239)});
    EXPECT_EQ(program.list(GroupList::Navigation).size(), 2u);
}

TEST_F(Editor, LinkAskedOnAPasswordPageDropsTheLevel) {
    tgrupo* g = newGroup("G");
    tgrupo* sub = newGroup("SUB");
    tpagina* p = newPage(g, "p", 1, 2);
    // The page has password level 2. Linking a key asks message 251 first, and answering No
    // changes neither the link nor the level.
    prompts.queueAnswer(Answer::No);
    EXPECT_FALSE(ed.linkKey(env, 1, sub).modified);
    EXPECT_EQ(p->LINK_OP1, nullptr);
    EXPECT_EQ(p->NIVSEN, 2);
    prompts.queueAnswer(Answer::Yes);
    // Yes links the key, drops the level to 0, and records the page as the caller of SUB.
    EXPECT_TRUE(ed.linkKey(env, 1, sub).modified);
    EXPECT_EQ(p->NIVSEN, 0);
    EXPECT_EQ(p->LINK_OP1, sub);
    EXPECT_EQ(sub->CHAMADOPOR, p);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{msg(251), msg(251)}));
    // Unlinking the key clears the called group's caller again.
    EXPECT_TRUE(ed.linkKey(env, 1, nullptr).modified);
    EXPECT_EQ(sub->CHAMADOPOR, nullptr);
}

TEST_F(Editor, KeyListsOfferFreeNavigationGroups) {
    tgrupo* master = newGroup("M");
    tgrupo* a = newGroup("A");
    tgrupo* b = newGroup("B");
    newGroup("E", GroupList::Event);
    tpagina* p = newPage(master, "p", 1);
    tpagina* q = newPage(a, "q", 2);
    ed.showPage(env, p);
    ed.linkKey(env, 2, b);
    // Each key's choices start with nullptr for no link. Key 1 leaves out the master, the event
    // group and B, which key 2 already uses.
    auto one = keyChoices(program, *p, 1);
    EXPECT_EQ(one.groups, (std::vector<tgrupo*>{nullptr, a}));
    EXPECT_EQ(one.selected, 0);
    auto two = keyChoices(program, *p, 2);
    EXPECT_EQ(two.groups, (std::vector<tgrupo*>{nullptr, a, b}));
    // Key 2 offers its own current link and selects it: index 2 is B.
    EXPECT_EQ(two.selected, 2);
    auto other = keyChoices(program, *q, 1);
    // From a page of A, A itself, the master and the linked B are all left out, so only nullptr
    // remains.
    EXPECT_EQ(other.groups, (std::vector<tgrupo*>{nullptr}));
}

TEST_F(Editor, PanelKeysWalkPagesAndLinks) {
    tgrupo* g = newGroup("G");
    tgrupo* sub = newGroup("SUB");
    tpagina* p1 = newPage(g, "p1", 1);
    tpagina* p2 = newPage(g, "p2", 2);
    tpagina* s1 = newPage(sub, "s1", 3);
    ed.showPage(env, p1);
    ed.linkKey(env, 1, sub);
    // Up and Down step through the pages of the current group and make the new page current.
    EXPECT_EQ(ed.keyUp(env).select->page, p2);
    EXPECT_EQ(ed.currentPage(), p2);
    ed.keyDown(env);
    EXPECT_EQ(ed.currentPage(), p1);
    // The linked key opens the called group's first page and selects it in the tree.
    const auto u = ed.keyOp(env, 1);
    EXPECT_EQ(ed.currentPage(), s1);
    EXPECT_EQ(u.select->page, s1);
    EXPECT_EQ(ed.selection().group, sub);
    ed.keyDown(env); // first page of a called group: back to its caller
    EXPECT_EQ(ed.currentPage(), p1);
    // Key 2 has no link, so pressing it shows no page.
    EXPECT_FALSE(ed.keyOp(env, 2).showPage);
}

TEST_F(Editor, TypingAdvancesOverFieldsAndWraps) {
    tgrupo* g = newGroup("G");
    tpagina* p = newPage(g, "p", 1);
    // Cells are numbered 0 to 63, 16 per row. A 3-cell field at cell 2 covers cells 2 to 4.
    newField(ArmedField::View, 2, 3); // cells 2, 3, 4
    ed.setCursor(1);
    EXPECT_TRUE(ed.typeChar(env, 'A').modified);
    // After the character, the cursor skips the field's cells to the next free cell, 5.
    EXPECT_EQ(ed.cursor(), 5);
    ed.setCursor(63);
    ed.typeChar(env, 'Z');
    EXPECT_EQ(p->TEXTO[63], 'Z');
    EXPECT_EQ(ed.cursor(), 0); // the last free cell wraps to row 0
    // Each of these codes is refused and the cell stays blank.
    for (unsigned char code : {20, 31, 127, 200}) {
        ed.setCursor(10);
        EXPECT_FALSE(ed.typeChar(env, code).modified) << int(code);
        EXPECT_EQ(p->TEXTO[10], ' ');
    }
    ed.setCursor(3);
    // Typing onto a field cell is refused and leaves the text as it was.
    EXPECT_FALSE(ed.typeChar(env, 'X').modified); // on a field
    EXPECT_EQ(p->TEXTO[3], ' ');
}

TEST_F(Editor, BackspaceWritesABlankDeleteClearsColumnZero) {
    tgrupo* g = newGroup("G");
    tpagina* p = newPage(g, "p", 1);
    ed.setCursor(16);
    ed.typeChar(env, 'a');
    ed.typeChar(env, 'b');
    // With the cursor at 18 after "ab", Backspace blanks cell 17 and moves the cursor there.
    EXPECT_TRUE(ed.backspace(env).modified);
    EXPECT_EQ(ed.cursor(), 17);
    EXPECT_EQ(p->TEXTO[17], ' ');
    ed.setCursor(16);
    // Delete at 16 clears the 'a' there, which leaves the page text all blank.
    EXPECT_TRUE(ed.deleteKey(env).modified);
    EXPECT_EQ(p->TEXTO, std::string(64, ' '));
    // The cursor is at cell 16, column 0 of its row, where Backspace does nothing.
    EXPECT_FALSE(ed.backspace(env).modified); // column 0
    roundTrip();
}

TEST_F(Editor, FullyCoveredPageTypingEndsAndDoesNothing) {
    tgrupo* g = newGroup("G");
    tpagina* p = newPage(g, "p", 1);
    for (int row = 0; row < 4; ++row) {
        // Each bargraph fills a whole 16-cell row, so four of them cover every cell.
        newField(ArmedField::Bargraph, row * 16 + 3, 16);
    }
    ASSERT_EQ(p->userFieldCount(), 4u);
    ed.setCursor(20);
    EXPECT_FALSE(ed.typeChar(env, 'a').modified);
    EXPECT_EQ(p->TEXTO, std::string(64, ' '));
}

TEST_F(Editor, AlarmPagesSkipRowOne) {
    tgrupo* g = newGroup("AL", GroupList::Alarm);
    ed.select(env, groupNode(g));
    auto v = pageValues("alarm", 1);
    // An alarm page needs an address in the dialog values.
    v.endereco = "%M1";
    dialogs.queuePage(v);
    ed.newPage(env);
    tpagina* p = ed.currentPage();
    ed.setCursor(15);
    EXPECT_TRUE(ed.typeChar(env, 'x').modified); // end of row 0 is typed
    EXPECT_EQ(p->TEXTO[15], 'x');
    // Row 1 (cells 16 to 31) is not typeable on an alarm page, so typing at the end of row 0 moves
    // the cursor on to 32.
    EXPECT_EQ(ed.cursor(), 32);
    ed.setCursor(17);
    EXPECT_FALSE(ed.typeChar(env, 'y').modified);
}

TEST_F(Editor, FieldInsertionOpensTheDialogAndStopsAtEight) {
    tgrupo* g = newGroup("G");
    tpagina* p = newPage(g, "p", 1);
    tcampo* f = newField(ArmedField::Edit, 18, 4);
    EXPECT_EQ(f->TIPO, kFieldEdit);
    EXPECT_EQ(f->INICIO, 18);
    // A new edit field starts with a maximum value of 65535, and placing a field disarms the tool.
    EXPECT_EQ(f->VALMAX, 65535);
    EXPECT_TRUE(dialogs.fieldsAsked.back().isNew);
    EXPECT_EQ(ed.armed(), ArmedField::None);
    ed.arm(ArmedField::String);
    dialogs.queueFieldCancel();
    ed.gridClick(env, 40);
    // Cancelling the dialog removes the field it was opened for.
    EXPECT_EQ(p->userFieldCount(), 1u); // cancelled: removed again
    for (int i = 0; i < 7; ++i) {
        newField(ArmedField::View, 32 + i * 2, 1);
    }
    ASSERT_EQ(p->userFieldCount(), 8u);
    // Eight user fields is the limit. The field buttons are disabled, and a click shows message
    // 631 without opening a dialog.
    EXPECT_FALSE(enabled("TbCampoVis"));
    EXPECT_FALSE(enabled("TBCampoEdit"));
    ed.arm(ArmedField::View);
    prompts.shown.clear();
    const auto asked = dialogs.fieldsAsked.size();
    ed.gridClick(env, 60);
    EXPECT_EQ(p->userFieldCount(), 8u);
    EXPECT_EQ(dialogs.fieldsAsked.size(), asked);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{msg(631)});
}

TEST_F(Editor, BargraphNeedsAnEmptyRow) {
    tgrupo* g = newGroup("G");
    tpagina* p = newPage(g, "p", 1);
    newField(ArmedField::View, 20, 2);
    ed.arm(ArmedField::Bargraph);
    prompts.shown.clear();
    ed.gridClick(env, 25);
    // A bargraph clicked on a row that already holds a field is refused with message 249.
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{msg(249)});
    EXPECT_EQ(p->userFieldCount(), 1u);
    tcampo* b = newField(ArmedField::Bargraph, 37, 16);
    // A bargraph clicked at cell 37 on empty row 2 is placed at the row's start, cell 32.
    EXPECT_EQ(b->INICIO, 32);
    EXPECT_EQ(b->TIPO, kFieldBargraph);
}

struct MoveCase {
    int start, len;
    std::vector<std::pair<int, int>> others; // start, length
    Arrow arrow;
    // `message` is the one prompt expected, 0 for none. Some refusals are silent.
    int expected; // INICIO after, or -1 when refused with a message
    int message;
};

class FieldMoves : public Editor, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(FieldMoves, MovesWithinItsRow) {
    const auto& c = GetParam();
    tgrupo* g = newGroup("G");
    newPage(g, "p", 1);
    tcampo* f = newField(ArmedField::View, c.start, c.len);
    for (const auto& [s, l] : c.others) {
        newField(ArmedField::View, s, l);
    }
    // User fields are numbered from 1, so field 1 is the first one placed.
    ed.fieldClick(env, 1);
    ASSERT_EQ(ed.selectedField(), 1);
    prompts.shown.clear();
    const auto u = ed.moveField(env, c.arrow);
    if (c.expected < 0) {
        EXPECT_FALSE(u.modified);
        EXPECT_EQ(f->INICIO, c.start);
    } else {
        EXPECT_TRUE(u.modified);
        EXPECT_EQ(f->INICIO, c.expected);
    }
    std::vector<std::string> want;
    if (c.message != 0) {
        want.push_back(msg(c.message));
    }
    EXPECT_EQ(prompts.texts(), want);
}

// Traced: right moves one cell, or jumps to the next gap the whole field fits in. With fields at
// 4–5 and 8, the gap is 9–12. With 9–12 taken, only 3-cell gaps remain, so 223. The field at 12–15
// cannot cross into row 1 (223). Left from 10 past 8–9 lands on 6, and row start 16 gives 224. Up
// and down keep the column, so 18 becomes 2 and 34 becomes 50. A blocked target, row 0 up or row 3
// down is refused silently.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldMoves,
    ::testing::Values(MoveCase{0, 4, {}, Arrow::Right, 1, 0},
                      MoveCase{0, 4, {{4, 2}, {8, 1}}, Arrow::Right, 9, 0}, // a run later on
                      MoveCase{0, 4, {{4, 2}, {9, 4}}, Arrow::Right, -1, 223},
                      MoveCase{12, 4, {}, Arrow::Right, -1, 223}, // never onto row 1
                      MoveCase{10, 2, {{8, 2}}, Arrow::Left, 6, 0},
                      MoveCase{16, 2, {}, Arrow::Left, -1, 224},
                      MoveCase{18, 3, {}, Arrow::Up, 2, 0},
                      MoveCase{18, 3, {{4, 1}}, Arrow::Up, -1, 0},
                      MoveCase{2, 3, {}, Arrow::Up, -1, 0}, MoveCase{50, 3, {}, Arrow::Down, -1, 0},
                      MoveCase{34, 3, {}, Arrow::Down, 50, 0}));

TEST_F(Editor, EditedFieldTextsMarkModified) {
    tgrupo* g = newGroup("G");
    newPage(g, "p", 1);
    newField(ArmedField::Selector, 0, 3);
    ed.fieldClick(env, 1); // selects
    dialogs.queueFieldOk([](tcampo&) {});
    // Clicking the selected field opens its dialog. OK with nothing changed reports no
    // modification.
    EXPECT_FALSE(ed.fieldClick(env, 1).modified); // OK without a change
    dialogs.queueFieldOk([](tcampo& f) { f.setTexto(0, "NEW"); });
    EXPECT_TRUE(ed.fieldClick(env, 1).modified); // a text alone is a change
    EXPECT_FALSE(dialogs.fieldsAsked.back().isNew);
}

TEST_F(Editor, SelectedFieldDeletedAfterConfirmation) {
    tgrupo* g = newGroup("G");
    tpagina* p = newPage(g, "p", 1);
    newField(ArmedField::View, 0, 2);
    ed.fieldClick(env, 1);
    prompts.queueAnswer(Answer::No);
    // Answering No keeps the field. Yes removes it and clears the field selection to 0.
    EXPECT_FALSE(ed.deleteField(env).modified);
    prompts.queueAnswer(Answer::Yes);
    EXPECT_TRUE(ed.deleteField(env).modified);
    EXPECT_EQ(p->userFieldCount(), 0u);
    EXPECT_EQ(ed.selectedField(), 0);
}

TEST_F(Editor, PasteNamesNumbersAndCopiesTexts) {
    tgrupo* g = newGroup("G");
    newPage(g, "menu", 1);
    newPage(g, "menu2", 2);
    tpagina* src = newPage(g, "menu", 4);
    tcampo* sel = newField(ArmedField::Selector, 20, 3);
    sel->setTexto(0, "OFF");
    sel->setTexto(1, "ON");
    ed.setCursor(0);
    ed.typeChar(env, 'M');
    ed.select(env, pageNode(src));
    EXPECT_TRUE(ed.copyPage(env).clipboardFilled);
    const auto u = ed.pastePage(env);
    EXPECT_TRUE(u.modified && u.rebuildTree && u.showPage);
    tpagina* pasted = ed.currentPage();
    ASSERT_NE(pasted, src);
    // "menu" and "menu2" exist, so the paste is named "menu3". It takes 3, the smallest free
    // number, rather than the source's 4.
    EXPECT_EQ(pasted->NOME, "menu3");
    EXPECT_EQ(pasted->ID_PAGINA, 3);
    EXPECT_EQ(pasted->TEXTO, src->TEXTO);
    ASSERT_EQ(pasted->userFieldCount(), 1u);
    EXPECT_EQ(pasted->fields[1]->S, (std::vector<std::string>{"OFF", "ON"}));
    // The pasted field copies its texts but gets its own ID.
    EXPECT_NE(pasted->fields[1]->ID, sel->ID);
    // Tree rows: root, group, then the three pages. The paste comes last even though its number 3
    // sits below the source's 4.
    EXPECT_EQ(treeTexts()[5], "  menu3 (3)"); // appended, named like the others
    roundTrip();
}

TEST_F(Editor, PasteOnlyIntoTheSameKindOfList) {
    tgrupo* g = newGroup("G");
    tgrupo* e = newGroup("E", GroupList::Event);
    tpagina* p = newPage(g, "p", 1);
    ed.select(env, pageNode(p));
    ed.copyPage(env);
    ed.select(env, groupNode(e));
    // A navigation page cannot be pasted into an event list. The button is disabled and the
    // command adds nothing.
    EXPECT_FALSE(enabled("TbColar"));
    EXPECT_FALSE(ed.pastePage(env).modified);
    EXPECT_EQ(e->userPageCount(), 0u);
}

TEST_F(Editor, CopyAndCutOnlyOnPageNodes) {
    tgrupo* g = newGroup("G");
    tpagina* p = newPage(g, "p", 1);
    ed.select(env, pageNode(p));
    // A group node selected after a page node must not keep the earlier page as the copy or cut
    // target.
    ed.select(env, groupNode(g)); // a group node after a page node
    EXPECT_FALSE(enabled("TbCopiar"));
    EXPECT_FALSE(enabled("TbRecortar"));
    EXPECT_FALSE(ed.copyPage(env).clipboardFilled);
    EXPECT_FALSE(ed.cutPage(env).modified);
    EXPECT_EQ(g->userPageCount(), 1u);
    EXPECT_FALSE(ed.hasClipboard());
}

TEST_F(Editor, CutClosesThePanelAndPastesBack) {
    tgrupo* g = newGroup("G");
    tpagina* p = newPage(g, "p", 1);
    ed.select(env, pageNode(p));
    const auto u = ed.cutPage(env);
    // Cutting removes the page, closes the panel and fills the clipboard.
    EXPECT_TRUE(u.closePage && u.modified && u.rebuildTree);
    EXPECT_EQ(ed.currentPage(), nullptr);
    EXPECT_EQ(g->userPageCount(), 0u);
    EXPECT_TRUE(enabled("TbColar"));
    ed.pastePage(env);
    EXPECT_EQ(g->userPageCount(), 1u);
    // The pasted-back page is named "p2" even though no "p" remains in the group.
    EXPECT_EQ(ed.currentPage()->NOME, "p2");
}

TEST_F(Editor, DeletePageDropsTheCurrentPage) {
    tgrupo* g = newGroup("G");
    tpagina* p = newPage(g, "p", 1);
    ed.select(env, pageNode(p));
    prompts.queueAnswer(Answer::Yes);
    const auto u = ed.deletePage(env, "p (1)");
    // The confirmation text is message 246 with the page label filled in.
    EXPECT_EQ(prompts.texts().back(), msg(246, "p (1)"));
    EXPECT_TRUE(u.closePage && u.modified);
    EXPECT_EQ(ed.currentPage(), nullptr);
    // With no current page, typing has nothing to write to.
    EXPECT_FALSE(ed.typeChar(env, 'a').modified);
}

// Deleting a group that holds the current page, the copied page and a page linking other
// groups leaves nothing dangling: paste, write and read back.
TEST_F(Editor, DeleteGroupLeavesNothingDangling) {
    tgrupo* doomed = newGroup("DOOMED");
    tgrupo* sub = newGroup("SUB");
    tgrupo* keep = newGroup("KEEP");
    tpagina* linker = newPage(doomed, "linker", 1);
    ed.linkKey(env, 1, sub);
    newField(ArmedField::View, 0, 2);
    tpagina* caller = newPage(keep, "caller", 2);
    ed.linkKey(env, 2, doomed);
    ed.select(env, pageNode(linker));
    ed.copyPage(env);
    ed.select(env, groupNode(doomed));
    prompts.queueAnswer(Answer::Yes);
    // The label passed in is the text used for the confirmation.
    const auto u = ed.deleteGroup(env, "DOOMED (Mestre)");
    EXPECT_TRUE(u.modified && u.rebuildTree);
    EXPECT_EQ(ed.currentPage(), nullptr);
    EXPECT_EQ(program.GRUPOMESTRE, nullptr);
    // Links that pointed at the deleted group are cleared, and so is the called group's caller.
    EXPECT_EQ(caller->LINK_OP2, nullptr);
    EXPECT_EQ(sub->CHAMADOPOR, nullptr);
    EXPECT_EQ(checkInvariants(program), "");
    ed.select(env, groupNode(keep));
    EXPECT_TRUE(ed.pastePage(env).modified);
    // The copy of a deleted page still pastes, named after the existing pages but with its key
    // link dropped.
    EXPECT_EQ(ed.currentPage()->NOME, "linker2");
    EXPECT_EQ(ed.currentPage()->LINK_OP1, nullptr);
    roundTrip();
}

TEST_F(Editor, OpeningImageTakenOnEveryPathComparesTheWholeFrame) {
    tgrupo* g = newGroup("G");
    tpagina* p = newPage(g, "p", 1);
    for (int i = 0; i < 8; ++i) {
        newField(ArmedField::View, i * 2, 1);
    }
    tpagina* q = newPage(g, "q", 2);
    // Every way of making a page current takes its opening image, so an untouched page compares
    // unchanged.
    EXPECT_FALSE(ed.currentPageChanged(env.image)); // new page: image taken
    ed.showPage(env, p);
    EXPECT_FALSE(ed.currentPageChanged(env.image));
    p->fields[8]->setEndereco("%MW9"); // the eighth field's address: past byte 152
    EXPECT_TRUE(ed.currentPageChanged(env.image));
    // Leaving a page whose image differs reports a modification. Showing a page again takes a
    // fresh image.
    EXPECT_TRUE(ed.select(env, pageNode(q)).modified); // leaving it marks modified
    EXPECT_FALSE(ed.currentPageChanged(env.image));
    ed.keyDown(env);
    EXPECT_EQ(ed.currentPage(), p);
    EXPECT_FALSE(ed.currentPageChanged(env.image));
}

TEST_F(Editor, ProgramReplacedDropsEverything) {
    tgrupo* g = newGroup("G");
    newPage(g, "p", 1);
    // Replacing the program must drop the current page and the selection, because both point into
    // the old program.
    const auto u = ed.programReplaced();
    EXPECT_TRUE(u.rebuildTree && u.closePage);
    EXPECT_EQ(ed.currentPage(), nullptr);
    EXPECT_EQ(ed.selection(), TreeSelection{});
}

struct EnableCase {
    NodeKind kind;
    std::vector<std::string_view> on;
};

class Enabling : public Editor, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(Enabling, ButtonsFollowTheSelection) {
    tgrupo* g = newGroup("G");
    tpagina* p = newPage(g, "p", 1);
    TreeSelection s = GetParam().kind == NodeKind::Root    ? rootOf(GroupList::Navigation)
                      : GetParam().kind == NodeKind::Group ? groupNode(g)
                                                           : pageNode(p);
    ed.select(env, s);
    std::vector<std::string_view> on;
    // Collects enabled controls in the order the state list gives them, which must match the
    // expected order exactly.
    for (const auto& [name, enabledNow] : hmiControlStates(ed, program)) {
        if (enabledNow) {
            on.push_back(name);
        }
    }
    EXPECT_EQ(on, GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Enabling,
    ::testing::Values(EnableCase{NodeKind::Root, {"TBNovoGrupo", "tbReceitas"}},
                      EnableCase{NodeKind::Group,
                                 {"TBExcluiGrupo", "TbNovaPagina", "tbReceitas", "miApagarGrupo",
                                  "miEditarGrupo"}},
                      EnableCase{NodeKind::Page,
                                 {"TbExcluiPagina", "TBCampoEdit", "TbCampoVis", "TbCampoString",
                                  "TbCampoSelet", "tbBarGraph", "tbReceitas", "TbCopiar",
                                  "TbRecortar", "miApagarPagina", "miEditarPagina"}}));

TEST(PanelGeometry, FollowsTheLayoutTable) {
    const auto tall = panelGeometry(1000, 620); // height limits
    EXPECT_EQ(tall.picture.h, 608);
    EXPECT_EQ(tall.picture.w, 490);
    EXPECT_EQ(tall.picture.x, 255);
    EXPECT_EQ(tall.cbop2.x - tall.picture.x, 245);
    // The display is 16 columns, each one column width plus one, with 4 more on top.
    EXPECT_EQ(tall.display.w, 16 * (tall.columnWidth + 1) + 4);
    const auto narrow = panelGeometry(300, 800); // width limits
    EXPECT_EQ(narrow.picture.w, 294);
    EXPECT_EQ(narrow.picture.h, 372);
    EXPECT_EQ(narrow.op1.y - narrow.picture.y, 209);
}

} // namespace
} // namespace velmora::hmi
