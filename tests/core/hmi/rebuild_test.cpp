// The panel program read back from an uploaded image; the records come from the controller and
// may be anything.
#include "core/hmi/hmi_rebuild.h"

#include "core/hmi/hmi_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace velmora::hmi {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The memory map passed to both ReconstroiIHM and buildHmiImage in these tests; only the bit
// memory and word memory addresses and sizes are set.
MemoryMap testMap() {
    MemoryMap m;
    m[MapKey::ADDBITMEMORY] = 0x0300;
    m[MapKey::TAMBITMEMORY] = 0x0100;
    m[MapKey::ADDWORDMEMORY] = 0x0500;
    m[MapKey::TAMWORDMEMORY] = 0x0200;
    return m;
}

// A page table as uploaded: whole records of kRecordSize bytes, zero-filled, so a record a test
// never touches is an all-zero gap.
struct Table {
    Bytes bytes;
    explicit Table(int records) : bytes(static_cast<std::size_t>(records) * kRecordSize, 0) {}
    // n is the 1-based record number the rebuild uses for pages, so record 1 starts at byte 0 and
    // record 3 at byte 2 * kRecordSize.
    std::uint8_t& at(int n, std::size_t i) {
        return bytes[static_cast<std::size_t>(n - 1) * kRecordSize + i];
    }
    // A navigation record with a letter in cell 0 (so it is not all zeros).
    void page(int n, std::uint8_t next = 0, std::uint8_t prev = 0, std::uint8_t tipo = 0) {
        at(n, 0) = 'A';
        // Bytes 66 and 67 hold the next and previous record numbers of the chain, 0 meaning none;
        // bytes 64 and 65, which tests set directly, hold the OP1 and OP2 links.
        at(n, 66) = next;
        at(n, 67) = prev;
        at(n, kTipoByte) = tipo;
    }
    // Writes ten bytes at the slot's place in the field area, slot 0 being the first; ten must
    // hold at least ten bytes.
    void field(int n, std::size_t slot, Bytes ten) {
        for (std::size_t i = 0; i < 10; ++i) {
            at(n, kFieldArea + slot * kFieldRecordSize + i) = ten[i];
        }
    }
};

// "Nav" is the base of the navigation group names: the tests expect "Nav - 1" for the group grown
// from the start page and "Nav 2" for one started by a link to record 2.
RebuildResult rebuild(const Table& t, int start, std::vector<std::string> texts = {}) {
    return ReconstroiIHM(t.bytes, start, tables::HmiStringTable{std::move(texts)}, testMap(),
                         "Nav");
}

std::vector<std::string> pageNames(const tgrupo& g) {
    // Starts at 1 because index 0 of a group's pages is its header page, not one of the pages it
    // lists.
    std::vector<std::string> out;
    for (std::size_t i = 1; i < g.pages.size(); ++i) {
        out.push_back(g.pages[i]->NOME);
    }
    return out;
}

// Records 1, 2 and 3 chained by next and prev make one navigation group beside the header group,
// and since record 1 is the start page that group becomes the master; the event and alarm groups
// are numbered on from it, as "Eventos - 2" and "Alarmes - 3".
TEST(HmiRebuild, AStartPageChainingToTwoAndThreeIsOneMasterGroup) {
    Table t(3);
    t.page(1, 2, 0);
    t.page(2, 3, 1);
    t.page(3, 0, 2);
    const RebuildResult r = rebuild(t, 1);
    const GroupVector& nav = r.program.list(GroupList::Navigation);
    ASSERT_EQ(nav.size(), 2u);
    EXPECT_EQ(nav[1]->name, "Nav - 1");
    EXPECT_EQ(r.program.GRUPOMESTRE, nav[1].get());
    EXPECT_EQ(pageNames(*nav[1]), (std::vector<std::string>{"Pag 1", "Pag 2", "Pag 3"}));
    EXPECT_EQ(r.program.list(GroupList::Event)[1]->name, "Eventos - 2");
    EXPECT_EQ(r.program.list(GroupList::Alarm)[1]->name, "Alarmes - 3");
    EXPECT_TRUE(r.dropped.empty());
    EXPECT_EQ(checkInvariants(r.program), "");
}

// Record 1's OP1 and OP2 point at records 2 and 3, so each becomes the first page of a group of
// its own and page 1's link fields point at those groups.
TEST(HmiRebuild, LinksBecomeGroupsCalledByTheirPage) {
    Table t(3);
    t.page(1);
    t.at(1, 64) = 2;
    t.at(1, 65) = 3;
    t.page(2, 0, 1);
    t.page(3, 0, 1);
    const RebuildResult r = rebuild(t, 1);
    const GroupVector& nav = r.program.list(GroupList::Navigation);
    ASSERT_EQ(nav.size(), 4u);
    EXPECT_EQ(nav[2]->name, "Nav 2");
    EXPECT_EQ(nav[3]->name, "Nav 3");
    const tpagina* p1 = nav[1]->pages[1].get();
    EXPECT_EQ(p1->LINK_OP1, nav[2].get());
    EXPECT_EQ(p1->LINK_OP2, nav[3].get());
    EXPECT_EQ(checkInvariants(r.program), "");
}

