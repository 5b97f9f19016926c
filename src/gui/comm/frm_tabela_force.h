#pragma once

// The force table: a window beside the main window (not modal) listing the forced operands
// with their address and value, in the order they were forced. "Retirar" releases the chosen
// operand, "Retirar todos" the whole list; both go through the forcing's own commands, so a
// refusal is the same box as from the drawing. The rows follow the list whoever changes it.

#include <QWidget>

#include <functional>

class QPushButton;
class QTableWidget;

namespace velmora {
class Prompts;
struct Workspace;
} // namespace velmora

namespace velmora::gui {

class MainWindow;

class TFrmTabeladeForce final : public QWidget {
    Q_OBJECT
public:
    // `prompts` gives the boxes at each command (a test may put a double in their place).
    TFrmTabeladeForce(Workspace& ws, std::function<Prompts&()> prompts, QWidget* parent = nullptr);

    // The rows anew from the force list; the chosen operand stays chosen while listed.
    void refresh();
    // Caption, headers and buttons from the language table.
    void retranslate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void removeChosen();
    void removeAll();
    void followChoice();

    Workspace& ws_;
    std::function<Prompts&()> prompts_;
    QTableWidget* grid_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* removeAll_ = nullptr;
};

// Ties the workspace's forcing to its link, compile and monitoring (the drawing's "f" and the
// exchange between two cycles), and creates the force table, hidden, shown by miTabeladeForce
// and following every change of the list.
void wireForcing(MainWindow& window);

} // namespace velmora::gui
