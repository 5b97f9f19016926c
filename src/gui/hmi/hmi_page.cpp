/*
 * Draws and drives the HMI editor page: a tree of lists, groups and pages, and a painted
 * controller front whose display grid shows the current page's text, coloured panels for its
 * fields and the links of its keys. Nearly every user action becomes a command on the workspace's
 * HmiEditor and goes through run(), which builds an HmiEnv, runs the command and hands the
 * HmiViewUpdate to follow(). follow() marks the project modified, rebuilds the tree, redraws or
 * hides the page, updates the pop-up menu and emits controlsChanged. wire() must come after the
 * window's actions exist, since it finds them by object name.
 */
#include "gui/hmi/hmi_page.h"

#include "core/workspace.h"
#include "gui/adapters/qt_text.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace velmora::gui {

using hmi::ArmedField;
using hmi::HmiEditor;
using hmi::HmiEnv;
using hmi::HmiViewUpdate;
using hmi::NodeIcon;
using hmi::NodeKind;
using hmi::TreeSelection;

namespace {

// Field colours: edit green, view red, string yellow, selector blue, bargraph purple.
struct FieldLook {
    // Background and text colour of a field panel and of an armed-field cursor.
    QColor back;
    QColor text;
};
FieldLook fieldLook(std::uint8_t tipo) {
    static const std::array<FieldLook, 5> looks = {
        FieldLook{QColor(0, 128, 0), Qt::white}, FieldLook{QColor(200, 0, 0), Qt::white},
        FieldLook{QColor(240, 220, 0), Qt::black}, FieldLook{QColor(0, 0, 200), Qt::white},
        FieldLook{QColor(128, 0, 128), Qt::white}};
    // The index is the field's TIPO; any TIPO past the table gets entry 1, the view look.
    return looks[tipo < looks.size() ? tipo : 1];
}

// A small square with the kind's colour and letter: our tree icons.
QIcon nodeIcon(NodeIcon icon) {
    struct Look {
        QColor colour;
        char letter;
    };
    static const std::array<Look, 9> looks = {
        Look{QColor(90, 90, 90), 'R'},  Look{QColor(0, 100, 180), 'N'},
        Look{QColor(200, 120, 0), 'E'}, Look{QColor(190, 0, 0), 'A'},
        Look{QColor(0, 140, 200), 'p'}, Look{QColor(128, 0, 128), 'b'},
        Look{QColor(230, 150, 0), 'e'}, Look{QColor(220, 40, 40), 'a'},
        Look{QColor(0, 150, 90), 'r'}};
    // The icon's value indexes the nine looks directly, so each NodeIcon value must lie inside the
    // table.
    const Look& l = looks[static_cast<std::size_t>(icon)];
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(l.colour);
    p.setPen(l.colour.darker());
    p.drawRoundedRect(1, 1, 14, 14, 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(l.letter)));
    return QIcon(pm);
}

// The grid's cursor while a field kind is armed: an arrow with the kind's colour and letter.
QCursor fieldCursor(ArmedField kind) {
    // letters is indexed by the ArmedField value with a blank at 0, while the colour comes from
    // fieldLook one below; a kind whose value is 1 draws 'E' on fieldLook(0), the green look.
    static const char letters[] = {' ', 'E', 'V', 'S', 'L', 'B'};
    const FieldLook look = fieldLook(static_cast<std::uint8_t>(static_cast<int>(kind) - 1));
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(0, 0);
    arrow.lineTo(0, 12);
    arrow.lineTo(4, 9);
    arrow.lineTo(10, 10);
    arrow.closeSubpath();
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    p.setBrush(look.back);
    p.drawRect(10, 10, 13, 13);
    p.setPen(look.text);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(10, 10, 13, 13), Qt::AlignCenter,
               QString(QChar(letters[static_cast<std::size_t>(kind)])));
    // The hot spot is at 0,0, the tip of the arrow, so clicks land where the arrow points.
    return QCursor(pm, 0, 0);
}

} // namespace

