/*
 * Lists the watched operands in a read-only three-column grid: operand, hex address and value.
 * refresh asks the core for the rows only while monitoring is active; otherwise it empties the
 * grid and shows the "not running" note. retranslate sets the caption and headers, then refreshes.
 * showEvent calls retranslate, so opening the window always shows the current language and values.
 */
#include "gui/comm/frm_tab_mon.h"

#include "core/comm/monitoring_table.h"
#include "core/lang/message_args.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace velmora::gui {

namespace {

QString hex4(std::uint16_t address) {
    char text[8];
    // 0x1A gives "001A"; a 16-bit address needs at most four digits plus the terminator, which
    // fits in the 8 bytes.
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(address));
    return QString::fromLatin1(text);
}

void setText(QTableWidget* grid, int row, int column, const QString& text, bool right) {
    QTableWidgetItem* item = grid->item(row, column);
    if (item == nullptr) {
        // Items are created lazily because rows added by setRowCount have none. The flags leave
        // out ItemIsEditable, and the alignment is set only when the item is created.
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (right) {
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        grid->setItem(row, column, item);
    }
    // The text is replaced only when it differs, so cells that are unchanged at each monitoring
    // answer raise no change.
    if (item->text() != text) {
        item->setText(text);
    }
}

} // namespace

TFrmTabMon::TFrmTabMon(Workspace& ws, QWidget* parent) : QWidget(parent, Qt::Window), ws_(ws) {
    setObjectName(QStringLiteral("TFrmTabMon"));
    resize(360, 420);
    auto* layout = new QVBoxLayout(this);
    grid_ = new QTableWidget(0, 3, this);
    grid_->setObjectName(QStringLiteral("SGTabMon"));
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setColumnWidth(0, 130);
    grid_->setColumnWidth(1, 90);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("LabelTabMon"));
    note_->setWordWrap(true);
    layout->addWidget(grid_, 1);
    layout->addWidget(note_);
    retranslate();
}

void TFrmTabMon::retranslate() {
    setWindowTitle(toQt(ws_.language.text(msg::kTabMonCaption)));
    grid_->setHorizontalHeaderLabels({toQt(ws_.language.text(msg::kTabMonOperand)),
                                      toQt(ws_.language.text(msg::kTabMonAddress)),
                                      toQt(ws_.language.text(msg::kTabMonValue))});
    refresh();
}

void TFrmTabMon::refresh() {
    // While monitoring is inactive the row list is empty, so the grid ends with no rows.
    const std::vector<comm::LinhaTabMon> rows =
        ws_.monitor.active() ? comm::linhasTabMon(ws_.monitor, ws_.monitor.observados(),
                                                  ws_.ladder.program, ws_.operands.map)
                             : std::vector<comm::LinhaTabMon>{};
    const int count = static_cast<int>(rows.size());
    // Shrinking drops the items of the rows removed; growing adds empty rows, which the loop then
    // fills.
    if (grid_->rowCount() != count) {
        grid_->setRowCount(count);
    }
    for (int i = 0; i < count; ++i) {
        const comm::LinhaTabMon& r = rows[static_cast<std::size_t>(i)];
        setText(grid_, i, 0, toQt(r.operand), false);
        setText(grid_, i, 1, hex4(r.address), false);
        setText(grid_, i, 2, toQt(comm::textoValor(r.value)), true);
    }
    note_->setText(ws_.monitor.active() ? QString()
                                        : toQt(ws_.language.text(msg::kTabMonNotRunning)));
    note_->setVisible(!ws_.monitor.active());
}

void TFrmTabMon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // retranslate ends in refresh, so this also brings the values up to date.
    retranslate();
}

} // namespace velmora::gui
