/*
 * Builds the panel's widgets once in the constructor from the map's input and output points and
 * keeps operand–widget pairs so refresh() can copy machine state back into them. User actions flow
 * one way into the machine: switch toggles call set, Run and Stop call run and stop, and the watch
 * entry appends operands to watched_. refresh() then reads everything back from the machine. Watch
 * rows are only ever appended together with watched_, so a table row and its vector index always
 * match.
 */
#include "plcsim/panel/panel_window.h"

#include "adapters/qt_text.h"
#include "plcsim/panel/panel_rules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::plcsim {

namespace {

// Point i goes to row i / 8, column i % 8. For example, the tenth point (i = 9) lands at row 1,
// column 1.
constexpr int kPointsPerRow = 8;

// One fixed style sheet for a lit lamp and one for an unlit lamp. refresh() swaps them only when
// the state changes.
QString lampStyle(bool lit) {
    return lit ? QStringLiteral("QLabel { background: #e53935; color: white; border: 1px solid "
                                "#7f0000; border-radius: 4px; padding: 2px 6px; }")
               : QStringLiteral("QLabel { background: #d8d8d8; color: #404040; border: 1px "
                                "solid #909090; border-radius: 4px; padding: 2px 6px; }");
}

} // namespace

// The operand text is used as is, e.g. "InputSwitch_%I0.0", so each widget can be found by its
// operand.
QString PanelWindow::switchName(const std::string& operand) {
    return QStringLiteral("InputSwitch_") + QString::fromStdString(operand);
}

QString PanelWindow::lampName(const std::string& operand) {
    return QStringLiteral("OutputLamp_") + QString::fromStdString(operand);
}

PanelWindow::PanelWindow(ScanMachine& machine, const MemoryMap& map, const Language& language,
                         QWidget* parent)
    : QWidget(parent), machine_(machine), map_(map), language_(language) {
    setObjectName(QStringLiteral("PanelWindow"));
    setWindowTitle(QStringLiteral("velmora-plcsim"));
    // Every widget is parented to this window or to one of its group boxes, so Qt deletes them
    // with the window and the raw pointer members are never deleted here.
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    runState_ = new QLabel(this);
    runState_->setObjectName(QStringLiteral("RunState"));
    runState_->setWordWrap(true);
    QFont bold = runState_->font();
    bold.setBold(true);
    runState_->setFont(bold);
    run_ = new QPushButton(QStringLiteral("Run"), this);
    run_->setObjectName(QStringLiteral("RunButton"));
    stop_ = new QPushButton(QStringLiteral("Stop"), this);
    stop_->setObjectName(QStringLiteral("StopButton"));
    scanTime_ = new QLabel(this);
    scanTime_->setObjectName(QStringLiteral("ScanTime"));
    top->addWidget(runState_, 1);
    top->addWidget(scanTime_);
    top->addWidget(run_);
    top->addWidget(stop_);
    layout->addLayout(top);
    // Refreshing right after run or stop updates the buttons and state label without waiting for
    // the next timer tick.
    connect(run_, &QPushButton::clicked, this, [this] {
        machine_.run();
        refresh();
    });
    connect(stop_, &QPushButton::clicked, this, [this] {
        machine_.stop();
        refresh();
    });

    auto* inputs = new QGroupBox(QStringLiteral("Inputs"), this);
    inputs->setObjectName(QStringLiteral("Inputs"));
    auto* inputGrid = new QGridLayout(inputs);
    int i = 0;
    for (const auto& operand : panelInputs(map_)) {
        auto* box = new QCheckBox(QString::fromStdString(operand), inputs);
        box->setObjectName(switchName(operand));
        inputGrid->addWidget(box, i / kPointsPerRow, i % kPointsPerRow);
        // The operand is captured by copy because the vector returned by panelInputs is a
        // temporary that is gone after the loop. A checked box writes 1, an unchecked one 0.
        connect(box, &QCheckBox::toggled, this,
                [this, operand](bool on) { machine_.set(operand, on ? 1 : 0); });
        switches_.emplace_back(operand, box);
        ++i;
    }
    layout->addWidget(inputs);

    auto* outputs = new QGroupBox(QStringLiteral("Outputs"), this);
    outputs->setObjectName(QStringLiteral("Outputs"));
    auto* outputGrid = new QGridLayout(outputs);
    i = 0;
    for (const auto& operand : panelOutputs(map_)) {
        auto* lamp = new QLabel(QString::fromStdString(operand), outputs);
        lamp->setObjectName(lampName(operand));
        lamp->setAlignment(Qt::AlignCenter);
        // The "lit" property records the state last shown, so refresh() can compare against it
        // without inspecting the style sheet.
        lamp->setProperty("lit", false);
        lamp->setStyleSheet(lampStyle(false));
        outputGrid->addWidget(lamp, i / kPointsPerRow, i % kPointsPerRow);
        lamps_.emplace_back(operand, lamp);
        ++i;
    }
    layout->addWidget(outputs);

    auto* watch = new QGroupBox(QStringLiteral("Watch"), this);
    watch->setObjectName(QStringLiteral("Watch"));
    auto* watchLayout = new QVBoxLayout(watch);
    auto* entryRow = new QHBoxLayout;
    watchEntry_ = new QLineEdit(watch);
    watchEntry_->setObjectName(QStringLiteral("WatchEntry"));
    watchEntry_->setPlaceholderText(QStringLiteral("%MW10"));
    auto* add = new QPushButton(QStringLiteral("Watch"), watch);
    add->setObjectName(QStringLiteral("WatchAdd"));
    entryRow->addWidget(watchEntry_, 1);
    entryRow->addWidget(add);
    watchLayout->addLayout(entryRow);
    watchMessage_ = new QLabel(watch);
    watchMessage_->setObjectName(QStringLiteral("WatchMessage"));
    watchMessage_->setWordWrap(true);
    watchMessage_->setStyleSheet(QStringLiteral("QLabel { color: #b00020; }"));
    watchLayout->addWidget(watchMessage_);
    // The table starts with no rows and two columns. NoEditTriggers keeps the user from typing
    // into its cells.
    watchList_ = new QTableWidget(0, 2, watch);
    watchList_->setObjectName(QStringLiteral("WatchList"));
    watchList_->setHorizontalHeaderLabels({QStringLiteral("Operand"), QStringLiteral("Value")});
    watchList_->horizontalHeader()->setStretchLastSection(true);
    watchList_->verticalHeader()->hide();
    watchList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    watchLayout->addWidget(watchList_);
    layout->addWidget(watch, 1);
    // The button and the Enter key both run addWatch.
    connect(add, &QPushButton::clicked, this, &PanelWindow::addWatch);
    connect(watchEntry_, &QLineEdit::returnPressed, this, &PanelWindow::addWatch);

    // This first refresh fills the labels, switches and lamps before any timer tick arrives.
    refresh();
}

