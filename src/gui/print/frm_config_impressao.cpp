/*
 * A print settings dialog with three tabs: the ladder, the panel pages and the symbol table.
 * choices() reads the widgets into PrintChoices, and setChoices writes such choices back to them.
 * OK, preview and PDF export each check the typed ranges first. Each then builds PrintSources from
 * the workspace with today's date and passes documentsOf to printDocuments. OK prints on the
 * host's device, preview on the previewed printer, and export on a PDF file. The host supplies the
 * prompts, the file dialogs, the printer, the device and the display-change callback. The
 * thick-lines box writes the workspace at once rather than waiting for OK.
 */
#include "gui/print/frm_config_impressao.h"

#include "adapters/qt_print_devices.h"
#include "adapters/qt_text.h"
#include "core/lang/message_args.h"
#include "core/print/print_choices.h"
#include "core/seams/file_dialogs.h"
#include "core/seams/prompts.h"
#include "core/workspace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora::gui {

namespace {

// The widget gets its parent at construction, and the Qt parent deletes it. It also gets the
// objectName the form uses.
template <class W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

// Today's date in the system locale's short format, as passed to the printed documents.
std::string shortDateToday() {
    return fromQt(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

// Gathers what the documents print from. The operand display is derived from the saved display
// mode.
print::PrintSources printSources(const Workspace& ws, const std::string& date) {
    return print::PrintSources{ws.project,
                               ws.ladder.program,
                               ws.ladder.openLogic(),
                               ws.hmiEditor.currentPage(),
                               ws.language,
                               ladder::drawnDisplay(ws.settings.modoExibicao),
                               ws.thickLines,
                               date};
}

TFrmConfigImpressao::TFrmConfigImpressao(Workspace& ws, PrintHost host, QWidget* parent)
    : QDialog(parent), ws_(ws), host_(std::move(host)) {
    setObjectName(QStringLiteral("TFrmConfigImpressao"));
    setModal(true);
    notebook_ = named<QTabWidget>(this, "tbnbkImpressao");

    // The ladder page.
    auto* ladderPage = new QWidget(notebook_);
    imprimirLadder_ = named<QCheckBox>(ladderPage, "CBImprimirLadder");
    reforco_ = named<QCheckBox>(ladderPage, "CheckBoxReforco");
    intervaloLogicas_ = named<QGroupBox>(ladderPage, "gBIntervaloLogicas");
    lTodas_ = named<QRadioButton>(intervaloLogicas_, "RBLTodas");
    lAtual_ = named<QRadioButton>(intervaloLogicas_, "RBLAtual");
    lIntervalo_ = named<QRadioButton>(intervaloLogicas_, "RBLIntervalo");
    editIntervalo_ = named<QLineEdit>(intervaloLogicas_, "EditIntervalo");
    // Each option group starts on its first choice.
    lTodas_->setChecked(true);
    {
        auto* l = new QVBoxLayout(intervaloLogicas_);
        l->addWidget(lTodas_);
        l->addWidget(lAtual_);
        auto* row = new QHBoxLayout;
        row->addWidget(lIntervalo_);
        row->addWidget(editIntervalo_);
        l->addLayout(row);
    }
    visualizacaoOperando_ = named<QGroupBox>(ladderPage, "gbVisualizacaoOperando");
    simbolo_ = named<QCheckBox>(visualizacaoOperando_, "CBSimbolo");
    endereco_ = named<QCheckBox>(visualizacaoOperando_, "CBEndereco");
    {
        auto* l = new QVBoxLayout(visualizacaoOperando_);
        l->addWidget(simbolo_);
        l->addWidget(endereco_);
        auto* page = new QVBoxLayout(ladderPage);
        page->addWidget(imprimirLadder_);
        page->addWidget(reforco_);
        page->addWidget(intervaloLogicas_);
        page->addWidget(visualizacaoOperando_);
        page->addStretch();
    }
    // clicked is emitted only by the user's action, not by setChecked. Reloading the box in
    // showEvent therefore does not write the workspace or call the host. A user's click changes
    // the screen's line width at once.
    connect(reforco_, &QCheckBox::clicked, this, [this](bool checked) {
        ws_.thickLines = checked;
        if (host_.displayChanged) {
            host_.displayChanged();
        }
    });

    // The panel page.
    auto* hmiPage = new QWidget(notebook_);
    imprimirIhm_ = named<QCheckBox>(hmiPage, "CBImprimirIHM");
    intervaloTelas_ = named<QGroupBox>(hmiPage, "gbIntervaloTelas");
    ihmTodas_ = named<QRadioButton>(intervaloTelas_, "RBIHMTodas");
    ihmNav_ = named<QRadioButton>(intervaloTelas_, "RBIHMNav");
    ihmEve_ = named<QRadioButton>(intervaloTelas_, "RBIHMEve");
    ihmAla_ = named<QRadioButton>(intervaloTelas_, "RBIHMAla");
    ihmAtual_ = named<QRadioButton>(intervaloTelas_, "RBIHMTAtual");
    ihmInter_ = named<QRadioButton>(intervaloTelas_, "RBIHMInter");
    eIhmInter_ = named<QLineEdit>(intervaloTelas_, "EIHMInter");
    ihmTodas_->setChecked(true);
    {
        auto* l = new QVBoxLayout(intervaloTelas_);
        for (QRadioButton* b : {ihmTodas_, ihmNav_, ihmEve_, ihmAla_, ihmAtual_}) {
            l->addWidget(b);
        }
        auto* row = new QHBoxLayout;
        row->addWidget(ihmInter_);
        row->addWidget(eIhmInter_);
        l->addLayout(row);
    }
    visualizacao_ = named<QGroupBox>(hmiPage, "gbVisualizacao");
    ihmSimb_ = named<QRadioButton>(visualizacao_, "RBIHMSimb");
    ihmEnd_ = named<QRadioButton>(visualizacao_, "RBIHMEND");
    ihmSimb_->setChecked(true);
    {
        auto* l = new QVBoxLayout(visualizacao_);
        l->addWidget(ihmSimb_);
        l->addWidget(ihmEnd_);
        auto* page = new QVBoxLayout(hmiPage);
        page->addWidget(imprimirIhm_);
        page->addWidget(intervaloTelas_);
        page->addWidget(visualizacao_);
        page->addStretch();
    }

    // The symbol table page.
    auto* symbolsPage = new QWidget(notebook_);
    imprimirTabSimbolos_ = named<QCheckBox>(symbolsPage, "CBImprimirTabSimbolos");
    intervaloSimbolo_ = named<QGroupBox>(symbolsPage, "gbIntervaloSimbolo");
    simbTodos_ = named<QRadioButton>(intervaloSimbolo_, "rbInterSimbTodos");
    especifico_ = named<QRadioButton>(intervaloSimbolo_, "rbEspecifico");
    comboBox1_ = named<QComboBox>(intervaloSimbolo_, "ComboBox1");
    // The order of these items matters. choices() converts the selected index directly into
    // print::SymbolClass.
    for (const char* item : {"Entradas Digitais",
                             "Sa\xC3\xAD"
                             "das Digitais",
                             "Entradas Anal\xC3\xB3gicas",
                             "Sa\xC3\xAD"
                             "das Anal\xC3\xB3gicas",
                             "Bits de Mem\xC3\xB3ria"}) {
        comboBox1_->addItem(QString::fromUtf8(item));
    }
    simbTodos_->setChecked(true);
    {
        auto* l = new QVBoxLayout(intervaloSimbolo_);
        l->addWidget(simbTodos_);
        auto* row = new QHBoxLayout;
        row->addWidget(especifico_);
        row->addWidget(comboBox1_);
        l->addLayout(row);
    }
    ordenacao_ = named<QGroupBox>(symbolsPage, "gbOrdenacaoTabela");
    ordSimbolo_ = named<QRadioButton>(ordenacao_, "rbSimboloOrdTab");
    ordEndereco_ = named<QRadioButton>(ordenacao_, "rbEnderecoOrdTab");
    ordSimbolo_->setChecked(true);
    {
        auto* l = new QVBoxLayout(ordenacao_);
        l->addWidget(ordSimbolo_);
        l->addWidget(ordEndereco_);
        auto* page = new QVBoxLayout(symbolsPage);
        page->addWidget(imprimirTabSimbolos_);
        page->addWidget(intervaloSimbolo_);
        page->addWidget(ordenacao_);
        page->addStretch();
    }

    // The tabs start untitled; retranslate sets their texts.
    notebook_->addTab(ladderPage, QString());
    notebook_->addTab(hmiPage, QString());
    notebook_->addTab(symbolsPage, QString());
    notebook_->setCurrentIndex(2); // the first time it opens on its third page

    setup_ = named<QPushButton>(this, "BitBtnSetup");
    visualizar_ = named<QPushButton>(this, "BitBtnVisualizar");
    exportarPdf_ = named<QPushButton>(this, "BitBtnExportarPDF");
    cancel_ = named<QPushButton>(this, "BitBtnCancel");
    ok_ = named<QPushButton>(this, "BitBtnOK");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {setup_, visualizar_, exportarPdf_, cancel_, ok_}) {
        // With auto-default off on every button, pressing Enter in a range field does not press
        // any of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notebook_);
    layout->addLayout(buttons);
    connect(setup_, &QPushButton::clicked, this, &TFrmConfigImpressao::setup);
    connect(visualizar_, &QPushButton::clicked, this, &TFrmConfigImpressao::preview);
    connect(exportarPdf_, &QPushButton::clicked, this, &TFrmConfigImpressao::exportPdf);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok_, &QPushButton::clicked, this, &TFrmConfigImpressao::ok);
    retranslate();
}

void TFrmConfigImpressao::retranslate() {
    // Texts are taken from the current language by message number. The window title and a few
    // labels are fixed strings.
    const auto t = [this](int n) { return toQt(ws_.language.text(n)); };
    setWindowTitle(QStringLiteral("Velmora"));
    notebook_->setTabText(0, t(315));
    notebook_->setTabText(1, t(328));
    notebook_->setTabText(2, QString::fromUtf8("Tabela de S\xC3\xADmbolos"));
    imprimirLadder_->setText(t(316));
    reforco_->setText(t(317));
    intervaloLogicas_->setTitle(t(318));
    lTodas_->setText(t(319));
    lAtual_->setText(t(320));
    lIntervalo_->setText(t(321));
    visualizacaoOperando_->setTitle(t(322));
    simbolo_->setText(t(323));
    endereco_->setText(t(324));
    imprimirIhm_->setText(t(316));
    intervaloTelas_->setTitle(t(329));
    ihmTodas_->setText(t(319));
    ihmNav_->setText(t(333));
    ihmEve_->setText(t(335));
    ihmAla_->setText(t(334));
    ihmAtual_->setText(t(331));
    ihmInter_->setText(t(332));
    visualizacao_->setTitle(t(322));
    ihmSimb_->setText(t(323));
    ihmEnd_->setText(t(324));
    imprimirTabSimbolos_->setText(t(316));
    intervaloSimbolo_->setTitle(QStringLiteral("Intervalo dos simbolos"));
    simbTodos_->setText(t(336));
    especifico_->setText(t(338));
    ordenacao_->setTitle(t(339));
    ordSimbolo_->setText(t(323));
    ordEndereco_->setText(t(324));
    setup_->setText(t(325));
    cancel_->setText(t(326));
    ok_->setText(t(327));
    visualizar_->setText(t(msg::kPrintPreview));
    exportarPdf_->setText(t(msg::kPrintExportPdf));
}

void TFrmConfigImpressao::showEvent(QShowEvent* event) {
    retranslate();
    // The checkbox is reloaded from the workspace on each show, so a change made elsewhere
    // appears.
    reforco_->setChecked(ws_.thickLines);
    QDialog::showEvent(event);
}

print::PrintChoices TFrmConfigImpressao::choices() const {
    print::PrintChoices c;
    c.ladder = imprimirLadder_->isChecked();
    c.thickLines = reforco_->isChecked();
    // Radio buttons in one group are exclusive. When neither Atual nor Intervalo is checked, the
    // result is Todas. The page selection below follows the same rule.
    c.logics = lAtual_->isChecked()       ? print::LogicSelection::Atual
               : lIntervalo_->isChecked() ? print::LogicSelection::Intervalo
                                          : print::LogicSelection::Todas;
    c.logicRange = fromQt(editIntervalo_->text());
    c.showSymbol = simbolo_->isChecked();
    c.showAddress = endereco_->isChecked();
    c.hmi = imprimirIhm_->isChecked();
    c.pages = ihmNav_->isChecked()     ? print::PageSelection::Navegacao
              : ihmEve_->isChecked()   ? print::PageSelection::Evento
              : ihmAla_->isChecked()   ? print::PageSelection::Alarme
              : ihmAtual_->isChecked() ? print::PageSelection::TelaAtual
              : ihmInter_->isChecked() ? print::PageSelection::Intervalo
                                       : print::PageSelection::Todas;
    c.pageRange = fromQt(eIhmInter_->text());
    c.hmiByAddress = ihmEnd_->isChecked();
    c.symbols = imprimirTabSimbolos_->isChecked();
    c.oneClass = especifico_->isChecked();
    // With no current item the combo reports −1, which is raised to 0, the first class.
    c.symbolClass = static_cast<print::SymbolClass>(std::max(0, comboBox1_->currentIndex()));
    c.orderByAddress = ordEndereco_->isChecked();
    return c;
}

void TFrmConfigImpressao::setChoices(const print::PrintChoices& c) {
    imprimirLadder_->setChecked(c.ladder);
    reforco_->setChecked(c.thickLines);
    (c.logics == print::LogicSelection::Atual       ? lAtual_
     : c.logics == print::LogicSelection::Intervalo ? lIntervalo_
                                                    : lTodas_)
        ->setChecked(true);
    editIntervalo_->setText(toQt(c.logicRange));
    simbolo_->setChecked(c.showSymbol);
    endereco_->setChecked(c.showAddress);
    imprimirIhm_->setChecked(c.hmi);
    QRadioButton* page = ihmTodas_;
    switch (c.pages) {
    case print::PageSelection::Todas:
        break;
    case print::PageSelection::Navegacao:
        page = ihmNav_;
        break;
    case print::PageSelection::Evento:
        page = ihmEve_;
        break;
    case print::PageSelection::Alarme:
        page = ihmAla_;
        break;
    case print::PageSelection::TelaAtual:
        page = ihmAtual_;
        break;
    case print::PageSelection::Intervalo:
        page = ihmInter_;
        break;
    }
    page->setChecked(true);
    eIhmInter_->setText(toQt(c.pageRange));
    (c.hmiByAddress ? ihmEnd_ : ihmSimb_)->setChecked(true);
    imprimirTabSimbolos_->setChecked(c.symbols);
    (c.oneClass ? especifico_ : simbTodos_)->setChecked(true);
    comboBox1_->setCurrentIndex(static_cast<int>(c.symbolClass));
    (c.orderByAddress ? ordEndereco_ : ordSimbolo_)->setChecked(true);
}

bool TFrmConfigImpressao::rangesReadable() {
    // When a range cannot be read, the error quotes the offending part. The tab holding the field
    // is shown: tab 0 for the logic range, otherwise tab 1. The field's text is selected for
    // correction, and the caller stops.
    const auto problem = print::checkRanges(choices());
    if (!problem) {
        return true;
    }
    host_.prompts().error(ws_.language.text(msg::kPrintBadRange, print::quotedPart(*problem)));
    notebook_->setCurrentIndex(problem->logicRange ? 0 : 1);
    QLineEdit* field = problem->logicRange ? editIntervalo_ : eIhmInter_;
    field->setFocus();
    field->selectAll();
    return false;
}

void TFrmConfigImpressao::ok() {
    if (!rangesReadable()) {
        return;
    }
    const print::PrintChoices c = choices();
    // The display mode chosen stays in force on the screen after printing.
    if (const auto mode = print::displayChoice(c)) {
        ws_.settings.modoExibicao = *mode;
        if (host_.displayChanged) {
            host_.displayChanged();
        }
    }
    const print::PrintSources sources = printSources(ws_, shortDateToday());
    const auto documents = print::documentsOf(c, sources);
    const print::PrintRun run = print::printDocuments(host_.device(), documents, c, sources);
    // On failure the error is shown and the dialog stays open with its choices. Only a successful
    // run accepts it.
    if (!run.ok) {
        host_.prompts().error(ws_.language.text(run.message, run.argument));
        return;
    }
    accept();
}

void TFrmConfigImpressao::setup() {
    // Without a printer there is nothing to set up. The dialog edits the host's printer, which
    // preview uses and which export reads its page size from.
    if (host_.printer == nullptr) {
        return;
    }
    QPrintDialog dialog(host_.printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    dialog.exec();
}

void TFrmConfigImpressao::preview() {
    if (!rangesReadable() || host_.printer == nullptr) {
        return;
    }
    const print::PrintChoices c = choices();
    QPrintPreviewDialog dialog(host_.printer, this);
    // The handler captures c by reference. That holds because it runs only while exec() below is
    // active. It may run more than once, and each run rebuilds the sources and recounts
    // lastPreviewPages_ as the sum of the pages printed.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* printer) {
        const print::PrintSources sources = printSources(ws_, shortDateToday());
        adapters::PrinterDevice device(*printer);
        // The documents go through one OneFileDevice wrapped around the preview printer, which is
        // finished once they have been sent.
        print::OneFileDevice one(device);
        const auto run = print::printDocuments(one, print::documentsOf(c, sources), c, sources);
        one.finish();
        lastPreviewPages_ = 0;
        for (const auto& d : run.printed) {
            lastPreviewPages_ += d.pages;
        }
    });
    dialog.exec();
}

void TFrmConfigImpressao::exportPdf() {
    if (!rangesReadable()) {
        return;
    }
    FileDialogs::Request request;
    request.title = ws_.language.text(msg::kPrintExportPdf);
    request.initialFolder = ws_.project.record.location;
    // Without a project name the suggested file is velmora.pdf. Otherwise it is the project's name
    // with .pdf added. A cancelled dialog returns no path and ends the export.
    request.fileName =
        ws_.project.record.name.empty() ? "velmora.pdf" : ws_.project.record.name + ".pdf";
    request.filters = {{ws_.language.text(msg::kPrintPdfFilter), {"*.pdf"}}};
    request.defaultSuffix = "pdf";
    const auto path = host_.files().saveFile(request);
    if (!path) {
        return;
    }
    const print::PrintChoices c = choices();
    const print::PrintSources sources = printSources(ws_, shortDateToday());
    // The PDF uses Letter paper only when the host has a printer set to Letter. It uses A4 in
    // every other case, including when there is no printer.
    const bool letter = host_.printer != nullptr &&
                        host_.printer->pageLayout().pageSize().id() == QPageSize::Letter;
    adapters::PdfDevice pdf(*path, letter ? adapters::Paper::Letter : adapters::Paper::A4, 600);
    print::OneFileDevice one(pdf);
    const auto run = print::printDocuments(one, print::documentsOf(c, sources), c, sources);
    if (!run.ok) {
        // A failed run aborts the file before the error is shown.
        one.abort();
        host_.prompts().error(ws_.language.text(run.message, run.argument));
        return;
    }
    // A failure to finish the file is reported with its path and the device's own error text.
    if (!one.finish()) {
        host_.prompts().error(ws_.language.text(msg::kPrintPdfCannotWrite,
                                                joinArguments({path->string(), pdf.error()})));
    }
}

} // namespace velmora::gui
