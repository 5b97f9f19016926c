/*
 * Holds the editing logic of the HMI page program and the rules the view needs to draw it. It
 * builds the tree of the three group lists, the panel geometry and the cells a field covers on the
 * display grid. HmiEditor answers each user action with an HmiViewUpdate that tells the view what
 * to rebuild, show, close or select. Most actions find their target through the tree selection in
 * `selection_`. The editor also keeps the open page `current_`, a frame of that page taken when it
 * was opened (`opening_`), the selected field, the armed field kind and the text cursor. Leaving a
 * page compares its frame with `opening_` to report changes. Group and page vectors are read from
 * index 1; index 0 is never a user entry, and an index of 0 means not found.
 */
#include "core/hmi/editor.h"

#include "core/hmi/page_dialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

namespace velmora::hmi {

namespace {

// Each byte goes to toupper as unsigned char, because toupper is undefined for negative values
// other than EOF.
std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && upperAscii(a) == upperAscii(b);
}

// Starts from Navigation; that is the answer when locateGroup does not set the list.
GroupList listOf(const tprog_ihm& program, const tgrupo& group) {
    GroupList l = GroupList::Navigation;
    std::size_t at = 0;
    locateGroup(program, group, l, at);
    return l;
}

PageDialogMode modeOf(GroupList l) {
    switch (l) {
    case GroupList::Event:
        return PageDialogMode::Event;
    case GroupList::Alarm:
        return PageDialogMode::Alarm;
    default:
        return PageDialogMode::Navigation;
    }
}

// Compares addresses to skip `self`; with nullptr every page counts.
bool pageNumberUsed(const tprog_ihm& program, std::int32_t id, const tpagina* self) {
    bool used = false;
    forEachPage(program,
                [&](const tpagina& p) { used = used || (&p != self && p.ID_PAGINA == id); });
    return used;
}

// TIPO 3 and 4 are the load and save pages recipePages creates.
bool isRecipePage(const tpagina& page) {
    return page.TIPO == 3 || page.TIPO == 4;
}

// Whether some page calls `group` through OP1 or OP2.
bool called(const tgrupo& group) {
    return group.CHAMADOPOR != nullptr;
}

// Searches from index 1, so 0 is returned both for the unused slot and for a page outside the
// group.
std::size_t indexOfPage(const tgrupo& group, const tpagina* page) {
    for (std::size_t i = 1; i < group.pages.size(); ++i) {
        if (group.pages[i].get() == page) {
            return i;
        }
    }
    return 0;
}

// 0 when the group is null or not found in any list.
std::size_t indexOfGroup(const tprog_ihm& program, const tgrupo* group) {
    GroupList l{};
    std::size_t at = 0;
    return group != nullptr && locateGroup(program, *group, l, at) ? at : 0;
}

std::string messageText(const HmiEnv& env, int n, std::string_view args = {}) {
    return env.language.text(n, args);
}

} // namespace

// ---- Tree ----

std::vector<TreeNode> treeNodes(tprog_ihm& program, const Language& language) {
    // The three roots always appear in this order, whether or not their lists hold groups.
    static constexpr std::array<std::pair<GroupList, int>, 3> roots = {
        std::pair{GroupList::Navigation, kMsgRootNavigation},
        std::pair{GroupList::Event, kMsgRootEvent}, std::pair{GroupList::Alarm, kMsgRootAlarm}};
    std::vector<TreeNode> out;
    for (const auto& [l, msg] : roots) {
        TreeNode root;
        root.kind = NodeKind::Root;
        root.icon = NodeIcon::Root;
        root.list = l;
        root.text = language.text(msg);
        auto& groups = program.list(l);
        for (std::size_t g = 1; g < groups.size(); ++g) {
            tgrupo* group = groups[g].get();
            TreeNode gn;
            gn.kind = NodeKind::Group;
            gn.list = l;
            gn.group = group;
            gn.icon = l == GroupList::Navigation ? NodeIcon::NavigationGroup
                      : l == GroupList::Event    ? NodeIcon::EventGroup
                                                 : NodeIcon::AlarmGroup;
            // The master group is marked in its tree text, so changing the master needs a tree
            // rebuild.
            gn.text = group->name + (program.GRUPOMESTRE == group ? " (Mestre)" : "");
            for (std::size_t p = 1; p < group->pages.size(); ++p) {
                tpagina* page = group->pages[p].get();
                TreeNode pn;
                pn.kind = NodeKind::Page;
                pn.list = l;
                pn.group = group;
                pn.page = page;
                // Page nodes read "name (number)"; recipe pages keep their icon in any list.
                pn.text = page->NOME + " (" + std::to_string(page->ID_PAGINA) + ")";
                if (isRecipePage(*page)) {
                    pn.icon = NodeIcon::RecipePage;
                } else if (l == GroupList::Navigation) {
                    pn.icon =
                        page->BARGRAPH != 0 ? NodeIcon::BargraphPage : NodeIcon::NavigationPage;
                } else {
                    pn.icon = l == GroupList::Event ? NodeIcon::EventPage : NodeIcon::AlarmPage;
                }
                gn.children.push_back(std::move(pn));
            }
            root.children.push_back(std::move(gn));
        }
        out.push_back(std::move(root));
    }
    return out;
}

// ---- Geometry ----