// The panel picture: a controller front with its display window and key pads, drawn here.
class PanelPicture : public QWidget {
public:
    // Paints only; layoutPanel() sets displayRect and keys in picture coordinates before a page is
    // shown.
    explicit PanelPicture(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("ImageIHM"));
    }
    QRect displayRect;
    std::array<QRect, 4> keys{};

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF body = QRectF(rect()).adjusted(1, 1, -1, -1);
        QLinearGradient g(body.topLeft(), body.bottomLeft());
        g.setColorAt(0, QColor(70, 74, 82));
        g.setColorAt(1, QColor(40, 42, 48));
        p.setBrush(g);
        p.setPen(QPen(QColor(20, 20, 20), 2));
        p.drawRoundedRect(body, 14, 14);
        // The display's bezel.
        p.setBrush(QColor(25, 25, 25));
        // The bezel is drawn 8 pixels around displayRect, behind the DisplayGrid child that covers
        // the rectangle itself.
        p.drawRoundedRect(QRectF(displayRect).adjusted(-8, -8, 8, 8), 6, 6);
        // The keys' pads.
        p.setPen(QPen(QColor(15, 15, 15), 1));
        for (const QRect& k : keys) {
            p.setBrush(QColor(90, 95, 105));
            p.drawRoundedRect(QRectF(k).adjusted(-3, -3, 3, 3), 5, 5);
        }
        // The lower key field of the controller.
        const qreal w = width();
        const qreal h = height();
        p.setPen(QColor(120, 125, 135));
        p.setBrush(Qt::NoBrush);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                p.drawRoundedRect(
                    QRectF(0.5 * w + c * 0.11 * w, 0.52 * h + r * 0.07 * h, 0.08 * w, 0.05 * h), 4,
                    4);
            }
        }
        p.setPen(QColor(210, 210, 215));
        QFont f = font();
        f.setPixelSize(std::max(8, static_cast<int>(0.03 * h)));
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0.85 * h, w, 0.08 * h), Qt::AlignCenter, QStringLiteral("DRUMVALE"));
    }
};

