/*
 * Builds the modal recipe table window: a grid over a RecipeSource adapter that passes each cell
 * read, commit and undo to the core RecipeTableEditor, four icon buttons that add or remove
 * operand columns and recipe rows, and a label showing editor_.fit(). Clicks on cells and column
 * titles are stored in clickedColumn_ and clickedRow_, which the two delete commands read, and
 * showEvent sets both back to -1. Each command that runs ends in finish, which reloads the model,
 * updates the figure and marks the project modified when the result says the table changed.
 * Captions are set again on show and whenever the window becomes active.
 */
#include "gui/tables/frm_receita.h"

#include "core/lang/captions.h"
#include "core/seams/prompts.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"
#include "gui/lang/window_captions.h"
#include "gui/tables/table_delegates.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::gui {

namespace {

// Pairs each widget's object name with its language message, and says whether the text goes to the
// caption or to the hint; the tool buttons only get hints because they show icons.
const std::vector<CaptionEntry>& captions() {
    // Built once, on the first call, and shared by every window after that.
    static const std::vector<CaptionEntry> entries = {
        {"TFrmReceita", 373, CaptionRole::Caption},   {"gbQteReceita", 374, CaptionRole::Caption},
        {"tbInsereOperando", 375, CaptionRole::Hint}, {"tbExcluiOperando", 376, CaptionRole::Hint},
        {"tbInsereLinha", 377, CaptionRole::Hint},    {"tbExcluiLinha", 378, CaptionRole::Hint},
        {"BitBtn1", 25, CaptionRole::Caption},
    };
    return entries;
}

// Maps the editor onto the grid: recipes are rows and operands are columns. Every cell is editable
// only when the editor says values are editable, whatever its position. Each title is the
// operand's own name from headerText, not a language message.
class RecipeSource : public TableEditorSource {
public:
    explicit RecipeSource(tables::RecipeTableEditor& editor) : editor_(editor) {}
    int rows() const override { return editor_.recipeCount(); }
    int columns() const override { return editor_.columnCount(); }
    std::string cell(int row, int column) const override { return editor_.value(row, column); }
    bool editable(int, int) const override { return editor_.valuesEditable(); }
    tables::CellResult commit(int row, int column, std::string_view typed) override {
        return editor_.commitValue(row, column, typed);
    }
    std::optional<tables::CellEdit> undo() override { return editor_.undo(); }
    int headerMessage(int) const override { return 0; }
    std::string headerText(int column) const override { return editor_.operand(column); }

private:
    tables::RecipeTableEditor& editor_;
};

// A small picture of a grid with a column or a row drawn thick, and a plus or minus sign.
QIcon tableIcon(bool column, bool add) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::darkGray, 1));
    // With k from 0 to 3 the lines fall at 2, 7, 12 and 17, which makes a 3 by 3 grid of 5-pixel
    // cells.
    for (int k = 0; k <= 3; ++k) {
        p.drawLine(2 + 5 * k, 2, 2 + 5 * k, 17);
        p.drawLine(2, 2 + 5 * k, 17, 2 + 5 * k);
    }
    // Fills the last column of cells (x from 12 to 17) for a column icon, or the last row (y from
    // 12 to 17) for a row icon.
    p.fillRect(column ? QRect(12, 2, 5, 15) : QRect(2, 12, 15, 5), QColor(70, 110, 190));
    p.setPen(QPen(add ? QColor(0, 130, 0) : QColor(190, 0, 0), 2));
    p.drawLine(14, 20, 22, 20);
    // The horizontal stroke alone means remove. A vertical stroke at x 18 crosses it to make the
    // plus.
    if (add) {
        p.drawLine(18, 16, 18, 24);
    }
    return QIcon(pixmap);
}

} // namespace

