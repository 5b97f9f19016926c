#pragma once

// The print dialog: what is printed and how (ladder, panel pages, symbol table), printing to
// the main window's printer, a preview of everything chosen, and an export to one PDF file.

#include "core/print/print_choices.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace velmora {
struct Workspace;
class Prompts;
class FileDialogs;
class PrintDevice;
} // namespace velmora

namespace velmora::gui {

// What the dialog uses of the main window.
struct PrintHost {
    std::function<Prompts&()> prompts;
    std::function<FileDialogs&()> files;
    // The device documents are printed on: the printer's, or a test's in its place.
    std::function<PrintDevice&()> device;
    // The display mode was chosen: the settings, the menu marks and the ladder page follow.
    std::function<void()> displayChanged;
    QPrinter* printer = nullptr; // PrintDialog1's printer, for the setup and the preview
};

// Today's date as the system's short date format writes it (Windows-1252).
std::string shortDateToday();

// What the printouts read from the session (the display mode in force, the thick-line flag).
print::PrintSources printSources(const Workspace& ws, const std::string& date);

class TFrmConfigImpressao : public QDialog {
    Q_OBJECT
public:
    TFrmConfigImpressao(Workspace& ws, PrintHost host, QWidget* parent = nullptr);

    print::PrintChoices choices() const;
    void setChoices(const print::PrintChoices& choices);

    // Sets every caption from the language table (each time the dialog shows).
    void retranslate();

    // Pages of the last preview (for the window's tests).
    int lastPreviewPages() const { return lastPreviewPages_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A range that cannot be read: its message, the focus on its field, false.
    bool rangesReadable();
    void ok();
    void preview();
    void exportPdf();
    void setup();

    Workspace& ws_;
    PrintHost host_;
    int lastPreviewPages_ = 0;

    QTabWidget* notebook_ = nullptr;
    QCheckBox* imprimirLadder_ = nullptr;
    QCheckBox* reforco_ = nullptr;
    QGroupBox* intervaloLogicas_ = nullptr;
    QRadioButton* lTodas_ = nullptr;
    QRadioButton* lAtual_ = nullptr;
    QRadioButton* lIntervalo_ = nullptr;
    QLineEdit* editIntervalo_ = nullptr;
    QGroupBox* visualizacaoOperando_ = nullptr;
    QCheckBox* simbolo_ = nullptr;
    QCheckBox* endereco_ = nullptr;

    QCheckBox* imprimirIhm_ = nullptr;
    QGroupBox* intervaloTelas_ = nullptr;
    QRadioButton* ihmTodas_ = nullptr;
    QRadioButton* ihmNav_ = nullptr;
    QRadioButton* ihmEve_ = nullptr;
    QRadioButton* ihmAla_ = nullptr;
    QRadioButton* ihmAtual_ = nullptr;
    QRadioButton* ihmInter_ = nullptr;
    QLineEdit* eIhmInter_ = nullptr;
    QGroupBox* visualizacao_ = nullptr;
    QRadioButton* ihmSimb_ = nullptr;
    QRadioButton* ihmEnd_ = nullptr;

    QCheckBox* imprimirTabSimbolos_ = nullptr;
    QGroupBox* intervaloSimbolo_ = nullptr;
    QRadioButton* simbTodos_ = nullptr;
    QRadioButton* especifico_ = nullptr;
    QComboBox* comboBox1_ = nullptr;
    QGroupBox* ordenacao_ = nullptr;
    QRadioButton* ordSimbolo_ = nullptr;
    QRadioButton* ordEndereco_ = nullptr;

    QPushButton* setup_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    QPushButton* exportarPdf_ = nullptr;
};

} // namespace velmora::gui
