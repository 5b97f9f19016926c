/*
 * Builds the serial monitor window and the table models that show its link logs. FrameLogModel
 * reads a frame log by reference and re-reads it only when the log's revision number moves.
 * TFrmComunicacao owns two of these models, one for the sent log and one for the received log. It
 * also holds memos for the header lines, the receive counts and one frame's detail. A 100 ms timer
 * calls refresh while the window is visible, and showEvent calls it on each show, so changes made
 * while hidden appear at once.
 */
#include "gui/comm/frm_comunicacao.h"

#include "core/comm/monitor_log.h"
#include "core/operands/operand_address.h"
#include "core/seams/prompts.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace velmora::gui {

// The stored revision starts at the log's current one, so the first follow resets the views only
// if the log changed after construction.
FrameLogModel::FrameLogModel(const comm::CappedLog<comm::FrameRow>& log, QObject* parent)
    : QAbstractTableModel(parent), log_(log), revision_(log.revision()) {}

int FrameLogModel::rowCount(const QModelIndex& parent) const {
    // Reports at least one row so the grid never collapses to a bare header; data returns nothing
    // for that placeholder row.
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(log_.rows().size()));
}

int FrameLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant FrameLogModel::data(const QModelIndex& index, int role) const {
    // Every role but display, and any row past the log's end (the placeholder row of an empty
    // log), gives an empty value.
    if (role != Qt::DisplayRole || !index.isValid() ||
        static_cast<std::size_t>(index.row()) >= log_.rows().size()) {
        return {};
    }
    const comm::FrameRow& r = log_.rows()[static_cast<std::size_t>(index.row())];
    // Column 0 is the frame text, column 1 the function and any other column the data.
    const std::string& t = index.column() == 0 ? r.frame : index.column() == 1 ? r.funcao : r.dados;
    // Converted as Latin-1, byte for byte, so every byte maps to exactly one character.
    return QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size()));
}

QVariant FrameLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        // Row headers count from 1.
        return section + 1;
    }
    static const char* const kTitles[] = {"FRAME", "FUN\xC3\x87\xC3\x83O", "DADOS"};
    return QString::fromUtf8(kTitles[section]);
}

// Compares revisions only, so a change of any size resets the whole model and the views re-read
// every row. Returns false without touching the model when nothing moved.
bool FrameLogModel::follow() {
    if (revision_ == log_.revision()) {
        return false;
    }
    beginResetModel();
    revision_ = log_.revision();
    endResetModel();
    return true;
}

namespace {

// A read-only, fixed-width grid; the first two columns get fixed widths and the last stretches to
// fill.
QTableView* frameGrid(FrameLogModel* model, const char* name, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setColumnWidth(0, 420);
    view->setColumnWidth(1, 70);
    return view;
}

QPlainTextEdit* memo(const char* name, QWidget* parent) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(true);
    m->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return m;
}

