/*
 * Turns the print dialog's choices into an ordered list of documents and prints them one by one.
 * documentsOf lists the documents, checkRanges must accept the range texts first, and
 * printDocuments hands each document to printDocument, which builds a ladder, panel or symbol job
 * from the read-only sources and calls that printout. OneFileDevice sits between these jobs and a
 * real device so that separate jobs land in one output.
 */
#include "core/print/print_choices.h"

#include "core/operands/operand_class.h"
#include "core/print/ladder_printout.h"
#include "core/print/range_text.h"
#include "core/print/symbol_printout.h"

#include <algorithm>

namespace velmora::print {

const char* classText(SymbolClass c) {
    switch (c) {
    case SymbolClass::I:
        return "I";
    case SymbolClass::Q:
        return "Q";
    case SymbolClass::IA:
        return "IA";
    case SymbolClass::QA:
        return "QA";
    case SymbolClass::M:
        return "M";
    }
    return "I";
}

std::optional<ladder::OperandDisplay> displayChoice(const PrintChoices& choices) {
    if (choices.showSymbol && choices.showAddress) {
        return ladder::OperandDisplay::SimboloEndereco;
    }
    if (choices.showSymbol) {
        return ladder::OperandDisplay::Simbolo;
    }
    if (choices.showAddress) {
        return ladder::OperandDisplay::Endereco;
    }
    return std::nullopt;
}

std::optional<RangeProblem> checkRanges(const PrintChoices& choices) {
    std::string bad;
    // The logic range is checked before the page range, so when both are unreadable only the logic
    // range is reported; parse fills `bad` with the first part it could not read.
    if (choices.ladder && choices.logics == LogicSelection::Intervalo &&
        !NoIntervalo::parse(choices.logicRange, &bad)) {
        return RangeProblem{true, bad};
    }
    if (choices.hmi && choices.pages == PageSelection::Intervalo &&
        !NoIntervalo::parse(choices.pageRange, &bad)) {
        return RangeProblem{false, bad};
    }
    return std::nullopt;
}

std::vector<PrintDocument> documentsOf(const PrintChoices& choices, const PrintSources& sources) {
    std::vector<PrintDocument> documents;
    if (choices.ladder) {
        // "Atual" yields a single document for the edited program's slot, whatever the project's
        // program count.
        if (choices.logics == LogicSelection::Atual) {
            documents.push_back({DocumentKind::Ladder, sources.edited.slot});
        } else {
            // The slot count is clamped to at least one and at most kProgramSlots: a program count
            // of 0 still gives slot 1, and a count above kProgramSlots gives kProgramSlots
            // documents.
            const int count =
                std::clamp(sources.project.record.programCount, 1, project::kProgramSlots);
            for (int slot = 1; slot <= count; ++slot) {
                documents.push_back({DocumentKind::Ladder, slot});
            }
        }
    }
    if (choices.hmi) {
        documents.push_back({DocumentKind::Hmi, 0});
    }
    if (choices.symbols) {
        documents.push_back({DocumentKind::Symbols, 0});
    }
    return documents;
}

std::string documentTitle(const PrintDocument& document) {
    switch (document.kind) {
    case DocumentKind::Ladder:
        return kLadderTitle;
    case DocumentKind::Hmi:
        return kHmiTitle;
    case DocumentKind::Symbols:
        return kSymbolsTitle;
    }
    return {};
}

const ladder::TPrograma& programOfSlot(const PrintSources& sources, int slot) {
    // A slot outside 1..kProgramSlots also yields the edited program, so a project record is only
    // looked up for a slot in that range.
    if (slot == sources.edited.slot || slot < 1 || slot > project::kProgramSlots) {
        return sources.edited;
    }
    return sources.project.record.program(slot);
}

std::vector<tables::SymbolRow> symbolRowsFor(const PrintChoices& choices,
                                             const tables::SymbolTable& table) {
    std::vector<tables::SymbolRow> rows = printableRows(table);
    if (choices.oneClass) {
        const std::string wanted = classText(choices.symbolClass);
        // Drops each row whose address class, as ClasseOperando reads it, differs from the chosen
        // class text.
        std::erase_if(rows, [&](const tables::SymbolRow& row) {
            return ClasseOperando(row.address) != wanted;
        });
    }
    if (choices.orderByAddress) {
        // Both orderings are stable, so rows with equal keys keep their table order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const tables::SymbolRow& a, const tables::SymbolRow& b) {
                             return operandLess(a.address, b.address);
                         });
    } else {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const tables::SymbolRow& a, const tables::SymbolRow& b) {
                             return a.symbol < b.symbol;
                         });
    }
    return rows;
}

