/*
 * Modal dialog for the sharing table. A QTableView shows a TableEditorModel, and SharingSource
 * passes each read, commit and undo to a SharingTableEditor built on the workspace's sharing
 * table. Column 0 picks a function from a combo box, column 1 a station number, and the other
 * columns hexadecimal addresses. Two tool buttons append a row or delete the clicked row. Leaving
 * the grid, closing the dialog and Ctrl+Z also go through the editor. Every reported change sets
 * the project's modified flag, and showCompartilhamento runs the dialog until it closes.
 */
#include "gui/comm/frm_compartilhamento.h"

#include "core/lang/captions.h"
#include "core/lang/message_args.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"
#include "gui/lang/window_captions.h"
#include "gui/tables/table_delegates.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::gui {

namespace {

constexpr int kMsgCaption = 296;

// Applied by applyCaptions on every retranslate: the window title and the tool tips of both tool
// buttons.
const std::vector<CaptionEntry>& captions() {
    static const std::vector<CaptionEntry> entries = {
        {"TFrmCompartilhamento", kMsgCaption, CaptionRole::Caption},
        {"ToolButton1", msg::kSharingAppendHint, CaptionRole::Hint},
        {"ToolButton2", msg::kSharingDeleteHint, CaptionRole::Hint},
    };
    return entries;
}

// Adapts the editor to TableEditorSource. Every cell is editable, and the column titles come as
// message numbers that the model translates.
class SharingSource : public TableEditorSource {
public:
    explicit SharingSource(comm::SharingTableEditor& editor) : editor_(editor) {}
    int rows() const override { return editor_.rowCount(); }
    int columns() const override { return comm::kSharingColumns; }
    std::string cell(int row, int column) const override { return editor_.cell(row, column); }
    bool editable(int, int) const override { return true; }
    tables::CellResult commit(int row, int column, std::string_view typed) override {
        return editor_.commit(row, column, typed);
    }
    std::optional<tables::CellEdit> undo() override { return editor_.undo(); }
    int headerMessage(int column) const override { return comm::sharingColumnTitle(column); }

private:
    comm::SharingTableEditor& editor_;
};

// The address cells: hexadecimal digits only, upper-cased as typed, at most four.
class HexDelegate : public UpperCaseDelegate {
public:
    explicit HexDelegate(QObject* parent)
        : UpperCaseDelegate(QStringLiteral("0123456789ABCDEF"), parent) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = UpperCaseDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setObjectName(QStringLiteral("HexEditor"));
            line->setMaxLength(4);
        }
        return editor;
    }
};

// The station cell: a spin box 0 ... 255 that writes only what the user changed, so that a
// value from a file the box cannot show (300, "x") is not replaced by merely opening it.
class StationDelegate : public SpinBoxDelegate {
public:
    explicit StationDelegate(QObject* parent) : SpinBoxDelegate(0, 255, parent) {}
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        SpinBoxDelegate::setEditorData(editor, index);
        // The value the box shows on opening is remembered on the editor itself.
        editor->setProperty("shown", static_cast<QSpinBox*>(editor)->value());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        auto* box = static_cast<QSpinBox*>(editor);
        // interpretText takes in digits typed but not yet confirmed. If the user sets the box back
        // to the value it showed, nothing is written either.
        box->interpretText();
        if (box->value() != editor->property("shown").toInt()) {
            SpinBoxDelegate::setModelData(editor, model, index);
        }
    }
};

// A small grid with its bottom row drawn thick, and a plus or minus sign.
QIcon rowIcon(bool add) {
    // The grid lines lie at 2, 7, 12 and 17, giving three by three cells. The bottom row (y 12 to
    // 17) is filled blue. The minus runs from x 14 to 22 at y 20, and the plus adds a vertical
    // stroke from y 16 to 24.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::darkGray, 1));
    for (int k = 0; k <= 3; ++k) {
        p.drawLine(2 + 5 * k, 2, 2 + 5 * k, 17);
        p.drawLine(2, 2 + 5 * k, 17, 2 + 5 * k);
    }
    p.fillRect(QRect(2, 12, 15, 5), QColor(70, 110, 190));
    p.setPen(QPen(add ? QColor(0, 130, 0) : QColor(190, 0, 0), 2));
    p.drawLine(14, 20, 22, 20);
    if (add) {
        p.drawLine(18, 16, 18, 24);
    }
    return QIcon(pixmap);
}

bool within(const QWidget* ancestor, const QWidget* w) {
    // True for the widget itself or any descendant; false when focus moves to no widget (null).
    return w != nullptr && (w == ancestor || ancestor->isAncestorOf(w));
}

} // namespace

