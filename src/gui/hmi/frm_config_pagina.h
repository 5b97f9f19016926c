#pragma once

#include "core/hmi/page_dialog.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace velmora {
class Prompts;
struct Workspace;
} // namespace velmora

namespace velmora::gui {

// The page dialog: name, description, number, and the password level of a navigation page or
// the operand that raises an event or alarm page. Its checks are the core's (page_dialog.h).
class TFrmConfigPagina : public QDialog {
    Q_OBJECT
public:
    TFrmConfigPagina(Workspace& ws, Prompts& prompts, const hmi::PageDialogRequest& request,
                     QWidget* parent = nullptr);

    // The values of an accepted OK; nothing otherwise.
    const std::optional<hmi::PageDialogValues>& result() const { return result_; }

    // OK: the checks; closes only when they pass.
    void ok();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setCaptions();

    Workspace& ws_;
    Prompts& prompts_;
    hmi::PageDialogRequest request_;
    QLabel* labelNome_ = nullptr;
    QLabel* labelDescricao_ = nullptr;
    QLabel* labelNumero_ = nullptr;
    QLabel* labelNivel_ = nullptr;
    QLabel* labelEndereco_ = nullptr;
    QLineEdit* nome_ = nullptr;
    QLineEdit* descricao_ = nullptr;
    QSpinBox* numero_ = nullptr;
    QComboBox* nivel_ = nullptr;
    QLineEdit* endereco_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    std::optional<hmi::PageDialogValues> result_;
};

} // namespace velmora::gui