QPushButton* button(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// prompts is a reference to a pointer, so the Prompts in use is looked up at each call rather than
// fixed here.
TFrmComunicacao::TFrmComunicacao(Workspace& ws, Prompts*& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window), ws_(ws), prompts_(prompts), pages_(new QTabWidget(this)),
      outModel_(new FrameLogModel(ws.comm.monitor.sent, this)),
      inModel_(new FrameLogModel(ws.comm.monitor.received, this)),
      memoHeader_(memo("MemoHeader", this)), memoDetalhamento_(memo("MemoDetalhamento", this)),
      memo1_(memo("Memo1", this)), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("TFrmComunicacao"));
    setWindowTitle(QStringLiteral("Monitoramento Serial"));
    resize(820, 520);
    pages_->setObjectName(QStringLiteral("PageControl1"));

    auto* outPage = new QWidget(pages_);
    auto* strOut = frameGrid(outModel_, "StrOut", outPage);
    auto* outButtons = new QHBoxLayout;
    auto* apagaTabela = button("BtApagaTabela", "Apaga Tabela", outPage);
    auto* verEndereco2 = button("BtVerEndereco2", "Ver Endere\xC3\xA7o", outPage);
    outButtons->addWidget(apagaTabela);
    outButtons->addWidget(verEndereco2);
    outButtons->addStretch();
    auto* outLayout = new QVBoxLayout(outPage);
    outLayout->addWidget(strOut);
    outLayout->addLayout(outButtons);
    pages_->addTab(outPage, QString::fromUtf8("Buffer de Sa\xC3\xAD"
                                              "da"));

    // The tab order matters because showDetail switches to index 4. Counting from 0, the tabs are
    // outgoing, incoming, uploads, header and detail (the Detalhamento memo).
    auto* strIn = frameGrid(inModel_, "StrIn", pages_);
    pages_->addTab(strIn, QStringLiteral("Buffer de Entrada"));

    auto* uploads = new QTableWidget(1, 2, pages_);
    uploads->setObjectName(QStringLiteral("StringGrid1"));
    uploads->setHorizontalHeaderLabels({toQt(ws_.language.text(46)), toQt(ws_.language.text(412))});
    pages_->addTab(uploads, QStringLiteral("Uploads"));
    pages_->addTab(memoHeader_, QStringLiteral("Header"));
    pages_->addTab(memoDetalhamento_, QStringLiteral("Detalhamento"));
    pages_->addTab(memo1_, QStringLiteral("ComPortRxChar"));
    auto* clipboard = new QTextEdit(pages_);
    clipboard->setObjectName(QStringLiteral("RichEdit1"));
    pages_->addTab(clipboard, QStringLiteral("Clipboard"));

    auto* fechar = button("BtFechar", "Fechar", this);
    auto* apagar = button("BtApagarTabelas", "Apagar Tabelas", this);
    auto* verEndereco = button("BtVerEndereco", "Ver endere\xC3\xA7o", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fechar);
    buttons->addWidget(apagar);
    buttons->addWidget(verEndereco);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    connect(fechar, &QPushButton::clicked, this, &QWidget::hide);
    connect(apagar, &QPushButton::clicked, this, [this] { clearTables(); });
    connect(apagaTabela, &QPushButton::clicked, this, [this] { clearTables(); });
    connect(verEndereco, &QPushButton::clicked, this, [this] { showAddress(); });
    connect(verEndereco2, &QPushButton::clicked, this, [this] { showAddress(); });
    connect(strOut, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { showDetail(i); });
    connect(strIn, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { showDetail(i); });
    // The filter sits on the viewport because a scroll area's mouse events are delivered to its
    // viewport, not to the widget itself.
    memoDetalhamento_->viewport()->installEventFilter(this);
    // The timer keeps running while the window is hidden; the visibility check only skips the
    // work.
    connect(timer_, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            refresh();
        }
    });
    timer_->start(100);
}

void TFrmComunicacao::refresh() {
    outModel_->follow();
    inModel_->follow();
    const auto& log = ws_.comm.monitor;
    // Each memo is rebuilt only when its revision differs from the last one shown, so a quiet log
    // costs one comparison per tick.
    if (headerRevision_ != log.headerRevision) {
        headerRevision_ = log.headerRevision;
        QStringList lines;
        for (const auto& l : log.headerLines) {
            lines << toQt(l);
        }
        memoHeader_->setPlainText(lines.join(QLatin1Char('\n')));
    }
    if (countsRevision_ != log.receiveCounts.revision()) {
        countsRevision_ = log.receiveCounts.revision();
        QStringList lines;
        for (const auto& l : log.receiveCounts.rows()) {
            lines << QString::fromStdString(l);
        }
        memo1_->setPlainText(lines.join(QLatin1Char('\n')));
    }
}

bool TFrmComunicacao::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memoDetalhamento_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // After the memo has selected the word under the pointer, copy the selection.
        QTimer::singleShot(0, this, [this] {
            QApplication::clipboard()->setText(memoDetalhamento_->textCursor().selectedText());
        });
    }
    // The event is passed on so the memo still selects the word; the deferred copy then runs after
    // that selection.
    return QWidget::eventFilter(watched, event);
}

void TFrmComunicacao::showEvent(QShowEvent* event) {
    // Catches up with whatever the logs gained while the window was hidden, since the timer skips
    // hidden windows.
    refresh();
    QWidget::showEvent(event);
}

void TFrmComunicacao::mousePressEvent(QMouseEvent* event) {
    // A click on the window's own background empties the tables too.
    clearTables();
    QWidget::mousePressEvent(event);
}

void TFrmComunicacao::clearTables() {
    ws_.comm.monitor.clearTables();
    // Refreshing right after clearing shows the emptied logs at once instead of at the next tick.
    refresh();
}

void TFrmComunicacao::showAddress() {
    const auto operand =
        prompts_->input(ws_.language.text(410), ws_.language.text(411), std::string());
    // A cancelled prompt returns without showing a message.
    if (!operand) {
        return;
    }
    const std::uint16_t address = EnderecoOperando(ws_.operands.map, *operand, *prompts_);
    char hex[8];
    // Printed as uppercase hex with at least two digits: 0x5 shows as "05" and 0x1A3 as "1A3". The
    // eight-byte buffer holds the four digits a 16-bit value can need, plus the terminator.
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(address));
    prompts_->message(hex);
}

void TFrmComunicacao::showDetail(const QModelIndex& index) {
    // Shows the display text of the clicked cell only, not the whole row.
    memoDetalhamento_->setPlainText(index.data().toString());
    pages_->setCurrentIndex(4);
}

} // namespace velmora::gui
