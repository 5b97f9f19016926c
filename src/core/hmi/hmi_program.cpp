/*
 * Edits the operator-panel graph of groups, pages and fields while keeping its owning vectors,
 * back pointers, key links and counters consistent. Index 0 of every group list, page list and
 * field list is a header element that the add, remove and move operations refuse to touch or
 * target. Field numbers come only from `QTDE_CAMPO`, which `makeField` raises by one and
 * `numbersLeft` guards against overflow; numbers are never reused. Removals first clear every
 * non-owning pointer into the doomed objects, then erase the owning `unique_ptr`.
 * `checkInvariants` walks the whole graph afterwards and names the first rule it finds broken.
 */
#include "core/hmi/hmi_program.h"

#include "core/text/strings.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace velmora::hmi {

namespace {

// `VALMAX` of every field made by `appendField`: the largest `uint16_t`, so a new field starts
// with the full range.
constexpr std::uint16_t kNewFieldMaximum = 65535;

// Visits header groups too, unlike `forEachPage`, which skips header pages.
void forEachGroup(tprog_ihm& program, const std::function<void(tgrupo&)>& visit) {
    for (auto& list : program.lists) {
        for (auto& g : list) {
            visit(*g);
        }
    }
}

// Clears every pointer into `group` (when given) and into each page of `pages`.
void clearPointersInto(tprog_ihm& program, const tgrupo* group,
                       const std::unordered_set<const tpagina*>& pages) {
    // The master pointer is cleared only when the group being removed is the master itself.
    if (group != nullptr && program.GRUPOMESTRE == group) {
        program.GRUPOMESTRE = nullptr;
    }
    forEachGroup(program, [&](tgrupo& g) {
        // `pages` holds header pages too, so any group called from a removed page loses its
        // caller; the removed page's own links die with it.
        if (pages.count(g.CHAMADOPOR) != 0) {
            g.CHAMADOPOR = nullptr;
        }
        // Walks every page of every group, header pages included, so a key link from anywhere into
        // the removed group is cleared.
        for (auto& p : g.pages) {
            if (group != nullptr && p->LINK_OP1 == group) {
                p->LINK_OP1 = nullptr;
            }
            if (group != nullptr && p->LINK_OP2 == group) {
                p->LINK_OP2 = nullptr;
            }
        }
    });
}

// The caller sets `page->group`; the header page carries only a name and the group's `TIPO`.
std::unique_ptr<tpagina> makeHeaderPage(const tgrupo& group) {
    auto page = std::make_unique<tpagina>();
    page->NOME = "hp" + group.name;
    page->TIPO = group.TIPO;
    return page;
}

// Only a group with no pages gets one; a group that has pages keeps `pages[0]` as its header,
// whatever it holds.
void ensureHeaderPage(tgrupo& group) {
    if (group.pages.empty()) {
        auto header = makeHeaderPage(group);
        header->group = &group;
        group.pages.push_back(std::move(header));
    }
}

std::unique_ptr<tcampo> makeField(tprog_ihm& program, tpagina& page) {
    auto field = std::make_unique<tcampo>();
    // Pre-increment: the first field gets 1, and `QTDE_CAMPO` afterwards equals the last number
    // given out.
    field->ID = ++program.QTDE_CAMPO;
    field->page = &page;
    return field;
}

// Whether `n` more field numbers can be given out.
bool numbersLeft(const tprog_ihm& program, std::int32_t n) {
    // Written as a subtraction so the test itself cannot overflow; with `n` = 2 and `QTDE_CAMPO` =
    // `INT32_MAX` - 1 it gives false, since the second number would pass `INT32_MAX`.
    return program.QTDE_CAMPO <= std::numeric_limits<std::int32_t>::max() - n;
}

bool ensureHeaderField(tprog_ihm& program, tpagina& page) {
    // The header field is made only when the page has none, and it takes a field number like any
    // other field.
    if (page.fields.empty()) {
        if (!numbersLeft(program, 1)) {
            return false;
        }
        page.fields.push_back(makeField(program, page));
    }
    return true;
}

// Index of `element` in `list`, or list.size().
template <typename T>
std::size_t indexOf(const std::vector<std::unique_ptr<T>>& list, const T* element) {
    // Compares by pointer identity; returning `list.size()` means not found, so callers test `i <
    // size`.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == element) {
            return i;
        }
    }
    return list.size();
}

