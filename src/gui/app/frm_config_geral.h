#pragma once

#include "core/project/config_dialog.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace velmora {
struct Workspace;
}

namespace velmora::gui {

// The general configuration: passwords and the two serial channels of the open project. A
// view of the project's configuration record: it shows the record when opened and OK stores
// the controls back through the core (config_dialog.h); Escape closes it without storing.
class TFrmConfigGeral : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConfigGeral(Workspace& ws, QWidget* parent = nullptr);

    // What the controls hold now.
    project::ConfigDialogControls controls() const;
    // Shows `controls` (the record's values when the dialog opens).
    void showControls(const project::ConfigDialogControls& controls);

    // OK: the controls stored into the record; the project marked modified on a change.
    void ok();

private:
    Workspace& ws_;
    QTabWidget* pages_ = nullptr;
    std::array<QLineEdit*, 3> senhas_{};
    QLineEdit* endRS232_ = nullptr;
    QLineEdit* endRS485_ = nullptr;
    QComboBox* protRS232_ = nullptr;
    QComboBox* protRS485_ = nullptr;
    QComboBox* baudRS232_ = nullptr;
    QComboBox* baudRS485_ = nullptr;
};

// Opens the dialog modally on the workspace's project.
void showConfigGeral(Workspace& ws, QWidget* parent);

} // namespace velmora::gui