PanelGeometry panelGeometry(int areaWidth, int areaHeight) {
    PanelGeometry g;
    // The panel picture keeps height at 1.24 times its width and first tries 98% of the area
    // height. For an 800x600 area: h = 588, w = 474.2, which fits, so the picture is at (163, 6)
    // with size 474x588. Only when that width is too wide is the width set to 98% of the area and
    // the height derived from the area width.
    double h = 0.98 * areaHeight;
    double w = h / 1.24;
    if (w > areaWidth) {
        w = 0.98 * areaWidth;
        h = 1.24 * areaWidth;
    }
    const auto r = [](double v) { return static_cast<int>(std::lround(v)); };
    g.picture = {r((areaWidth - w) / 2), r((areaHeight - h) / 2), r(w), r(h)};
    // Column width follows the picture width, while row height follows the whole area height.
    g.columnWidth = r(0.03 * w);
    g.rowHeight = r(0.042 * areaHeight);
    const auto at = [&](double left, double top, double width, double height) {
        return Rect{g.picture.x + r(left), g.picture.y + r(top), r(width), r(height)};
    };
    g.dados = at(0, 0, 0.6 * w, 0.1 * h);
    // The display box is sized from the cell metrics: 16 columns each one pixel wider than a
    // column, plus 4, and 4 rows plus 7, placed at a fixed fraction of the picture.
    g.display = Rect{g.picture.x + r(0.255 * w), g.picture.y + r(0.135 * h),
                     16 * (g.columnWidth + 1) + 4, 4 * g.rowHeight + 7};
    g.op1 = at(0.063 * w, 0.561 * h, 0.074 * w, 0.087 * h);
    g.op2 = at(0.308 * w, 0.561 * h, 0.074 * w, 0.087 * h);
    g.up = at(0.18 * w, 0.51 * h, 0.098 * w, 0.076 * h);
    g.down = at(0.18 * w, 0.617 * h, 0.098 * w, 0.076 * h);
    g.cbop1 = at(0, 0.38 * h, 0.5 * w, 0.044 * h);
    g.cbop2 = at(0.5 * w, 0.38 * h, 0.5 * w, 0.044 * h);
    g.gridFont = r(0.6 * g.rowHeight);
    g.listFont = r(0.55 * g.cbop1.h);
    return g;
}

// ---- Cells ----

std::pair<int, int> fieldSpan(const tcampo& field) {
    // The start is clamped into the grid. A bargraph always takes its whole row from the row's
    // first cell. Any other field is cut at its row end, so a field starting two cells before the
    // row end with TAMANHO 5 gets length 2, and a negative size gets 0.
    const int start = std::clamp(field.INICIO, 0, kDisplayCells - 1);
    if (field.TIPO == kFieldBargraph) {
        return {start - start % kDisplayColumns, kDisplayColumns};
    }
    const int rowEnd = start - start % kDisplayColumns + kDisplayColumns;
    return {start, std::clamp(field.TAMANHO, 0, rowEnd - start)};
}

// `except` lets a field being moved ignore the cells it covers itself.
std::array<bool, kDisplayCells> coveredCells(const tpagina& page, const tcampo* except) {
    std::array<bool, kDisplayCells> covered{};
    for (std::size_t i = 1; i < page.fields.size(); ++i) {
        const tcampo* f = page.fields[i].get();
        if (f == except) {
            continue;
        }
        const auto [start, len] = fieldSpan(*f);
        for (int c = start; c < start + len; ++c) {
            covered[static_cast<std::size_t>(c)] = true;
        }
    }
    return covered;
}

// Slot 0 (nullptr) is the no-link choice. The candidates are navigation groups that no page calls,
// that are not the master and that are not the page's own group. A linked group is called, so the
// filter drops it; it is appended last and marked selected so the list shows it.
KeyChoices keyChoices(const tprog_ihm& program, const tpagina& page, int key) {
    KeyChoices out;
    out.groups.push_back(nullptr);
    tgrupo* linked = key == 1 ? page.LINK_OP1 : page.LINK_OP2;
    const auto& nav = program.list(GroupList::Navigation);
    for (std::size_t g = 1; g < nav.size(); ++g) {
        tgrupo* group = nav[g].get();
        if (!called(*group) && group != program.GRUPOMESTRE && group != page.group) {
            out.groups.push_back(group);
        }
    }
    if (linked != nullptr) {
        out.groups.push_back(linked);
        out.selected = static_cast<int>(out.groups.size()) - 1;
    }
    return out;
}

// The checks run in order: empty, then control characters (0 to 31 and 127), then length against
// kGroupNameCapacity, then the reserved "NIL". Last comes a case-insensitive match against every
// group in every list except `self`. An empty name is thus refused before the length test.
int groupNameRefusal(const tprog_ihm& program, std::string_view name, const tgrupo* self) {
    if (name.empty()) {
        return kMsgGroupNameEmpty;
    }
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; })) {
        return kMsgGroupNameControl;
    }
    if (name.size() > kGroupNameCapacity) {
        return kMsgGroupNameLong;
    }
    if (sameIgnoringCase(name, "NIL")) {
        return kMsgGroupNameTaken;
    }
    for (const auto& list : program.lists) {
        for (const auto& g : list) {
            if (g.get() != self && sameIgnoringCase(g->name, name)) {
                return kMsgGroupNameTaken;
            }
        }
    }
    return 0;
}

// The lowest positive number no page uses; each candidate scans the whole program.
std::int32_t freePageNumber(const tprog_ihm& program) {
    std::int32_t n = 1;
    while (pageNumberUsed(program, n, nullptr)) {
        ++n;
    }
    return n;
}

// ---- State ----

HmiViewUpdate HmiEditor::programReplaced() {
    current_ = nullptr;
    selection_ = {};
    selectedField_ = 0;
    armed_ = ArmedField::None;
    cursor_ = 0;
    opening_ = {};
    HmiViewUpdate u;
    u.rebuildTree = true;
    u.closePage = true;
    return u;
}

