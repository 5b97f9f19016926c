/*
 * Draws the symbol table on the device as a single document. Each sheet repeats the framed title,
 * the project line and a shaded heading row, then holds up to kSymbolRowsPerSheet rows in three
 * boxed columns, and ends with a page footer. A failure to begin is refused before anything is
 * drawn, a failed new page aborts the document, and the outcome counts the sheets printed.
 */
#include "core/print/symbol_printout.h"

#include "core/lang/message_args.h"

namespace velmora::print {

namespace {

// The light grey fill of the heading band and of the even rows.
constexpr Color kShade{235, 235, 235};

} // namespace

int symbolSheetCount(std::size_t rows) {
    // This is ceiling division: 43 rows give 1 sheet and 44 give 2. An empty table still gets 1
    // sheet.
    const std::size_t sheets = (rows + kSymbolRowsPerSheet - 1) / kSymbolRowsPerSheet;
    return sheets == 0 ? 1 : static_cast<int>(sheets);
}

std::vector<tables::SymbolRow> printableRows(const tables::SymbolTable& table) {
    std::vector<tables::SymbolRow> rows;
    for (const tables::SymbolRow& row : table.rows) {
        if (!row.empty()) {
            rows.push_back(row);
        }
    }
    return rows;
}

PrintOutcome ImprimeTabelaSimbolos(PrintDevice& device, const SymbolPrintout& job) {
    PrintOutcome out;
    const Size size = device.pageSize();
    // A page with no width or height is refused without calling begin, so there is no document to
    // abort in that case.
    if (size.width <= 0 || size.height <= 0 || !device.begin(kSymbolsTitle)) {
        out.ok = false;
        out.message = msg::kPrintCannotBegin;
        out.argument = kSymbolsTitle;
        return out;
    }
    const PageMetrics m{size.width, size.height};
    const int W = m.W;
    const int H = m.H;
    constexpr int mg = 20;
    const int total = symbolSheetCount(job.rows.size());
    const int x1 = mg + m.x(0.13);
    const int x2 = mg + m.x(0.349);
    for (int s = 1; s <= total; ++s) {
        // Every sheet after the first needs a new page; if that fails, the begun document is
        // aborted before returning.
        if (s > 1 && !device.newPage()) {
            device.abort();
            out.ok = false;
            out.message = msg::kPrintFailed;
            out.argument = kSymbolsTitle;
            return out;
        }
        Canvas& c = device.canvas();
        c.setBrush(Brush{colors::white, Brush::Style::Clear});
        c.setPen(Pen{colors::black, 4});
        c.line({mg, mg}, {W, mg});
        c.line({W, mg + m.y(0.088)}, {mg, mg + m.y(0.088)});
        c.setPen(Pen{colors::black, 1});
        c.setFont(printFont("Verdana", m.y(0.03), true));
        c.text({m.x(0.3), m.y(0.042)}, "TABELA DE SIMBOLOS");
        c.setFont(printFont("Arial", m.y(0.013)));
        c.text({m.x(0.05), m.y(0.075)}, "Projeto : " + job.projectName);
        c.text({m.x(0.75), m.y(0.075)}, "Drumvale Automation");

        // The three boxes share the column edges x1 and x2 and run to the page width W, so the
        // heading band and every row line up.
        const auto boxes = [&](int top, int bottom, Color fill) {
            c.setBrush(Brush{fill, Brush::Style::Solid});
            c.rectangle({mg, top, x1, bottom});
            c.rectangle({x1, top, x2, bottom});
            c.rectangle({x2, top, W, bottom});
        };
        boxes(mg + m.y(0.095), mg + m.y(0.115), kShade);
        c.setBrush(Brush{colors::white, Brush::Style::Clear});
        c.setFont(printFont("Arial", m.y(0.013), true));
        const int hy = mg + m.y(0.1);
        c.text({mg + m.x(0.04), hy}, job.language.text(46));
        c.text({mg + m.x(0.21), hy}, job.language.text(47));
        c.text({mg + m.x(0.535), hy}, job.language.text(420));

        // Sheet s starts at row (s-1)*43, so sheet 2 begins at row index 43; the loop stops early
        // on the last, partly filled sheet.
        const std::size_t first = static_cast<std::size_t>(s - 1) * kSymbolRowsPerSheet;
        for (int i = 1; i <= kSymbolRowsPerSheet; ++i) {
            const std::size_t n = first + static_cast<std::size_t>(i - 1);
            if (n >= job.rows.size()) {
                break;
            }
            // Each row band is m.y(0.02) high and starts under the heading band, which ends at mg
            // + m.y(0.115).
            const int top = mg + m.y(0.115) + (i - 1) * m.y(0.02);
            // Odd rows are white and even rows are shaded, counting again from 1 on each sheet.
            boxes(top, top + m.y(0.02), i % 2 == 1 ? colors::white : kShade);
            c.setBrush(Brush{colors::white, Brush::Style::Clear});
            c.setFont(printFont("Arial", m.y(0.013)));
            const int ty = top + m.y(0.005);
            const tables::SymbolRow& row = job.rows[n];
            c.text({mg + m.x(0.044), ty}, row.address);
            c.text({mg + m.x(0.138), ty}, row.symbol);
            c.text({mg + m.x(0.36), ty}, row.comment);
        }

        c.setPen(Pen{colors::black, 4});
        c.line({mg, H - m.y(0.02)}, {W, H - m.y(0.02)});
        c.setPen(Pen{colors::black, 1});
        c.setBrush(Brush{colors::white, Brush::Style::Clear});
        c.setFont(printFont("Arial", m.y(0.013)));
        const int fy = H - m.y(0.013);
        c.text({m.x(0.05), fy}, "Pag. " + std::to_string(s) + " de " + std::to_string(total));
        c.text({m.x(0.45), fy}, job.date);
        c.text({m.x(0.72), fy}, "Drumvale Automation LTDA");
    }
    // A failed end is reported without calling abort, and `pages` stays 0.
    if (!device.end()) {
        out.ok = false;
        out.message = msg::kPrintFailed;
        out.argument = kSymbolsTitle;
        return out;
    }
    out.pages = total;
    return out;
}

} // namespace velmora::print