// Bytes below 32 become blanks: the project file cannot hold them.
std::string printable(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        // The cast keeps bytes 128 to 255, which a signed `char` would show as negative and so
        // below 32.
        if (static_cast<unsigned char>(c) < 32) {
            c = ' ';
        }
    }
    return out;
}

bool hasControlBytes(std::string_view s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 32; });
}

} // namespace

void tcampo::setEndereco(std::string_view value) {
    text::assignCut(ENDERECO, value, kAddressCapacity);
}

void tcampo::setFormato(std::string_view value) {
    text::assignCut(FORMATO, value, kFormatCapacity);
}

void tcampo::setTexto(std::size_t index, std::string_view value) {
    // Grows `S` so that `index` exists; the new entries in between are empty, e.g. `index` 3 on an
    // empty `S` gives four entries.
    if (S.size() <= index) {
        S.resize(index + 1);
    }
    text::assignCut(S[index], value, kFieldTextCapacity);
}

void tpagina::setTexto(std::string_view value) {
    // Starts from 64 blanks, so a shorter value is padded and a longer one is cut at 64.
    TEXTO.assign(kPageTextSize, ' ');
    const std::size_t n = std::min(value.size(), kPageTextSize);
    for (std::size_t i = 0; i < n; ++i) {
        const char c = value[i];
        TEXTO[i] = static_cast<unsigned char>(c) < 32 ? ' ' : c;
    }
}

void tpagina::setEndAlarme(std::string_view value) {
    text::assignCut(ENDALARME, value, kAlarmCapacity);
}

std::string tpagina::objectName() const {
    // Page 12 named "Main" gives "12-Main".
    return std::to_string(ID_PAGINA) + "-" + NOME;
}

std::unique_ptr<tgrupo> makeHeaderGroup(GroupList l) {
    auto group = std::make_unique<tgrupo>();
    // A header group has no pages, and its `TIPO` is the number of its list.
    group->name = std::string(kHeaderGroupNames[static_cast<std::size_t>(l)]);
    group->TIPO = static_cast<std::uint8_t>(l);
    return group;
}

// Every list starts with its header group, so `front()` and `header()` are valid; `groupCount`
// stays 0 because header groups are not counted.
tprog_ihm::tprog_ihm() {
    for (const GroupList l : kGroupLists) {
        list(l).push_back(makeHeaderGroup(l));
    }
}

tprog_ihm NovoProgramaIHM() {
    return tprog_ihm{};
}

tgrupo* findGroup(tprog_ihm& program, std::string_view name) {
    // Keeps the first match that differs only in case, but goes on searching all lists for an
    // exact one; with "Main" before "MAIN", the name "MAIN" returns the second group.
    tgrupo* folded = nullptr;
    for (auto& list : program.lists) {
        for (auto& g : list) {
            if (g->name == name) {
                return g.get();
            }
            if (folded == nullptr && text::equalsIgnoreCaseAscii(g->name, name)) {
                folded = g.get();
            }
        }
    }
    return folded;
}

bool locateGroup(const tprog_ihm& program, const tgrupo& group, GroupList& list,
                 std::size_t& index) {
    for (const GroupList l : kGroupLists) {
        const std::size_t i = indexOf(program.list(l), &group);
        if (i < program.list(l).size()) {
            list = l;
            index = i;
            return true;
        }
    }
    return false;
}

