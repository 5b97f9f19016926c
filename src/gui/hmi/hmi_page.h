#pragma once

// The main window's HMI page: the tree of groups and pages, the panel picture with its
// display grid, field panels, key lists and keys. Every rule is the core editor's; this page
// passes the clicks and keys on and shows what the commands say.

#include "core/hmi/editor.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace velmora {
struct Workspace;
class Prompts;
class HmiDialogs;
} // namespace velmora

namespace velmora::gui {

class DisplayGrid;
class PanelPicture;

class HmiPage : public QWidget {
    Q_OBJECT
public:
    HmiPage(Workspace& ws, std::function<Prompts&()> prompts, std::function<HmiDialogs&()> dialogs,
            QWidget* parent);

    // The tool bar goes on top of the page.
    void placeToolBar(QToolBar* bar);
    // Connects the window's actions (ToolBarIHM, PopupMenu1, TbCopiar, TbRecortar, TbColar).
    void wire(QWidget* window, QMenu* popup);
    // The page is shown: paste waits for a copy, the panel is laid out.
    void entered();
    // After a project command: a replaced program drops everything and rebuilds the tree.
    void followProgram();
    // Whether the current page differs from its opening image (asked by close and transfers).
    bool pageChanged() const;
    // The language changed: the tree's roots and the page's labels follow.
    void retranslate();
    // Applies the enabling table to the page's own controls.
    void applyEnabling();

    // Runs one command of the editor and follows its view update (tests and wiring).
    void run(const std::function<hmi::HmiViewUpdate(hmi::HmiEditor&, hmi::HmiEnv&)>& command);

signals:
    // The window's controls should follow (title, copy and paste buttons).
    void controlsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    hmi::HmiEnv env();
    void follow(const hmi::HmiViewUpdate& u);
    void rebuildTree(const hmi::TreeSelection& select);
    void drawPage();
    void closePage();
    void layoutPanel();
    void treeItemChosen(QTreeWidgetItem* item);
    void fillKeyList(QComboBox* list, int key);
    QString selectedNodeText() const;
    QLabel* fieldPanel(int n);

    Workspace& ws_;
    std::function<Prompts&()> prompts_;
    std::function<HmiDialogs&()> dialogs_;
    QTreeWidget* tree_ = nullptr;
    QWidget* area_ = nullptr;
    PanelPicture* picture_ = nullptr;
    DisplayGrid* grid_ = nullptr;
    QWidget* dados_ = nullptr;
    QLabel* labelPage_ = nullptr;
    QLabel* labelGroup_ = nullptr;
    QLabel* labelNumber_ = nullptr;
    QLabel* linkLeft_ = nullptr;
    QLabel* linkRight_ = nullptr;
    QComboBox* op1List_ = nullptr;
    QComboBox* op2List_ = nullptr;
    QToolButton* op1_ = nullptr;
    QToolButton* op2_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    QWidget* window_ = nullptr;
    QMenu* popup_ = nullptr;
    std::vector<QLabel*> panels_;           // PCampo1 ... in order, reused
    std::vector<hmi::TreeSelection> nodes_; // item data is the index here
    const hmi::tgrupo* programIdentity_ = nullptr;
    bool filling_ = false;
};

} // namespace velmora::gui
