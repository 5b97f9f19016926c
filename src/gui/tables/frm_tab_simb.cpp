/*
 * Builds the modal symbol table window: a three-column grid (address, symbol, comment) over
 * SymbolSource, which passes reads, commits and undo to a SymbolTableEditor over
 * ws.project.symbols. Buttons insert all symbols found in the ladder program, delete the current
 * row, print through a callback supplied by setPrint, and close. Clicking the first or second
 * title sorts by that column. The event filter handles Undo and adds a row when Down is pressed on
 * the last row. Every way of closing passes through done, which lets the editor clean up before
 * the dialog ends.
 */
#include "gui/tables/frm_tab_simb.h"

#include "core/lang/captions.h"
#include "core/print/symbol_printout.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"
#include "gui/lang/window_captions.h"
#include "gui/tables/table_delegates.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::gui {

namespace {

// Language message numbers for the window, its buttons and the three column titles.
constexpr int kMsgCaption = 388, kMsgInsertAll = 389, kMsgDelete = 390, kMsgPrint = 391,
              kMsgClose = 392;
constexpr int kMsgAddress = 46, kMsgSymbol = 47, kMsgComment = 420;

const std::vector<CaptionEntry>& captions() {
    static const std::vector<CaptionEntry> entries = {
        {"TFrmTabSimb", kMsgCaption, CaptionRole::Caption},
        {"BtnInserirTodos", kMsgInsertAll, CaptionRole::Caption},
        {"bitbtnApagar", kMsgDelete, CaptionRole::Caption},
        {"BitBtnImprimir", kMsgPrint, CaptionRole::Caption},
        {"BitBtnFechar", kMsgClose, CaptionRole::Caption},
    };
    return entries;
}

// A fixed three-column layout in which every cell is editable. Titles come from language messages
// by column index, and any index outside 0 to 2 gets 0.
class SymbolSource : public TableEditorSource {
public:
    explicit SymbolSource(tables::SymbolTableEditor& editor) : editor_(editor) {}
    int rows() const override { return editor_.rowCount(); }
    int columns() const override { return 3; }
    std::string cell(int row, int column) const override { return editor_.cell(row, column); }
    bool editable(int, int) const override { return true; }
    tables::CellResult commit(int row, int column, std::string_view typed) override {
        return editor_.commit(row, column, typed);
    }
    std::optional<tables::CellEdit> undo() override { return editor_.undo(); }
    int headerMessage(int column) const override {
        constexpr int titles[] = {kMsgAddress, kMsgSymbol, kMsgComment};
        return column >= 0 && column < 3 ? titles[column] : 0;
    }

private:
    tables::SymbolTableEditor& editor_;
};

} // namespace

