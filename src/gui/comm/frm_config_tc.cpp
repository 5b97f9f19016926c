/*
 * Shows the ladder program's timers and counters in two grids and sends edits back through the
 * workspace's timer window. Two TableEditorSource classes adapt the TimerWindow's timer rows and
 * counter rows to TableEditorModel; only the timers grid takes edits, and its cells go through
 * TimerWindow's edit calls. While the dialog is open, it sets TimerWindow::mudou and chains onto
 * linkView.changed to reload the grids and the upload button, and its destructor restores both
 * hooks. showConfigTC runs the dialog modally and, on OK, opens a small non-modal window that
 * waits one timer tick, runs the timer window's update step and closes itself.
 */
#include "gui/comm/frm_config_tc.h"

#include "adapters/qt_timers.h"
#include "core/comm/timer_window.h"
#include "core/comm/timers_readback.h"
#include "core/seams/prompts.h"
#include "core/seams/timers.h"
#include "core/tables/symbol_table.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"
#include "gui/tables/table_delegates.h"
#include "gui/tables/table_editor_model.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

namespace velmora::gui {

namespace {

// Language message numbers for the column titles, in column order; headerMessage indexes them by
// column.
constexpr std::array<int, 6> kTimerHeaders{350, 353, 351, 352, 354, 355};
constexpr std::array<int, 4> kCounterHeaders{350, 351, 352, 353};
constexpr int kMsgCaption = 347;
constexpr int kMsgTimersPage = 348;
constexpr int kMsgCountersPage = 349;
constexpr int kMsgUpload = 356;
constexpr int kMsgUpdating = 364;
constexpr const char* kGroupCaption = " Configura\xE7\xE3o de Envio de Par\xE2metros ";

// The timers table of the window's model; ID and TAG read-only (text typed into TAG would be
// applied nowhere).
class TimersSource : public TableEditorSource {
public:
    explicit TimersSource(comm::TimerWindow& w) : w_(w) {}
    // The row count and the cells read the timer window live, so a reload after its data changes
    // shows the new rows.
    int rows() const override { return static_cast<int>(w_.timers().rows.size()); }
    int columns() const override { return 6; }
    std::string cell(int row, int column) const override {
        const comm::TimerRow& r = w_.timers().rows[static_cast<std::size_t>(row)];
        switch (column) {
        case 0:
            return r.id;
        case 1:
            return r.tag;
        case 2:
            return r.kind;
        case 3:
            return r.preset;
        case 4:
            return r.base;
        default:
            return r.sendText();
        }
    }
    bool editable(int, int column) const override { return column >= 2; }
    tables::CellResult commit(int row, int column, std::string_view typed) override {
        tables::CellResult result;
        // The cell is read before and after the edit, so changed reflects what the timer window
        // kept, not what was typed. A typed value that ends up stored as the same text leaves
        // changed false.
        const std::string before = cell(row, column);
        switch (column) {
        case 2:
            result.accepted = w_.editaTipo(row, typed);
            break;
        case 3:
            result.accepted = w_.editaPreset(row, typed);
            break;
        case 4:
            result.accepted = w_.editaBase(row, typed);
            break;
        case 5:
            // Committing the text already shown is accepted without any call. Any other text calls
            // clicaEnviar for the row and is accepted only if that returns true; the typed text
            // itself is not passed on.
            result.accepted = typed == before || w_.clicaEnviar(row);
            break;
        default:
            // Columns 0 and 1 end here and stay rejected.
            break;
        }
        result.stored = cell(row, column);
        result.changed = result.accepted && result.stored != before;
        return result;
    }
    std::optional<tables::CellEdit> undo() override { return std::nullopt; }
    int headerMessage(int column) const override {
        return kTimerHeaders[static_cast<std::size_t>(column)];
    }

private:
    comm::TimerWindow& w_;
};

// Adapts the counter rows; every cell is read-only and commit returns a default result.
class CountersSource : public TableEditorSource {
public:
    explicit CountersSource(comm::TimerWindow& w) : w_(w) {}
    int rows() const override { return static_cast<int>(w_.counters().rows.size()); }
    int columns() const override { return 4; }
    std::string cell(int row, int column) const override {
        const comm::CounterRow& r = w_.counters().rows[static_cast<std::size_t>(row)];
        switch (column) {
        case 0:
            return r.id;
        case 1:
            return r.kind;
        case 2:
            return r.preset;
        default:
            // The tag is column 3, the last, whereas in the timers grid it is column 1.
            return r.tag;
        }
    }
    bool editable(int, int) const override { return false; }
    tables::CellResult commit(int, int, std::string_view) override { return {}; }
    std::optional<tables::CellEdit> undo() override { return std::nullopt; }
    int headerMessage(int column) const override {
        return kCounterHeaders[static_cast<std::size_t>(column)];
    }

private:
    comm::TimerWindow& w_;
};

QTableView* makeGrid(const char* name, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setVisible(false);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

} // namespace

TFrmConfigTC::TFrmConfigTC(Workspace& ws, std::function<Prompts&()> prompts, QWidget* parent)
    : QDialog(parent), ws_(ws), prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("TFrmConfigTC"));
    setModal(true);
    resize(720, 420);
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(pages_);

