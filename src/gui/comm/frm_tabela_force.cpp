#include "gui/comm/frm_tabela_force.h"

#include "core/comm/forcing.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/main_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <utility>

namespace velmora::gui {

namespace {

QString hex4(std::uint16_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(address));
    return QString::fromLatin1(text);
}

void setText(QTableWidget* grid, int row, int column, const QString& text, bool right) {
    QTableWidgetItem* item = grid->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (right) {
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        grid->setItem(row, column, item);
    }
    if (item->text() != text) {
        item->setText(text);
    }
}

} // namespace

TFrmTabeladeForce::TFrmTabeladeForce(Workspace& ws, std::function<Prompts&()> prompts,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window), ws_(ws), prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("TFrmTabeladeForce"));
    resize(380, 360);
    auto* layout = new QVBoxLayout(this);
    grid_ = new QTableWidget(0, 3, this);
    grid_->setObjectName(QStringLiteral("SGTabelaForce"));
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setColumnWidth(0, 130);
    grid_->setColumnWidth(1, 90);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    remove_ = new QPushButton(this);
    remove_->setObjectName(QStringLiteral("BtnRetirar"));
    removeAll_ = new QPushButton(this);
    removeAll_->setObjectName(QStringLiteral("BtnRetirarTodos"));
    buttons->addStretch(1);
    buttons->addWidget(remove_);
    buttons->addWidget(removeAll_);
    layout->addLayout(buttons);
    connect(remove_, &QPushButton::clicked, this, [this] { removeChosen(); });
    connect(removeAll_, &QPushButton::clicked, this, [this] { removeAll(); });
    connect(grid_, &QTableWidget::itemSelectionChanged, this, [this] { followChoice(); });
    retranslate();
}

void TFrmTabeladeForce::retranslate() {
    setWindowTitle(toQt(ws_.language.text(comm::kMsgForceTable)));
    grid_->setHorizontalHeaderLabels({toQt(ws_.language.text(comm::kMsgForceColOperand)),
                                      toQt(ws_.language.text(comm::kMsgForceColAddress)),
                                      toQt(ws_.language.text(comm::kMsgForceColValue))});
    remove_->setText(toQt(ws_.language.text(comm::kMsgForceRemove)));
    removeAll_->setText(toQt(ws_.language.text(comm::kMsgForceRemoveAll)));
    refresh();
}

void TFrmTabeladeForce::refresh() {
    const std::vector<comm::TForce>& list = ws_.forcing.lista();
    const int count = static_cast<int>(list.size());
    if (grid_->rowCount() != count) {
        grid_->setRowCount(count);
    }
    for (int i = 0; i < count; ++i) {
        const comm::TForce& f = list[static_cast<std::size_t>(i)];
        const auto address = comm::enderecoForce(ws_.operands.map, f.operand);
        setText(grid_, i, 0, toQt(f.operand), false);
        // An operand with no address in the operand map gets a blank address cell.
        setText(grid_, i, 1, address ? hex4(*address) : QString(), false);
        setText(grid_, i, 2, QString::number(f.value), true);
    }
    // Called after the rows change, because removing rows can take away the current row and empty
    // the grid.
    followChoice();
}

void TFrmTabeladeForce::followChoice() {
    const int row = grid_->currentRow();
    // currentRow can stay set after the selection is cleared, so a row also has to be selected.
    const bool chosen = row >= 0 && row < grid_->rowCount() && !grid_->selectedItems().isEmpty();
    remove_->setEnabled(chosen);
    removeAll_->setEnabled(grid_->rowCount() > 0);
}

void TFrmTabeladeForce::removeChosen() {
    const int row = grid_->currentRow();
    const auto& list = ws_.forcing.lista();
    // The row is checked against the list itself, because the command acts on list entries and the
    // grid may have a different row count.
    if (row < 0 || row >= static_cast<int>(list.size())) {
        return;
    }
    // A copy: the list changes under the command.
    const std::string operand = list[static_cast<std::size_t>(row)].operand;
    comm::RetiraForceClick(ws_, prompts_(), operand);
    refresh();
}

void TFrmTabeladeForce::removeAll() {
    comm::RetiraTodosClick(ws_, prompts_());
    refresh();
}

void TFrmTabeladeForce::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    retranslate();
}

void wireForcing(MainWindow& window) {
    Workspace& ws = window.workspace();
    // The forcing is tied to the workspace before the table and its hook exist.
    comm::ligaForce(ws);
    auto* table = new TFrmTabeladeForce(
        ws, [&window]() -> Prompts& { return window.prompts(); }, &window);
    table->hide();
    // The assignment replaces any earlier changed hook. A hidden table skips the work; showing it
    // refreshes it through showEvent.
    ws.forcing.hooks.changed = [table] {
        if (table->isVisible()) {
            table->refresh();
        }
    };
    // Without this action the table is never shown.
    if (auto* item = window.findChild<QAction*>(QStringLiteral("miTabeladeForce"))) {
        // Using table as the context ends the connection when the table is destroyed.
        QObject::connect(item, &QAction::triggered, table, [table] {
            table->show();
            table->raise();
            // show does not fire showEvent on an already visible window, so the explicit refresh
            // keeps an open table current.
            table->refresh();
        });
    }
}

} // namespace velmora::gui
