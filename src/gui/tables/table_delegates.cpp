/*
 * The cell editors of the table windows, as Qt delegates that the view asks for a widget, fills
 * from the cell's edit-role text and reads back when editing ends. The spin box, list and check
 * box delegates compare the widget's text with the cell and call the model's setData only when
 * they differ, so the core's rule and the changed callback run only for a real change. The
 * upper-case line edit keeps the base class's reading and writing and only shapes what may be
 * typed, through a validator owned by the widget.
 */
#include "gui/tables/table_delegates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QValidator>

#include <utility>

namespace velmora::gui {

namespace {

// Upper-cases what is typed and drops characters outside the allowed set.
class UpperCaseValidator : public QValidator {
public:
    // The parent given in createEditor is the line edit, so the validator is deleted together with
    // it.
    UpperCaseValidator(QString allowed, QObject* parent)
        : QValidator(parent), allowed_(std::move(allowed)) {}
    // The input is rewritten in place before it is checked, so the line edit shows the upper-case
    // text. With allowed "01", typing "a" becomes "A", which is not in the set, so Invalid makes
    // the line edit refuse that keystroke.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        if (!allowed_.isEmpty()) {
            // One character outside the set refuses the whole text; Intermediate is never
            // returned.
            for (const QChar c : input) {
                if (!allowed_.contains(c)) {
                    return Invalid;
                }
            }
        }
        return Acceptable;
    }

private:
    QString allowed_;
};

} // namespace

// The range is stored as given; createEditor widens it by one below the minimum.
SpinBoxDelegate::SpinBoxDelegate(int minimum, int maximum, QObject* parent)
    : QStyledItemDelegate(parent), minimum_(minimum), maximum_(maximum) {}

QWidget* SpinBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex&) const {
    // A new widget is made for each edit, parented to the view's widget, which disposes of it when
    // editing ends.
    auto* box = new QSpinBox(parent);
    box->setObjectName(QStringLiteral("SpinEditor"));
    // One step below the minimum stands for the empty cell and shows no text.
    box->setRange(minimum_ - 1, maximum_);
    // The special text shows at the range's minimum, here minimum_ - 1. It is one space because an
    // empty special text turns the feature off in Qt.
    box->setSpecialValueText(QStringLiteral(" "));
    box->setFrame(false);
    return box;
}

void SpinBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QSpinBox*>(editor);
    bool ok = false;
    // The cell text is trimmed and parsed. An empty or non-numeric cell gives ok == false and the
    // blank sentinel, and " 12" gives 12. A number outside the range is clamped by setValue.
    const int v = index.data(Qt::EditRole).toString().trimmed().toInt(&ok);
    box->setValue(ok ? v : minimum_ - 1);
}

void SpinBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    auto* box = static_cast<QSpinBox*>(editor);
    // Text typed but not yet parsed, for example when editing ends by a click elsewhere, is turned
    // into the value before it is read.
    box->interpretText();
    // The sentinel goes back as an empty cell. With minimum 0 and maximum 99, a box at -1 writes
    // "".
    const QString text = box->value() < minimum_ ? QString() : QString::number(box->value());
    // Comparing with the trimmed cell keeps an unchanged value out of setData: cell " 5" and value
    // 5 write nothing.
    if (text != index.data(Qt::EditRole).toString().trimmed()) {
        model->setData(index, text, Qt::EditRole);
    }
}

ComboBoxDelegate::ComboBoxDelegate(QStringList items, QObject* parent)
    : QStyledItemDelegate(parent), items_(std::move(items)) {}

QWidget* ComboBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("ListEditor"));
    box->addItems(items_);
    return box;
}

void ComboBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    // findText gives -1 for a cell text that is not among the items, so the box opens with nothing
    // selected.
    box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
}

void ComboBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    // With nothing selected, nothing is written, so a cell holding an unknown text keeps it unless
    // an item is picked.
    if (box->currentIndex() >= 0 && box->currentText() != index.data(Qt::EditRole).toString()) {
        model->setData(index, box->currentText(), Qt::EditRole);
    }
}

UpperCaseDelegate::UpperCaseDelegate(QString allowed, QObject* parent)
    : QStyledItemDelegate(parent), allowed_(std::move(allowed)) {}

QWidget* UpperCaseDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex&) const {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("UpperCaseEditor"));
    // Parented to the line edit, the validator is deleted with the widget.
    edit->setValidator(new UpperCaseValidator(allowed_, edit));
    edit->setFrame(false);
    return edit;
}

CheckBoxDelegate::CheckBoxDelegate(QString checked, QString unchecked, QObject* parent)
    : QStyledItemDelegate(parent), checked_(std::move(checked)), unchecked_(std::move(unchecked)) {}

QWidget* CheckBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex&) const {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QStringLiteral("CheckEditor"));
    // The filled background keeps the cell's painted text from showing through the editor.
    box->setAutoFillBackground(true);
    return box;
}

void CheckBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Any text other than checked_, the empty cell included, opens the box unchecked.
    static_cast<QCheckBox*>(editor)->setChecked(index.data(Qt::EditRole).toString() == checked_);
}

void CheckBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    // An unchecked box writes unchecked_ even for an empty cell. With "SIM" and "NAO", opening and
    // leaving an empty cell gives "NAO" != "", so setData runs.
    const QString text = static_cast<QCheckBox*>(editor)->isChecked() ? checked_ : unchecked_;
    if (text != index.data(Qt::EditRole).toString()) {
        model->setData(index, text, Qt::EditRole);
    }
}

} // namespace velmora::gui
