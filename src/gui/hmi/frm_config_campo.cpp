/*
 * Puts the core's field dialog (hmi::FieldDialog) on screen. Every control event is forwarded to
 * dialog_, and then refresh() copies dialog_.state() back into the controls with their signals
 * blocked, so that copying does not come back as new events. The notebook pages are stacked in the
 * order of kPageNames, so the state's kind picks the page directly. A message number returned by
 * the core is shown through Prompts after the refresh, so the prompt sits over controls that
 * already show the new state. OK commits through dialog_.ok(field_), and EditaCampo runs the
 * dialog modally and calls cancelFieldDialog when it is not accepted.
 */
#include "gui/hmi/frm_config_campo.h"

#include "core/seams/prompts.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::gui {

namespace {

// Message numbers of the OK and Cancel captions, looked up in the workspace language like the hmi
// message numbers.
constexpr int kMsgOk = 7, kMsgCancel = 8;

// The notebook's pages, one per field TIPO, in TIPO order.
constexpr const char* kPageNames[] = {"Edicao", "Visualizacao", "String", "Seletora", "Bargraph"};

// The spin box gets an object name so it can be found by name, and a first range of 0..kWordLimit;
// refresh() later sets the bounds from the state.
QSpinBox* spin(QWidget* parent, const char* name) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(0, hmi::kWordLimit);
    return s;
}

// The edit page and the bargraph page share this layout, a minimum row above a maximum row, each
// with its own labels and spin boxes.
QWidget* limitsPage(QWidget* parent, const char* name, QLabel* minLabel, QSpinBox* min,
                    QLabel* maxLabel, QSpinBox* max) {
    auto* page = new QWidget(parent);
    page->setObjectName(QString::fromLatin1(name));
    auto* form = new QFormLayout(page);
    form->addRow(minLabel, min);
    form->addRow(maxLabel, max);
    return page;
}

} // namespace

