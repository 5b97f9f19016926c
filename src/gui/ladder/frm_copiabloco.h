#pragma once

// TFrmCopiabloco: the copy block dialog. First logic SePI, last logic SePf, insert position
// SePC and CBCopiaAreaTransferencia, which hides the position.

#include "core/ladder/editing/clipboard.h"
#include "core/lang/language.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace velmora::gui {

class TFrmCopiabloco : public QDialog {
    Q_OBJECT
public:
    TFrmCopiabloco(const Language& language, int count, QWidget* parent = nullptr);

    ladder::CopyBlockRequest request() const;

private:
    QSpinBox* sePI_ = nullptr;
    QSpinBox* sePf_ = nullptr;
    QSpinBox* sePC_ = nullptr;
    QLabel* labelPC_ = nullptr;
    QCheckBox* toClipboard_ = nullptr;
};

// Shows the dialog for a program of `count` logics; its answer, or nothing when cancelled.
std::optional<ladder::CopyBlockRequest> askCopyBlock(const Language& language, int count,
                                                     QWidget* parent);

} // namespace velmora::gui
