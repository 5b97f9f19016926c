#pragma once

// The operator-panel editor: the tree of groups and pages, the page shown on the panel
// picture, the display text, the field panels and the OP1/OP2 links. Every command works on
// the program and tells the view what to do; the view only shows.

#include "core/hmi/hmi_image.h"
#include "core/hmi/hmi_program.h"
#include "core/lang/language.h"
#include "core/seams/hmi_dialogs.h"
#include "core/seams/prompts.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::hmi {

inline constexpr std::size_t kMaxPageFields = 8;
inline constexpr std::size_t kNewGroupNameMax = 23;

// Messages of the editor.
inline constexpr int kMsgFieldNoRoomRight = 223;
inline constexpr int kMsgFieldNoRoomLeft = 224;
inline constexpr int kMsgDeleteField = 231;
inline constexpr int kMsgGroupNameLong = 237;
inline constexpr int kMsgGroupNameEmpty = 238;
inline constexpr int kMsgGroupNameTaken = 239;
inline constexpr int kMsgDeleteGroup = 240;
inline constexpr int kMsgPageNumberTaken = 241;
inline constexpr int kMsgDeletePage = 246;
inline constexpr int kMsgBargraphRowTaken = 249;
inline constexpr int kMsgLinkDropsLevel = 251;
inline constexpr int kMsgRecipesThere = 252;
inline constexpr int kMsgRootNavigation = 333;
inline constexpr int kMsgRootAlarm = 334;
inline constexpr int kMsgRootEvent = 335;
inline constexpr int kMsgRenameCaption = 400;
inline constexpr int kMsgRenamePrompt = 401;
inline constexpr int kMsgRecipeSave = 426;
inline constexpr int kMsgRecipeLoad = 427;
inline constexpr int kMsgNewGroupPrompt = 428;
inline constexpr int kMsgNewGroupCaption = 429;
inline constexpr int kMsgLabelPage = 433;
inline constexpr int kMsgLabelGroup = 434;
inline constexpr int kMsgLabelNumber = 435;
inline constexpr int kMsgGroupNameControl = 630;
inline constexpr int kMsgPageFieldsFull = 631;

// ---- The tree ----

enum class NodeKind : std::uint8_t { Root, Group, Page };
enum class NodeIcon : std::uint8_t {
    Root,
    NavigationGroup,
    EventGroup,
    AlarmGroup,
    NavigationPage,
    BargraphPage,
    EventPage,
    AlarmPage,
    RecipePage
};

// One node of the tree with the object it stands for.
struct TreeNode {
    NodeKind kind = NodeKind::Root;
    NodeIcon icon = NodeIcon::Root;
    std::string text;
    GroupList list = GroupList::Navigation;
    tgrupo* group = nullptr; // group nodes and page nodes
    tpagina* page = nullptr; // page nodes
    std::vector<TreeNode> children;
};

// The three roots (messages 333, 335, 334) with their groups and pages.
std::vector<TreeNode> treeNodes(tprog_ihm& program, const Language& language);

// What is selected in the tree; `group`/`page` point at the node's objects.
struct TreeSelection {
    NodeKind kind = NodeKind::Root;
    GroupList list = GroupList::Navigation;
    tgrupo* group = nullptr;
    tpagina* page = nullptr;
    bool operator==(const TreeSelection&) const = default;
};

// What the view must do after a command.
struct HmiViewUpdate {
    bool rebuildTree = false; // build the tree again from treeNodes()
    bool showPage = false;    // draw the current page (text, fields, labels, key lists)
    bool closePage = false;   // hide the panel picture
    bool modified = false;    // the program changed: mark the project modified
    bool clipboardFilled = false;
    std::optional<TreeSelection> select; // the node to select after the rebuild
    bool operator==(const HmiViewUpdate&) const = default;
};

// The field kind armed by an insertion button (the grid's cursor).
enum class ArmedField : std::uint8_t { None, Edit, View, String, Selector, Bargraph };

// What a command needs besides the editor.
struct HmiEnv {
    tprog_ihm& program;
    const Language& language;
    Prompts& prompts;
    HmiDialogs& dialogs;
    ImageContext image;
};

enum class Arrow : std::uint8_t { Left, Right, Up, Down };

// Where the panel's controls go: a pure function of the page area.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};
struct PanelGeometry {
    Rect picture; // ImageIHM, centred in the area
    Rect dados, display, op1, op2, up, down, cbop1, cbop2;
    int columnWidth = 0, rowHeight = 0, gridFont = 0, listFont = 0;
};
PanelGeometry panelGeometry(int areaWidth, int areaHeight);

// The cells 0 ... 63 covered by a page's user fields (a field crossing its row's end is cut
// there; a bargraph covers its row).
std::array<bool, kDisplayCells> coveredCells(const tpagina& page, const tcampo* except = nullptr);
// First and length of the cells a field covers on its row.
std::pair<int, int> fieldSpan(const tcampo& field);