// dialog_ is built from the page, the field, the display mode, the symbols and the operand limits
// before any control exists, so state() can already fill the format combo below.
TFrmConfigCampo::TFrmConfigCampo(Workspace& ws, Prompts& prompts, hmi::tpagina& page,
                                 hmi::tcampo& field, QWidget* parent)
    : QDialog(parent), ws_(ws), prompts_(prompts), field_(field),
      dialog_(page, field, ws.settings.modoExibicao, ws.project.symbols, ws.operands.limits) {
    setObjectName(QStringLiteral("TFrmConfigCampo"));
    setModal(true);

    labelEndereco_ = new QLabel(this);
    endereco_ = new QLineEdit(this);
    endereco_->setObjectName(QStringLiteral("EditEndereco"));
    endereco_->setMaxLength(static_cast<int>(hmi::kAddressCapacity));
    // textEdited is emitted only for user edits, not for the setText in refresh(), so the core
    // sees only what the user typed; refresh() may then replace the text with the core's address.
    connect(endereco_, &QLineEdit::textEdited, this, [this](const QString& text) {
        dialog_.addressTyped(fromQt(text));
        refresh();
    });
    // editingFinished comes on Return or when the edit loses focus, so addressLeft lets the core
    // judge the whole address once the user is done with it.
    connect(endereco_, &QLineEdit::editingFinished, this, [this] {
        dialog_.addressLeft();
        refresh();
    });
    labelFormato_ = new QLabel(this);
    formato_ = new QComboBox(this);
    formato_->setObjectName(QStringLiteral("ComboBoxFormato"));
    // The format list is filled once here; refresh() only moves the current index and the enabled
    // state.
    for (const std::string& item : state().formats) {
        formato_->addItem(toQt(item));
    }
    connect(formato_, &QComboBox::currentIndexChanged, this, [this](int index) {
        dialog_.formatChanged(index);
        refresh();
    });

    notebook_ = new QStackedWidget(this);
    notebook_->setObjectName(QStringLiteral("NbkTipoCampo"));
    labelMin_ = new QLabel(this);
    labelMax_ = new QLabel(this);
    valMin_ = spin(this, "SEValMin");
    valMax_ = spin(this, "SEValMax");
    labelMinBargraph_ = new QLabel(this);
    labelMaxBargraph_ = new QLabel(this);
    valMinBargraph_ = spin(this, "SEValMinBargraph");
    valMaxBargraph_ = spin(this, "SEValMaxBargraph");
    // The maximum spin boxes of the edit and bargraph pages feed the same core value, and so do
    // the two minimum spin boxes below; only the page of the current kind is visible.
    for (QSpinBox* s : {valMax_, valMaxBargraph_}) {
        connect(s, &QSpinBox::valueChanged, this, [this](int v) {
            dialog_.maximumChanged(v);
            refresh();
        });
    }
    for (QSpinBox* s : {valMin_, valMinBargraph_}) {
        connect(s, &QSpinBox::valueChanged, this, [this](int v) {
            dialog_.minimumChanged(v);
            refresh();
        });
    }
    // Pages are added in kPageNames order (edit, view, string, selector, bargraph) so that
    // refresh() can use state().kind as the stack index; the view page holds no controls.
    notebook_->addWidget(
        limitsPage(notebook_, kPageNames[hmi::kFieldEdit], labelMin_, valMin_, labelMax_, valMax_));
    auto* view = new QWidget(notebook_);
    view->setObjectName(QString::fromLatin1(kPageNames[hmi::kFieldView]));
    notebook_->addWidget(view);
    // The string and selector pages have the same layout, each with its own grid, kept in
    // gridString_ or gridSeletor_.
    for (const int kind :
         {static_cast<int>(hmi::kFieldString), static_cast<int>(hmi::kFieldSelector)}) {
        auto* page = new QWidget(notebook_);
        page->setObjectName(QString::fromLatin1(kPageNames[kind]));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        QTableWidget* grid = makeGrid(page, kind == hmi::kFieldString ? "AdvStringGridString"
                                                                      : "AdvStringGridSeletor");
        (kind == hmi::kFieldString ? gridString_ : gridSeletor_) = grid;
        layout->addWidget(grid);
        notebook_->addWidget(page);
    }
    notebook_->addWidget(limitsPage(notebook_, kPageNames[hmi::kFieldBargraph], labelMinBargraph_,
                                    valMinBargraph_, labelMaxBargraph_, valMaxBargraph_));
    // Leaving a texts grid (the focus going to a control outside it, not to its cell editor).
    focusWatch_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            // Runs on every focus change in the application. It acts only when the focus leaves
            // the current kind's grid or one of its cell editors for a widget outside it; a null
            // `now` counts as outside.
            if (textsGrid() != nullptr && insideTexts(old) && !insideTexts(now)) {
                dialog_.textsLeft();
                refresh();
            }
        });

    inserirLinha_ = new QPushButton(this);
    inserirLinha_->setObjectName(QStringLiteral("BitBtnInserirLinha"));
    connect(inserirLinha_, &QPushButton::clicked, this, [this] {
        // The message from insertRow is shown after refresh(), so the new row is already in the
        // grid when the prompt appears.
        const int message = dialog_.insertRow();
        refresh();
        showMessage(message);
    });
    apagarLinha_ = new QPushButton(this);
    apagarLinha_->setObjectName(QStringLiteral("BitBtnAPagarLinha"));
    connect(apagarLinha_, &QPushButton::clicked, this, [this] {
        // The grid's current row is passed as it is (-1 when no cell is current); the core decides
        // what to delete.
        if (QTableWidget* grid = textsGrid()) {
            dialog_.deleteRow(grid->currentRow());
            refresh();
        }
    });
    okButton_ = new QPushButton(this);
    okButton_->setObjectName(QStringLiteral("BitBtnOK"));
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &TFrmConfigCampo::ok);
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("BitBtnCancel"));
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QFormLayout;
    top->addRow(labelEndereco_, endereco_);
    top->addRow(labelFormato_, formato_);
    auto* rows = new QHBoxLayout;
    rows->addWidget(inserirLinha_);
    rows->addWidget(apagarLinha_);
    rows->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(notebook_, 1);
    layout->addLayout(rows);
    layout->addLayout(buttons);

    // Captions and a first refresh come before sizing; the starting height depends on whether the
    // field kind has texts.
    setCaptions();
    refresh();
    resize(380, state().hasTexts() ? 360 : 220);
    if (endereco_->isEnabled()) {
        endereco_->setFocus();
    }
}