// The 16 x 4 display grid: draws TEXTO and the cursor, takes clicks and keys.
class DisplayGrid : public QWidget {
public:
    // StrongFocus lets the grid take the focus by click and by Tab, so it receives the editing
    // keys.
    explicit DisplayGrid(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("SGDisplay"));
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(false);
    }
    // Callbacks set by HmiPage; page may return null, and then only empty cells are painted.
    std::function<const hmi::tpagina*()> page;
    std::function<int()> cursor;
    std::function<void(int)> clicked;
    std::function<bool(QKeyEvent*)> key;
    int cellWidth = 12;
    int cellHeight = 20;

    // Cells run row by row from a 2-pixel margin, each with a 1-pixel gap; with 16 columns and the
    // default 12 x 20 cells, cell 17 is row 1, column 1, at x = 2 + 13 = 15, y = 2 + 21 = 23.
    QRect cellRect(int cell) const {
        const int col = cell % hmi::kDisplayColumns;
        const int row = cell / hmi::kDisplayColumns;
        return QRect(2 + col * (cellWidth + 1), 2 + row * (cellHeight + 1), cellWidth, cellHeight);
    }
    int cellAt(QPoint pos) const {
        const int col = (pos.x() - 2) / (cellWidth + 1);
        const int row = (pos.y() - 2) / (cellHeight + 1);
        // The x and y below 2 are checked on their own, because integer division rounds toward
        // zero: x = 1 would otherwise give column 0.
        if (pos.x() < 2 || pos.y() < 2 || col >= hmi::kDisplayColumns || row >= 4) {
            return -1;
        }
        return row * hmi::kDisplayColumns + col;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(30, 60, 30));
        const hmi::tpagina* pg = page ? page() : nullptr;
        QFont f(QStringLiteral("Monospace"));
        f.setStyleHint(QFont::TypeWriter);
        f.setPixelSize(std::max(6, static_cast<int>(0.6 * cellHeight)));
        p.setFont(f);
        for (int c = 0; c < hmi::kDisplayCells; ++c) {
            const QRect r = cellRect(c);
            p.fillRect(r, QColor(150, 200, 90));
            if (pg != nullptr) {
                const char ch = pg->TEXTO[static_cast<std::size_t>(c)];
                // A 0 byte in TEXTO leaves the cell empty.
                if (ch != 0) {
                    p.setPen(QColor(20, 40, 20));
                    p.drawText(r, Qt::AlignCenter, toQt(std::string_view(&ch, 1)));
                }
            }
        }
        // The cursor frame is drawn only while the grid has the focus.
        if (pg != nullptr && hasFocus() && cursor) {
            p.setPen(QPen(Qt::black, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(cellRect(cursor()).adjusted(0, 0, -1, -1));
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        // The focus is taken first, so keys after the click reach this grid.
        setFocus();
        const int cell = cellAt(e->position().toPoint());
        if (cell >= 0 && clicked) {
            clicked(cell);
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Keys the callback does not take go on to QWidget's handling.
        if (!key || !key(e)) {
            QWidget::keyPressEvent(e);
        }
    }
    // Returning false keeps Tab and Backtab from moving the focus out of the grid; they reach
    // keyPressEvent like any other key.
    bool focusNextPrevChild(bool) override { return false; }
};

// prompts and dialogs are getters, called each time env() builds an HmiEnv.
HmiPage::HmiPage(Workspace& ws, std::function<Prompts&()> prompts,
                 std::function<HmiDialogs&()> dialogs, QWidget* parent)
    : QWidget(parent), ws_(ws), prompts_(std::move(prompts)), dialogs_(std::move(dialogs)) {
    setObjectName(QStringLiteral("PaginaIHM"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("treeviewIHM"));
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->installEventFilter(this);
    row->addWidget(tree_, 1);
    area_ = new QWidget(this);
    area_->setObjectName(QStringLiteral("AreaIHM"));
    area_->setMinimumSize(240, 300);
    row->addWidget(area_, 2);
    layout->addLayout(row, 1);

    picture_ = new PanelPicture(area_);
    picture_->hide();
    grid_ = new DisplayGrid(picture_);
    grid_->page = [this]() -> const hmi::tpagina* { return ws_.hmiEditor.currentPage(); };
    grid_->cursor = [this] { return ws_.hmiEditor.cursor(); };
    // After gridClick the default cursor comes back, ending the armed-field cursor set in wire().
    grid_->clicked = [this](int cell) {
        run([cell](HmiEditor& ed, HmiEnv& env) { return ed.gridClick(env, cell); });
        grid_->unsetCursor();
    };
    grid_->key = [this](QKeyEvent* e) {
        HmiEditor& ed = ws_.hmiEditor;
        // Without a current page, no key is taken.
        if (ed.currentPage() == nullptr) {
            return false;
        }
        const int k = e->key();
        // With a field selected, the arrows move the field and Delete deletes it; without one, the
        // arrows only move the text cursor and repaint, without a command, and printable text is
        // typed into the page.
        const bool field = ed.selectedField() != 0;
        const auto arrowOf = [k]() -> std::optional<hmi::Arrow> {
            switch (k) {
            case Qt::Key_Left:
                return hmi::Arrow::Left;
            case Qt::Key_Right:
                return hmi::Arrow::Right;
            case Qt::Key_Up:
                return hmi::Arrow::Up;
            case Qt::Key_Down:
                return hmi::Arrow::Down;
            default:
                return std::nullopt;
            }
        };
        if (const auto arrow = arrowOf()) {
            if (field) {
                run([a = *arrow](HmiEditor& ed2, HmiEnv& env) { return ed2.moveField(env, a); });
            } else {
                ed.cursorArrow(*arrow);
                grid_->update();
            }
            return true;
        }
        // Return ends the field selection and redraws the page so the panel loses its raised
        // border.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            ed.dropFieldSelection();
            drawPage();
            return true;
        }
        if (k == Qt::Key_Delete) {
            run([field](HmiEditor& ed2, HmiEnv& env) {
                return field ? ed2.deleteField(env) : ed2.deleteKey(env);
            });
            return true;
        }
        if (k == Qt::Key_Backspace) {
            run([](HmiEditor& ed2, HmiEnv& env) { return ed2.backspace(env); });
            return true;
        }
        const QString t = e->text();
        // Only single-character text is typed, and only when no field is selected; typedCharacter
        // turns the QChar into the byte given to typeChar.
        if (t.size() == 1 && !field) {
            const auto code = static_cast<unsigned char>(typedCharacter(t.at(0)));
            run([code](HmiEditor& ed2, HmiEnv& env) { return ed2.typeChar(env, code); });
            return true;
        }
        return false;
    };

    dados_ = new QWidget(picture_);
    dados_->setObjectName(QStringLiteral("PaneldadosTela"));
    dados_->setAutoFillBackground(true);
    auto* dl = new QVBoxLayout(dados_);
    dl->setContentsMargins(6, 2, 6, 2);
    dl->setSpacing(0);
    // The three page-data labels are made in one loop from pairs of a member pointer and an object
    // name.
    for (auto [label, name] :
         {std::pair{&labelPage_, "LabelNomePagina"}, std::pair{&labelGroup_, "LabelGrupoPagina"},
          std::pair{&labelNumber_, "LabelNumeroPagina"}}) {
        *label = new QLabel(dados_);
        (*label)->setObjectName(QString::fromLatin1(name));
        dl->addWidget(*label);
    }
    linkLeft_ = new QLabel(picture_);
    linkLeft_->setObjectName(QStringLiteral("LabelLinkTeclaEsq"));
    linkRight_ = new QLabel(picture_);
    linkRight_->setObjectName(QStringLiteral("LabelLinkTeclaDir"));
    for (QLabel* l : {linkLeft_, linkRight_}) {
        l->setStyleSheet(QStringLiteral("color: white"));
    }
    op1List_ = new QComboBox(picture_);
    op1List_->setObjectName(QStringLiteral("CBOP1"));
    op2List_ = new QComboBox(picture_);
    op2List_->setObjectName(QStringLiteral("CBOP2"));
    // Each list item's data is the group pointer stored by fillKeyList, null for "--"; the chosen
    // group is linked to key 1 or 2.
    for (auto [list, key] : {std::pair{op1List_, 1}, std::pair{op2List_, 2}}) {
        connect(list, &QComboBox::activated, this, [this, list = list, key = key](int index) {
            if (filling_) {
                return;
            }
            auto* target = static_cast<hmi::tgrupo*>(list->itemData(index).value<void*>());
            run([key, target](HmiEditor& ed, HmiEnv& env) { return ed.linkKey(env, key, target); });
        });
    }
    // Makes a key button on the picture whose click runs the given command.
    const auto keyButton = [this](QToolButton*& b, const char* name, const QString& text,
                                  auto command) {
        b = new QToolButton(picture_);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        connect(b, &QToolButton::clicked, this, [this, command] { run(command); });
    };
    keyButton(op1_, "SBOP1", QStringLiteral("OP1"),
              [](HmiEditor& ed, HmiEnv& env) { return ed.keyOp(env, 1); });
    keyButton(op2_, "SBOP2", QStringLiteral("OP2"),
              [](HmiEditor& ed, HmiEnv& env) { return ed.keyOp(env, 2); });
    keyButton(up_, "SBUP", QString(QChar(0x25B2)),
              [](HmiEditor& ed, HmiEnv& env) { return ed.keyUp(env); });
    keyButton(down_, "SBDown", QString(QChar(0x25BC)),
              [](HmiEditor& ed, HmiEnv& env) { return ed.keyDown(env); });

    // While the tree is rebuilt, its signals are blocked and filling_ is set, so only user choices
    // reach treeItemChosen.
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { treeItemChosen(item); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // The item's data is its index in nodes_; only a page node opens the page dialog.
        const auto i = item->data(0, Qt::UserRole).toInt();
        if (nodes_[static_cast<std::size_t>(i)].kind == NodeKind::Page) {
            run([](HmiEditor& ed, HmiEnv& env) { return ed.editPage(env); });
        }
    });
    // The first build has an empty selection, so no item is made current.
    rebuildTree({});
}

// A fresh environment is built for each command from the workspace and the getters.
HmiEnv HmiPage::env() {
    return HmiEnv{ws_.project.hmi, ws_.language, prompts_(), dialogs_(),
                  hmi::ImageContext{ws_.operands.map, ws_.project.recipes}};
}

void HmiPage::placeToolBar(QToolBar* bar) {
    bar->setParent(this);
    // The tool bar goes at index 0 of the layout, above the tree and the panel.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

// Actions are found by object name in window; a name with no action is skipped. The delete
// commands get the text of the current tree item.
void HmiPage::wire(QWidget* window, QMenu* popup) {
    window_ = window;
    popup_ = popup;
    const auto on = [this](const char* name, auto command) {
        if (QAction* a = window_->findChild<QAction*>(QString::fromLatin1(name))) {
            connect(a, &QAction::triggered, this, [this, command] { run(command); });
        }
    };
    const auto withNode = [this](auto command) {
        return [this, command](HmiEditor& ed, HmiEnv& env) {
            return command(ed, env, fromQt(selectedNodeText()));
        };
    };
    on("TBNovoGrupo", [](HmiEditor& ed, HmiEnv& env) { return ed.newGroup(env); });
    for (const char* name : {"TBExcluiGrupo", "miApagarGrupo"}) {
        on(name, withNode([](HmiEditor& ed, HmiEnv& env, const std::string& text) {
               return ed.deleteGroup(env, text);
           }));
    }
    for (const char* name : {"TbExcluiPagina", "miApagarPagina"}) {
        on(name, withNode([](HmiEditor& ed, HmiEnv& env, const std::string& text) {
               return ed.deletePage(env, text);
           }));
    }
    on("miEditarGrupo", [](HmiEditor& ed, HmiEnv& env) { return ed.renameGroup(env); });
    on("miGrupoMestre", [](HmiEditor& ed, HmiEnv& env) { return ed.masterGroup(env); });
    on("TbNovaPagina", [](HmiEditor& ed, HmiEnv& env) { return ed.newPage(env); });
    on("miEditarPagina", [](HmiEditor& ed, HmiEnv& env) { return ed.editPage(env); });
    on("TbSobe", [](HmiEditor& ed, HmiEnv& env) { return ed.moveUp(env); });
    on("TbDesce", [](HmiEditor& ed, HmiEnv& env) { return ed.moveDown(env); });
    on("tbReceitas", [](HmiEditor& ed, HmiEnv& env) { return ed.recipePages(env); });
    const std::pair<const char*, ArmedField> arms[] = {{"TBCampoEdit", ArmedField::Edit},
                                                       {"TbCampoVis", ArmedField::View},
                                                       {"TbCampoString", ArmedField::String},
                                                       {"TbCampoSelet", ArmedField::Selector},
                                                       {"tbBarGraph", ArmedField::Bargraph}};
    // Arming stores the kind in the editor and shows the kind's cursor on the grid; the next grid
    // click calls gridClick and then restores the default cursor.
    for (const auto& [name, kind] : arms) {
        if (QAction* a = window_->findChild<QAction*>(QString::fromLatin1(name))) {
            connect(a, &QAction::triggered, this, [this, kind = kind] {
                ws_.hmiEditor.arm(kind);
                grid_->setCursor(fieldCursor(kind));
            });
        }
    }
    // Copy, cut and paste act only while the HMI notebook page is shown.
    const auto onPage = [this](const char* name, auto command) {
        if (QAction* a = window_->findChild<QAction*>(QString::fromLatin1(name))) {
            connect(a, &QAction::triggered, this, [this, command] {
                if (ws_.session.page == NotebookPage::Hmi) {
                    run(command);
                }
            });
        }
    };
    onPage("TbCopiar", [](HmiEditor& ed, HmiEnv& env) { return ed.copyPage(env); });
    onPage("TbRecortar", [](HmiEditor& ed, HmiEnv& env) { return ed.cutPage(env); });
    onPage("TbColar", [](HmiEditor& ed, HmiEnv& env) { return ed.pastePage(env); });
    if (popup_ != nullptr) {
        connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
            // The enabling of the pop-up's actions is brought up to date just before it opens.
            applyEnabling();
            popup_->popup(tree_->viewport()->mapToGlobal(pos));
        });
    }
    // The first group of list 0 is kept as a pointer identity; followProgram() compares it to
    // notice a replaced project. lists[0] must not be empty here.
    programIdentity_ = ws_.project.hmi.lists[0].front().get();
    applyEnabling();
}

