// The model operations keep every pointer pointing at a live object (run under ASan) and
// checkInvariants() passing.
#include "core/hmi/hmi_program.h"

#include <gtest/gtest.h>

namespace velmora::hmi {
namespace {

// Master "M" with pages 1 and 2; page 1 links OP1 to "A" and OP2 to event group "E"; "A" has
// page 3 linking OP1 back to "B"; "B" has page 4 with two fields.
struct Sample {
    tprog_ihm p;
    tgrupo* m = nullptr;
    tgrupo* a = nullptr;
    tgrupo* b = nullptr;
    tgrupo* e = nullptr;
    tpagina* p1 = nullptr;
    tpagina* p2 = nullptr;
    tpagina* p3 = nullptr;
    tpagina* p4 = nullptr;

    // Link failures are checked here so that any test using the sample reports them.
    Sample() {
        m = appendGroup(p, GroupList::Navigation, "M");
        a = appendGroup(p, GroupList::Navigation, "A");
        b = appendGroup(p, GroupList::Navigation, "B");
        e = appendGroup(p, GroupList::Event, "E");
        p1 = appendPage(p, *m, 1, "Um");
        p2 = appendPage(p, *m, 2, "Dois");
        p3 = appendPage(p, *a, 3, "Tres");
        p4 = appendPage(p, *b, 4, "Quatro");
        appendPage(p, *e, 5, "Evento");
        // p1 calls both A (OP1) and E (OP2), and p3 calls B. Each group has at most one caller.
        EXPECT_TRUE(linkKey(p, *p1, 1, a));
        EXPECT_TRUE(linkKey(p, *p1, 2, e));
        EXPECT_TRUE(linkKey(p, *p3, 1, b));
        // The two user fields follow p4's header field and take numbers 6 and 7.
        appendField(p, *p4);
        appendField(p, *p4);
    }
};

TEST(HmiModel, ANewProgramHasThreeHeaderGroupsAndNoMaster) {
    const tprog_ihm p = NovoProgramaIHM();
    EXPECT_EQ(p.name, "ProgIHM");
    // Each list starts with only its header group, whose `TIPO` equals the list's index.
    for (const GroupList l : kGroupLists) {
        ASSERT_EQ(p.list(l).size(), 1u);
        EXPECT_EQ(p.header(l).name, kHeaderGroupNames[static_cast<std::size_t>(l)]);
        EXPECT_EQ(p.header(l).TIPO, static_cast<std::uint8_t>(l));
    }
    // The master stays null until a navigation group is appended.
    EXPECT_EQ(p.GRUPOMESTRE, nullptr);
    EXPECT_EQ(checkInvariants(p), "");
}

TEST(HmiModel, OperationsKeepCountersAndNumbers) {
    Sample s;
    EXPECT_EQ(s.p.GRUPOMESTRE, s.m); // the first navigation group
    EXPECT_EQ(s.p.groupCount, 4);
    // `QTDEPAGINAS` counts user pages only. The four groups' header pages, such as "hpM", are not
    // counted.
    EXPECT_EQ(s.p.QTDEPAGINAS, 5);
    // One header field per page (5), then two fields: numbers 1 ... 7, header fields included.
    EXPECT_EQ(s.p.QTDE_CAMPO, 7);
    EXPECT_EQ(s.p4->fields[1]->ID, 6);
    EXPECT_EQ(s.p4->fields[2]->ID, 7);
    // A new user field starts with `VALMAX` 65535.
    EXPECT_EQ(s.p4->fields[1]->VALMAX, 65535);
    EXPECT_EQ(s.p4->fields[0]->VALMAX, 0); // a header field holds only zeros
    EXPECT_EQ(s.m->pages[0]->NOME, "hpM");
    // Pages of an event group get `TIPO` 1.
    EXPECT_EQ(s.e->pages[1]->TIPO, 1);
    // "m" is refused although the existing group is "M", so names clash regardless of case.
    EXPECT_EQ(appendGroup(s.p, GroupList::Alarm, "m"), nullptr);   // names are unique
    EXPECT_EQ(appendGroup(s.p, GroupList::Alarm, "Nil"), nullptr); // reads back as no group
    EXPECT_EQ(appendGroup(s.p, GroupList::Alarm, ""), nullptr);
    EXPECT_EQ(appendPage(s.p, *s.a, 2, "Outra"), nullptr); // page numbers are unique
    // A control character in a name is stored as a blank.
    EXPECT_EQ(appendGroup(s.p, GroupList::Alarm, "F\x01")->name, "F ");
    EXPECT_EQ(checkInvariants(s.p), "");
}

TEST(HmiModel, LinkingKeepsOneCallerPerGroup) {
    Sample s;
    EXPECT_EQ(s.a->CHAMADOPOR, s.p1);
    EXPECT_FALSE(linkKey(s.p, *s.p2, 1, s.a));                           // called already
    EXPECT_FALSE(linkKey(s.p, *s.p2, 1, &s.p.header(GroupList::Event))); // a header group
    // Only keys 1 and 2 exist.
    EXPECT_FALSE(linkKey(s.p, *s.p2, 3, s.b));
    // Linking to null clears the key and frees A to be called by another page.
    EXPECT_TRUE(linkKey(s.p, *s.p1, 1, nullptr));
    EXPECT_EQ(s.a->CHAMADOPOR, nullptr);
    EXPECT_TRUE(linkKey(s.p, *s.p2, 1, s.a));
    EXPECT_EQ(s.a->CHAMADOPOR, s.p2);
    EXPECT_EQ(checkInvariants(s.p), "");
}

// `act` returns whether the operation succeeded. `expect` checks the state left behind.
struct RemoveCase {
    const char* name;
    std::function<bool(Sample&)> act;
    std::function<void(const Sample&)> expect;
};

// Failure messages name the case.
void PrintTo(const RemoveCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<RemoveCase> removeCases() {
    return {
        {"MasterGroupWithLinkingPages", [](Sample& s) { return removeGroup(s.p, *s.m); },
         [](const Sample& s) {
             // Removing M takes pages 1 and 2, so 5 pages become 3, 4 groups become 3, and the
             // groups they called lose their caller.
             EXPECT_EQ(s.p.GRUPOMESTRE, nullptr);
             EXPECT_EQ(s.a->CHAMADOPOR, nullptr);
             EXPECT_EQ(s.e->CHAMADOPOR, nullptr);
             EXPECT_EQ(s.p.QTDEPAGINAS, 3);
             EXPECT_EQ(s.p.groupCount, 3);
         }},
        {"LinkedGroup", [](Sample& s) { return removeGroup(s.p, *s.a); },
         [](const Sample& s) {
             EXPECT_EQ(s.p1->LINK_OP1, nullptr);
             // B's caller p3 belonged to A and went with it.
             EXPECT_EQ(s.b->CHAMADOPOR, nullptr); // its page called B
             EXPECT_EQ(s.p.GRUPOMESTRE, s.m);
         }},
        {"PageThatLinks", [](Sample& s) { return removePage(s.p, *s.p1); },
         [](const Sample& s) {
             EXPECT_EQ(s.a->CHAMADOPOR, nullptr);
             EXPECT_EQ(s.e->CHAMADOPOR, nullptr);
             EXPECT_EQ(s.m->pages.size(), 2u);
             // p1 is gone, leaving M its header page and p2.
             EXPECT_EQ(s.p.QTDEPAGINAS, 4);
         }},
        {"PageWithFields", [](Sample& s) { return removePage(s.p, *s.p4); },
         [](const Sample& s) {
             EXPECT_EQ(s.b->pages.size(), 1u);
             // B keeps its header page, and its caller p3 is untouched.
             EXPECT_EQ(s.b->CHAMADOPOR, s.p3);
         }},
        {"Field", [](Sample& s) { return removeField(*s.p4->fields[1]); },
         [](const Sample& s) {
             ASSERT_EQ(s.p4->fields.size(), 2u);
             // Field 6 goes, field 7 moves to index 1, and field numbers are not reassigned.
             EXPECT_EQ(s.p4->fields[1]->ID, 7);
         }},
        {"MovePageToAnotherGroup", [](Sample& s) { return movePage(s.p, *s.p1, *s.e, 1); },
         [](const Sample& s) {
             // Index 1 in E is right after the header page, ahead of page 5.
             EXPECT_EQ(s.p1->group, s.e);
             EXPECT_EQ(s.e->pages[1].get(), s.p1);
             EXPECT_EQ(s.a->CHAMADOPOR, s.p1); // links move with the page
             EXPECT_EQ(s.m->pages[1].get(), s.p2);
         }},
        {"MovePageWithinItsGroup", [](Sample& s) { return movePage(s.p, *s.p1, *s.m, 2); },
         [](const Sample& s) {
             EXPECT_EQ(s.m->pages[1].get(), s.p2);
             // The target index counts after p1 leaves its old slot.
             EXPECT_EQ(s.m->pages[2].get(), s.p1);
         }},
        {"MoveGroup", [](Sample& s) { return moveGroup(s.p, *s.b, 1); },
         [](const Sample& s) {
             const auto& nav = s.p.list(GroupList::Navigation);
             EXPECT_EQ(nav[1].get(), s.b);
             EXPECT_EQ(nav[2].get(), s.m);
             // Moving the master within the list does not change `GRUPOMESTRE`.
             EXPECT_EQ(s.p.GRUPOMESTRE, s.m);
         }},
        {"MoveFieldToAPageWithoutFields",
         [](Sample& s) { return moveField(s.p, *s.p4->fields[2], *s.p2, 1); },
         [](const Sample& s) {
             ASSERT_EQ(s.p2->fields.size(), 2u);
             // The field keeps its number and its back-pointer now names p2.
             EXPECT_EQ(s.p2->fields[1]->ID, 7);
             EXPECT_EQ(s.p2->fields[1]->page, s.p2);
             EXPECT_EQ(s.p4->fields.size(), 2u);
         }},
    };
}

class Removal : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(Removal, LeavesNoPointerIntoFreedMemory) {
    Sample s;
    ASSERT_TRUE(GetParam().act(s));
    EXPECT_EQ(checkInvariants(s.p), "");
    GetParam().expect(s);
    // Touch every pointer left: ASan stops here if any points into freed memory.
    forEachPage(s.p, [](const tpagina& page) {
        for (const tgrupo* link : {page.LINK_OP1, page.LINK_OP2}) {
            if (link != nullptr) {
                EXPECT_FALSE(link->name.empty());
            }
        }
        EXPECT_FALSE(page.group->name.empty());
    });
    for (const auto& list : s.p.lists) {
        for (const auto& g : list) {
            if (g->CHAMADOPOR != nullptr) {
                EXPECT_FALSE(g->CHAMADOPOR->NOME.empty());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(HmiModel, Removal, ::testing::ValuesIn(removeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HmiModel, HeaderElementsCannotBeRemovedOrMoved) {
    Sample s;
    EXPECT_FALSE(removeGroup(s.p, s.p.header(GroupList::Navigation)));
    EXPECT_FALSE(removePage(s.p, *s.m->pages[0]));
    EXPECT_FALSE(removeField(*s.p4->fields[0]));
    // Index 0 is the header slot.
    EXPECT_FALSE(moveGroup(s.p, *s.m, 0));
    // The navigation list holds indices 0 to 3, so 4 is past its end.
    EXPECT_FALSE(moveGroup(s.p, *s.m, 4));
    EXPECT_FALSE(movePage(s.p, *s.p1, *s.m, 0));
    EXPECT_EQ(checkInvariants(s.p), "");
}

TEST(HmiModel, ACopiedPageLinksNowhereAndOwnsItsFields) {
    Sample s;
    // The copy belongs to no group, keeps its name and drops both links.
    const auto copy = copyPage(*s.p1);
    EXPECT_EQ(copy->LINK_OP1, nullptr);
    EXPECT_EQ(copy->group, nullptr);
    EXPECT_EQ(copy->NOME, "Um");
    const auto fields = copyPage(*s.p4);
    ASSERT_EQ(fields->fields.size(), 3u);
    // Copied fields point back at the copy and keep their numbers.
    EXPECT_EQ(fields->fields[2]->page, fields.get());
    EXPECT_EQ(fields->fields[2]->ID, 7);
}

TEST(HmiModel, VisitorsSeeUserPagesAndFieldsOnly) {
    Sample s;
    std::vector<std::string> pages;
    forEachPage(s.p, [&](tpagina& p) { pages.push_back(p.NOME); });
    // Pages come in list order — navigation M, A, B, then event E — and each group's header page
    // is skipped.
    EXPECT_EQ(pages, (std::vector<std::string>{"Um", "Dois", "Tres", "Quatro", "Evento"}));
    int fields = 0;
    forEachField(s.p, [&](tcampo& f) {
        f.setEndereco("%MW12345678901");
        ++fields;
    });
    // Only p4's two user fields are visited; header fields are skipped.
    EXPECT_EQ(fields, 2);
    EXPECT_EQ(s.p4->fields[1]->ENDERECO, "%MW1234567"); // cut to 10
}

TEST(HmiModel, CheckInvariantsFindsABrokenGraph) {
    Sample s;
    // A `CHAMADOPOR` set directly, without a matching link, must be reported.
    s.a->CHAMADOPOR = s.p2; // p2 does not link to A
    EXPECT_NE(checkInvariants(s.p), "");
    Sample t;
    // The field counter no longer matches the 7 fields present.
    t.p.QTDE_CAMPO = 3;
    EXPECT_NE(checkInvariants(t.p), "");
    Sample u;
    // Assigning `TEXTO` directly bypasses `setTexto`.
    u.p1->TEXTO = "short";
    EXPECT_NE(checkInvariants(u.p), "");
}

TEST(HmiModel, AMovedProgramKeepsItsPointers) {
    Sample s;
    tprog_ihm moved = std::move(s.p);
    // Groups live behind `unique_ptr`, so moving the program moves the lists but not the groups.
    // Pointers like `s.m` stay valid.
    EXPECT_EQ(moved.GRUPOMESTRE, s.m);
    EXPECT_EQ(moved.list(GroupList::Navigation)[1].get(), s.m);
    EXPECT_EQ(checkInvariants(moved), "");
}

} // namespace
} // namespace velmora::hmi