std::size_t userGroupCount(const tprog_ihm& program) {
    std::size_t n = 0;
    for (const auto& list : program.lists) {
        // Subtracts each list's header group; an empty list adds 0.
        n += list.empty() ? 0 : list.size() - 1;
    }
    return n;
}

std::int32_t highestPageNumber(const tprog_ihm& program) {
    std::int32_t highest = 0;
    forEachPage(program, [&](const tpagina& p) { highest = std::max(highest, p.ID_PAGINA); });
    return highest;
}

// Unlike `highestPageNumber`, this counts header pages and header fields, because header fields
// take numbers too.
std::int32_t highestFieldNumber(const tprog_ihm& program) {
    std::int32_t highest = 0;
    for (const auto& list : program.lists) {
        for (const auto& g : list) {
            for (const auto& p : g->pages) {
                for (const auto& f : p->fields) {
                    highest = std::max(highest, f->ID);
                }
            }
        }
    }
    return highest;
}

tgrupo* appendGroup(tprog_ihm& program, GroupList l, std::string_view name) {
    // Checks apply to the cut name, so two names that differ only after 32 characters count as the
    // same name.
    const std::string cutName = printable(text::cut(name, kGroupNameCapacity));
    // "NIL" would read back as no group at all.
    if (cutName.empty() || text::equalsIgnoreCaseAscii(cutName, "NIL") ||
        findGroup(program, cutName) != nullptr) {
        return nullptr;
    }
    auto group = std::make_unique<tgrupo>();
    group->name = cutName;
    group->TIPO = static_cast<std::uint8_t>(l);
    ensureHeaderPage(*group);
    tgrupo* added = group.get();
    program.list(l).push_back(std::move(group));
    // Only user groups are counted, which keeps `groupCount` equal to `userGroupCount` as
    // `checkInvariants` requires.
    ++program.groupCount;
    if (l == GroupList::Navigation && program.GRUPOMESTRE == nullptr) {
        program.GRUPOMESTRE = added;
    }
    return added;
}