// Rebuilds the page image and compares its frame with the one taken when the page was opened.
bool HmiEditor::currentPageChanged(const ImageContext& image) const {
    if (current_ == nullptr) {
        return false;
    }
    return framePage(ImagemPagina(current_, image)) != opening_;
}

// Only reports a change; the caller decides whether the page stays open.
void HmiEditor::leave(HmiEnv& env, HmiViewUpdate& u) {
    if (current_ != nullptr && currentPageChanged(env.image)) {
        u.modified = true;
    }
}

// `leave` runs before `current_` changes, so edits to the page being left are still reported. The
// new page's frame becomes the reference for its own later changes.
HmiViewUpdate HmiEditor::makeCurrent(HmiEnv& env, tpagina* page) {
    HmiViewUpdate u;
    leave(env, u);
    current_ = page;
    selectedField_ = 0;
    armed_ = ArmedField::None;
    cursor_ = 0;
    if (page == nullptr) {
        opening_ = {};
        u.closePage = true;
        return u;
    }
    opening_ = framePage(ImagemPagina(page, env.image));
    u.showPage = true;
    return u;
}

// Selecting a root or group node closes any open page; selecting a page node opens it.
HmiViewUpdate HmiEditor::select(HmiEnv& env, const TreeSelection& node) {
    HmiViewUpdate u;
    switch (node.kind) {
    case NodeKind::Root:
    case NodeKind::Group:
        u = makeCurrent(env, nullptr);
        break;
    case NodeKind::Page:
        u = makeCurrent(env, node.page);
        break;
    }
    selection_ = node;
    return u;
}

// A page without a group cannot be placed in the tree and is ignored. The selection is built from
// the page's group so the tree follows a jump made from the panel keys.
HmiViewUpdate HmiEditor::showPage(HmiEnv& env, tpagina* page) {
    if (page == nullptr || page->group == nullptr) {
        return {};
    }
    HmiViewUpdate u = makeCurrent(env, page);
    selection_ = {NodeKind::Page, listOf(env.program, *page->group), page->group, page};
    u.select = selection_;
    return u;
}

// ---- Groups ----

HmiViewUpdate HmiEditor::newGroup(HmiEnv& env) {
    // Only a root node can take a new group, into the list it stands for. The prompt repeats until
    // a name passes or the user cancels. The answer is upper-cased and also held to
    // kNewGroupNameMax. A taken name clears the prompt; other refusals show the typed text again.
    if (selection_.kind != NodeKind::Root) {
        return {};
    }
    std::string name;
    for (;;) {
        auto answer = env.prompts.input(messageText(env, kMsgNewGroupCaption),
                                        messageText(env, kMsgNewGroupPrompt), name);
        if (!answer) {
            return {};
        }
        name = upperAscii(*answer);
        int refusal = groupNameRefusal(env.program, name, nullptr);
        if (refusal == 0 && name.size() > kNewGroupNameMax) {
            refusal = kMsgGroupNameLong;
        }
        if (refusal == 0) {
            break;
        }
        env.prompts.information(messageText(env, refusal));
        if (refusal == kMsgGroupNameTaken) {
            name.clear();
        }
    }
    const GroupList l = selection_.list;
    // List sizes count slot 0, so more than one entry means a user group already existed. In that
    // case appendGroup's change to the master is undone.
    const bool navHadGroups = env.program.list(GroupList::Navigation).size() > 1;
    tgrupo* master = env.program.GRUPOMESTRE;
    tgrupo* group = appendGroup(env.program, l, name);
    if (group == nullptr) {
        return {};
    }
    if (navHadGroups) {
        env.program.GRUPOMESTRE = master; // only the first navigation group becomes master
    }
    HmiViewUpdate u = makeCurrent(env, nullptr);
    selection_ = {NodeKind::Group, l, group, nullptr};
    u.rebuildTree = true;
    u.modified = true;
    u.select = selection_;
    return u;
}

HmiViewUpdate HmiEditor::deleteGroup(HmiEnv& env, const std::string& nodeText) {
    tgrupo* group = selection_.kind == NodeKind::Group ? selection_.group : nullptr;
    // A group that is not in the program gives index 0 and is refused.
    if (group == nullptr || indexOfGroup(env.program, group) == 0) {
        return {};
    }
    if (!env.prompts.confirm(messageText(env, kMsgDeleteGroup, joinArguments({nodeText})))) {
        return {};
    }
    HmiViewUpdate u;
    // The open page is closed before the removal when it belongs to the group, so `current_` never
    // names a page of a removed group.
    if (current_ != nullptr && current_->group == group) {
        leave(env, u);
        current_ = nullptr;
        opening_ = {};
        selectedField_ = 0;
        u.closePage = true;
    }
    const GroupList l = selection_.list;
    // When removal fails, the close-page part of the update is still returned.
    if (!removeGroup(env.program, *group)) {
        return u;
    }
    selection_ = {NodeKind::Root, l, nullptr, nullptr};
    u.rebuildTree = true;
    u.modified = true;
    u.select = selection_;
    return u;
}

HmiViewUpdate HmiEditor::renameGroup(HmiEnv& env) {
    tgrupo* group = selection_.kind == NodeKind::Group ? selection_.group : nullptr;
    if (group == nullptr) {
        return {};
    }
    auto answer = env.prompts.input(messageText(env, kMsgRenameCaption),
                                    messageText(env, kMsgRenamePrompt), group->name);
    // An unchanged or cancelled answer does nothing. The refusal check skips the group itself, so
    // only the case of the name can change.
    if (!answer || *answer == group->name) {
        return {};
    }
    const int refusal = groupNameRefusal(env.program, *answer, group);
    if (refusal != 0) {
        env.prompts.information(messageText(env, refusal));
        return {};
    }
    group->name = *answer;
    // The page in the group's first slot is renamed after the group.
    if (!group->pages.empty()) {
        group->pages.front()->NOME = "hp" + *answer;
    }
    HmiViewUpdate u;
    u.rebuildTree = true;
    u.modified = true;
    u.select = selection_;
    return u;
}