void PanelWindow::addWatch() {
    // On failure the message is shown and the entry text is kept so the user can correct it.
    const WatchEntry e = readWatchEntry(map_, gui::fromQt(watchEntry_->text()));
    if (!e.ok()) {
        watchMessage_->setText(gui::toQt(language_.text(e.message, e.arguments)));
        return;
    }
    watchMessage_->clear();
    watchEntry_->clear();
    // Because operands are normalized first, "%mw10" and "%MW10" count as the same operand. A
    // duplicate adds no row, but the entry is still cleared and the panel refreshed.
    if (std::find(watched_.begin(), watched_.end(), e.operand) == watched_.end()) {
        watched_.push_back(e.operand);
        const int row = watchList_->rowCount();
        watchList_->insertRow(row);
        watchList_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(e.operand)));
        // An empty value cell is created up front so refresh() can set its text without a null
        // check.
        watchList_->setItem(row, 1, new QTableWidgetItem);
    }
    refresh();
}

void PanelWindow::refresh() {
    const bool running = machine_.running();
    runState_->setText(gui::toQt(runStateText(machine_, language_)));
    runState_->setStyleSheet(running ? QStringLiteral("QLabel { color: #1b5e20; }")
                                     : QStringLiteral("QLabel { color: #b00020; }"));
    run_->setEnabled(!running);
    stop_->setEnabled(running);
    scanTime_->setText(QString::fromStdString(scanText(machine_)));
    // The switches follow what others set too (the control channel, the standard input).
    for (const auto& [operand, box] : switches_) {
        // An operand the machine has no value for counts as off.
        const bool on = machine_.get(operand).value_or(0) != 0;
        if (box->isChecked() != on) {
            // Blocking signals stops toggled from firing. Otherwise its handler would call
            // machine_.set and write this value back into the machine.
            const QSignalBlocker quiet(box);
            box->setChecked(on);
        }
    }
    for (const auto& [operand, lamp] : lamps_) {
        const bool lit = machine_.get(operand).value_or(0) != 0;
        if (lamp->property("lit").toBool() != lit) {
            lamp->setProperty("lit", lit);
            lamp->setStyleSheet(lampStyle(lit));
        }
    }
    // Row index equals watched_ index because rows are only appended, in addWatch.
    for (int row = 0; row < static_cast<int>(watched_.size()); ++row) {
        watchList_->item(row, 1)->setText(QString::fromStdString(
            watchValueText(machine_, watched_[static_cast<std::size_t>(row)])));
    }
}

} // namespace velmora::plcsim