// Only rebuilt values are checked: a page level of 9 comes back as 3, cells 5 and 6 read back as
// blanks after 'A', and the selector takes texts 1 and 2 of the string table, "um" and "dois".
TEST(HmiRebuild, FieldsComeBackFromTheirRecords) {
    Table t(1);
    t.page(1);
    t.at(1, kNivsenByte) = 9; // above 3
    t.at(1, 5) = 31;          // a covered cell
    t.at(1, 6) = 7;           // a control byte
    t.field(1, 0, {7, 0xC5, 2, 6, 0xE8, 0x03, 0x05, 0x00, 0x06, 0x05});
    t.field(1, 1, {0x13, 0x80, 0, 3, 2, 0, 1, 0, 0x02, 0x05});
    t.field(1, 2, {16, 0x90, 2, 4, 100, 0, 0, 0, 0x00, 0x05});
    t.field(1, 3, {39, 0x88, 2, 2, 1, 2, 3, 4, 0x02, 0x05});
    const RebuildResult r = rebuild(t, 1, {"zero", "um", "dois"});
    const tpagina& p = *r.program.list(GroupList::Navigation)[1]->pages[1];
    EXPECT_EQ(p.NIVSEN, 3);
    EXPECT_EQ(p.TEXTO.substr(0, 8), "A       ");
    EXPECT_EQ(p.BARGRAPH, 1);
    ASSERT_EQ(p.userFieldCount(), 4u);
    const tcampo& edit = *p.fields[1];
    EXPECT_EQ(edit.TIPO, kFieldEdit);
    EXPECT_EQ(edit.NIVSEN, 2);
    EXPECT_EQ(edit.INICIO, 21);
    EXPECT_EQ(edit.FORMATO, "##.#");
    EXPECT_EQ(edit.TAMANHO, 4);
    EXPECT_EQ(edit.ENDERECO, "%MW3");
    EXPECT_EQ(edit.VALMAX, 1000);
    EXPECT_EQ(edit.VALMIN, 5);
    const tcampo& sel = *p.fields[2];
    EXPECT_EQ(sel.TIPO, kFieldSelector);
    EXPECT_EQ(sel.S, (std::vector<std::string>{"um", "dois"}));
    const tcampo& bar = *p.fields[3];
    EXPECT_EQ(bar.TIPO, kFieldBargraph);
    EXPECT_EQ(bar.TAMANHO, 16);
    const tcampo& clock = *p.fields[4];
    EXPECT_EQ(clock.FORMATO, "HH:MM:SS");
    EXPECT_EQ(clock.ENDERECO, "");
    EXPECT_TRUE(clock.S.empty());
}

TEST(HmiRebuild, UntrustedRecordsAreDroppedNotFollowed) {
    Table t(8);
    t.page(1, 2, 0);
    t.page(2, 1, 1);    // next points back to 1: a cycle
    t.at(2, 64) = 200;  // OP1 beyond the table
    t.at(2, 65) = 5;    // OP2 to an event record
    t.page(3, 0, 0, 3); // a recipe page is a root too
    // record 4 all zeros: a gap
    t.page(5, 0, 0, 1); // event page
    t.at(5, kAlarmByte) = 0x02;
    t.at(5, kAlarmByte + 1) = 0x03;
    t.page(6, 0, 0, 9); // unknown kind
    t.page(7);
    t.field(7, 0, {27, 0x80, 2, 0, 0, 0, 0, 0, 0, 5});   // unused format code
    t.field(7, 1, {1, 0xA0, 2, 0, 0, 0, 0, 0, 0, 5});    // unknown position
    t.field(7, 2, {1, 0x80, 2, 9, 0, 0, 0, 0, 0, 5});    // unknown kind
    t.field(7, 3, {0x11, 0x80, 2, 2, 9, 0, 3, 0, 0, 5}); // texts 3 ... 9 of an empty table
    t.bytes.resize(t.bytes.size() + 17, 0xFF);           // a tail that is no record
    const RebuildResult r = rebuild(t, 4);               // start page on the gap
    // Start record 4 is all zeros, so no group becomes the master.
    EXPECT_EQ(r.program.GRUPOMESTRE, nullptr);
    const GroupVector& nav = r.program.list(GroupList::Navigation);
    ASSERT_EQ(nav.size(), 4u); // roots 1, 3, 7; no group for the gap
    EXPECT_EQ(pageNames(*nav[1]), (std::vector<std::string>{"Pag 1", "Pag 2"}));
    EXPECT_EQ(pageNames(*nav[2]), (std::vector<std::string>{"Pag 3"}));
    EXPECT_EQ(nav[2]->pages[1]->TIPO, 3);
    // A link beyond the table and a link to an event record are both cleared rather than followed.
    EXPECT_EQ(nav[1]->pages[2]->LINK_OP1, nullptr);
    EXPECT_EQ(nav[1]->pages[2]->LINK_OP2, nullptr);
    EXPECT_EQ(nav[1]->pages[1]->ENDALARME, ""); // navigation pages get none
    const tgrupo& events = *r.program.list(GroupList::Event)[1];
    EXPECT_EQ(pageNames(events), (std::vector<std::string>{"Pag 5"}));
    EXPECT_EQ(events.pages[1]->ENDALARME, "%M2");
    const tpagina& p7 = *nav[3]->pages[1];
    // Of the four fields on record 7 only the one naming texts past the empty table survives, and
    // it keeps no texts.
    ASSERT_EQ(p7.userFieldCount(), 1u);
    EXPECT_TRUE(p7.fields[1]->S.empty());
    EXPECT_EQ(checkInvariants(r.program), "");
    // cycle, OP1 200, OP2 5, tail, start, kind 9, three fields and the texts
    EXPECT_EQ(r.dropped.size(), 10u);
}