HmiViewUpdate HmiEditor::masterGroup(HmiEnv& env) {
    tgrupo* group = selection_.kind == NodeKind::Group ? selection_.group : nullptr;
    // Only a navigation group that no page calls and that is not already master can become master.
    if (group == nullptr || selection_.list != GroupList::Navigation || called(*group) ||
        env.program.GRUPOMESTRE == group) {
        return {};
    }
    env.program.GRUPOMESTRE = group;
    HmiViewUpdate u;
    u.rebuildTree = true;
    u.modified = true;
    u.select = selection_;
    return u;
}

// ---- Pages ----

namespace {

// The page dialog until it is cancelled or accepts a number no other page than `self` has;
// a number in use is said and the dialog shown again with what was typed.
std::optional<PageDialogValues> askPageValues(HmiEnv& env, PageDialogRequest request,
                                              const tpagina* self) {
    for (;;) {
        std::optional<PageDialogValues> values = env.dialogs.editPage(request);
        if (!values || !pageNumberUsed(env.program, values->numero, self)) {
            return values;
        }
        env.prompts.information(messageText(env, kMsgPageNumberTaken));
        request.nome = values->nome;
        request.descricao = values->descricao;
        request.numero = values->numero;
        request.nivel = values->nivel;
        request.endereco = values->endereco;
    }
}

} // namespace

// The dialog proposes the lowest free number. The new page is appended to the selected group,
// opened and selected in the rebuilt tree.
HmiViewUpdate HmiEditor::newPage(HmiEnv& env) {
    tgrupo* group = selection_.kind == NodeKind::Group ? selection_.group : nullptr;
    if (group == nullptr) {
        return {};
    }
    PageDialogRequest request;
    request.mode = modeOf(selection_.list);
    request.numero = freePageNumber(env.program);
    const std::optional<PageDialogValues> values = askPageValues(env, request, nullptr);
    if (!values) {
        return {};
    }
    tpagina* page = appendPage(env.program, *group, values->numero, values->nome);
    if (page == nullptr) {
        return {};
    }
    page->DESCRICAO = values->descricao;
    page->setEndAlarme(values->endereco);
    page->NIVSEN = static_cast<std::uint8_t>(values->nivel);
    HmiViewUpdate u = showPage(env, page);
    u.rebuildTree = true;
    u.modified = true;
    return u;
}

HmiViewUpdate HmiEditor::editPage(HmiEnv& env) {
    tpagina* page = selection_.kind == NodeKind::Page ? selection_.page : nullptr;
    if (page == nullptr) {
        return {};
    }
    PageDialogRequest request;
    request.mode = modeOf(selection_.list);
    request.nome = page->NOME;
    request.descricao = page->DESCRICAO;
    request.numero = page->ID_PAGINA;
    request.nivel = page->NIVSEN;
    // The level can be edited only while neither key is linked, matching linkKey, which clears the
    // level when a key gets a target.
    request.nivelEnabled = page->LINK_OP1 == nullptr && page->LINK_OP2 == nullptr;
    request.endereco = page->ENDALARME;
    request.previousName = page->NOME;
    const std::optional<PageDialogValues> values = askPageValues(env, request, page);
    if (!values) {
        return {};
    }
    HmiViewUpdate u;
    // An accepted dialog that changed nothing gives an empty update, so the program is not marked
    // modified.
    const bool changed = values->nome != page->NOME || values->descricao != page->DESCRICAO ||
                         values->numero != page->ID_PAGINA || values->nivel != page->NIVSEN ||
                         values->endereco != page->ENDALARME;
    if (!changed) {
        return u;
    }
    page->NOME = values->nome;
    page->DESCRICAO = values->descricao;
    page->ID_PAGINA = values->numero;
    page->NIVSEN = static_cast<std::uint8_t>(values->nivel);
    page->setEndAlarme(values->endereco);
    u.rebuildTree = true;
    u.modified = true;
    u.select = selection_;
    // The panel is redrawn only when the edited page is the open one.
    u.showPage = current_ == page;
    return u;
}

HmiViewUpdate HmiEditor::deletePage(HmiEnv& env, const std::string& nodeText) {
    tpagina* page = selection_.kind == NodeKind::Page ? selection_.page : nullptr;
    if (page == nullptr) {
        return {};
    }
    if (!env.prompts.confirm(messageText(env, kMsgDeletePage, joinArguments({nodeText})))) {
        return {};
    }
    tgrupo* group = page->group;
    const GroupList l = selection_.list;
    HmiViewUpdate u;
    // Changes are reported only when the deleted page is the open one, but `current_` is cleared
    // in every case before removal.
    if (current_ == page) {
        leave(env, u);
    }
    current_ = nullptr;
    opening_ = {};
    selectedField_ = 0;
    if (!removePage(env.program, *page)) {
        return u;
    }
    selection_ = {NodeKind::Group, l, group, nullptr};
    u.closePage = true;
    u.rebuildTree = true;
    u.modified = true;
    u.select = selection_;
    return u;
}

