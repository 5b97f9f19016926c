#pragma once

// A Qt table model over one of the core's table editors: the editor owns every rule, the model
// only shows its cells, hands typed text to it and shows a refusal.

#include "core/table_editors/table_edit.h"

#include <QAbstractTableModel>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {
struct Language;
class Prompts;
} // namespace velmora

namespace velmora::gui {

// What the model needs of a core table editor.
class TableEditorSource {
public:
    virtual ~TableEditorSource() = default;
    virtual int rows() const = 0;
    virtual int columns() const = 0;
    virtual std::string cell(int row, int column) const = 0;
    virtual bool editable(int row, int column) const = 0;
    virtual tables::CellResult commit(int row, int column, std::string_view typed) = 0;
    virtual std::optional<tables::CellEdit> undo() = 0;
    // The message number of a column's title (0: the title is headerText).
    virtual int headerMessage(int column) const = 0;
    virtual std::string headerText(int /*column*/) const { return {}; }
};

class TableEditorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TableEditorModel(TableEditorSource& source, const Language& language,
                     std::function<Prompts&()> prompts, std::function<void()> changed,
                     QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Runs the editor's rule; a refusal is shown and the cell keeps what it held.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Undoes the newest accepted cell edit; false when there is none.
    bool undo();
    // After a structural command of the editor: everything is read again.
    void reload();

private:
    TableEditorSource& source_;
    const Language& language_;
    std::function<Prompts&()> prompts_;
    std::function<void()> changed_;
};

} // namespace velmora::gui