TFrmConfigCampo::~TFrmConfigCampo() {
    // The focus moves while the children go (the address edit then reports that it was left):
    // the dialog no longer answers them.
    disconnect(focusWatch_);
    // disconnect(this) on each child drops every connection from that child to this dialog, so no
    // lambda reaches dialog_ while the children are destroyed.
    for (QObject* child : findChildren<QObject*>()) {
        child->disconnect(this);
    }
}

QTableWidget* TFrmConfigCampo::makeGrid(QWidget* parent, const char* name) {
    // The grid has two columns, a read-only row number and the text; refresh() creates the rows
    // from the state.
    auto* grid = new QTableWidget(0, 2, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("STRING")});
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 48);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter on the grid catches Down on the last row (eventFilter).
    grid->installEventFilter(this);
    connect(grid, &QTableWidget::cellChanged, this, [this, grid](int row, int column) {
        // Both grids exist for the whole dialog; only the grid of the current kind forwards edits,
        // and only from the text column.
        if (column != 1 || grid != textsGrid()) {
            return;
        }
        const QTableWidgetItem* item = grid->item(row, column);
        const hmi::TextTyped typed =
            dialog_.textTyped(row, item != nullptr ? fromQt(item->text()) : std::string());
        refresh();
        showMessage(typed.message);
    });
    return grid;
}

QTableWidget* TFrmConfigCampo::textsGrid() const {
    switch (state().kind) {
    case hmi::kFieldString:
        return gridString_;
    case hmi::kFieldSelector:
        return gridSeletor_;
    default:
        return nullptr;
    }
}

bool TFrmConfigCampo::insideTexts(const QWidget* widget) const {
    const QTableWidget* grid = textsGrid();
    // Cell editors are children of the grid's viewport, so isAncestorOf counts them as inside the
    // grid.
    return widget != nullptr && grid != nullptr && (widget == grid || grid->isAncestorOf(widget));
}

void TFrmConfigCampo::setCaptions() {
    const auto t = [this](int n) { return toQt(ws_.language.text(n)); };
    setWindowTitle(t(hmi::kMsgFieldCaption));
    labelEndereco_->setText(t(hmi::kMsgFieldAddress));
    labelFormato_->setText(t(hmi::kMsgFieldFormatLabel));
    for (QLabel* l : {labelMin_, labelMinBargraph_}) {
        l->setText(t(hmi::kMsgMinimum));
    }
    for (QLabel* l : {labelMax_, labelMaxBargraph_}) {
        l->setText(t(hmi::kMsgMaximum));
    }
    inserirLinha_->setText(t(hmi::kMsgInsertRow));
    apagarLinha_->setText(t(hmi::kMsgDeleteRow));
    okButton_->setText(t(kMsgOk));
    cancelButton_->setText(t(kMsgCancel));
}

