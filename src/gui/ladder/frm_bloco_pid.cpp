/*
 * Edits the block number and parameters of one PID cell. edita splits the cell text into boxes
 * with preenchePid, keeps the cell, its context and the other PID cells, then runs the dialog
 * modally. On OK, accept joins the boxes and has confirmaPid check them against what edita kept. A
 * refusal shows the message, focuses the named box and leaves the dialog open; an acceptance
 * stores the new text for edita to return. The event filter selects a box's text whenever it gains
 * focus or is clicked.
 */
#include "gui/ladder/frm_bloco_pid.h"

#include "core/lang/language.h"
#include "core/seams/prompts.h"
#include "gui/adapters/qt_text.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora::gui {

namespace {
// Object names in PidBox order, indexed by the box value.
constexpr const char* kNames[comm::kPidBoxes] = {
    "SEID",    "MEKP",    "MEKI",    "MEKD",    "MESP",    "MEMinSP", "MEMaxSP",
    "MEVarPV", "MEMinPV", "MEMaxPV", "MEVarCV", "MEMinCV", "MEMaxCV"};
} // namespace

TFrmBlocoPID::TFrmBlocoPID(const Language& language, Prompts& prompts, QWidget* parent)
    : QDialog(parent), language_(language), prompts_(prompts), seid_(new QSpinBox(this)) {
    setObjectName(QStringLiteral("TFrmBlocoPID"));
    setWindowTitle(QStringLiteral("Bloco PID"));
    setModal(true);
    seid_->setObjectName(QStringLiteral("SEID"));
    seid_->setRange(-1, 3); // -1: no number yet, shown blank
    // The spin box shows this text at its minimum, so -1 appears blank.
    seid_->setSpecialValueText(QStringLiteral(" "));
    auto* grid = new QGridLayout;
    auto label = [&](comm::PidBox box, int row, int column) {
        grid->addWidget(new QLabel(toQt(comm::pidLabel(box)), this), row, column);
    };
    // The loop starts after SEID, so edits_[SEID] stays null and the spin box stands for that box.
    for (int b = comm::MEKP; b < comm::kPidBoxes; ++b) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(kNames[b]));
        // Lets eventFilter select the text on focus or click.
        e->installEventFilter(this);
        edits_[b] = e;
        // gain relies on the gains coming right after SEID in PidBox order. Gains may hold digits
        // with one point or comma, e.g. "1,5" but not "1.2.3"; the other numbers hold only digits;
        // the two variables get no validator, only a length limit.
        const bool variable = b == comm::MEVarPV || b == comm::MEVarCV;
        const bool gain = b <= comm::MEKD;
        // What can be typed at all; the form decides what is stored.
        e->setMaxLength(variable ? int(comm::kPidVariableMax) : gain ? 6 : 5);
        if (!variable) {
            e->setValidator(new QRegularExpressionValidator(
                QRegularExpression(gain ? QStringLiteral("[0-9]*[.,]?[0-9]*")
                                        : QStringLiteral("[0-9]*")),
                e));
        }
    }
    seid_->installEventFilter(this);
    // Top row: the number and the gains; then the variable, its maximum, its minimum.
    label(comm::SEID, 0, 0);
    label(comm::MEKP, 0, 1);
    label(comm::MEKI, 0, 2);
    label(comm::MEKD, 0, 3);
    grid->addWidget(seid_, 1, 0);
    grid->addWidget(edits_[comm::MEKP], 1, 1);
    grid->addWidget(edits_[comm::MEKI], 1, 2);
    grid->addWidget(edits_[comm::MEKD], 1, 3);
    // Each row holds one box with its maximum and minimum; row r puts labels on grid row 2+2r and
    // boxes just below, e.g. r=1 on rows 4 and 5.
    const comm::PidBox rows[3][3] = {{comm::MESP, comm::MEMaxSP, comm::MEMinSP},
                                     {comm::MEVarPV, comm::MEMaxPV, comm::MEMinPV},
                                     {comm::MEVarCV, comm::MEMaxCV, comm::MEMinCV}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            label(rows[r][c], 2 + 2 * r, c);
            grid->addWidget(edits_[rows[r][c]], 3 + 2 * r, c);
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtOK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BtCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    // OK goes to the overridden accept, which may keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &TFrmBlocoPID::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

std::optional<std::string> TFrmBlocoPID::edita(const std::string& cell,
                                               const ladder::EntryContext& where,
                                               std::vector<std::string> otherPidCells,
                                               char separator) {
    cell_ = cell;
    where_ = &where;
    others_ = std::move(otherPidCells);
    // Cleared so that a Cancel after an earlier OK on the same dialog returns nothing.
    result_.reset();
    const comm::PidBoxes shown = comm::preenchePid(cell, separator);
    // An empty number becomes -1, the blank minimum.
    seid_->setValue(shown[comm::SEID].empty() ? -1 : std::stoi(shown[comm::SEID]));
    for (int b = comm::MEKP; b < comm::kPidBoxes; ++b) {
        // A field from a file is shown as it stands, past what typing admits.
        edits_[b]->setMaxLength(std::max(edits_[b]->maxLength(), int(shown[b].size())));
        edits_[b]->setText(toQt(shown[b]));
    }
    exec();
    // The context is a reference into the caller's data, so it is dropped once exec returns; a
    // later accept then rejects.
    where_ = nullptr;
    return result_;
}

comm::PidBoxes TFrmBlocoPID::boxes() const {
    comm::PidBoxes b;
    // The blank -1 goes back to an empty string.
    b[comm::SEID] = seid_->value() < 0 ? std::string() : std::to_string(seid_->value());
    for (int i = comm::MEKP; i < comm::kPidBoxes; ++i) {
        b[i] = fromQt(edits_[i]->text());
    }
    return b;
}

QWidget* TFrmBlocoPID::boxWidget(comm::PidBox box) const {
    // SEID has no line edit, so it is answered with the spin box.
    return box == comm::SEID ? static_cast<QWidget*>(seid_) : edits_[box];
}

void TFrmBlocoPID::accept() {
    // Without a context from edita nothing can be checked, so the dialog closes as rejected and
    // result_ stays empty.
    if (where_ == nullptr) {
        QDialog::reject();
        return;
    }
    const comm::PidResult r = comm::confirmaPid(cell_, boxes(), *where_, others_);
    if (!r.accepted) {
        prompts_.error(language_.text(r.message, r.arguments));
        // The result names the box it refused, so the user lands on that box.
        boxWidget(r.box)->setFocus();
        return; // stays open, the text unchanged
    }
    result_ = r.text;
    QDialog::accept();
}

bool TFrmBlocoPID::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease) {
        if (auto* e = qobject_cast<QLineEdit*>(watched)) {
            // Deferred until the event has been handled, so the widget's own focus or click
            // handling cannot undo the selection.
            QTimer::singleShot(0, e, [e] { e->selectAll(); });
        } else if (watched == seid_) {
            QTimer::singleShot(0, seid_, [this] { seid_->selectAll(); });
        }
    }
    // The event is passed on unchanged; the filter only adds the selection.
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora::gui