// ---- build -> rebuild -> build ----

tprog_ihm generate(std::mt19937& rng) {
    // pick draws a whole number from lo to hi, both included.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    tprog_ihm p;
    // Page numbers 1 to 40, shuffled, so every page gets a distinct number and no program has more
    // than 40 pages.
    std::vector<int> numbers(40);
    for (int i = 0; i < 40; ++i) {
        numbers[static_cast<std::size_t>(i)] = i + 1;
    }
    std::shuffle(numbers.begin(), numbers.end(), rng);
    std::size_t next = 0;
    std::vector<tgrupo*> groups;
    const int groupCount = pick(1, 6);
    for (int g = 0; g < groupCount; ++g) {
        // Group 0 is always navigation; each later group is an event group one time in six and
        // navigation otherwise.
        const GroupList l = g == 0 ? GroupList::Navigation
                                   : (pick(0, 5) == 0 ? GroupList::Event : GroupList::Navigation);
        tgrupo* grp = appendGroup(p, l, "G" + std::to_string(g));
        groups.push_back(grp);
        // Each group takes 1 to 4 pages until the 40 numbers run out, so late groups may get none.
        for (int k = pick(1, 4); k > 0 && next < numbers.size(); --k) {
            tpagina* pg = appendPage(p, *grp, numbers[next++], "x");
            pg->setTexto("PAGE " + std::to_string(pg->ID_PAGINA));
            pg->NIVSEN = static_cast<std::uint8_t>(pick(0, 3));
            if (l == GroupList::Event) {
                pg->setEndAlarme("%M" + std::to_string(pick(0, 9)));
            }
            for (int f = pick(0, 8); f > 0; --f) {
                tcampo* c = appendField(p, *pg);
                c->INICIO = pick(0, 63);
                c->TIPO = static_cast<std::uint8_t>(pick(0, 4));
                // Only edit fields get a level; every other kind keeps 0.
                c->NIVSEN = c->TIPO == kFieldEdit ? static_cast<std::uint8_t>(pick(0, 3)) : 0;
                c->setEndereco("%MW" + std::to_string(pick(0, 20)));
                c->VALMAX = static_cast<std::uint16_t>(pick(0, 65535));
                c->VALMIN = static_cast<std::uint16_t>(pick(0, 65535));
                // TAMANHO always follows the format: 16 for bargraphs, the format's length
                // otherwise. Kinds from kFieldString up get, one time in five, the clock format
                // with no address, and otherwise a run of 1 to 16 'S' with 1 to 3 texts.
                if (c->TIPO == kFieldBargraph) {
                    c->TAMANHO = 16;
                } else if (c->TIPO >= kFieldString) {
                    if (pick(0, 4) == 0) {
                        c->setFormato("HH:MM:SS");
                        c->setEndereco("");
                    } else {
                        c->setFormato(std::string(static_cast<std::size_t>(pick(1, 16)), 'S'));
                        for (int s = pick(1, 3); s > 0; --s) {
                            // Passing S.size() as the index appends each text after the last.
                            c->setTexto(c->S.size(), "t" + std::to_string(pick(0, 99)));
                        }
                    }
                    c->TAMANHO = static_cast<std::int32_t>(c->FORMATO.size());
                } else {
                    c->setFormato(formatOfCode(static_cast<std::uint8_t>(pick(1, 15))));
                    c->TAMANHO = static_cast<std::int32_t>(c->FORMATO.size());
                }
            }
        }
    }
    // Links from navigation pages to other navigation groups (not the master).
    for (std::size_t g = 1; g < groups.size(); ++g) {
        if (groups[g]->TIPO != 0 || pick(0, 1) == 0) {
            continue;
        }
        tgrupo* from = groups[static_cast<std::size_t>(pick(0, static_cast<int>(g) - 1))];
        if (from->TIPO != 0 || from->userPageCount() == 0) {
            continue;
        }
        tpagina* pg =
            from->pages[static_cast<std::size_t>(pick(1, static_cast<int>(from->userPageCount())))]
                .get();
        const int key = pick(1, 2);
        // Only a free key is linked, so an earlier link on the same page is kept.
        if ((key == 1 ? pg->LINK_OP1 : pg->LINK_OP2) == nullptr) {
            linkKey(p, *pg, key, groups[g]);
        }
    }
    return p;
}