void HmiPage::entered() {
    // The editor is told first, then the panel is laid out for the current size before the
    // enabling is updated.
    ws_.hmiEditor.enterPage();
    layoutPanel();
    applyEnabling();
}

void HmiPage::followProgram() {
    const hmi::tgrupo* identity = ws_.project.hmi.lists[0].front().get();
    // The same first group means the same project, and nothing is done; otherwise the editor's
    // programReplaced update is followed.
    if (identity == programIdentity_) {
        return;
    }
    programIdentity_ = identity;
    follow(ws_.hmiEditor.programReplaced());
}

void HmiPage::retranslate() {
    // The tree's texts come from the language, so it is rebuilt with the current selection kept.
    rebuildTree(ws_.hmiEditor.selection());
    if (ws_.hmiEditor.currentPage() != nullptr) {
        drawPage();
    }
}

bool HmiPage::pageChanged() const {
    // Asks the editor, with the current operand map and recipes, whether the current page has
    // changed.
    return ws_.hmiEditor.currentPageChanged(
        hmi::ImageContext{ws_.operands.map, ws_.project.recipes});
}

void HmiPage::run(const std::function<HmiViewUpdate(HmiEditor&, HmiEnv&)>& command) {
    HmiEnv e = env();
    follow(command(ws_.hmiEditor, e));
}

