/*
 * Builds the replace-address dialog and turns its answer into a ReplaceRequest. The constructor
 * lays out a logic range, the current and new address fields, and three check boxes. An event
 * filter on both address fields runs checkAddress when focus leaves one of them, and OK runs the
 * same check on both fields and then checkReplace against the program before accepting. checking_
 * blocks the focus-out events that the message box and the returned focus cause while a check is
 * running. askReplace runs the dialog modally and reads request only after it has been accepted.
 */
#include "gui/ladder/frm_substitui_endereco.h"

#include "core/seams/prompts.h"
#include "gui/adapters/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmora::gui {

namespace {

// Message numbers for the texts of this dialog, looked up in the language given to the
// constructor.
constexpr int kMsgCaption = 56;
constexpr int kMsgBlock = 379;
constexpr int kMsgFirst = 380;
constexpr int kMsgLast = 381;
constexpr int kMsgAddress = 382;
constexpr int kMsgCurrent = 383;
constexpr int kMsgNew = 384;
constexpr int kMsgHmi = 385;
constexpr int kMsgSymbols = 386;
constexpr int kMsgRecipes = 387;

// Language texts can carry '&' marks; they are removed before the text is used as the window
// title.
QString withoutAmpersand(const std::string& text) {
    QString s = toQt(text);
    s.remove(QLatin1Char('&'));
    return s;
}

} // namespace

