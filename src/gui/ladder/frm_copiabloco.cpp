/*
 * Asks for a range of blocks and where to copy them: first, last and position spin boxes, plus a
 * box that sends the copy to the clipboard instead. askCopyBlock runs the dialog modally and
 * returns the values only after OK. Raising the first value pulls the last up with it, and the
 * position row is hidden while the clipboard box is checked.
 */
#include "gui/ladder/frm_copiabloco.h"

#include "gui/adapters/qt_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace velmora::gui {

namespace {

// Message numbers passed to language.text for the caption and labels.
constexpr int kMsgCaption = 361;
constexpr int kMsgFirst = 357;
constexpr int kMsgLast = 358;
constexpr int kMsgPosition = 359;
constexpr int kMsgToClipboard = 360;

// Every box starts at 1 and is bounded by `maximum`.
QSpinBox* spin(QWidget* parent, const char* name, int maximum) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, maximum);
    box->setValue(1);
    return box;
}

} // namespace

TFrmCopiabloco::TFrmCopiabloco(const Language& language, int count, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TFrmCopiabloco"));
    setWindowTitle(toQt(language.text(kMsgCaption)));
    auto* grid = new QGridLayout;
    sePI_ = spin(this, "SePI", count);
    sePf_ = spin(this, "SePf", count);
    // The position reaches one more than the block count, e.g. count 5 gives 1 to 6.
    sePC_ = spin(this, "SePC", count + 1);
    auto label = [&](int message, QSpinBox* box, int row) {
        auto* l = new QLabel(toQt(language.text(message)), this);
        // Named after its box, e.g. "LabelSePI"; the buddy lets its shortcut focus that box.
        l->setObjectName(QStringLiteral("Label") + box->objectName());
        l->setBuddy(box);
        grid->addWidget(l, row, 0);
        grid->addWidget(box, row, 1);
        return l;
    };
    label(kMsgFirst, sePI_, 0);
    label(kMsgLast, sePf_, 1);
    // Only the position label is kept, for the toggle below to hide.
    labelPC_ = label(kMsgPosition, sePC_, 2);
    toClipboard_ = new QCheckBox(toQt(language.text(kMsgToClipboard)), this);
    toClipboard_->setObjectName(QStringLiteral("CBCopiaAreaTransferencia"));
    grid->addWidget(toClipboard_, 3, 0, 1, 2);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("BtnCancelar"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Example: first raised to 4 while last is 2 sets last to 4.
    connect(sePI_, &QSpinBox::valueChanged, this, [this](int first) {
        if (sePf_->value() < first) {
            sePf_->setValue(first);
        }
    });
    connect(toClipboard_, &QCheckBox::toggled, this, [this](bool on) {
        sePC_->setVisible(!on);
        labelPC_->setVisible(!on);
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ladder::CopyBlockRequest TFrmCopiabloco::request() const {
    // The position is returned even when the clipboard box is checked and that row is hidden.
    return ladder::CopyBlockRequest{sePI_->value(), sePf_->value(), sePC_->value(),
                                    toClipboard_->isChecked()};
}

std::optional<ladder::CopyBlockRequest> askCopyBlock(const Language& language, int count,
                                                     QWidget* parent) {
    TFrmCopiabloco dialog(language, count, parent);
    // Any result other than Accepted, such as closing the window, counts as a cancel.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.request();
}

} // namespace velmora::gui
