/*
 * Builds a modeless cross-reference window with a filter line edit above a five-column, read-only
 * grid. A change of the filter text, each show and each showFor call rebuild the grid through
 * recompute. recompute asks ReferenciaCruzada for all operand uses of the workspace's project and
 * ladder program, narrows them to one operand when the filter is not empty, and keeps the result
 * in shown_ in grid order. A double-clicked row index is looked up in shown_ and handed to goTo,
 * so shown_ and the grid rows must keep the same length and order.
 */
#include "gui/ladder/frm_referencia_cruzada.h"

#include "core/lang/message_args.h"
#include "core/session/operand_search_commands.h"
#include "core/tables/symbol_table.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cctype>

namespace velmora::gui {

namespace {

// Message numbers looked up in ws_.language. kMsgColumns gives the header texts in grid column
// order, so its length must match the five columns of grid_ and of the cell loop in recompute.
constexpr int kMsgCaption = 576;
constexpr int kMsgFilter = 577;
constexpr int kMsgColumns[] = {578, 579, 580, 581, 582};
constexpr int kMsgWritten = 583;
constexpr int kMsgRead = 584;

} // namespace

TFrmReferenciaCruzada::TFrmReferenciaCruzada(Workspace& ws, QWidget* parent)
    : QDialog(parent), ws_(ws) {
    setObjectName(QStringLiteral("TFrmReferenciaCruzada"));
    // Not modal, so the main window stays usable while the list is open; showEvent rebuilds the
    // list whenever the window appears again.
    setModal(false);
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("EditFiltroReferencia"));
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("LabelFiltroReferencia"));
    label->setBuddy(filter_);
    // Starts with no rows; recompute sets the row count each time it runs.
    grid_ = new QTableWidget(0, 5, this);
    grid_->setObjectName(QStringLiteral("SGReferenciaCruzada"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setStretchLastSection(true);

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(filter_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    resize(640, 360);
    retranslate();

    // Every keystroke in the filter rebuilds the whole list from the project.
    connect(filter_, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Checks the row against shown_ and skips the call when no goTo has been set.
        if (row >= 0 && row < static_cast<int>(shown_.size()) && goTo) {
            goTo(shown_[static_cast<std::size_t>(row)]);
        }
    });
}

void TFrmReferenciaCruzada::retranslate() {
    QString caption = toQt(ws_.language.text(kMsgCaption));
    // Removes '&' marks from the language text so they do not appear literally in the window
    // title.
    caption.remove(QLatin1Char('&'));
    setWindowTitle(caption);
    // The label is found by its object name because the constructor keeps only a local pointer to
    // it.
    if (auto* label = findChild<QLabel*>(QStringLiteral("LabelFiltroReferencia"))) {
        label->setText(toQt(ws_.language.text(kMsgFilter)));
    }
    QStringList headers;
    for (const int m : kMsgColumns) {
        headers << toQt(ws_.language.text(m));
    }
    grid_->setHorizontalHeaderLabels(headers);
}

void TFrmReferenciaCruzada::showEvent(QShowEvent* event) {
    // Texts and rows are refreshed on each show, so a language change or edits made while the
    // window was hidden appear.
    retranslate();
    recompute();
    QDialog::showEvent(event);
}

void TFrmReferenciaCruzada::showFor(const QString& filter) {
    filter_->setText(filter); // recomputes when the text changes
    show();
    raise();
    activateWindow();
    // Needed because setText with unchanged text emits no textChanged, and show() raises no
    // showEvent when the window is already visible.
    recompute();
}

QString TFrmReferenciaCruzada::placeOf(const OperandUse& u) const {
    const Language& l = ws_.language;
    // Numbers are joined with ';' as the message's argument list; slot 1, logic 12, column 3 and
    // row 0 give "1;12;3;0".
    auto n = [](int v) { return std::to_string(v); };
    switch (u.place) {
    case OperandUse::Place::Ladder:
        return toQt(l.text(msg::kXrefLadderPlace,
                           n(u.slot) + ";" + n(u.logic) + ";" + n(u.column) + ";" + n(u.row)));
    case OperandUse::Place::Hmi:
        // A negative hmiField selects the alarm message, which takes only the page number.
        return u.hmiField < 0 ? toQt(l.text(msg::kXrefHmiAlarm, n(u.page)))
                              : toQt(l.text(msg::kXrefHmiField, n(u.page) + ";" + n(u.hmiField)));
    case OperandUse::Place::Symbols:
        return toQt(l.text(msg::kXrefSymbolRow, n(u.index)));
    case OperandUse::Place::Recipes:
        return toQt(l.text(msg::kXrefRecipeColumn, n(u.index)));
    }
    // Reached only for a place value outside the four cases; the cell stays empty.
    return {};
}

void TFrmReferenciaCruzada::recompute() {
    // The full list of uses is fetched each time; the filter only narrows it afterwards.
    std::vector<OperandUse> uses = ReferenciaCruzada(ws_.project, ws_.ladder.program);
    std::string typed = fromQt(filter_->text().trimmed());
    if (!typed.empty()) {
        std::string symbol = typed;
        // The upper-case copy is used only for the symbol lookup. When it yields no address, the
        // text as typed is normalised and matched as an operand instead.
        for (char& c : symbol) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        const std::string address = tables::EnderecoDoSimbolo(ws_.project.symbols, symbol);
        uses = usesOf(uses, normaliseOperand(address.empty() ? typed : address));
    }
    // shown_ is replaced before the grid is filled, so the double-click handler and shownUses see
    // the same rows as the grid.
    shown_ = std::move(uses);
    grid_->setRowCount(static_cast<int>(shown_.size()));
    for (int r = 0; r < static_cast<int>(shown_.size()); ++r) {
        const OperandUse& u = shown_[static_cast<std::size_t>(r)];
        // The symbol column stays empty when the lookup hands back the operand itself.
        const std::string symbol = tables::SimboloDoEndereco(ws_.project.symbols, u.operand);
        const QString cells[] = {
            toQt(u.operand),
            symbol == u.operand ? QString() : toQt(symbol),
            placeOf(u),
            u.place == OperandUse::Place::Ladder
                ? toQt(u.code) + QStringLiteral(" #") + QString::number(u.field)
                : QString(),
            u.place == OperandUse::Place::Ladder
                ? toQt(ws_.language.text(u.written ? kMsgWritten : kMsgRead))
                : QString(),
        };
        for (int c = 0; c < 5; ++c) {
            // Cells that already exist are reused and only missing ones are created, since rows
            // kept by setRowCount keep their items.
            auto* item = grid_->item(r, c);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                grid_->setItem(r, c, item);
            }
            item->setText(cells[c]);
        }
    }
    // After fitting the columns to their contents, the last column is set again to take up the
    // remaining width.
    grid_->resizeColumnsToContents();
    grid_->horizontalHeader()->setStretchLastSection(true);
}

} // namespace velmora::gui
