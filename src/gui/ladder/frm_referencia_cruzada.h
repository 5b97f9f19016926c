#pragma once

// TFrmReferenciaCruzada: where each operand is used in the project, in a window that stays
// open beside the main window. EditFiltroReferencia takes an operand or a symbol (empty: every
// operand); the grid SGReferenciaCruzada lists operand, symbol, place, element and use. A
// double click on a row asks the owner to go there.

#include "core/xref/cross_reference.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLineEdit;
class QTableWidget;

namespace velmora {
struct Workspace;
}

namespace velmora::gui {

class TFrmReferenciaCruzada : public QDialog {
    Q_OBJECT
public:
    TFrmReferenciaCruzada(Workspace& ws, QWidget* parent = nullptr);

    // Called with the use of a row double-clicked.
    std::function<void(const OperandUse&)> goTo;

    // Shows the window with `filter` typed in (an operand or a symbol).
    void showFor(const QString& filter);
    // Reads the project again and fills the grid.
    void recompute();
    // The uses the grid shows, in its order.
    const std::vector<OperandUse>& shownUses() const { return shown_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    QString placeOf(const OperandUse& use) const;

    Workspace& ws_;
    QLineEdit* filter_ = nullptr;
    QTableWidget* grid_ = nullptr;
    std::vector<OperandUse> shown_;
};

} // namespace velmora::gui