PrintOutcome printDocument(PrintDevice& device, const PrintDocument& document,
                           const PrintChoices& choices, const PrintSources& sources) {
    const std::string projectName = sources.project.record.name;
    switch (document.kind) {
    case DocumentKind::Ladder: {
        const ladder::TPrograma& program = programOfSlot(sources, document.slot);
        std::function<bool(int)> selected;
        switch (choices.logics) {
        case LogicSelection::Todas:
            selected = [](int) { return true; };
            break;
        case LogicSelection::Atual: {
            // "Atual" selects only the open logic, and only in the edited program's document; with
            // no open logic (0) the selector is false for every j.
            const int open = document.slot == sources.edited.slot ? sources.openLogic : 0;
            selected = [open](int j) { return open != 0 && j == open; };
            break;
        }
        case LogicSelection::Intervalo: {
            // The range is parsed again here; if it cannot be read, the selector is false for
            // every logic, which is why checkRanges must run first.
            const auto range = NoIntervalo::parse(choices.logicRange);
            selected = [range](int j) { return range && range->contains(j); };
            break;
        }
        }
        const LadderPrintout job{program,
                                 projectName,
                                 selected,
                                 sources.display,
                                 sources.thickLines,
                                 sources.date,
                                 sources.project.symbols,
                                 sources.language};
        return ImprimeLadder(device, job);
    }
    case DocumentKind::Hmi: {
        HmiPrintout job{sources.project.hmi,
                        projectName,
                        sources.edited.name,
                        choices.pages,
                        std::nullopt,
                        sources.currentPage,
                        choices.hmiByAddress,
                        sources.thickLines,
                        1,
                        sources.date,
                        sources.project.symbols,
                        sources.language};
        if (choices.pages == PageSelection::Intervalo) {
            job.range = NoIntervalo::parse(choices.pageRange);
        }
        // Field outlines as thick as the ladder printout's lines on this page.
        if (const auto g = fitLadderToPage(sources.display, device.pageSize().width)) {
            // The width is at least 1 pixel; when the page is too small for fitLadderToPage,
            // thickWidth keeps the value the job was built with.
            job.thickWidth = std::max(1, g->lineWidth);
        }
        return ImprimeIHM(device, job);
    }
    case DocumentKind::Symbols: {
        const SymbolPrintout job{symbolRowsFor(choices, sources.project.symbols), projectName,
                                 sources.date, sources.language};
        return ImprimeTabelaSimbolos(device, job);
    }
    }
    return {};
}

PrintRun printDocuments(PrintDevice& device, const std::vector<PrintDocument>& documents,
                        const PrintChoices& choices, const PrintSources& sources) {
    PrintRun run;
    for (const PrintDocument& document : documents) {
        const PrintOutcome outcome = printDocument(device, document, choices, sources);
        // On the first failure the run takes that message and argument and returns; documents
        // printed before it stay listed in `printed`, and later ones are never started.
        if (!outcome.ok) {
            run.ok = false;
            run.message = outcome.message;
            run.argument = outcome.argument;
            return run;
        }
        run.printed.push_back({documentTitle(document), outcome.pages});
    }
    return run;
}

bool OneFileDevice::begin(const std::string& title) {
    // Once aborted, every later begin is refused. The first begin opens the inner document under
    // its own title, and each later begin only starts a new page, so its title is not used.
    if (aborted_) {
        return false;
    }
    if (!begun_) {
        begun_ = inner_.begin(title);
        return begun_;
    }
    return inner_.newPage();
}

void OneFileDevice::abort() {
    // The inner device is aborted only when a document was actually begun, and only once; the flag
    // then makes later begin and finish calls fail.
    if (begun_ && !aborted_) {
        inner_.abort();
    }
    aborted_ = true;
}

bool OneFileDevice::finish() {
    if (aborted_) {
        return false;
    }
    // Never begun means nothing to end, so true; otherwise the inner device's end result decides.
    return !begun_ || inner_.end();
}

} // namespace velmora::print