TFrmTabSimb::TFrmTabSimb(Workspace& ws, std::function<Prompts&()> prompts, QWidget* parent)
    : QDialog(parent), ws_(ws), editor_(ws.project.symbols, ws.operands.limits) {
    setObjectName(QStringLiteral("TFrmTabSimb"));
    setModal(true);
    // The title and button texts are set here once, and retranslate later applies them again from
    // the caption table.
    const auto t = [&ws](int n) { return toQt(ws.language.text(n)); };
    setWindowTitle(t(kMsgCaption));
    resize(640, 480);

    source_ = std::make_unique<SymbolSource>(editor_);
    model_ = new TableEditorModel(
        *source_, ws.language, std::move(prompts), [this] { markModified(); }, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("SGTabSimb"));
    grid_->setModel(model_);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
    grid_->horizontalHeader()->setSectionsClickable(true);
    // The comment column takes up whatever width is left over.
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Addresses and symbols are upper case; the rules decide the rest when a cell is committed.
    auto* upper = new UpperCaseDelegate(QString(), grid_);
    grid_->setItemDelegateForColumn(0, upper);
    grid_->setItemDelegateForColumn(1, upper);
    grid_->setColumnWidth(0, 110);
    grid_->setColumnWidth(1, 160);
    grid_->installEventFilter(this);
    // sortBy ignores the comment column.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmTabSimb::sortBy);

    const auto button = [&](const char* name, int caption) {
        auto* b = new QPushButton(t(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* inserirTodos = button("BtnInserirTodos", kMsgInsertAll);
    apagar_ = button("bitbtnApagar", kMsgDelete);
    // Stays disabled until a cell becomes current.
    apagar_->setEnabled(false);
    QPushButton* imprimir = button("BitBtnImprimir", kMsgPrint);
    imprimir_ = imprimir;
    imprimir->setEnabled(false); // until a printer is given (setPrint)
    connect(imprimir, &QPushButton::clicked, this, [this] {
        if (print_) {
            // Sends the rows chosen by print::printableRows from the project's table, not the
            // grid's text.
            print_(print::printableRows(ws_.project.symbols));
        }
    });
    QPushButton* fechar = button("BitBtnFechar", kMsgClose);
    connect(inserirTodos, &QPushButton::clicked, this, &TFrmTabSimb::insertAll);
    connect(apagar_, &QPushButton::clicked, this, &TFrmTabSimb::deleteRow);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    // A cell entered enables the delete button.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { apagar_->setEnabled(current.isValid()); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {inserirTodos, apagar_, imprimir, fechar}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    retranslate();
}

void TFrmTabSimb::retranslate() {
    applyCaptions(this, captions(), ws_.language);
    // Makes the view read the titles again for every column, in the current language.
    emit model_->headerDataChanged(Qt::Horizontal, 0, model_->columnCount() - 1);
}

void TFrmTabSimb::showEvent(QShowEvent* event) {
    retranslate();
    QDialog::showEvent(event);
}

void TFrmTabSimb::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

TFrmTabSimb::~TFrmTabSimb() = default;

void TFrmTabSimb::setPrint(std::function<void(const std::vector<tables::SymbolRow>&)> print) {
    print_ = std::move(print);
    // An empty callback keeps the button disabled, and a later call with a real one enables it.
    imprimir_->setEnabled(static_cast<bool>(print_));
}

void TFrmTabSimb::openAtRow(int row) {
    // A row outside the table, such as -1, leaves no current cell, so delete stays disabled.
    if (row >= 0 && row < model_->rowCount()) {
        grid_->setCurrentIndex(model_->index(row, 0));
    }
}

void TFrmTabSimb::done(int result) {
    // Runs for accept and reject alike, because both end in done. The reload makes the grid show
    // what the cleanup left before the dialog closes.
    editor_.closeCleanup();
    model_->reload();
    QDialog::done(result);
}

bool TFrmTabSimb::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo)) {
            model_->undo();
            return true;
        }
        const QModelIndex current = grid_->currentIndex();
        // Down with no modifiers on the last row adds a row and moves into it instead of stopping.
        // With 5 rows and row 4 current, the table grows to 6 and row 5 becomes current. The key
        // is consumed, so the view doesn't move as well.
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && current.isValid() &&
            current.row() == model_->rowCount() - 1) {
            editor_.appendRow();
            model_->reload();
            grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, current.column()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmTabSimb::markModified() {
    ws_.project.record.modified = true;
}

void TFrmTabSimb::deleteRow() {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid()) {
        return;
    }
    // The project is marked only when the editor reports that it deleted the row. The grid is
    // reloaded either way.
    if (editor_.deleteRow(current.row())) {
        markModified();
    }
    model_->reload();
    // Keeps the cursor at the same row, clamped to the new size. Deleting row 4 of 5 moves it to
    // row 3. Emptying the table gives an invalid index, and the currentChanged handler then
    // disables the delete button.
    const int row = std::min(current.row(), model_->rowCount() - 1);
    grid_->setCurrentIndex(model_->index(row, current.column()));
}

void TFrmTabSimb::insertAll() {
    // Marks the project only when at least one symbol was actually added.
    if (editor_.insertAll(ws_.ladder.program) > 0) {
        markModified();
    }
    model_->reload();
}

void TFrmTabSimb::sortBy(int column) {
    // Only the address and symbol columns sort.
    if (column != 0 && column != 1) {
        return;
    }
    // Marks the project only when the editor reports true for the sort.
    if (editor_.sort(column)) {
        markModified();
    }
    model_->reload();
}

void showTabSimb(Workspace& ws, std::function<Prompts&()> prompts, QWidget* parent, int row,
                 std::function<void(const std::vector<tables::SymbolRow>&)> print) {
    // Sets the print callback and the starting row before exec, so the print button and the
    // current cell are ready when the window first shows.
    TFrmTabSimb dialog(ws, std::move(prompts), parent);
    dialog.setPrint(std::move(print));
    dialog.openAtRow(row);
    dialog.exec();
}

} // namespace velmora::gui
