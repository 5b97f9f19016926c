#pragma once

// The recipe table window: operands as the column titles, one row per recipe, edited through
// the core's recipe rules.

#include "core/table_editors/recipe_editor.h"
#include "gui/tables/table_editor_model.h"

#include <QDialog>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QTableView;

namespace velmora {
struct Workspace;
class Prompts;
} // namespace velmora

namespace velmora::gui {

class TFrmReceita : public QDialog {
    Q_OBJECT
public:
    TFrmReceita(Workspace& ws, std::function<Prompts&()> prompts, QWidget* parent = nullptr);
    ~TFrmReceita() override;

    tables::RecipeTableEditor& editor() { return editor_; }
    // Captions, hints and the recipes-that-fit figure from the language table.
    void retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void tbInsereOperandoClick();
    void tbExcluiOperandoClick();
    void tbInsereLinhaClick();
    void tbExcluiLinhaClick();
    // After a command: the grid read again, the figure shown, a refusal boxed, the project
    // marked when the table changed.
    void finish(const tables::RecipeResult& r);
    void markModified();

    Workspace& ws_;
    std::function<Prompts&()> prompts_;
    tables::RecipeTableEditor editor_;
    std::unique_ptr<TableEditorSource> source_;
    TableEditorModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QGroupBox* figureBox_ = nullptr;
    QLabel* figure_ = nullptr;
    int clickedColumn_ = -1; // the cell or title last clicked since the window was shown
    int clickedRow_ = -1;
};

// Shows the window modally.
void showReceita(Workspace& ws, std::function<Prompts&()> prompts, QWidget* parent);

} // namespace velmora::gui