void HmiPage::follow(const HmiViewUpdate& u) {
    if (u.modified) {
        ws_.project.record.modified = true;
    }
    if (u.rebuildTree) {
        // With rebuildTree, the update's selection is used if it has one, else the editor's; a
        // selection alone also rebuilds the tree so that node becomes current.
        rebuildTree(u.select ? *u.select : ws_.hmiEditor.selection());
    } else if (u.select) {
        rebuildTree(*u.select);
    }
    if (ws_.hmiEditor.currentPage() == nullptr) {
        closePage();
    } else {
        drawPage();
    }
    applyEnabling();
    emit controlsChanged();
}

// The tree has three levels, roots, groups and pages. Each item stores its index in nodes_, so
// nodes_ is cleared and refilled along with the tree.
void HmiPage::rebuildTree(const TreeSelection& select) {
    filling_ = true;
    tree_->blockSignals(true);
    tree_->clear();
    nodes_.clear();
    QTreeWidgetItem* chosen = nullptr;
    const auto add = [&](QTreeWidgetItem* item, const hmi::TreeNode& n) {
        item->setText(0, toQt(n.text));
        item->setIcon(0, nodeIcon(n.icon));
        const TreeSelection s{n.kind, n.list, n.group, n.page};
        item->setData(0, Qt::UserRole, static_cast<int>(nodes_.size()));
        nodes_.push_back(s);
        // The whole TreeSelection must match; when no node matches, no item is made current.
        if (s == select) {
            chosen = item;
        }
    };
    for (const hmi::TreeNode& root : hmi::treeNodes(ws_.project.hmi, ws_.language)) {
        auto* r = new QTreeWidgetItem(tree_);
        add(r, root);
        for (const hmi::TreeNode& g : root.children) {
            auto* gi = new QTreeWidgetItem(r);
            add(gi, g);
            for (const hmi::TreeNode& p : g.children) {
                add(new QTreeWidgetItem(gi), p);
            }
        }
    }
    tree_->expandAll();
    if (chosen != nullptr) {
        tree_->setCurrentItem(chosen);
    }
    tree_->blockSignals(false);
    filling_ = false;
}