TFrmSubstituiEndereco::TFrmSubstituiEndereco(const Language& language, Prompts& prompts,
                                             const OperandLimits& limits,
                                             const ladder::TPrograma& program, QWidget* parent)
    : QDialog(parent), language_(language), prompts_(prompts), limits_(limits), program_(program) {
    setObjectName(QStringLiteral("TFrmSubstituiEndereco"));
    setWindowTitle(withoutAmpersand(language.text(kMsgCaption)));
    // At least 1, so the spin boxes get a valid range even for an empty program; 0 logics gives
    // the range 1 to 1.
    const int count = std::max(1, program.count());

    // Each label is named "Label" plus the field's object name (LabelSePi for SePi) and has the
    // field as buddy, so the field must be named before this is called.
    auto labelled = [this](QGridLayout* grid, int row, int message, QWidget* field) {
        auto* label = new QLabel(toQt(language_.text(message)), this);
        label->setObjectName(QStringLiteral("Label") + field->objectName());
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
    };

    auto* block = new QGroupBox(toQt(language.text(kMsgBlock)), this);
    block->setObjectName(QStringLiteral("GbBlocoPrograma"));
    auto* blockGrid = new QGridLayout(block);
    sePi_ = new QSpinBox(block);
    sePi_->setObjectName(QStringLiteral("SePi"));
    sePi_->setRange(1, count);
    // The range starts out covering the whole program, from logic 1 to the last one.
    sePi_->setValue(1);
    sePf_ = new QSpinBox(block);
    sePf_->setObjectName(QStringLiteral("SePf"));
    sePf_->setRange(1, count);
    sePf_->setValue(count);
    labelled(blockGrid, 0, kMsgFirst, sePi_);
    labelled(blockGrid, 1, kMsgLast, sePf_);

    auto* address = new QGroupBox(toQt(language.text(kMsgAddress)), this);
    address->setObjectName(QStringLiteral("GbEndereco"));
    auto* addressGrid = new QGridLayout(address);
    current_ = new QLineEdit(address);
    current_->setObjectName(QStringLiteral("EditEndAtual"));
    replacement_ = new QLineEdit(address);
    replacement_->setObjectName(QStringLiteral("EditEndNovo"));
    labelled(addressGrid, 0, kMsgCurrent, current_);
    labelled(addressGrid, 1, kMsgNew, replacement_);
    // The dialog filters both fields' events so that it sees focus leaving them.
    current_->installEventFilter(this);
    replacement_->installEventFilter(this);

    auto check = [this](const char* name, int message) {
        auto* box = new QCheckBox(toQt(language_.text(message)), this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    hmi_ = check("cbSubstituiIHM", kMsgHmi);
    symbols_ = check("cbSubstituiTabSimb", kMsgSymbols);
    recipes_ = check("cbSubstituiReceitas", kMsgRecipes);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    // eventFilter looks for this object name to skip the address check when focus moves to Cancel.
    cancel->setObjectName(QStringLiteral("BtnCancelar"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* groups = new QHBoxLayout;
    groups->addWidget(block);
    groups->addWidget(address);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(hmi_);
    layout->addWidget(symbols_);
    layout->addWidget(recipes_);
    layout->addLayout(buttons);

    // Raising the first logic past the last pulls the last up with it; first 5 with last 3 sets
    // last to 5.
    connect(sePi_, &QSpinBox::valueChanged, this, [this](int first) {
        if (sePf_->value() < first) {
            sePf_->setValue(first);
        }
    });
    // OK does not accept directly: BtnOKClick decides whether the dialog closes.
    connect(ok, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFrmSubstituiEndereco::checkAddress(QLineEdit* edit) {
    const std::string typed = fromQt(edit->text());
    // Empty text counts as fine here; an empty field is refused only on OK. Other text must be in
    // range after normalising.
    if (typed.empty() || OperandoNaFaixa(limits_, normaliseOperand(typed))) {
        return true;
    }
    // The box and the focus put back make the other field lose the focus: no check of that.
    checking_ = true;
    // Shows the invalid-address message, then puts focus back on the field so the user corrects it
    // there.
    prompts_.message(language_.text(kMsgInvalidAddress));
    edit->setFocus(Qt::OtherFocusReason);
    // Cleared afterwards so later focus-outs are checked again.
    checking_ = false;
    return false;
}

bool TFrmSubstituiEndereco::eventFilter(QObject* watched, QEvent* event) {
    // Reacts only to focus leaving one of the two address fields, and not while a check is already
    // showing its message.
    if ((watched == current_ || watched == replacement_) && event->type() == QEvent::FocusOut &&
        !checking_) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* next = QApplication::focusWidget();
        // No check runs when focus leaves because the window lost activation or a popup opened, or
        // when focus moves to Cancel, so the dialog can always be cancelled. A null next widget
        // counts as leaving.
        const bool leaving =
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            (next == nullptr || next->objectName() != QLatin1String("BtnCancelar"));
        // Skips the check while the dialog is not visible.
        if (leaving && isVisible()) {
            checkAddress(static_cast<QLineEdit*>(watched));
        }
    }
    // The event is always passed on; the filter never consumes it.
    return QDialog::eventFilter(watched, event);
}

void TFrmSubstituiEndereco::BtnOKClick() {
    // Both addresses are required; text made only of spaces counts as empty.
    if (current_->text().trimmed().isEmpty() || replacement_->text().trimmed().isEmpty()) {
        prompts_.message(language_.text(kMsgFillBothAddresses));
        return;
    }
    // The current address is checked first; when it fails, focus returns to it and the new address
    // is not checked.
    if (!checkAddress(current_) || !checkAddress(replacement_)) {
        return;
    }
    const ReplaceRequest r = request();
    // checkReplace judges the whole request against the limits and the program; a non-zero refusal
    // is a message number, shown with its arguments while the dialog stays open.
    const ReplaceReport refused = checkReplace(limits_, program_, r);
    if (refused.refusal != 0) {
        prompts_.message(language_.text(refused.refusal, refused.refusalArgs));
        return;
    }
    accept();
}

ReplaceRequest TFrmSubstituiEndereco::request() const {
    ReplaceRequest r;
    r.first = sePi_->value();
    r.last = sePf_->value();
    // Addresses are trimmed and normalised the same way as in BtnOKClick, so the request matches
    // what was checked.
    r.current = normaliseOperand(fromQt(current_->text().trimmed()));
    r.replacement = normaliseOperand(fromQt(replacement_->text().trimmed()));
    r.hmi = hmi_->isChecked();
    r.symbols = symbols_->isChecked();
    r.recipes = recipes_->isChecked();
    return r;
}

std::optional<ReplaceRequest> askReplace(const Language& language, Prompts& prompts,
                                         const OperandLimits& limits,
                                         const ladder::TPrograma& program, QWidget* parent) {
    TFrmSubstituiEndereco dialog(language, prompts, limits, program, parent);
    // Any close other than accept, including Cancel, gives nothing.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Read while the dialog object still exists, after exec has returned.
    return dialog.request();
}

} // namespace velmora::gui
