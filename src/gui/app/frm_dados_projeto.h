#pragma once

#include "core/project/project_commands.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QTabWidget;
class QTreeView;

namespace velmora {
class Prompts;
struct Workspace;
} // namespace velmora

namespace velmora::gui {

// The new-project dialog: name, author and model on the data page, the folder on the location
// page. Its checks are the core's (project_commands.h); it only shows them.
class TFrmDadosProjeto : public QDialog {
    Q_OBJECT
public:
    TFrmDadosProjeto(Workspace& ws, Prompts& prompts, const project::NewProjectDialogMode& mode,
                     QWidget* parent = nullptr);

    // The data of an accepted OK; nothing otherwise.
    std::optional<project::NewProjectData> result() const { return result_; }
    // The folder selected in the tree.
    std::filesystem::path selectedFolder() const;
    void selectFolder(const std::filesystem::path& folder);

    // OK: the checks, the question, the folder; accepts only when the data are good.
    void ok();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Workspace& ws_;
    Prompts& prompts_;
    QTabWidget* pages_ = nullptr;
    QLineEdit* nome_ = nullptr;
    QLineEdit* autor_ = nullptr;
    QComboBox* modelo_ = nullptr;
    QTreeView* pastas_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    std::optional<project::NewProjectData> result_;
};

// Shows the dialog modally; the command's NewProjectDialog.
std::optional<project::NewProjectData>
showNewProjectDialog(Workspace& ws, Prompts& prompts, const project::NewProjectDialogMode& mode,
                     QWidget* parent);

} // namespace velmora::gui