QString HmiPage::selectedNodeText() const {
    QTreeWidgetItem* item = tree_->currentItem();
    return item != nullptr ? item->text(0) : QString();
}

void HmiPage::treeItemChosen(QTreeWidgetItem* item) {
    if (item == nullptr || filling_) {
        return;
    }
    const auto i = static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt());
    // An index outside nodes_ is ignored.
    if (i >= nodes_.size()) {
        return;
    }
    const TreeSelection node = nodes_[i];
    HmiEnv e = env();
    HmiViewUpdate u = ws_.hmiEditor.select(e, node);
    u.select.reset(); // the tree already shows it
    follow(u);
}

bool HmiPage::eventFilter(QObject* watched, QEvent* event) {
    // Delete on the tree deletes a group or a page, by the kind of the editor's selection; the key
    // is consumed on every node, so other nodes do nothing. run() is synchronous, so capturing
    // text by reference is enough.
    if (watched == tree_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        const std::string text = fromQt(selectedNodeText());
        const NodeKind kind = ws_.hmiEditor.selection().kind;
        if (kind == NodeKind::Group) {
            run([&text](HmiEditor& ed, HmiEnv& e) { return ed.deleteGroup(e, text); });
        } else if (kind == NodeKind::Page) {
            run([&text](HmiEditor& ed, HmiEnv& e) { return ed.deletePage(e, text); });
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HmiPage::closePage() {
    // Hiding the picture hides the grid, and each panel is hidden as well.
    picture_->hide();
    for (QLabel* panel : panels_) {
        panel->hide();
    }
}

// Panels are kept and reused: a click on a panel redraws the page from inside its own event.
QLabel* HmiPage::fieldPanel(int n) {
    // Panels are numbered from 1 and made on demand up to n; none are deleted, only hidden.
    while (static_cast<int>(panels_.size()) < n) {
        const int number = static_cast<int>(panels_.size()) + 1;
        auto* panel = new QLabel(grid_);
        panel->setObjectName(QStringLiteral("PCampo%1").arg(number));
        panel->setAlignment(Qt::AlignCenter);
        panel->setCursor(Qt::PointingHandCursor);
        panel->setFocusPolicy(Qt::NoFocus);
        // A click on the panel selects it, or opens the dialog when it is selected.
        struct Clicks : QObject {
            HmiPage* page;
            int n;
            Clicks(HmiPage* p, int k, QObject* parent) : QObject(parent), page(p), n(k) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() != QEvent::MouseButtonPress) {
                    return false;
                }
                // The field number is copied out before run(), which redraws the page from inside
                // this event.
                const int k = n;
                page->run([k](HmiEditor& ed, HmiEnv& env) { return ed.fieldClick(env, k); });
                // The press is consumed so the grid under the panel does not also take it.
                return true;
            }
        };
        // The filter object belongs to the panel and carries the panel's field number.
        panel->installEventFilter(new Clicks(this, number, panel));
        panels_.push_back(panel);
    }
    return panels_[static_cast<std::size_t>(n - 1)];
}

void HmiPage::fillKeyList(QComboBox* list, int key) {
    const hmi::tpagina* page = ws_.hmiEditor.currentPage();
    filling_ = true;
    list->clear();
    // Only a navigation page (TIPO 0) shows the key list and its link label; filling_ stays set
    // while the list is refilled.
    const bool navigation = page != nullptr && page->TIPO == 0;
    list->setVisible(navigation);
    (key == 1 ? linkLeft_ : linkRight_)->setVisible(navigation);
    if (navigation) {
        const hmi::KeyChoices choices = hmi::keyChoices(ws_.project.hmi, *page, key);
        for (hmi::tgrupo* g : choices.groups) {
            list->addItem(g == nullptr ? QStringLiteral("--") : toQt(g->name),
                          QVariant::fromValue(static_cast<void*>(g)));
        }
        // The core's selected index picks the group currently linked to the key.
        list->setCurrentIndex(choices.selected);
    }
    filling_ = false;
}

void HmiPage::drawPage() {
    const hmi::tpagina* page = ws_.hmiEditor.currentPage();
    if (page == nullptr) {
        closePage();
        return;
    }
    layoutPanel();
    picture_->show();
    // Entry 0 of fields is skipped; field i uses panel number i.
    for (std::size_t i = 1; i < page->fields.size(); ++i) {
        const hmi::tcampo& f = *page->fields[i];
        const auto [start, len] = hmi::fieldSpan(f);
        const FieldLook look = fieldLook(f.TIPO);
        QLabel* panel = fieldPanel(static_cast<int>(i));
        QString caption = QString::number(i);
        if (f.TIPO == hmi::kFieldBargraph) {
            caption += QStringLiteral(" - Bargraph ");
        }
        panel->setText(caption);
        const bool selected = ws_.hmiEditor.selectedField() == static_cast<int>(i);
        panel->setStyleSheet(QStringLiteral("background-color: %1; color: %2; border: %3;")
                                 .arg(look.back.name(), look.text.name(),
                                      selected ? QStringLiteral("3px outset #f0f0f0")
                                               : QStringLiteral("1px solid black")));
        const QRect first = grid_->cellRect(start);
        // A field of length 0 still covers one cell; the panel spans from the first to the last
        // cell of the field.
        const QRect last = grid_->cellRect(start + std::max(len, 1) - 1);
        panel->setGeometry(first.united(last));
        panel->show();
    }
    // With userFieldCount() user fields, every panel from that vector index on, one panel number
    // past the count, is hidden; for example, fields.size() of 4 with 3 user fields shows vector
    // entries 0..2.
    for (std::size_t k = page->userFieldCount(); k < panels_.size(); ++k) {
        panels_[k]->hide();
    }
    const hmi::tgrupo* group = page->group;
    labelPage_->setText(toQt(ws_.language.text(hmi::kMsgLabelPage) + ": " + page->NOME));
    labelGroup_->setText(toQt(ws_.language.text(hmi::kMsgLabelGroup) + ": " +
                              (group != nullptr ? group->name : std::string())));
    labelNumber_->setText(
        toQt(ws_.language.text(hmi::kMsgLabelNumber) + ": " + std::to_string(page->ID_PAGINA)));
    fillKeyList(op1List_, 1);
    fillKeyList(op2List_, 2);
    grid_->update();
    // The grid takes the focus so arrows and typing go to the page at once.
    grid_->setFocus();
}

void HmiPage::layoutPanel() {
    // The core gives the geometry in area coordinates; local() shifts it to picture coordinates,
    // because the controls are children of the picture.
    const hmi::PanelGeometry g = hmi::panelGeometry(area_->width(), area_->height());
    const auto local = [&](const hmi::Rect& r) {
        return QRect(r.x - g.picture.x, r.y - g.picture.y, r.w, r.h);
    };
    picture_->setGeometry(g.picture.x, g.picture.y, g.picture.w, g.picture.h);
    // Cell sizes are kept at least 4 x 6 pixels even in a very small area.
    grid_->cellWidth = std::max(4, g.columnWidth);
    grid_->cellHeight = std::max(6, g.rowHeight);
    grid_->setGeometry(local(g.display));
    picture_->displayRect = local(g.display);
    const QRect dados = local(g.dados);
    // The page-data panel takes its width from the core and its height from its labels.
    dados_->setGeometry(dados.x(), dados.y(), dados.width(), dados_->sizeHint().height());
    op1_->setGeometry(local(g.op1));
    op2_->setGeometry(local(g.op2));
    up_->setGeometry(local(g.up));
    down_->setGeometry(local(g.down));
    picture_->keys = {local(g.op1), local(g.op2), local(g.up), local(g.down)};
    op1List_->setGeometry(local(g.cbop1));
    op2List_->setGeometry(local(g.cbop2));
    QFont lf = op1List_->font();
    lf.setPixelSize(std::max(6, g.listFont));
    op1List_->setFont(lf);
    op2List_->setFont(lf);
    const int lh = linkLeft_->sizeHint().height();
    // Each link label sits just above its list, with its width and its own size-hint height.
    linkLeft_->setGeometry(local(g.cbop1).x(), local(g.cbop1).y() - lh, local(g.cbop1).width(), lh);
    linkRight_->setGeometry(local(g.cbop2).x(), local(g.cbop2).y() - lh, local(g.cbop2).width(),
                            lh);
}

void HmiPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Layout comes first so drawPage() places the panels on the resized cells.
    layoutPanel();
    if (ws_.hmiEditor.currentPage() != nullptr) {
        drawPage();
    }
}

void HmiPage::applyEnabling() {
    // Nothing is done before wire() has given a window.
    if (window_ == nullptr) {
        return;
    }
    for (const auto& [name, enabled] : hmi::hmiControlStates(ws_.hmiEditor, ws_.project.hmi)) {
        // The tool bars follow the window's table; the tree's pop-up menu is ours.
        if (popup_ == nullptr || !name.starts_with("mi")) {
            continue;
        }
        const QString qname = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        for (QAction* a : popup_->actions()) {
            if (a->objectName() == qname) {
                a->setEnabled(enabled);
            }
        }
    }
}

} // namespace velmora::gui
