#pragma once

#include "core/comm/pid_form.h"

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;
class QSpinBox;

namespace velmora {
class Prompts;
struct Language;
} // namespace velmora

namespace velmora::gui {

// "Bloco PID": the block number and the twelve parameters of a PID's first cell. OK checks
// every box through the core's form and stays open with a message on a refusal; Cancel
// leaves the text as it was. A click into a box selects its text.
class TFrmBlocoPID final : public QDialog {
    Q_OBJECT
public:
    TFrmBlocoPID(const Language& language, Prompts& prompts, QWidget* parent = nullptr);

    // Fills the boxes from `cell` (gains with `separator`) and shows the dialog modally; the
    // new text after a successful OK, nothing otherwise.
    std::optional<std::string> edita(const std::string& cell, const ladder::EntryContext& where,
                                     std::vector<std::string> otherPidCells, char separator);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    comm::PidBoxes boxes() const;
    QWidget* boxWidget(comm::PidBox box) const;

    const Language& language_;
    Prompts& prompts_;
    QSpinBox* seid_;
    QLineEdit* edits_[comm::kPidBoxes] = {};
    // What OK checks against, set by edita.
    std::string cell_;
    const ladder::EntryContext* where_ = nullptr;
    std::vector<std::string> others_;
    std::optional<std::string> result_;
};

} // namespace velmora::gui
