#pragma once

// The choices of the print dialog's three pages as one plain value, shared by the dialog, the
// command line and the tests, and what a set of choices prints: an ordered list of documents
// (one per program slot, then the panel program, then the symbol table).

#include "core/hmi/hmi_program.h"
#include "core/ladder/model/display_mode.h"
#include "core/ladder/model/program.h"
#include "core/lang/language.h"
#include "core/print/hmi_printout.h"
#include "core/print/page_metrics.h"
#include "core/project/projeto.h"
#include "core/seams/print_device.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora::print {

enum class LogicSelection { Todas, Atual, Intervalo };
enum class SymbolClass { I, Q, IA, QA, M };

struct PrintChoices {
    // The ladder page.
    bool ladder = false;
    bool thickLines = false; // CheckBoxReforco
    LogicSelection logics = LogicSelection::Todas;
    std::string logicRange; // EditIntervalo
    bool showSymbol = false;
    bool showAddress = false;
    // The panel page.
    bool hmi = false;
    PageSelection pages = PageSelection::Todas;
    std::string pageRange; // EIHMInter
    bool hmiByAddress = false;
    // The symbol table page.
    bool symbols = false;
    bool oneClass = false; // rbEspecifico with ComboBox1
    SymbolClass symbolClass = SymbolClass::I;
    bool orderByAddress = false;

    bool operator==(const PrintChoices&) const = default;
};

// The class text of a symbol class ("I", "Q", "IA", "QA", "M").
const char* classText(SymbolClass c);

// The display mode the two boxes choose: both "SIMBOLOENDERECO", one of them its own mode,
// neither nothing (the mode in force stays).
std::optional<ladder::OperandDisplay> displayChoice(const PrintChoices& choices);

// A range text of a chosen "Intervalo" that cannot be read.
struct RangeProblem {
    bool logicRange = true; // EditIntervalo, else EIHMInter
    std::string badPart;
};
// The argument of the refusal's message: the bad part in quotes (an empty part shows as "").
inline std::string quotedPart(const RangeProblem& problem) {
    return "\"" + problem.badPart + "\"";
}
// Checks the range texts the choices will use (a printout that is chosen, with "Intervalo").
std::optional<RangeProblem> checkRanges(const PrintChoices& choices);

// What the printouts read. Nothing here is changed by printing.
struct PrintSources {
    const project::Project& project;
    const ladder::TPrograma& edited; // the edited program, with its unsaved changes
    int openLogic = 0;               // the open logic's number, 0 when none
    const hmi::tpagina* currentPage = nullptr;
    const Language& language;
    ladder::OperandDisplay display = ladder::OperandDisplay::Endereco;
    bool thickLines = false;
    std::string date;
};

enum class DocumentKind { Ladder, Hmi, Symbols };
struct PrintDocument {
    DocumentKind kind = DocumentKind::Ladder;
    int slot = 0; // of a ladder document
    bool operator==(const PrintDocument&) const = default;
};

// The documents in printing order. "Lógica Atual" prints the edited program's document only.
std::vector<PrintDocument> documentsOf(const PrintChoices& choices, const PrintSources& sources);
// The title a document's job carries (Windows-1252).
std::string documentTitle(const PrintDocument& document);
// The program a slot prints: the edited program for its own slot, else the project's record.
const ladder::TPrograma& programOfSlot(const PrintSources& sources, int slot);
// The symbol rows the dialog prints: the rows not all empty, of one class when chosen, in
// symbol order or operand order.
std::vector<tables::SymbolRow> symbolRowsFor(const PrintChoices& choices,
                                             const tables::SymbolTable& table);

// Prints one document. The range texts must have been checked (an unreadable one prints
// no logic or page).
PrintOutcome printDocument(PrintDevice& device, const PrintDocument& document,
                           const PrintChoices& choices, const PrintSources& sources);

struct PrintedDocument {
    std::string title;
    int pages = 0;
};
struct PrintRun {
    bool ok = true;
    int message = 0;
    std::string argument;
    std::vector<PrintedDocument> printed;
};
// Prints the documents one after another, each its own job; stops at the first failure.
PrintRun printDocuments(PrintDevice& device, const std::vector<PrintDocument>& documents,
                        const PrintChoices& choices, const PrintSources& sources);

// Puts every document begun on `inner` into one: the first begin begins it, a later one only
// starts a new page, end() does nothing until finish(). For a preview or a single PDF file.
class OneFileDevice final : public PrintDevice {
public:
    explicit OneFileDevice(PrintDevice& inner) : inner_(inner) {}
    bool begin(const std::string& title) override;
    Size pageSize() const override { return inner_.pageSize(); }
    Canvas& canvas() override { return inner_.canvas(); }
    bool newPage() override { return inner_.newPage(); }
    bool end() override { return true; }
    void abort() override;
    // Ends the one document; true when there was nothing to end or it ended well.
    bool finish();
    bool begun() const { return begun_; }

private:
    PrintDevice& inner_;
    bool begun_ = false;
    bool aborted_ = false;
};

} // namespace velmora::print