TFrmReceita::TFrmReceita(Workspace& ws, std::function<Prompts&()> prompts, QWidget* parent)
    : QDialog(parent), ws_(ws), prompts_(std::move(prompts)),
      editor_(ws.project.recipes, ws.operands.limits) {
    setObjectName(QStringLiteral("TFrmReceita"));
    setModal(true);
    resize(560, 400);

    // The model holds a reference to *source_, and source_ holds one to editor_, so both must
    // exist before the model is built.
    source_ = std::make_unique<RecipeSource>(editor_);
    // The model gets markModified, so a value it commits can set the project's modified flag.
    model_ = new TableEditorModel(
        *source_, ws.language, prompts_, [this] { markModified(); }, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("AdvStringGridReceita"));
    grid_->setModel(model_);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
    // One delegate for the whole grid, given the range 0 to tables::kMaxRecipeValue.
    grid_->setItemDelegate(new SpinBoxDelegate(0, tables::kMaxRecipeValue, grid_));
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->horizontalHeader()->setDefaultSectionSize(90);
    // Lets eventFilter take the Undo key before the view handles it.
    grid_->installEventFilter(this);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // A title click selects its column, for the delete-operand command.
        grid_->setCurrentIndex(model_->index(0, section));
        grid_->selectionModel()->select(
            QItemSelection(model_->index(0, section),
                           model_->index(model_->rowCount() - 1, section)),
            QItemSelectionModel::ClearAndSelect);
        // The row is cleared, so a title click arms delete-operand but not delete-recipe.
        clickedColumn_ = section;
        clickedRow_ = -1;
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // An invalid current index leaves the last stored cell in place.
                if (current.isValid()) {
                    clickedColumn_ = current.column();
                    clickedRow_ = current.row();
                }
            });

    // The two flags only choose the icon. What each button does is set by the connects below.
    const auto tool = [this](const char* name, bool column, bool add) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(tableIcon(column, add));
        b->setIconSize(QSize(24, 24));
        b->setAutoRaise(true);
        return b;
    };
    QToolButton* insereOperando = tool("tbInsereOperando", true, true);
    QToolButton* excluiOperando = tool("tbExcluiOperando", true, false);
    QToolButton* insereLinha = tool("tbInsereLinha", false, true);
    QToolButton* excluiLinha = tool("tbExcluiLinha", false, false);
    connect(insereOperando, &QToolButton::clicked, this, &TFrmReceita::tbInsereOperandoClick);
    connect(excluiOperando, &QToolButton::clicked, this, &TFrmReceita::tbExcluiOperandoClick);
    connect(insereLinha, &QToolButton::clicked, this, &TFrmReceita::tbInsereLinhaClick);
    connect(excluiLinha, &QToolButton::clicked, this, &TFrmReceita::tbExcluiLinhaClick);

    figureBox_ = new QGroupBox(this);
    figureBox_->setObjectName(QStringLiteral("gbQteReceita"));
    figure_ = new QLabel(figureBox_);
    figure_->setObjectName(QStringLiteral("lbQteReceita"));
    auto* figureLayout = new QHBoxLayout(figureBox_);
    figureLayout->addWidget(figure_);

    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* tools = new QHBoxLayout;
    for (QToolButton* b : {insereOperando, excluiOperando, insereLinha, excluiLinha}) {
        tools->addWidget(b);
    }
    tools->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(figureBox_);
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(grid_);
    layout->addLayout(bottom);
    // Runs last because it writes into figure_, which has to exist by then.
    retranslate();
}

TFrmReceita::~TFrmReceita() = default;

void TFrmReceita::retranslate() {
    applyCaptions(this, captions(), ws_.language);
    // The figure is read from the editor again every time, so it follows any change to the operand
    // limits or the table.
    figure_->setText(QString::number(editor_.fit()));
}

void TFrmReceita::showEvent(QShowEvent* event) {
    // The clicked cell is forgotten each time the window is shown.
    clickedColumn_ = -1;
    // With both at -1, neither delete command does anything until a cell or title is clicked
    // again.
    clickedRow_ = -1;
    retranslate();
    QDialog::showEvent(event);
}

void TFrmReceita::changeEvent(QEvent* event) {
    // Reapplies captions when the window regains focus, so a change to ws_.language made while it
    // was inactive shows up.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

bool TFrmReceita::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)) {
        // The key is consumed, so the view never gets Undo itself. Every other key on the grid,
        // and every event on other objects, goes on to QDialog.
        model_->undo();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmReceita::markModified() {
    ws_.project.record.modified = true;
}

void TFrmReceita::finish(const tables::RecipeResult& r) {
    // Reloads even after a refusal, so the grid always matches the editor.
    model_->reload();
    figure_->setText(QString::number(editor_.fit()));
    if (r.changed) {
        markModified();
    }
}

void TFrmReceita::tbInsereOperandoClick() {
    // The editor asks for the operand and boxes a refusal itself.
    const tables::RecipeResult r = editor_.addOperand(prompts_(), ws_.language);
    finish(r);
}

void TFrmReceita::tbExcluiOperandoClick() {
    // No column was clicked since the window was shown, so nothing is deleted.
    if (clickedColumn_ < 0) {
        return;
    }
    const tables::RecipeResult r = editor_.deleteColumn(clickedColumn_);
    // Keeps the column inside the new width. With 3 columns, deleting column 2 leaves 2 and moves
    // the index to 1. Deleting the only column gives -1, which disables deletes until another
    // click.
    clickedColumn_ = std::min(clickedColumn_, editor_.columnCount() - 1);
    finish(r);
}

void TFrmReceita::tbInsereLinhaClick() {
    const tables::RecipeResult r = editor_.appendRecipe();
    // Only a refusal with a nonzero message is shown. Unlike addOperand, appendRecipe leaves the
    // message box to this window.
    if (!r.done && r.refusal.message != 0) {
        prompts_().error(tables::refusalText(ws_.language, r.refusal));
    }
    finish(r);
}

void TFrmReceita::tbExcluiLinhaClick() {
    if (clickedRow_ < 0) {
        return;
    }
    const tables::RecipeResult r = editor_.deleteRecipe(clickedRow_);
    // The same clamp as for columns. Deleting the last of 4 recipes (row 3) leaves row 2 selected,
    // and emptying the table gives -1.
    clickedRow_ = std::min(clickedRow_, editor_.recipeCount() - 1);
    finish(r);
}

void showReceita(Workspace& ws, std::function<Prompts&()> prompts, QWidget* parent) {
    // Lives on the stack. exec blocks until the window closes, and the editor and model go away
    // when this function returns.
    TFrmReceita dialog(ws, std::move(prompts), parent);
    dialog.exec();
}

} // namespace velmora::gui
