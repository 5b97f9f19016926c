#pragma once

// The cell editors of the table windows. They only shape what can be typed; the core's rule
// decides when the text is committed (TableEditorModel::setData).

#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

namespace velmora::gui {

// A spin box limited to minimum ... maximum. An empty cell shows an empty box and stays empty
// unless a value is typed.
class SpinBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    SpinBoxDelegate(int minimum, int maximum, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    int minimum_;
    int maximum_;
};

// A drop-down list of fixed texts.
class ComboBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ComboBoxDelegate(QStringList items, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    QStringList items_;
};

// A line edit that turns what is typed to upper case and, when `allowed` is not empty, takes
// only the characters it lists.
class UpperCaseDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit UpperCaseDelegate(QString allowed = {}, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    QString allowed_;
};

// A check box for the cells that hold one of two texts (for example "SIM" and "NAO").
class CheckBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CheckBoxDelegate(QString checked, QString unchecked, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    QString checked_;
    QString unchecked_;
};

} // namespace velmora::gui
