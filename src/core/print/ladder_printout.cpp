/*
 * Prints the ladder program. fitLadderToPage scales the base drawing geometry until the drawing is
 * narrower than 96% of the page width. ImprimeLadder then draws each selected logic below the
 * previous one and starts a new page when a logic would cross the bottom margin. LadderPage holds
 * the device, the job, the fitted geometry and the margins, and it draws each page's frame. The
 * logics themselves are drawn by the ladder drawing functions, through a context built with a
 * NoMonitoring hook.
 */
#include "core/print/ladder_printout.h"

#include "core/ladder/drawing/ladder_drawing.h"
#include "core/ladder/drawing/monitor_hooks.h"
#include "core/lang/message_args.h"

namespace velmora::print {

using ladder::LadderGeometry;

std::optional<LadderGeometry> fitLadderToPage(ladder::OperandDisplay display, int pageWidth) {
    if (pageWidth <= 0) {
        return std::nullopt;
    }
    const LadderGeometry base = ladder::baseGeometry(ladder::drawnDisplay(display));
    // The starting factor maps the base width exactly onto the target. For example, a page 4000
    // wide gives a target of 3840, and a base drawing 1920 wide gives f = 2.0.
    const double target = 0.96 * pageWidth;
    double f = target / base.drawingWidth();
    for (int step = 0; step < kMaxFittingSteps; ++step) {
        LadderGeometry g = base;
        bool vanished = false;
        // Each metric is rounded after scaling. If a metric marked to stay rounds below 1, the
        // drawing cannot shrink this far.
        const auto scale = [&](int& metric, bool mustStay) {
            metric = rnd(metric * f);
            vanished = vanished || (mustStay && metric < 1);
        };
        scale(g.leftMargin, true);
        scale(g.headerHeight, true);
        scale(g.bottomMargin, false);
        scale(g.rowGap, false);
        scale(g.columnGap, false);
        scale(g.columnWidth, true);
        scale(g.addressBand, true);
        scale(g.symbolBand, true);
        scale(g.wireOffset, false);
        scale(g.fontSize, true);
        scale(g.lineWidth, false);
        scale(g.smallOffset, false);
        // The row height is rebuilt from the two scaled bands instead of being scaled itself, so
        // it always equals their sum.
        g.rowHeight = g.addressBand + g.symbolBand;
        if (vanished) {
            return std::nullopt; // smaller factors only make it worse
        }
        // Rounding can push the width up to or past the target, and the width must be strictly
        // below it. Otherwise f drops by 1% and the base is scaled again, at most kMaxFittingSteps
        // times.
        if (g.drawingWidth() < target) {
            g.bitmapWidth = g.drawingWidth();
            g.bitmapHeight = 0;
            return g;
        }
        f *= 0.99;
    }
    return std::nullopt;
}

namespace {

struct LadderPage {
    PrintDevice& device;
    const LadderPrintout& job;
    const LadderGeometry& geometry;
    PageMetrics m;
    int left, right, top, bottom;

    // The program name line is drawn only when programLine is set, which happens on the first
    // page. The pen is left at the geometry's line width when thickLines is on, and at 1
    // otherwise.
    void frame(int pageNumber, bool programLine) {
        Canvas& c = device.canvas();
        c.setBrush(Brush{colors::white, Brush::Style::Clear});
        c.setPen(Pen{colors::black, 3});
        c.line({left, top}, {right, top});
        c.line({left, top + m.y(0.088)}, {right, top + m.y(0.088)});
        c.setFont(printFont("Arial", m.y(0.027), true));
        c.text({m.x(0.37), m.y(0.07)}, "DIAGRAMA LADDER");
        c.setFont(printFont("Arial", m.y(0.015)));
        c.text({m.x(0.05), m.y(0.105)}, "Projeto : " + job.projectName);
        if (programLine) {
            c.text({m.x(0.7), m.y(0.105)}, "Programa : " + job.program.name);
        }
        const int footer = m.H - m.y(0.02);
        c.setPen(Pen{colors::black, 3});
        c.line({left, footer}, {right, footer});
        c.setPen(Pen{colors::black, job.thickLines ? geometry.lineWidth : 1});
        const int ty = m.H - m.y(0.013);
        c.setFont(printFont("Arial", m.y(0.013)));
        c.text({m.x(0.05), ty}, "Pag. " + std::to_string(pageNumber));
        c.text({m.x(0.45), ty}, job.date);
        c.text({m.x(0.72), ty}, "DRUMVALE Automation LTDA");
    }
};

} // namespace

PrintOutcome ImprimeLadder(PrintDevice& device, const LadderPrintout& job) {
    PrintOutcome out;
    const Size page = device.pageSize();
    const auto geometry = fitLadderToPage(job.display, page.width);
    // The fit is checked before begin, so a page that is too narrow or has no height never opens a
    // document.
    if (!geometry || page.height <= 0) {
        out.ok = false;
        out.message = msg::kPrintPageTooSmall;
        return out;
    }
    if (!device.begin(kLadderTitle)) {
        out.ok = false;
        out.message = msg::kPrintCannotBegin;
        out.argument = kLadderTitle;
        return out;
    }
    const PageMetrics m{page.width, page.height};
    // The margins are 2% of the width on each side and 5% of the height at top and bottom.
    LadderPage sheet{device,    job,
                     *geometry, m,
                     m.x(0.02), page.width - m.x(0.02),
                     m.y(0.05), page.height - m.y(0.05)};
    int pageNumber = 1;
    sheet.frame(pageNumber, true);
    const int firstY = sheet.top + m.y(0.1);
    int y = firstY;
    ladder::NoMonitoring monitor;
    const ladder::OperandDisplay display = ladder::drawnDisplay(job.display);
    // Logics are numbered from 1. An empty selected predicate skips every logic.
    for (int j = 1; j <= job.program.count(); ++j) {
        if (!job.selected || !job.selected(j)) {
            continue;
        }
        const ladder::TLogica& logic = job.program.logic(j);
        const int h = ladder::AlturaLogica(*geometry, logic);
        // A logic that does not fit goes to a new page; one taller than a whole page is drawn
        // where it starts rather than after a sheet holding nothing but the frame.
        if (y + h > sheet.bottom && y != firstY) {
            // A failing newPage aborts the document, whereas a failing end below is only reported.
            if (!device.newPage()) {
                device.abort();
                out.ok = false;
                out.message = msg::kPrintFailed;
                out.argument = kLadderTitle;
                return out;
            }
            ++pageNumber;
            sheet.frame(pageNumber, false);
            y = firstY;
        }
        ladder::LadderDrawContext ctx{device.canvas(), *geometry, display,       job.symbols,
                                      job.language,    monitor,   job.thickLines};
        // DesenhaLogicaFechada returns the height it used, which places the next logic directly
        // below.
        y += ladder::DesenhaLogicaFechada(ctx, logic, y);
    }
    if (!device.end()) {
        out.ok = false;
        out.message = msg::kPrintFailed;
        out.argument = kLadderTitle;
        return out;
    }
    // pageNumber counts the frames drawn, which equals the number of pages.
    out.pages = pageNumber;
    return out;
}

} // namespace velmora::print
