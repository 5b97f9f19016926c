/*
 * A Qt table model that forwards every count, cell, flag and title to a TableEditorSource and
 * every typed text to its commit. An accepted edit is signalled for its one cell and, when it
 * changed something, reported through the changed callback. A refusal is shown in an error prompt
 * and the cell is signalled so that the view shows the source's unchanged text again. Undo and
 * reload are the two calls the window makes for changes that do not come through setData.
 */
#include "gui/tables/table_editor_model.h"

#include "core/lang/language.h"
#include "core/seams/prompts.h"
#include "gui/adapters/qt_text.h"

namespace velmora::gui {

// Source and language are held by reference and must outlive the model. Prompts are fetched
// through the function each time one is shown.
TableEditorModel::TableEditorModel(TableEditorSource& source, const Language& language,
                                   std::function<Prompts&()> prompts, std::function<void()> changed,
                                   QObject* parent)
    : QAbstractTableModel(parent), source_(source), language_(language),
      prompts_(std::move(prompts)), changed_(std::move(changed)) {}

// The model is flat: any valid parent has no rows.
int TableEditorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : source_.rows();
}

int TableEditorModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : source_.columns();
}

QVariant TableEditorModel::data(const QModelIndex& index, int role) const {
    // Display and edit roles give the same text; every other role is empty.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return toQt(source_.cell(index.row(), index.column()));
}

QVariant TableEditorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        // Row titles count from 1: row 0 shows "1".
        return section + 1;
    }
    // A message number of 0 means the source gives its own title text; any other number is looked
    // up in the language table.
    const int n = source_.headerMessage(section);
    return toQt(n == 0 ? source_.headerText(section) : language_.text(n));
}

Qt::ItemFlags TableEditorModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Whether a cell may be edited is asked of the source for each cell.
    if (source_.editable(index.row(), index.column())) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool TableEditorModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    // The text goes to the source as a plain string; the source's rule alone decides acceptance.
    const tables::CellResult r =
        source_.commit(index.row(), index.column(), fromQt(value.toString()));
    if (!r.accepted) {
        prompts_().ask(Prompts::Kind::Error, tables::refusalText(language_, r.refusal),
                       Prompts::Buttons::Ok);
        // Signalled on refusal too, so the view repaints the cell from the source instead of from
        // the closed editor.
        emit dataChanged(index, index);
        return false;
    }
    emit dataChanged(index, index);
    // An accepted text equal to the old one has changed == false and does not call the callback.
    if (r.changed) {
        changed_();
    }
    return true;
}

bool TableEditorModel::undo() {
    // The source reports which cell it restored, and only that cell is signalled.
    const auto edit = source_.undo();
    if (!edit) {
        return false;
    }
    const QModelIndex i = index(edit->row, edit->column);
    emit dataChanged(i, i);
    // Every successful undo counts as a change, with no check whether the text differs.
    changed_();
    return true;
}

void TableEditorModel::reload() {
    // Nothing lies between the two calls because the source has already changed. Views drop their
    // indexes and selection and query counts and cells again, so the call must come after the
    // structural command.
    beginResetModel();
    endResetModel();
}

} // namespace velmora::gui