    auto* timersPage = new QWidget(pages_);
    timersPage->setObjectName(QStringLiteral("TabSheetTemporizadores"));
    auto* timersLayout = new QVBoxLayout(timersPage);
    timersGrid_ = makeGrid("AdvStringGridTemp", timersPage);
    timersLayout->addWidget(timersGrid_);
    auto* bottom = new QHBoxLayout;
    auto* group = new QGroupBox(toQt(kGroupCaption), timersPage);
    group->setObjectName(QStringLiteral("GroupBoxConfigEnvio"));
    auto* groupLayout = new QHBoxLayout(group);
    sendSetting_ = new QComboBox(group);
    sendSetting_->setObjectName(QStringLiteral("cbConfigEnvioParametros"));
    for (const auto item : comm::kItensEnvioParametros) {
        sendSetting_->addItem(toQt(item));
    }
    groupLayout->addWidget(sendSetting_);
    bottom->addWidget(group, 1);
    upload_ = new QPushButton(timersPage);
    upload_->setObjectName(QStringLiteral("btUpload"));
    bottom->addWidget(upload_);
    timersLayout->addLayout(bottom);
    // Tab captions start empty; retranslate sets them at each show.
    pages_->addTab(timersPage, QString());

    auto* countersPage = new QWidget(pages_);
    countersPage->setObjectName(QStringLiteral("TabSheetContadores"));
    auto* countersLayout = new QVBoxLayout(countersPage);
    countersGrid_ = makeGrid("AdvStringGridCount", countersPage);
    // Editing is turned off on the view as well as through the source's editable, so the counters
    // grid never opens an editor.
    countersGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    countersLayout->addWidget(countersGrid_);
    pages_->addTab(countersPage, QString());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    timersSource_ = std::make_unique<TimersSource>(ws_.timerWindow);
    countersSource_ = std::make_unique<CountersSource>(ws_.timerWindow);
    timersModel_ = new TableEditorModel(
        *timersSource_, ws_.language, prompts_, [] {}, this);
    countersModel_ = new TableEditorModel(
        *countersSource_, ws_.language, prompts_, [] {}, this);
    timersGrid_->setModel(timersModel_);
    countersGrid_->setModel(countersModel_);
    QStringList kinds;
    for (const auto k : comm::kTiposTemporizador) {
        kinds << toQt(k);
    }
    QStringList bases;
    for (const auto& b : comm::kTimerBases) {
        bases << toQt(b.text);
    }
    // Delegates by timers column: 2 picks a kind, 3 a preset from 0 to kPresetMaximo, 4 a time
    // base and 5 a yes/no check. Columns 0 and 1 get none.
    timersGrid_->setItemDelegateForColumn(2, new ComboBoxDelegate(kinds, timersGrid_));
    timersGrid_->setItemDelegateForColumn(3,
                                          new SpinBoxDelegate(0, comm::kPresetMaximo, timersGrid_));
    timersGrid_->setItemDelegateForColumn(4, new ComboBoxDelegate(bases, timersGrid_));
    timersGrid_->setItemDelegateForColumn(
        5, new CheckBoxDelegate(toQt(comm::kSim), toQt(comm::kNao), timersGrid_));

    connect(upload_, &QPushButton::clicked, this, [this] { btUploadClick(); });
    connect(ok, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        ws_.timerWindow.cancela();
        reject();
    });
    // A read-back answer arrives while the window is open: the grid reads the model again.
    ws_.timerWindow.mudou = [this] {
        reload();
        refreshUpload();
    };
    // The previous linkView.changed handler is kept and called first, so its owner still gets the
    // notice while this window adds the upload button update. The destructor puts the old handler
    // back.
    linkChangedBefore_ = ws_.linkView.changed;
    ws_.linkView.changed = [this] {
        if (linkChangedBefore_) {
            linkChangedBefore_();
        }
        refreshUpload();
    };
}

TFrmConfigTC::~TFrmConfigTC() {
    ws_.timerWindow.mudou = nullptr;
    ws_.linkView.changed = linkChangedBefore_;
}

void TFrmConfigTC::setPage(int page) {
    // Any page other than 1 selects the timers page.
    pages_->setCurrentIndex(page == 1 ? 1 : 0);
}