// The groups a key list offers on `page` (nullptr first, standing for "--") and the index of
// the group linked now.
struct KeyChoices {
    std::vector<tgrupo*> groups;
    int selected = 0;
};
KeyChoices keyChoices(const tprog_ihm& program, const tpagina& page, int key);

class HmiEditor {
public:
    // ---- State ----
    tpagina* currentPage() const { return current_; }
    const TreeSelection& selection() const { return selection_; }
    int selectedField() const { return selectedField_; } // 1 ... fields, 0 none
    ArmedField armed() const { return armed_; }
    int cursor() const { return cursor_; }
    const PageFrame& openingImage() const { return opening_; }
    const tpagina* clipboard() const { return clipboard_.get(); }
    bool hasClipboard() const { return clipboard_ != nullptr; }
    // Paste is offered after a copy or cut made since the panel page was last entered.
    bool pasteOffered() const { return pasteOffered_ && clipboard_ != nullptr; }
    // The panel page is entered: paste waits for the next copy or cut.
    void enterPage() { pasteOffered_ = false; }

    // The program was replaced (open, new project, upload): nothing of it is held any more.
    HmiViewUpdate programReplaced();
    // Whether the current page differs from the image taken when it was opened (the whole
    // frame). False when no page is current.
    bool currentPageChanged(const ImageContext& image) const;

    // ---- Tree ----
    HmiViewUpdate select(HmiEnv& env, const TreeSelection& node);

    HmiViewUpdate newGroup(HmiEnv& env);
    HmiViewUpdate deleteGroup(HmiEnv& env, const std::string& nodeText);
    HmiViewUpdate renameGroup(HmiEnv& env);
    HmiViewUpdate masterGroup(HmiEnv& env);
    HmiViewUpdate newPage(HmiEnv& env);
    HmiViewUpdate editPage(HmiEnv& env);
    HmiViewUpdate deletePage(HmiEnv& env, const std::string& nodeText);
    HmiViewUpdate moveUp(HmiEnv& env) { return move(env, -1); }
    HmiViewUpdate moveDown(HmiEnv& env) { return move(env, +1); }
    HmiViewUpdate recipePages(HmiEnv& env);
    HmiViewUpdate copyPage(HmiEnv& env);
    HmiViewUpdate cutPage(HmiEnv& env);
    HmiViewUpdate pastePage(HmiEnv& env);

    // ---- Panel ----
    HmiViewUpdate showPage(HmiEnv& env, tpagina* page);
    HmiViewUpdate linkKey(HmiEnv& env, int key, tgrupo* target);
    HmiViewUpdate keyOp(HmiEnv& env, int key);
    HmiViewUpdate keyUp(HmiEnv& env);
    HmiViewUpdate keyDown(HmiEnv& env);

    // ---- Display and fields ----
    void setCursor(int cell);
    HmiViewUpdate typeChar(HmiEnv& env, unsigned char code);
    HmiViewUpdate backspace(HmiEnv& env);
    HmiViewUpdate deleteKey(HmiEnv& env);
    void cursorArrow(Arrow arrow);
    void arm(ArmedField kind) { armed_ = kind; }
    HmiViewUpdate gridClick(HmiEnv& env, int cell);
    HmiViewUpdate fieldClick(HmiEnv& env, int panel);
    void dropFieldSelection() { selectedField_ = 0; }
    HmiViewUpdate moveField(HmiEnv& env, Arrow arrow);
    HmiViewUpdate deleteField(HmiEnv& env);

private:
    HmiViewUpdate move(HmiEnv& env, int step);
    HmiViewUpdate makeCurrent(HmiEnv& env, tpagina* page);
    void leave(HmiEnv& env, HmiViewUpdate& u);
    tcampo* fieldOfPanel(int panel) const;

    tpagina* current_ = nullptr;
    TreeSelection selection_;
    int selectedField_ = 0;
    ArmedField armed_ = ArmedField::None;
    int cursor_ = 0;
    PageFrame opening_{};
    std::unique_ptr<tpagina> clipboard_;
    bool pasteOffered_ = false;
};

// ---- Enabling ----

// One row per control of the tool bar and the pop-up menu: its objectName and whether it is
// enabled for the editor's state.
std::vector<std::pair<std::string_view, bool>> hmiControlStates(const HmiEditor& editor,
                                                                const tprog_ihm& program);

// Group names: 1 ... 32 characters, none below 32, not "NIL", unique ignoring case over all
// groups (header groups too) except `self`. The message that refuses `name`, or 0.
int groupNameRefusal(const tprog_ihm& program, std::string_view name, const tgrupo* self);

// The smallest page number from 1 up that no page uses.
std::int32_t freePageNumber(const tprog_ihm& program);

} // namespace velmora::hmi
