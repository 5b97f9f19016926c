#pragma once

#include "core/hmi/field_dialog.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

namespace velmora {
class Prompts;
struct Workspace;
} // namespace velmora

namespace velmora::gui {

// The field dialog: operand, format, limits and, for string and selector fields, the texts.
// It shows the core's FieldDialog state after every event (field_dialog.h) and, on an
// accepted OK, the core has written the values into the field.
class TFrmConfigCampo : public QDialog {
    Q_OBJECT
public:
    TFrmConfigCampo(Workspace& ws, Prompts& prompts, hmi::tpagina& page, hmi::tcampo& field,
                    QWidget* parent = nullptr);
    ~TFrmConfigCampo() override;

    const hmi::FieldDialogState& state() const { return dialog_.state(); }

    // OK: the checks; writes the field and closes only when they pass.
    void ok();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* makeGrid(QWidget* parent, const char* name);
    // The texts grid of this field's kind; nullptr for the other kinds.
    QTableWidget* textsGrid() const;
    void setCaptions();
    // Shows the dialog's state in the controls (signals held back meanwhile).
    void refresh();
    void showMessage(int message);
    bool insideTexts(const QWidget* widget) const;

    Workspace& ws_;
    Prompts& prompts_;
    hmi::tcampo& field_;
    hmi::FieldDialog dialog_;
    QLabel* labelEndereco_ = nullptr;
    QLabel* labelFormato_ = nullptr;
    QLineEdit* endereco_ = nullptr;
    QComboBox* formato_ = nullptr;
    QStackedWidget* notebook_ = nullptr;
    QLabel* labelMin_ = nullptr;
    QLabel* labelMax_ = nullptr;
    QLabel* labelMinBargraph_ = nullptr;
    QLabel* labelMaxBargraph_ = nullptr;
    QSpinBox* valMin_ = nullptr;
    QSpinBox* valMax_ = nullptr;
    QSpinBox* valMinBargraph_ = nullptr;
    QSpinBox* valMaxBargraph_ = nullptr;
    QTableWidget* gridString_ = nullptr;
    QTableWidget* gridSeletor_ = nullptr;
    QPushButton* inserirLinha_ = nullptr;
    QPushButton* apagarLinha_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QMetaObject::Connection focusWatch_;
};

// EditaCampo: the dialog on `field`, modal over `parent`. True when OK wrote the field; Cancel
// removes a new field from its page.
bool EditaCampo(Workspace& ws, Prompts& prompts, hmi::tpagina& page, hmi::tcampo& field, bool isNew,
                QWidget* parent);

} // namespace velmora::gui
