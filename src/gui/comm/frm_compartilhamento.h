#pragma once

// The sharing table window: the exchanges the controller carries out on its RS-485 line, one
// row each, edited through the core's sharing rules. Modal and on top of the main window.

#include "core/comm/sharing_editor.h"
#include "gui/tables/table_editor_model.h"

#include <QDialog>

#include <functional>
#include <memory>

class QTableView;
class QToolButton;

namespace velmora {
struct Workspace;
class Prompts;
} // namespace velmora

namespace velmora::gui {

class TFrmCompartilhamento : public QDialog {
    Q_OBJECT
public:
    TFrmCompartilhamento(Workspace& ws, std::function<Prompts&()> prompts,
                         QWidget* parent = nullptr);
    ~TFrmCompartilhamento() override;

    comm::SharingTableEditor& editor() { return editor_; }
    // Caption, column titles and hints from the language table.
    void retranslate();
    // Closing leaves the grid too.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void toolButton1Click();
    void toolButton2Click();
    // Focus moved from the grid to another control of this window.
    void gridLeft();
    void markModified();

    Workspace& ws_;
    std::function<Prompts&()> prompts_;
    comm::SharingTableEditor editor_;
    std::unique_ptr<TableEditorSource> source_;
    TableEditorModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
};

// Shows the window modally.
void showCompartilhamento(Workspace& ws, std::function<Prompts&()> prompts, QWidget* parent);

} // namespace velmora::gui
