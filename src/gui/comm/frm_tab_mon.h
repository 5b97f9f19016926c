#pragma once

// The monitoring table: a window beside the main window (not modal) listing the watched
// operands with their address and value, refreshed at each answer of a monitoring cycle.
// While nothing is watched it says so.

#include <QWidget>

class QLabel;
class QTableWidget;

namespace velmora {
struct Workspace;
}

namespace velmora::gui {

class TFrmTabMon final : public QWidget {
    Q_OBJECT
public:
    explicit TFrmTabMon(Workspace& ws, QWidget* parent = nullptr);

    // The rows anew from the watch list and the value table; cells whose text is unchanged
    // are left alone.
    void refresh();
    // Caption, headers and the note from the language table.
    void retranslate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Workspace& ws_;
    QTableWidget* grid_ = nullptr;
    QLabel* note_ = nullptr;
};

} // namespace velmora::gui
