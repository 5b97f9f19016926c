#pragma once

// The symbol table window: the project's symbols, edited through the core's rules.

#include "core/table_editors/symbol_editor.h"
#include "gui/tables/table_editor_model.h"

#include <QDialog>

#include <functional>
#include <memory>

class QPushButton;
class QTableView;

namespace velmora {
struct Workspace;
class Prompts;
} // namespace velmora

namespace velmora::gui {

class TFrmTabSimb : public QDialog {
    Q_OBJECT
public:
    TFrmTabSimb(Workspace& ws, std::function<Prompts&()> prompts, QWidget* parent = nullptr);
    ~TFrmTabSimb() override;

    // Puts the cursor on a row (an address found elsewhere opens the window there).
    void openAtRow(int row);
    tables::SymbolTableEditor& editor() { return editor_; }
    // Prints the window's rows as they stand (BitBtnImprimir).
    void setPrint(std::function<void(const std::vector<tables::SymbolRow>&)> print);

    // Closing runs the table's cleanup.
    void done(int result) override;
    // Captions and titles from the language table.
    void retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void markModified();
    void deleteRow();
    void insertAll();
    void sortBy(int column);

    Workspace& ws_;
    tables::SymbolTableEditor editor_;
    std::unique_ptr<TableEditorSource> source_;
    TableEditorModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QPushButton* apagar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    std::function<void(const std::vector<tables::SymbolRow>&)> print_;
};

// Shows the window modally (at `row` when given); the cleanup has run when it returns.
// `print` takes the rows BitBtnImprimir prints (the button stays disabled without it).
void showTabSimb(Workspace& ws, std::function<Prompts&()> prompts, QWidget* parent, int row = -1,
                 std::function<void(const std::vector<tables::SymbolRow>&)> print = {});

} // namespace velmora::gui