TFrmCompartilhamento::TFrmCompartilhamento(Workspace& ws, std::function<Prompts&()> prompts,
                                           QWidget* parent)
    : QDialog(parent), ws_(ws), prompts_(std::move(prompts)), editor_(ws.project.sharing) {
    setObjectName(QStringLiteral("TFrmCompartilhamento"));
    setModal(true);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(860, 300);

    source_ = std::make_unique<SharingSource>(editor_);
    // The model commits through the source and calls markModified when a commit changes the table.
    model_ = new TableEditorModel(
        *source_, ws.language, prompts_, [this] { markModified(); }, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("AdvStringGridCompartilhamento"));
    grid_->setModel(model_);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a selected cell start editing at once.
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->horizontalHeader()->setStretchLastSection(true);
    QStringList names;
    // The combo box offers only the first kSharingListed functions, while the column width below
    // is measured over all of them.
    for (int i = 0; i < comm::kSharingListed; ++i) {
        names << toQt(comm::sharingFunctions()[static_cast<std::size_t>(i)].name);
    }
    grid_->setItemDelegateForColumn(0, new ComboBoxDelegate(names, grid_));
    grid_->setItemDelegateForColumn(1, new StationDelegate(grid_));
    for (int c = 2; c < comm::kSharingColumns; ++c) {
        grid_->setItemDelegateForColumn(c, new HexDelegate(grid_));
    }
    // The filter catches the undo key before the view does.
    grid_->installEventFilter(this);
    // Only a click names the row tool button 2 deletes (the view moving its cursor does not).
    connect(grid_, &QTableView::pressed, this,
            [this](const QModelIndex& index) { editor_.click(index.row()); });
    // Leaving the grid for another control of this window (a cell editor is part of the grid;
    // a message box is another window).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // gridLeft runs only while the dialog is visible and focus moves from the grid or its cell
        // editor to another widget inside this dialog. A move to a message box or to no widget
        // fails within(this, now).
        if (isVisible() && within(grid_, old) && within(this, now) && !within(grid_, now)) {
            gridLeft();
        }
    });

    const auto tool = [this](const char* name, bool add) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(rowIcon(add));
        b->setIconSize(QSize(24, 24));
        b->setAutoRaise(true);
        return b;
    };
    QToolButton* append = tool("ToolButton1", true);
    QToolButton* remove = tool("ToolButton2", false);
    connect(append, &QToolButton::clicked, this, &TFrmCompartilhamento::toolButton1Click);
    connect(remove, &QToolButton::clicked, this, &TFrmCompartilhamento::toolButton2Click);

    auto* tools = new QHBoxLayout;
    tools->addWidget(append);
    tools->addWidget(remove);
    tools->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(grid_);
    retranslate();
}

TFrmCompartilhamento::~TFrmCompartilhamento() = default;

void TFrmCompartilhamento::retranslate() {
    applyCaptions(this, captions(), ws_.language);
    // Emitting headerDataChanged makes the view read the translated column titles again.
    emit model_->headerDataChanged(Qt::Horizontal, 0, model_->columnCount() - 1);
    // Every title whole, and room for the longest function name.
    grid_->resizeColumnsToContents();
    const QFontMetrics metrics(grid_->font());
    int longest = 0;
    for (const auto& f : comm::sharingFunctions()) {
        longest = std::max(longest, metrics.horizontalAdvance(toQt(f.name)));
    }
    // Column 0 gets at least the width of the longest function name plus 40 pixels.
    grid_->setColumnWidth(0, std::max(grid_->columnWidth(0), longest + 40));
    int total = grid_->verticalHeader()->width() + 4;
    for (int c = 0; c < comm::kSharingColumns; ++c) {
        total += grid_->columnWidth(c);
    }
    // The total is the vertical header, every column and 4 pixels. The window only grows to fit,
    // and only while hidden, so a size the user set is kept.
    if (!isVisible()) {
        resize(std::max(width(), total + layout()->contentsMargins().left() +
                                     layout()->contentsMargins().right() + 4),
               height());
    }
}

void TFrmCompartilhamento::done(int result) {
    // Any pending leave-grid change is applied before the dialog closes, whether by OK, Cancel or
    // Escape.
    gridLeft();
    QDialog::done(result);
}

void TFrmCompartilhamento::showEvent(QShowEvent* event) {
    // A row clicked during an earlier showing must not become the target of tool button 2.
    editor_.forgetClick();
    retranslate();
    QDialog::showEvent(event);
}

void TFrmCompartilhamento::changeEvent(QEvent* event) {
    // Retranslating on activation shows a language change made while another window was active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

bool TFrmCompartilhamento::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)) {
        // Undo goes to the model and is consumed, so the view never handles the key.
        model_->undo();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmCompartilhamento::markModified() {
    ws_.project.record.modified = true;
}

void TFrmCompartilhamento::toolButton1Click() {
    // The model reloads even when no row was added.
    if (editor_.appendRow()) {
        markModified();
    }
    model_->reload();
}

void TFrmCompartilhamento::toolButton2Click() {
    // deleteClicked may ask the user through prompts; changed is true only when a row was removed.
    const bool changed = editor_.deleteClicked(prompts_(), ws_.language);
    if (changed) {
        markModified();
    }
    model_->reload();
}

void TFrmCompartilhamento::gridLeft() {
    // Leaving the grid reloads and marks the project only when the editor reports a change.
    if (editor_.leaveGrid()) {
        markModified();
        model_->reload();
    }
}

void showCompartilhamento(Workspace& ws, std::function<Prompts&()> prompts, QWidget* parent) {
    // The dialog lives on the stack and exec blocks until it closes, so it is destroyed when this
    // returns.
    TFrmCompartilhamento dialog(ws, std::move(prompts), parent);
    dialog.exec();
}

} // namespace velmora::gui