// `step` moves the selected group or page by that many places. For example, a group at index 2
// with step -1 goes to 1, while one at 1 cannot go to 0. Targets outside 1 to the user count, and
// failed moves, give an empty update.
HmiViewUpdate HmiEditor::move(HmiEnv& env, int step) {
    HmiViewUpdate u;
    if (selection_.kind == NodeKind::Group && selection_.group != nullptr) {
        const std::size_t at = indexOfGroup(env.program, selection_.group);
        const std::size_t users = env.program.list(selection_.list).size() - 1;
        const long to = static_cast<long>(at) + step;
        if (at == 0 || to < 1 || to > static_cast<long>(users) ||
            !moveGroup(env.program, *selection_.group, static_cast<std::size_t>(to))) {
            return u;
        }
    } else if (selection_.kind == NodeKind::Page && selection_.page != nullptr) {
        tgrupo* group = selection_.page->group;
        const std::size_t at = indexOfPage(*group, selection_.page);
        const long to = static_cast<long>(at) + step;
        if (at == 0 || to < 1 || to > static_cast<long>(group->userPageCount()) ||
            !movePage(env.program, *selection_.page, *group, static_cast<std::size_t>(to))) {
            return u;
        }
    } else {
        return u;
    }
    u.rebuildTree = true;
    u.modified = true;
    u.select = selection_;
    return u;
}

// Refuses when any navigation page already has TIPO 3. Both names come from the language table and
// must pass groupNameRefusal. Then a navigation group is made for each name, with one page: TIPO 3
// for load, then 4 for save. Each page gets a four-cell edit field at cell 54 with format "####"
// and address "%RC1". Stops at the first group that cannot be added.
HmiViewUpdate HmiEditor::recipePages(HmiEnv& env) {
    bool there = false;
    for (const auto& g : env.program.list(GroupList::Navigation)) {
        for (std::size_t p = 1; p < g->pages.size(); ++p) {
            there = there || g->pages[p]->TIPO == 3;
        }
    }
    if (there) {
        env.prompts.information(messageText(env, kMsgRecipesThere));
        return {};
    }
    const std::string load = messageText(env, kMsgRecipeLoad);
    const std::string save = messageText(env, kMsgRecipeSave);
    for (const std::string& name : {load, save}) {
        if (groupNameRefusal(env.program, name, nullptr) != 0) {
            env.prompts.information(messageText(env, kMsgGroupNameTaken));
            return {};
        }
    }
    const bool navHadGroups = env.program.list(GroupList::Navigation).size() > 1;
    tgrupo* master = env.program.GRUPOMESTRE;
    HmiViewUpdate u;
    std::uint8_t tipo = 3;
    for (const std::string& name : {load, save}) {
        tgrupo* group = appendGroup(env.program, GroupList::Navigation, name);
        if (group == nullptr) {
            break;
        }
        tpagina* page = appendPage(env.program, *group, freePageNumber(env.program), name);
        if (page != nullptr) {
            page->TIPO = tipo;
            tcampo* field = appendField(env.program, *page);
            if (field != nullptr) {
                field->TIPO = kFieldEdit;
                field->INICIO = 54;
                field->TAMANHO = 4;
                field->setFormato("####");
                field->setEndereco("%RC1");
            }
            page->QTDE_CAMPOS = static_cast<std::int32_t>(page->userFieldCount());
        }
        // The type advances even when the page could not be added, so the save page always gets
        // TIPO 4.
        ++tipo;
        u.modified = true;
    }
    if (navHadGroups) {
        env.program.GRUPOMESTRE = master;
    }
    // The tree is rebuilt only when at least one group was added.
    u.rebuildTree = u.modified;
    u.select = selection_;
    return u;
}

// The clipboard holds a copy, so later edits to the selected page do not reach it.
HmiViewUpdate HmiEditor::copyPage(HmiEnv&) {
    if (selection_.kind != NodeKind::Page || selection_.page == nullptr) {
        return {};
    }
    clipboard_ = hmi::copyPage(*selection_.page);
    pasteOffered_ = true;
    HmiViewUpdate u;
    u.clipboardFilled = true;
    return u;
}

// The copy is taken before the page is removed. The clipboard is replaced only when removal
// succeeds, so a failed cut keeps the earlier clipboard.
HmiViewUpdate HmiEditor::cutPage(HmiEnv& env) {
    if (selection_.kind != NodeKind::Page || selection_.page == nullptr) {
        return {};
    }
    tpagina* page = selection_.page;
    auto copy = hmi::copyPage(*page);
    tgrupo* group = page->group;
    HmiViewUpdate u;
    if (current_ == page) {
        leave(env, u);
    }
    current_ = nullptr;
    opening_ = {};
    selectedField_ = 0;
    if (!removePage(env.program, *page)) {
        return u;
    }
    clipboard_ = std::move(copy);
    pasteOffered_ = true;
    selection_ = {NodeKind::Group, selection_.list, group, nullptr};
    u.clipboardFilled = true;
    u.closePage = true;
    u.rebuildTree = true;
    u.modified = true;
    u.select = selection_;
    return u;
}