void TFrmConfigCampo::refresh() {
    const hmi::FieldDialogState& s = state();
    {
        const QSignalBlocker block(endereco_);
        const QString address = toQt(s.address);
        // The text is replaced only when it differs, and the cursor is kept but clamped; for
        // example, a cursor at 5 with a 3-character core address ends at 3.
        if (endereco_->text() != address) {
            const int cursor = endereco_->cursorPosition();
            endereco_->setText(address);
            endereco_->setCursorPosition(std::min(cursor, static_cast<int>(address.size())));
        }
        endereco_->setEnabled(s.addressEnabled);
    }
    {
        const QSignalBlocker block(formato_);
        formato_->setCurrentIndex(s.selectedFormat);
        formato_->setEnabled(s.formatEnabled);
    }
    // A kind outside the pages shows the nearest page; for example, kind 7 shows index 4, the
    // bargraph page.
    notebook_->setCurrentIndex(std::clamp<int>(s.kind, 0, notebook_->count() - 1));
    for (QSpinBox* max : {valMax_, valMaxBargraph_}) {
        const QSignalBlocker block(max);
        // The range is set before the value so the new value is not clipped by an old range.
        max->setRange(0, s.valMaxBound);
        max->setValue(s.valMax);
    }
    for (QSpinBox* min : {valMin_, valMinBargraph_}) {
        const QSignalBlocker block(min);
        // The minimum's top bound is the current maximum, so a maximum of 100 lets the minimum
        // spin box take only 0..100.
        min->setRange(0, s.valMax);
        min->setValue(s.valMin);
    }
    if (QTableWidget* grid = textsGrid()) {
        const QSignalBlocker block(grid);
        const int rows = static_cast<int>(s.texts.size());
        grid->setRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            // ID items are made once, carry the row number and are not editable; text items are
            // only rewritten when they differ, so an unchanged cell keeps its item.
            if (grid->item(r, 0) == nullptr) {
                auto* id = new QTableWidgetItem(QString::number(r));
                id->setFlags(Qt::ItemIsEnabled);
                grid->setItem(r, 0, id);
            }
            const QString text = toQt(s.texts[static_cast<std::size_t>(r)]);
            QTableWidgetItem* item = grid->item(r, 1);
            if (item == nullptr) {
                grid->setItem(r, 1, new QTableWidgetItem(text));
            } else if (item->text() != text) {
                item->setText(text);
            }
        }
    }
    gridString_->setEnabled(s.textsEnabled);
    inserirLinha_->setVisible(s.hasTexts());
    apagarLinha_->setVisible(s.hasTexts());
    okButton_->setEnabled(s.okEnabled());
}

// 0 means there is nothing to show; the invalid-address and not-storable messages come up as
// errors and every other message as information.
void TFrmConfigCampo::showMessage(int message) {
    if (message == 0) {
        return;
    }
    const std::string text = ws_.language.text(message);
    if (message == hmi::kMsgFieldInvalidAddress || message == hmi::kMsgTextNotStorable) {
        prompts_.error(text);
    } else {
        prompts_.information(text);
    }
}

void TFrmConfigCampo::showEvent(QShowEvent* event) {
    // Captions and state are shown again on every show, not only at construction.
    setCaptions();
    refresh();
    if (endereco_->isEnabled()) {
        endereco_->setFocus();
    }
    QDialog::showEvent(event);
}

bool TFrmConfigCampo::eventFilter(QObject* watched, QEvent* event) {
    QTableWidget* grid = textsGrid();
    if (grid != nullptr && watched == grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        // Only Down on the last row is taken. The core decides through downOnRow whether a row
        // follows; with no message the current cell moves to the text column of the next row. The
        // key is consumed either way, and Down on any other row goes on to the grid.
        const int row = grid->currentRow();
        if (row == grid->rowCount() - 1) {
            const int message = dialog_.downOnRow(row);
            refresh();
            if (message == 0) {
                grid->setCurrentCell(row + 1, 1);
            }
            showMessage(message);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmConfigCampo::ok() {
    // When the checks fail, the dialog stays open, shows the state and the message, and puts the
    // focus back on the address when it is enabled.
    const int message = dialog_.ok(field_);
    if (message != 0) {
        refresh();
        showMessage(message);
        if (endereco_->isEnabled()) {
            endereco_->setFocus();
        }
        return;
    }
    accept();
}

bool EditaCampo(Workspace& ws, Prompts& prompts, hmi::tpagina& page, hmi::tcampo& field, bool isNew,
                QWidget* parent) {
    bool accepted = false;
    {
        // The dialog is destroyed at the end of this block, so its destructor's disconnects run
        // before cancelFieldDialog changes the field.
        TFrmConfigCampo dialog(ws, prompts, page, field, parent);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted) {
        hmi::cancelFieldDialog(field, isNew);
    }
    return accepted;
}

} // namespace velmora::gui