// Clears VALMIN/VALMAX of string and selector records (their indices follow the walk order).
std::vector<PageRecord> withoutTextIndices(std::vector<PageRecord> pages) {
    for (auto& r : pages) {
        for (std::size_t slot = 0; slot < kFieldRecords; ++slot) {
            const std::size_t at = kFieldArea + slot * kFieldRecordSize;
            // A slot counts when its first byte is not 0, 39 or 40 and its byte 3 is kFieldString
            // or kFieldSelector; bytes 4 to 7 are then zeroed, the end iterator being at + 8.
            if (r[at] != 0 && r[at] != 39 && r[at] != 40 &&
                (r[at + 3] == kFieldString || r[at + 3] == kFieldSelector)) {
                std::fill(r.begin() + static_cast<std::ptrdiff_t>(at + 4),
                          r.begin() + static_cast<std::ptrdiff_t>(at + 8), 0);
            }
        }
    }
    return pages;
}

// Gathers each page's field texts by page number in field order, so texts are still compared even
// though their indices in the records are not.
std::map<int, std::vector<std::vector<std::string>>> textsByPage(const tprog_ihm& p) {
    std::map<int, std::vector<std::vector<std::string>>> out;
    forEachPage(p, [&](const tpagina& pg) {
        for (std::size_t i = 1; i < pg.fields.size(); ++i) {
            out[pg.ID_PAGINA].push_back(pg.fields[i]->S);
        }
    });
    return out;
}

TEST(HmiRebuild, BuildRebuildBuildGivesTheSameRecords) {
    const MemoryMap map = testMap();
    const tables::RecipeGrid recipes;
    const ImageContext context{map, recipes};
    // A fixed seed makes the 200 generated programs the same on every run, so a failing round
    // number can be replayed.
    std::mt19937 rng(23);
    for (int round = 0; round < 200; ++round) {
        tprog_ihm original = generate(rng);
        const HmiImage first = buildHmiImage(original, context);
        if (!first.sendable()) {
            continue; // more than 301 texts
        }
        Bytes table;
        // Joins the built records in order into one table, the shape ReconstroiIHM reads.
        for (const auto& r : first.pages) {
            table.insert(table.end(), r.begin(), r.end());
        }
        RebuildResult back =
            ReconstroiIHM(table, first.startPage, tables::HmiStringTable{first.strings}, map, "N");
        ASSERT_EQ(checkInvariants(back.program), "") << round;
        // gtest builds the streamed message only when the check fails, so front() is called only
        // when something was dropped.
        EXPECT_TRUE(back.dropped.empty()) << round << ": " << back.dropped.front();
        const HmiImage second = buildHmiImage(back.program, context);
        ASSERT_TRUE(second.sendable()) << round;
        // The second build must match the first in every record byte except the text indices, and
        // in the start page; the texts are checked per page against the generated program.
        EXPECT_EQ(withoutTextIndices(second.pages), withoutTextIndices(first.pages)) << round;
        EXPECT_EQ(second.startPage, first.startPage) << round;
        EXPECT_EQ(textsByPage(back.program), textsByPage(original)) << round;
    }
}

TEST(HmiRebuild, SplitsTheStringTableAtEveryZero) {
    // Each zero ends a text: "ab" ends at the first zero, the second zero ends an empty text, and
    // "c" with no zero after it is still a text; empty input gives no texts.
    const Bytes b{'a', 'b', 0, 0, 'c'};
    EXPECT_EQ(splitStringTable(b).texts, (std::vector<std::string>{"ab", "", "c"}));
    EXPECT_TRUE(splitStringTable({}).texts.empty());
}

} // namespace
} // namespace velmora::hmi