// The target group is the selected group, or the group of the selected page. The page's TIPO must
// equal the target list's value, so a navigation page only goes into navigation groups; recipe
// pages are never pasted.
HmiViewUpdate HmiEditor::pastePage(HmiEnv& env) {
    if (clipboard_ == nullptr || selection_.group == nullptr || selection_.kind == NodeKind::Root) {
        return {};
    }
    tgrupo* group = selection_.kind == NodeKind::Page ? selection_.page->group : selection_.group;
    const tpagina& src = *clipboard_;
    if (src.TIPO != static_cast<std::uint8_t>(listOf(env.program, *group)) || isRecipePage(src)) {
        return {};
    }
    if (src.userFieldCount() > kMaxPageFields) {
        return {};
    }
    std::string nome;
    // Names try the source name with 2, 3, ... appended until no page has it: "Main" becomes
    // "Main2", or "Main3" when "Main2" exists.
    for (int k = 2;; ++k) {
        nome = src.NOME + std::to_string(k);
        bool taken = false;
        forEachPage(env.program, [&](const tpagina& p) { taken = taken || p.NOME == nome; });
        if (!taken) {
            break;
        }
    }
    tpagina* page = appendPage(env.program, *group, freePageNumber(env.program), nome);
    if (page == nullptr) {
        return {};
    }
    page->TIPO = src.TIPO;
    page->BARGRAPH = src.BARGRAPH;
    page->ENDALARME = src.ENDALARME;
    page->TEXTO = src.TEXTO;
    // Fields are copied from index 1, skipping slot 0. Copying stops quietly at the first field
    // that cannot be added, and the count is taken afterwards from what was added.
    for (std::size_t i = 1; i < src.fields.size(); ++i) {
        const tcampo& from = *src.fields[i];
        tcampo* f = appendField(env.program, *page);
        if (f == nullptr) {
            break;
        }
        f->TIPO = from.TIPO;
        f->INICIO = from.INICIO;
        f->TAMANHO = from.TAMANHO;
        f->ENDERECO = from.ENDERECO;
        f->FORMATO = from.FORMATO;
        f->NIVSEN = from.NIVSEN;
        f->VALMAX = from.VALMAX;
        f->VALMIN = from.VALMIN;
        f->S = from.S; // a selector without its texts would show nothing
    }
    page->QTDE_CAMPOS = static_cast<std::int32_t>(page->userFieldCount());
    HmiViewUpdate u = showPage(env, page);
    u.rebuildTree = true;
    u.modified = true;
    return u;
}

// ---- Panel ----

HmiViewUpdate HmiEditor::linkKey(HmiEnv& env, int key, tgrupo* target) {
    // Only keys 1 and 2 of the open page. A null target unlinks without further checks. A target
    // must be among keyChoices, and a page with a non-zero level asks first and drops the level to
    // 0. Declining returns showPage so the view puts the list back.
    tpagina* page = current_;
    if (page == nullptr || (key != 1 && key != 2)) {
        return {};
    }
    tgrupo* linked = key == 1 ? page->LINK_OP1 : page->LINK_OP2;
    if (target == linked) {
        return {};
    }
    if (target != nullptr) {
        const KeyChoices choices = keyChoices(env.program, *page, key);
        if (std::find(choices.groups.begin(), choices.groups.end(), target) ==
            choices.groups.end()) {
            return {};
        }
        if (page->NIVSEN != 0) {
            if (!env.prompts.confirm(messageText(env, kMsgLinkDropsLevel))) {
                HmiViewUpdate u;
                u.showPage = true; // put the list back on the linked group
                return u;
            }
            page->NIVSEN = 0;
        }
    }
    if (!hmi::linkKey(env.program, *page, key, target)) {
        return {};
    }
    HmiViewUpdate u;
    u.showPage = true;
    u.modified = true;
    return u;
}

// Jumps to the first user page (index 1) of the group linked to the key, if it has one.
HmiViewUpdate HmiEditor::keyOp(HmiEnv& env, int key) {
    if (current_ == nullptr) {
        return {};
    }
    tgrupo* g = key == 1 ? current_->LINK_OP1 : current_->LINK_OP2;
    if (g == nullptr || g->userPageCount() == 0) {
        return {};
    }
    return showPage(env, g->pages[1].get());
}

// Up moves to the next higher page index in the same group and stops at the last page.
HmiViewUpdate HmiEditor::keyUp(HmiEnv& env) {
    if (current_ == nullptr) {
        return {};
    }
    tgrupo* g = current_->group;
    const std::size_t at = indexOfPage(*g, current_);
    if (at == 0 || at + 1 >= g->pages.size()) {
        return {};
    }
    return showPage(env, g->pages[at + 1].get());
}

// Down moves to the previous page. From the first page of a called group it returns to the calling
// page, which is how a linked group is left.
HmiViewUpdate HmiEditor::keyDown(HmiEnv& env) {
    if (current_ == nullptr) {
        return {};
    }
    tgrupo* g = current_->group;
    const std::size_t at = indexOfPage(*g, current_);
    if (at > 1) {
        return showPage(env, g->pages[at - 1].get());
    }
    if (at == 1 && g->CHAMADOPOR != nullptr) {
        return showPage(env, g->CHAMADOPOR);
    }
    return {};
}

// ---- Display text ----

namespace {

// Cells the display text cannot take: covered by a field, or row 1 of an alarm page (the
// panel shows the alarm there).
std::array<bool, kDisplayCells> blockedCells(const tpagina& page) {
    auto blocked = coveredCells(page);
    if (page.TIPO == static_cast<std::uint8_t>(GroupList::Alarm)) {
        for (int c = kDisplayColumns; c < 2 * kDisplayColumns; ++c) {
            blocked[static_cast<std::size_t>(c)] = true;
        }
    }
    return blocked;
}

} // namespace

void HmiEditor::setCursor(int cell) {
    if (cell >= 0 && cell < kDisplayCells) {
        cursor_ = cell;
    }
}

// Only printable ASCII from 32 to 126 is typed, and only while no field is selected and the cursor
// cell is free. The cursor then moves to the next free cell, wrapping from the last cell to cell
// 0; when every other cell is blocked it stays put.
HmiViewUpdate HmiEditor::typeChar(HmiEnv&, unsigned char code) {
    if (current_ == nullptr || selectedField_ != 0 || code < 32 || code > 126) {
        return {};
    }
    const auto blocked = blockedCells(*current_);
    if (blocked[static_cast<std::size_t>(cursor_)]) {
        return {};
    }
    current_->TEXTO[static_cast<std::size_t>(cursor_)] = static_cast<char>(code);
    for (int step = 1; step <= kDisplayCells; ++step) {
        const int next = (cursor_ + step) % kDisplayCells;
        if (!blocked[static_cast<std::size_t>(next)]) {
            cursor_ = next;
            break;
        }
    }
    HmiViewUpdate u;
    u.showPage = true;
    u.modified = true;
    return u;
}