bool removeGroup(tprog_ihm& program, tgrupo& group) {
    GroupList l{};
    std::size_t index = 0;
    // A header group (index 0) cannot be removed.
    if (!locateGroup(program, group, l, index) || index == 0) {
        return false;
    }
    std::unordered_set<const tpagina*> pages;
    // Header pages are collected too, so groups they call also lose their caller.
    for (const auto& p : group.pages) {
        pages.insert(p.get());
    }
    // Pointers are cleared before the erase, which destroys the group and all of its pages.
    clearPointersInto(program, &group, pages);
    // `QTDEPAGINAS` counts user pages only, so the header page is not subtracted.
    program.QTDEPAGINAS -= static_cast<std::int32_t>(group.userPageCount());
    --program.groupCount;
    auto& list = program.list(l);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool moveGroup(tprog_ihm& program, tgrupo& group, std::size_t index) {
    GroupList l{};
    std::size_t from = 0;
    if (!locateGroup(program, group, l, from) || from == 0) {
        return false;
    }
    auto& own = program.list(l);
    // `index` is the position after the group is taken out: with a header and three groups (size
    // 4), index 3 puts the group last.
    if (index == 0 || index >= own.size()) {
        return false;
    }
    auto moved = std::move(own[from]);
    own.erase(own.begin() + static_cast<std::ptrdiff_t>(from));
    own.insert(own.begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
    return true;
}

tpagina* appendPage(tprog_ihm& program, tgrupo& group, std::int32_t id, std::string_view nome) {
    // Page numbers must be unique across all lists; header pages are skipped by `forEachPage`.
    bool used = false;
    forEachPage(program, [&](const tpagina& p) { used = used || p.ID_PAGINA == id; });
    // One number is reserved for the new page's header field.
    if (used || !numbersLeft(program, 1)) {
        return nullptr;
    }
    ensureHeaderPage(group);
    auto page = std::make_unique<tpagina>();
    page->ID_PAGINA = id;
    page->NOME = printable(nome);
    page->TIPO = group.TIPO;
    page->group = &group;
    ensureHeaderField(program, *page);
    tpagina* added = page.get();
    group.pages.push_back(std::move(page));
    // The page counter rises only after the page is in its group.
    ++program.QTDEPAGINAS;
    return added;
}

bool removePage(tprog_ihm& program, tpagina& page) {
    tgrupo* group = page.group;
    // A page that belongs to no group, such as a `copyPage` result, is refused.
    if (group == nullptr) {
        return false;
    }
    const std::size_t index = indexOf(group->pages, &page);
    if (index == 0 || index >= group->pages.size()) {
        return false;
    }
    // With no group given, only the groups that this page calls lose their `CHAMADOPOR`; its
    // fields are destroyed with it, and their numbers stay used.
    clearPointersInto(program, nullptr, {&page});
    --program.QTDEPAGINAS;
    group->pages.erase(group->pages.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool movePage(tprog_ihm& program, tpagina& page, tgrupo& target, std::size_t index) {
    tgrupo* group = page.group;
    GroupList l{};
    std::size_t at = 0;
    if (group == nullptr || !locateGroup(program, target, l, at)) {
        return false;
    }
    const std::size_t from = indexOf(group->pages, &page);
    if (from == 0 || from >= group->pages.size()) {
        return false;
    }
    ensureHeaderPage(target);
    // Inside the same group the page is erased before it is inserted, so the bound is one lower:
    // header plus three pages gives limit 3, the last place.
    const std::size_t limit = target.pages.size() - (group == &target ? 1 : 0);
    if (index == 0 || index > limit) {
        return false;
    }
    auto moved = std::move(group->pages[from]);
    group->pages.erase(group->pages.begin() + static_cast<std::ptrdiff_t>(from));
    // The page keeps its `LINK_OP1`/`LINK_OP2` and any `CHAMADOPOR` pointing at it, since the page
    // object itself does not move.
    moved->group = &target;
    target.pages.insert(target.pages.begin() + static_cast<std::ptrdiff_t>(index),
                        std::move(moved));
    return true;
}

std::unique_ptr<tpagina> copyPage(const tpagina& page) {
    // The copy has a null `group` and null links; fields are member-wise copies, so IDs and texts
    // are shared with the originals and only `page` is reset.
    auto copy = std::make_unique<tpagina>();
    copy->TEXTO = page.TEXTO;
    copy->QTDE_CAMPOS = page.QTDE_CAMPOS;
    copy->ID_PAGINA = page.ID_PAGINA;
    copy->TIPO = page.TIPO;
    copy->BARGRAPH = page.BARGRAPH;
    copy->ENDALARME = page.ENDALARME;
    copy->NOME = page.NOME;
    copy->DESCRICAO = page.DESCRICAO;
    copy->NIVSEN = page.NIVSEN;
    for (const auto& f : page.fields) {
        auto field = std::make_unique<tcampo>(*f);
        field->page = copy.get();
        copy->fields.push_back(std::move(field));
    }
    return copy;
}

tcampo* appendField(tprog_ihm& program, tpagina& page) {
    // Needs two numbers when the page still lacks its header field: one for the header and one for
    // the new field.
    if (!numbersLeft(program, page.fields.empty() ? 2 : 1)) {
        return nullptr;
    }
    ensureHeaderField(program, page);
    auto field = makeField(program, page);
    field->VALMAX = kNewFieldMaximum;
    tcampo* added = field.get();
    page.fields.push_back(std::move(field));
    return added;
}

bool removeField(tcampo& field) {
    tpagina* page = field.page;
    if (page == nullptr) {
        return false;
    }
    const std::size_t index = indexOf(page->fields, &field);
    // The header field (index 0) cannot be removed; `QTDE_CAMPO` stays as it is.
    if (index == 0 || index >= page->fields.size()) {
        return false;
    }
    page->fields.erase(page->fields.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool moveField(tprog_ihm& program, tcampo& field, tpagina& target, std::size_t index) {
    tpagina* page = field.page;
    if (page == nullptr || target.group == nullptr) {
        return false;
    }
    const std::size_t from = indexOf(page->fields, &field);
    if (from == 0 || from >= page->fields.size()) {
        return false;
    }
    // The header field is made before the limit is computed, because it changes `fields.size()`;
    // for an empty target the limit becomes 1.
    if (!ensureHeaderField(program, target)) {
        return false;
    }
    // Within one page the field is erased before it is inserted, so the last valid index is one
    // lower.
    const std::size_t limit = target.fields.size() - (page == &target ? 1 : 0);
    if (index == 0 || index > limit) {
        return false;
    }
    auto moved = std::move(page->fields[from]);
    page->fields.erase(page->fields.begin() + static_cast<std::ptrdiff_t>(from));
    moved->page = &target;
    target.fields.insert(target.fields.begin() + static_cast<std::ptrdiff_t>(index),
                         std::move(moved));
    return true;
}

bool linkKey(tprog_ihm& program, tpagina& page, int key, tgrupo* target) {
    if (key != 1 && key != 2) {
        return false;
    }
    // A reference to the chosen key's pointer, so the rest of the function writes either key the
    // same way.
    tgrupo*& link = key == 1 ? page.LINK_OP1 : page.LINK_OP2;
    if (target != nullptr) {
        GroupList l{};
        std::size_t index = 0;
        if (!locateGroup(program, *target, l, index) || index == 0) {
            return false;
        }
        // Relinking the same group succeeds at once; otherwise the single-caller test below would
        // refuse it, since its caller is this page.
        if (link == target) {
            return true;
        }
        // A group called from the other key of this same page is refused too.
        if (target->CHAMADOPOR != nullptr) {
            return false; // a group is called by one link only
        }
    }
    // The old target loses its caller before the key is pointed elsewhere.
    if (link != nullptr) {
        link->CHAMADOPOR = nullptr;
    }
    link = target;
    if (target != nullptr) {
        target->CHAMADOPOR = &page;
    }
    return true;
}

// Index 0 of each group's pages is skipped; header groups are walked all the same.
void forEachPage(tprog_ihm& program, const std::function<void(tpagina&)>& visit) {
    for (auto& list : program.lists) {
        for (auto& g : list) {
            for (std::size_t i = 1; i < g->pages.size(); ++i) {
                visit(*g->pages[i]);
            }
        }
    }
}

void forEachPage(const tprog_ihm& program, const std::function<void(const tpagina&)>& visit) {
    for (const auto& list : program.lists) {
        for (const auto& g : list) {
            for (std::size_t i = 1; i < g->pages.size(); ++i) {
                visit(*g->pages[i]);
            }
        }
    }
}

void forEachField(tprog_ihm& program, const std::function<void(tcampo&)>& visit) {
    forEachPage(program, [&](tpagina& p) {
        // Each page's header field is skipped.
        for (std::size_t i = 1; i < p.fields.size(); ++i) {
            visit(*p.fields[i]);
        }
    });
}

void forEachField(const tprog_ihm& program, const std::function<void(const tcampo&)>& visit) {
    forEachPage(program, [&](const tpagina& p) {
        for (std::size_t i = 1; i < p.fields.size(); ++i) {
            visit(*p.fields[i]);
        }
    });
}

std::string checkInvariants(const tprog_ihm& program) {
    if (program.name.size() > kProgramNameCapacity) {
        return "program name longer than 70";
    }
    std::unordered_set<const tgrupo*> groups;
    std::unordered_set<const tpagina*> pages;
    std::unordered_set<std::string> names;
    for (const auto& list : program.lists) {
        // Every list needs its header group in front, which `header()` and the index-0 rules rely
        // on.
        if (list.empty() || list.front() == nullptr) {
            return "a group list without its header group";
        }
        for (const auto& g : list) {
            if (g == nullptr) {
                return "an empty group slot";
            }
            if (g->name.size() > kGroupNameCapacity) {
                return "group name longer than 32: " + g->name;
            }
            // Names are compared exactly here, though `appendGroup` already refuses names that
            // differ only in case.
            if (!names.insert(g->name).second) {
                return "two groups named " + g->name;
            }
            groups.insert(g.get());
            for (const auto& p : g->pages) {
                // Each page must point back at the group that owns it.
                if (p == nullptr || p->group != g.get()) {
                    return "a page of group " + g->name + " does not point back at it";
                }
                pages.insert(p.get());
            }
        }
    }
    std::unordered_set<std::int32_t> fieldNumbers;
    std::unordered_map<const tgrupo*, int> callers;
    for (const auto& list : program.lists) {
        for (const auto& g : list) {
            for (const auto& p : g->pages) {
                const std::string where = "page " + p->objectName();
                if (p->TEXTO.size() != kPageTextSize || hasControlBytes(p->TEXTO)) {
                    return where + ": TEXTO is not 64 printable characters";
                }
                if (p->ENDALARME.size() > kAlarmCapacity) {
                    return where + ": ENDALARME longer than 10";
                }
                for (const tgrupo* link : {p->LINK_OP1, p->LINK_OP2}) {
                    if (link == nullptr) {
                        continue;
                    }
                    if (groups.count(link) == 0) {
                        return where + ": a key links to a group in no list";
                    }
                    if (link->CHAMADOPOR != p.get()) {
                        return where + ": the linked group's CHAMADOPOR is another page";
                    }
                    // Counts links over all pages; a second link to one group fails.
                    if (++callers[link] > 1) {
                        return "group " + link->name + " is called by two links";
                    }
                }
                for (const auto& f : p->fields) {
                    if (f == nullptr || f->page != p.get()) {
                        return where + ": a field does not point back at it";
                    }
                    const std::string fw = "field " + std::to_string(f->ID);
                    // Field numbers, header fields included, must be unique and no higher than the
                    // last number given out.
                    if (!fieldNumbers.insert(f->ID).second) {
                        return fw + " is numbered twice";
                    }
                    if (f->ID > program.QTDE_CAMPO) {
                        return fw + " is above QTDE_CAMPO";
                    }
                    if (f->ENDERECO.size() > kAddressCapacity ||
                        f->FORMATO.size() > kFormatCapacity) {
                        return fw + ": ENDERECO or FORMATO too long";
                    }
                    if (f->S.size() > kMaxFieldTexts) {
                        return fw + ": more than 301 texts";
                    }
                    for (const auto& s : f->S) {
                        if (s.size() > kFieldTextCapacity) {
                            return fw + ": a text longer than 16";
                        }
                    }
                }
            }
        }
    }
    for (const auto& list : program.lists) {
        for (const auto& g : list) {
            // Checks the other direction: each caller must be a live page whose OP1 or OP2 leads
            // back to the group.
            const tpagina* caller = g->CHAMADOPOR;
            if (caller == nullptr) {
                continue;
            }
            if (pages.count(caller) == 0) {
                return "group " + g->name + ": CHAMADOPOR is a page in no group";
            }
            if (caller->LINK_OP1 != g.get() && caller->LINK_OP2 != g.get()) {
                return "group " + g->name + ": CHAMADOPOR does not link to it";
            }
        }
    }
    if (program.GRUPOMESTRE != nullptr) {
        const auto& nav = program.list(GroupList::Navigation);
        // The master must be a user group of the navigation list, not its header.
        const std::size_t i = indexOf(nav, program.GRUPOMESTRE);
        if (i == 0 || i >= nav.size()) {
            return "the master group is not a navigation group";
        }
    }
    if (program.groupCount != static_cast<std::int32_t>(userGroupCount(program))) {
        return "the group count is not the number of groups";
    }
    return {};
}

} // namespace velmora::hmi