void TFrmConfigTC::retranslate() {
    setWindowTitle(toQt(ws_.language.text(kMsgCaption)));
    pages_->setTabText(0, toQt(ws_.language.text(kMsgTimersPage)));
    pages_->setTabText(1, toQt(ws_.language.text(kMsgCountersPage)));
    upload_->setText(toQt(ws_.language.text(kMsgUpload)));
}

void TFrmConfigTC::refreshUpload() {
    // The upload button is enabled only when the core says the timers can be requested. It is
    // rechecked on every link change and after each request.
    upload_->setEnabled(comm::podePedirTemporizadores(ws_));
}

void TFrmConfigTC::reload() {
    timersModel_->reload();
    countersModel_->reload();
    // Only the timers grid is resized to its contents; the counters grid keeps its widths.
    timersGrid_->resizeColumnsToContents();
}

void TFrmConfigTC::showEvent(QShowEvent* event) {
    // ativa loads the window from the current ladder program and the project's partial-send
    // setting, with a lookup that turns an operand address into its symbol. It runs on each show,
    // before the combo box, captions and grids read from it.
    ws_.timerWindow.ativa(
        ws_.ladder.program, ws_.project.record.config.envioParcial,
        [this](std::string_view op) { return tables::SimboloDoEndereco(ws_.project.symbols, op); });
    sendSetting_->setCurrentIndex(ws_.timerWindow.partialSend());
    retranslate();
    reload();
    refreshUpload();
    QDialog::showEvent(event);
}

void TFrmConfigTC::btUploadClick() {
    // The button state is rechecked at once rather than waiting for a link change.
    comm::PedeTemporizadores(ws_);
    refreshUpload();
}

void TFrmConfigTC::btOKClick() {
    // The combo box's index is stored as the partial-send setting before ok hands the window to
    // the project.
    ws_.timerWindow.setPartialSend(sendSetting_->currentIndex());
    ws_.timerWindow.ok(ws_.project);
    // confirmed is optional, and it runs before the dialog closes.
    if (confirmed) {
        confirmed();
    }
    accept();
}

TFrmDialogoTemporizadores::TFrmDialogoTemporizadores(Workspace& ws, std::unique_ptr<Timers> timers,
                                                     std::function<void()> redraw, QWidget* parent)
    : QDialog(parent), ws_(ws), timers_(std::move(timers)), redraw_(std::move(redraw)) {
    setObjectName(QStringLiteral("TFrmDialogoTemporizadores"));
    setWindowTitle(QStringLiteral("Velmora"));
    // Non-modal, so the caller goes on while the message is shown.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    panel_ = new QLabel(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setAlignment(Qt::AlignCenter);
    panel_->setFrameShape(QFrame::Panel);
    panel_->setMinimumSize(280, 60);
    layout->addWidget(panel_);
    // Timer ticks come back through tick with their id. The destructor stops the timer and clears
    // this callback, so no tick reaches a deleted window.
    timers_->onTimer([this](int id) { tick(id); });
}

TFrmDialogoTemporizadores::~TFrmDialogoTemporizadores() {
    timers_->stop(kTimerId);
    timers_->onTimer(nullptr);
}

void TFrmDialogoTemporizadores::showEvent(QShowEvent* event) {
    panel_->setText(toQt(ws_.language.text(kMsgUpdating)));
    // Started whether or not a project is open: the update always ends and closes the window.
    timers_->start(kTimerId, kIntervalMs, false);
    QDialog::showEvent(event);
}

void TFrmDialogoTemporizadores::tick(int id) {
    if (id != kTimerId) {
        return;
    }
    // The timer is stopped before the update step, so the step runs once per show and then the
    // window closes itself.
    timers_->stop(kTimerId);
    const bool changed = ws_.timerWindow.tiqueAtualizacao(ws_);
    if (changed && redraw_) {
        redraw_();
    }
    close();
}

TFrmDialogoTemporizadores* showConfigTC(Workspace& ws, std::function<Prompts&()> prompts,
                                        QWidget* parent, int page, std::function<void()> redraw,
                                        std::unique_ptr<Timers> timers) {
    // Lives on the stack and is destroyed on return, which also restores the hooks it set on the
    // workspace.
    TFrmConfigTC window(ws, std::move(prompts), parent);
    window.setPage(page);
    if (window.exec() != QDialog::Accepted) {
        // If the dialog ends any way other than accepted, no update starts and the function
        // returns null.
        return nullptr;
    }
    if (!timers) {
        // Qt timers are the default when the caller supplies none.
        timers = std::make_unique<adapters::QtTimers>();
    }
    auto* update = new TFrmDialogoTemporizadores(ws, std::move(timers), std::move(redraw), parent);
    // Deleted on close, which tick does after the update, so the returned pointer is valid only
    // until then.
    update->setAttribute(Qt::WA_DeleteOnClose);
    update->show();
    return update;
}

} // namespace velmora::gui