// Stops at the first cell of a row; otherwise it blanks the cell left of the cursor and moves onto
// it, unless that cell is blocked.
HmiViewUpdate HmiEditor::backspace(HmiEnv&) {
    if (current_ == nullptr || selectedField_ != 0 || cursor_ % kDisplayColumns == 0) {
        return {};
    }
    const auto blocked = blockedCells(*current_);
    if (blocked[static_cast<std::size_t>(cursor_ - 1)]) {
        return {};
    }
    --cursor_;
    current_->TEXTO[static_cast<std::size_t>(cursor_)] = ' ';
    HmiViewUpdate u;
    u.showPage = true;
    u.modified = true;
    return u;
}

HmiViewUpdate HmiEditor::deleteKey(HmiEnv&) {
    if (current_ == nullptr || selectedField_ != 0 ||
        blockedCells(*current_)[static_cast<std::size_t>(cursor_)]) {
        return {};
    }
    current_->TEXTO[static_cast<std::size_t>(cursor_)] = ' ';
    HmiViewUpdate u;
    u.showPage = true;
    u.modified = true;
    return u;
}

// Arrows never wrap across a row or past rows 0 to 3. A blocked target leaves the cursor where it
// is.
void HmiEditor::cursorArrow(Arrow arrow) {
    if (current_ == nullptr) {
        return;
    }
    const int row = cursor_ / kDisplayColumns;
    const int col = cursor_ % kDisplayColumns;
    int to = -1;
    switch (arrow) {
    case Arrow::Left:
        to = col > 0 ? cursor_ - 1 : -1;
        break;
    case Arrow::Right:
        to = col < kDisplayColumns - 1 ? cursor_ + 1 : -1;
        break;
    case Arrow::Up:
        to = row > 0 ? cursor_ - kDisplayColumns : -1;
        break;
    case Arrow::Down:
        to = row < 3 ? cursor_ + kDisplayColumns : -1;
        break;
    }
    if (to >= 0 && !blockedCells(*current_)[static_cast<std::size_t>(to)]) {
        cursor_ = to;
    }
}

// ---- Fields ----

tcampo* HmiEditor::fieldOfPanel(int panel) const {
    // Panel numbers are field indices from 1 up to the user field count; anything else gives
    // nullptr.
    if (current_ == nullptr || panel < 1 ||
        static_cast<std::size_t>(panel) > current_->userFieldCount()) {
        return nullptr;
    }
    return current_->fields[static_cast<std::size_t>(panel)].get();
}

// Any click clears the field selection. An armed field kind is used once and then disarmed;
// without one the click only moves the cursor. The field count limit is checked before anything is
// added.
HmiViewUpdate HmiEditor::gridClick(HmiEnv& env, int cell) {
    selectedField_ = 0;
    if (current_ == nullptr || cell < 0 || cell >= kDisplayCells) {
        return {};
    }
    const ArmedField armed = armed_;
    armed_ = ArmedField::None;
    if (armed == ArmedField::None) {
        setCursor(cell);
        return {};
    }
    HmiViewUpdate u;
    u.showPage = true;
    if (current_->userFieldCount() >= kMaxPageFields) {
        env.prompts.information(messageText(env, kMsgPageFieldsFull));
        return u;
    }
    int inicio = cell;
    // A bargraph needs its whole row free and always starts at the row's first cell.
    if (armed == ArmedField::Bargraph) {
        const auto covered = coveredCells(*current_);
        const int first = cell - cell % kDisplayColumns;
        if (std::any_of(covered.begin() + first, covered.begin() + first + kDisplayColumns,
                        [](bool b) { return b; })) {
            env.prompts.error(messageText(env, kMsgBargraphRowTaken));
            return u;
        }
        inicio = first;
    }
    tcampo* field = appendField(env.program, *current_);
    if (field == nullptr) {
        return u;
    }
    // Field types are the ArmedField value minus one. The new field starts empty with a 0 to 65535
    // range. The count is taken again whether or not the dialog was accepted.
    field->TIPO = static_cast<std::uint8_t>(static_cast<int>(armed) - 1);
    field->INICIO = inicio;
    field->TAMANHO = 0;
    field->VALMAX = 65535;
    field->VALMIN = 0;
    if (env.dialogs.editField(*current_, *field, true)) {
        u.modified = true;
    }
    current_->QTDE_CAMPOS = static_cast<std::int32_t>(current_->userFieldCount());
    return u;
}

// The first click on a field only selects it; a second click on the same field opens its dialog.
// The change is judged by the page frame and by the selector texts, which are compared separately.
HmiViewUpdate HmiEditor::fieldClick(HmiEnv& env, int panel) {
    tcampo* field = fieldOfPanel(panel);
    if (field == nullptr || isRecipePage(*current_)) {
        return {};
    }
    if (selectedField_ != panel) {
        selectedField_ = panel;
        HmiViewUpdate u;
        u.showPage = true;
        return u;
    }
    HmiViewUpdate u;
    u.showPage = true;
    const PageFrame before = framePage(ImagemPagina(current_, env.image));
    const auto texts = field->S;
    if (env.dialogs.editField(*current_, *field, false) &&
        (framePage(ImagemPagina(current_, env.image)) != before || field->S != texts)) {
        u.modified = true;
    }
    return u;
}

