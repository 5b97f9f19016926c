#pragma once

// TFrmSubstituiEndereco: the replace operand dialog. The logics SePi ... SePf, the current
// address EditEndAtual and the new address EditEndNovo, and where else to replace:
// cbSubstituiIHM, cbSubstituiTabSimb, cbSubstituiReceitas. Addresses are checked when a field
// is left and again on OK; OK answers only a request the replace accepts.

#include "core/ladder/model/program.h"
#include "core/lang/language.h"
#include "core/operands/operand_limits.h"
#include "core/session/operand_search_commands.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace velmora {
class Prompts;
}

namespace velmora::gui {

class TFrmSubstituiEndereco : public QDialog {
    Q_OBJECT
public:
    TFrmSubstituiEndereco(const Language& language, Prompts& prompts, const OperandLimits& limits,
                          const ladder::TPrograma& program, QWidget* parent = nullptr);

    ReplaceRequest request() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BtnOKClick();
    // The range check of a field being left: message 268 and the focus back. True when fine.
    bool checkAddress(QLineEdit* edit);

    const Language& language_;
    Prompts& prompts_;
    const OperandLimits& limits_;
    const ladder::TPrograma& program_;
    QSpinBox* sePi_ = nullptr;
    QSpinBox* sePf_ = nullptr;
    QLineEdit* current_ = nullptr;
    QLineEdit* replacement_ = nullptr;
    QCheckBox* hmi_ = nullptr;
    QCheckBox* symbols_ = nullptr;
    QCheckBox* recipes_ = nullptr;
    bool checking_ = false;
};

// Shows the dialog; the request, or nothing when cancelled.
std::optional<ReplaceRequest> askReplace(const Language& language, Prompts& prompts,
                                         const OperandLimits& limits,
                                         const ladder::TPrograma& program, QWidget* parent);

} // namespace velmora::gui