HmiViewUpdate HmiEditor::moveField(HmiEnv& env, Arrow arrow) {
    tcampo* field = fieldOfPanel(selectedField_);
    if (field == nullptr) {
        return {};
    }
    // Other fields' cells are taken with this field left out, so it never blocks its own move.
    const auto covered = coveredCells(*current_, field);
    // Plain names, not a structured binding: the lambda below captures them.
    const std::pair<int, int> span = fieldSpan(*field);
    const int start = span.first;
    const int len = span.second;
    const int row = start / kDisplayColumns;
    const auto freeRun = [&](int from, int onRow) {
        if (from < onRow * kDisplayColumns || from + len > (onRow + 1) * kDisplayColumns) {
            return false;
        }
        for (int c = from; c < from + len; ++c) {
            if (covered[static_cast<std::size_t>(c)]) {
                return false;
            }
        }
        return true;
    };
    int to = -1;
    switch (arrow) {
    case Arrow::Right:
        // Right and Left look for the nearest start in the same row whose whole run is free,
        // skipping over other fields. They say so when there is none.
        for (int c = start + 1; c + len <= (row + 1) * kDisplayColumns; ++c) {
            if (freeRun(c, row)) {
                to = c;
                break;
            }
        }
        if (to < 0) {
            env.prompts.information(messageText(env, kMsgFieldNoRoomRight));
        }
        break;
    case Arrow::Left:
        for (int c = start - 1; c >= row * kDisplayColumns; --c) {
            if (freeRun(c, row)) {
                to = c;
                break;
            }
        }
        if (to < 0) {
            env.prompts.information(messageText(env, kMsgFieldNoRoomLeft));
        }
        break;
    case Arrow::Up:
        // Up and Down shift by one row keeping the column, and need the whole run free on the new
        // row.
        to = row > 0 ? start - kDisplayColumns : -1;
        break;
    case Arrow::Down:
        to = row < 3 ? start + kDisplayColumns : -1;
        break;
    }
    if (to < 0 || to == start) {
        return {};
    }
    if (!freeRun(to, to / kDisplayColumns)) { // Up and Down need every cell free
        return {};
    }
    field->INICIO = to;
    HmiViewUpdate u;
    u.showPage = true;
    u.modified = true;
    return u;
}

// Asks first. After removal the count is taken again and the selection dropped, since panel
// numbers of later fields may change.
HmiViewUpdate HmiEditor::deleteField(HmiEnv& env) {
    tcampo* field = fieldOfPanel(selectedField_);
    if (field == nullptr) {
        return {};
    }
    if (!env.prompts.confirm(messageText(env, kMsgDeleteField))) {
        return {};
    }
    removeField(*field);
    current_->QTDE_CAMPOS = static_cast<std::int32_t>(current_->userFieldCount());
    selectedField_ = 0;
    HmiViewUpdate u;
    u.showPage = true;
    u.modified = true;
    return u;
}

// ---- Enabling ----

std::vector<std::pair<std::string_view, bool>> hmiControlStates(const HmiEditor& editor,
                                                                const tprog_ihm& program) {
    const TreeSelection& s = editor.selection();
    const tpagina* page = editor.currentPage();
    const bool root = s.kind == NodeKind::Root;
    const bool group = s.kind == NodeKind::Group && s.group != nullptr;
    const bool pageNode = s.kind == NodeKind::Page && s.page != nullptr;
    const bool nav = s.list == GroupList::Navigation;
    std::size_t at = 0;
    std::size_t last = 0;
    if (group) {
        at = indexOfGroup(program, s.group);
        last = program.list(s.list).size() - 1;
    } else if (pageNode) {
        at = indexOfPage(*s.page->group, s.page);
        last = s.page->group->userPageCount();
    }
    const bool room = page != nullptr && page->userFieldCount() < kMaxPageFields;
    const bool recipe = page != nullptr && isRecipePage(*page);
    const bool navPage = page != nullptr && page->TIPO == 0;
    const bool canMaster = group && nav && !called(*s.group) && program.GRUPOMESTRE != s.group;
    // The clipboard is read only after pasteOffered holds. Paste is offered when its page type
    // matches the selected node's list, whether the node is a group or a page.
    const bool fits = editor.pasteOffered() && (group || pageNode) &&
                      editor.clipboard()->TIPO == static_cast<std::uint8_t>(s.list);

    struct Row {
        std::string_view name;
        bool enabled;
    };
    const Row rows[] = {
        {"TBNovoGrupo", root},
        {"TBExcluiGrupo", group},
        {"TbNovaPagina", group},
        {"TbExcluiPagina", pageNode},
        {"TbSobe", (group || pageNode) && at > 1},
        {"TbDesce", (group || pageNode) && at != 0 && at < last},
        {"TBCampoEdit", room && navPage},
        {"TbCampoVis", room && !recipe},
        {"TbCampoString", room},
        {"TbCampoSelet", room && navPage},
        {"tbBarGraph", room},
        {"tbReceitas", true},
        {"TBSenha", false},
        {"TbCentro", false},
        {"TbEsquerda", false},
        {"TbDireita", false},
        {"TbCopiar", pageNode},
        {"TbRecortar", pageNode},
        {"TbColar", fits},
        {"miApagarGrupo", group},
        {"miEditarGrupo", group},
        {"miGrupoMestre", canMaster},
        {"miApagarPagina", pageNode},
        {"miEditarPagina", pageNode},
    };
    std::vector<std::pair<std::string_view, bool>> out;
    for (const Row& r : rows) {
        out.emplace_back(r.name, r.enabled);
    }
    return out;
}

} // namespace velmora::hmi
