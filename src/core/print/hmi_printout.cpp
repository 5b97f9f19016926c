/*
 * Lays out the operator-panel printout on a PrintDevice, sheet by sheet. ImprimeIHM takes the
 * pages from pagesInNumberOrder and keeps those that selected() accepts. For each page it draws a
 * block through HmiSheets: the 4 by 16 character picture with numbered field boxes beside the page
 * data, then the field table, which tablePart splits across sheets when it does not fit. HmiSheets
 * holds the device, the job and the margins, all computed once from the page size; positions are
 * page fractions passed through PageMetrics. Each sheet gets a header when it opens and a footer
 * just before the next sheet starts or at the end.
 */
#include "core/print/hmi_printout.h"

#include "core/lang/message_args.h"

#include <algorithm>
#include <map>

namespace velmora::print {

namespace {

constexpr Color kFieldFill{230, 230, 230};
// These are the inner vertical rules of the field table, whose outer edges are at 0.2 and 0.8; the
// heading texts sit just right of each rule.
constexpr double kFieldColumns[] = {0.2, 0.28, 0.4, 0.52, 0.62, 0.71, 0.8};

std::string kindText(std::uint8_t tipo) {
    switch (tipo) {
    case hmi::kFieldEdit:
        return "Edi\xE7\xE3o";
    case hmi::kFieldView:
        return "Visualiza\xE7\xE3o";
    case hmi::kFieldString:
        return "String";
    case hmi::kFieldSelector:
        return "Seletora";
    case hmi::kFieldBargraph:
        return "BarGraph";
    default:
        return "";
    }
}

// TIPO 3 and 4 are the recipe-file pages, named by messages 427 and 426.
int pageKindMessage(std::uint8_t tipo) {
    // Any other TIPO gives 0, which data() takes to mean no kind line.
    switch (tipo) {
    case 0:
        return 423;
    case 1:
        return 424;
    case 2:
        return 425;
    case 3:
        return 427;
    case 4:
        return 426;
    default:
        return 0;
    }
}

// Drawing helpers for one printout. Each part returns the y below what it drew so the caller can
// stack parts. The margins are 5% of the page at left, right and top, and the footer line sits at
// 98% of the height.
class HmiSheets {
public:
    PrintDevice& device_;
    const HmiPrintout& job_;
    PageMetrics m_;
    int left_, right_, top_, footerY_;

    HmiSheets(PrintDevice& device, const HmiPrintout& job)
        : device_(device), job_(job), m_{device.pageSize().width, device.pageSize().height},
          left_(m_.x(0.05)), right_(m_.W - m_.x(0.05)), top_(m_.y(0.05)), footerY_(m_.y(0.98)) {}

    Canvas& c() { return device_.canvas(); }

    // The rules start at y0, but the title and the name lines use fixed page positions, so the
    // header lands at the top of the sheet. The return value is the lower edge of the band.
    int header(int y0) {
        c().setBrush(Brush{colors::white, Brush::Style::Clear});
        c().setPen(Pen{colors::black, 3});
        c().line({left_, y0}, {right_, y0});
        c().line({left_, y0 + m_.y(0.088)}, {right_, y0 + m_.y(0.088)});
        c().setFont(printFont("Arial", m_.y(0.027), true));
        c().text({m_.x(0.37), m_.y(0.07)}, "TELAS DA IHM");
        c().setFont(printFont("Arial", m_.y(0.015)));
        c().text({m_.x(0.05), m_.y(0.105)}, "Projeto : " + job_.projectName);
        c().text({m_.x(0.7), m_.y(0.105)}, "Programa : " + job_.programName);
        return y0 + m_.y(0.088);
    }

    // Draws a rule at footerY_ with the sheet number, the job date and a fixed line of text just
    // below it.
    void footer(int sheet) {
        const int y0 = footerY_;
        c().setBrush(Brush{colors::white, Brush::Style::Clear});
        c().setPen(Pen{colors::black, 3});
        c().line({left_, y0}, {right_, y0});
        c().setFont(printFont("Arial", m_.y(0.013)));
        const int ty = y0 + m_.y(0.007);
        c().text({m_.x(0.05), ty}, "Pag. " + std::to_string(sheet));
        c().text({m_.x(0.45), ty}, job_.date);
        c().text({m_.x(0.72), ty}, "DRUMVALE Automation LTDA");
    }

    // This is where blocks start below the header band, after a 1% gap. ImprimeIHM also compares y
    // with it to recognise an empty sheet.
    int firstY() const { return top_ + m_.y(0.088) + m_.y(0.01); }

    int pictureHeight() const { return m_.y(0.002) + m_.y(4 * 0.03); }
    static constexpr double kDataHeight = 0.08;
    int tableHeight(std::size_t k) const {
        // The height is a heading row plus k field rows at 2% each, with 0.2% margins. For
        // example, k = 3 gives about 0.002 + 4 * 0.02 + 0.002 = 8.4% of the height. With no fields
        // there is no table at all.
        return k == 0 ? 0 : m_.y(0.002) + static_cast<int>(k + 1) * m_.y(0.02) + m_.y(0.002);
    }
    int tablePartHeight(std::size_t rows) const { return tableHeight(rows); }
    // The taller of the picture and the data column, plus a 0.5% gap.
    int upperHeight() const { return std::max(pictureHeight(), m_.y(kDataHeight)) + m_.y(0.005); }
    int blockHeight(const hmi::tpagina& p) const {
        // This is the whole block with its table unsplit plus the 2.5% gap after it. It is used
        // only to decide whether the block starts a new sheet.
        return upperHeight() + tableHeight(p.userFieldCount()) + m_.y(0.025);
    }

    int picture(const hmi::tpagina& p, int y0) {
        c().setBrush(Brush{colors::white, Brush::Style::Clear});
        c().setPen(Pen{colors::black, 1});
        c().rectangle({m_.x(0.198), y0, m_.x(0.502), y0 + m_.y((4 * 0.03 + 0.004))});
        const int g = y0 + m_.y(0.002);
        const int pitch = m_.y(0.03);
        for (int row = 0; row <= 4; ++row) {
            c().line({m_.x(0.2), g + row * pitch}, {m_.x(0.5), g + row * pitch});
        }
        // Seventeen vertical rules bound the sixteen character columns.
        for (int col = 0; col <= 16; ++col) {
            const int x = m_.x(0.2 + 0.3 * col / 16);
            c().line({x, g + 4 * pitch}, {x, g});
        }
        c().setBrush(Brush{colors::white, Brush::Style::Solid});
        c().setFont(printFont("Arial Narrow", m_.y(0.015)));
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 16; ++col) {
                const std::size_t i = static_cast<std::size_t>(row * 16 + col);
                // A text shorter than the display (from a file) shows blanks for the rest.
                const char ch = i < p.TEXTO.size() ? p.TEXTO[i] : ' ';
                c().text({m_.x(0.2 + 0.3 * col / 16 + 0.002), g + row * pitch + m_.y(0.01)},
                         std::string(1, ch));
            }
        }
        int k = 0;
        // Field 0 is skipped. The boxes are numbered 1, 2, ... in field order, matching the field
        // index that the table prints in its first column.
        for (std::size_t i = 1; i < p.fields.size(); ++i) {
            const hmi::tcampo& f = *p.fields[i];
            ++k;
            // INICIO is a row-major cell index: 20 gives row 1, column 4. The box is TAMANHO cells
            // wide.
            const int col = f.INICIO % 16;
            const int row = f.INICIO / 16;
            const int x1 = m_.x(0.2 + 0.3 * col / 16);
            const int x2 = x1 + m_.x(0.3 * f.TAMANHO / 16);
            const int y1 = g + m_.y(row * 0.03);
            const int y2 = y1 + m_.y(0.03);
            c().setBrush(Brush{kFieldFill, Brush::Style::Solid});
            c().setPen(Pen{colors::black, job_.thickLines ? job_.thickWidth : 1});
            c().rectangle({x1, y1, x2, y2});
            c().setFont(printFont("Arial", m_.y(0.015)));
            c().text({rnd(x1 + 0.4 * (x2 - x1)), rnd(y1 + 0.3 * (y2 - y1))}, std::to_string(k));
            c().setBrush(Brush{colors::white, Brush::Style::Solid});
        }
        return g + m_.y(4 * 0.03);
    }

    int data(const hmi::tpagina& p, int y0) {
        c().setBrush(Brush{colors::white, Brush::Style::Clear});
        c().setFont(printFont("Arial", m_.y(0.012)));
        const int x1 = m_.x(0.525);
        const int x2 = m_.x(0.675);
        // A page without a group prints an empty group name.
        c().text({x1, y0 + m_.y(0.005)}, "Grupo : " + (p.group ? p.group->name : std::string()));
        c().text({x1, y0 + m_.y(0.025)}, "Pagina : " + p.NOME);
        c().text({x1, y0 + m_.y(0.045)}, "N.o : " + std::to_string(p.ID_PAGINA));
        if (const int message = pageKindMessage(p.TIPO); message != 0) {
            c().text({x1, y0 + m_.y(0.065)}, job_.language.text(message));
        }
        // An unset link prints "---".
        const auto link = [](const hmi::tgrupo* g) { return g ? g->name : std::string("---"); };
        c().text({x2, y0 + m_.y(0.005)}, "Link OP1 : " + link(p.LINK_OP1));
        c().text({x2, y0 + m_.y(0.025)}, "Link OP2 : " + link(p.LINK_OP2));
        return y0 + m_.y(kDataHeight);
    }

    // Field rows first ... last (1-based) under one heading row; returns the y below.
    int tablePart(const hmi::tpagina& p, std::size_t first, std::size_t last, int y0) {
        // k is the number of field rows drawn; the frame is one row taller to hold the heading
        // row.
        const int k = static_cast<int>(last - first + 1);
        c().setBrush(Brush{colors::white, Brush::Style::Clear});
        c().setPen(Pen{colors::black, 1});
        c().rectangle({m_.x(0.198), y0, m_.x(0.802), y0 + m_.y(((k + 1) * 0.02 + 0.004))});
        const int t = y0 + m_.y(0.002);
        const int pitch = m_.y(0.02);
        for (int i = 0; i <= k + 1; ++i) {
            c().line({m_.x(0.2), t + i * pitch}, {m_.x(0.8), t + i * pitch});
        }
        for (const double fx : kFieldColumns) {
            c().line({m_.x(fx), t}, {m_.x(fx), t + m_.y((k + 1) * 0.02)});
        }
        c().setFont(printFont("Arial", m_.y(0.012)));
        const int hy = t + m_.y(0.005);
        c().text({m_.x(0.21), hy}, "CAMPO");
        c().text({m_.x(0.33), hy}, "TIPO");
        c().text({m_.x(0.41), hy}, job_.language.text(46));
        c().text({m_.x(0.53), hy}, "FORMATO");
        c().text({m_.x(0.63), hy}, "VAL. MIN.");
        c().text({m_.x(0.72), hy}, "VAL. MAX.");
        for (std::size_t n = first; n <= last; ++n) {
            const hmi::tcampo& f = *p.fields[n];
            const int i = static_cast<int>(n - first + 1);
            const int ry = t + i * pitch + m_.y(0.005);
            // The field's own index is printed, so a table continued on the next sheet keeps its
            // numbering.
            c().text({m_.x(0.23), ry}, std::to_string(n));
            c().text({m_.x(0.29), ry}, kindText(f.TIPO));
            // In by-address mode the stored ENDERECO is printed as written; otherwise it goes
            // through the symbol table lookup.
            c().text({m_.x(0.41), ry}, job_.byAddress
                                           ? f.ENDERECO
                                           : tables::SimboloDoEndereco(job_.symbols, f.ENDERECO));
            // Bargraph fields leave the format cell empty.
            if (f.TIPO != hmi::kFieldBargraph) {
                c().text({m_.x(0.53), ry}, f.FORMATO);
            }
            c().text({m_.x(0.63), ry}, std::to_string(f.VALMIN));
            c().text({m_.x(0.72), ry}, std::to_string(f.VALMAX));
        }
        return t + (k + 1) * pitch + m_.y(0.002);
    }

    int footerY() const { return footerY_; }
    // A part ending at `bottom` stays above the footer (0.98 H, not rounded).
    bool fits(int bottom) const { return bottom < 0.98 * m_.H; }
};

bool selected(const HmiPrintout& job, const hmi::tpagina& p) {
    // TelaAtual compares page numbers, not pointers, and needs a current page. Intervalo selects
    // nothing when no range is set.
    switch (job.selection) {
    case PageSelection::Todas:
        return true;
    case PageSelection::Navegacao:
        return p.TIPO == 0;
    case PageSelection::Evento:
        return p.TIPO == 1;
    case PageSelection::Alarme:
        return p.TIPO == 2;
    case PageSelection::TelaAtual:
        return job.currentPage != nullptr && p.ID_PAGINA == job.currentPage->ID_PAGINA;
    case PageSelection::Intervalo:
        return job.range && job.range->contains(p.ID_PAGINA);
    }
    return false;
}

} // namespace

std::vector<const hmi::tpagina*> pagesInNumberOrder(const hmi::tprog_ihm& program) {
    std::map<std::int32_t, const hmi::tpagina*> byNumber;
    for (const hmi::GroupList l : hmi::kGroupLists) {
        for (const auto& group : program.list(l)) {
            // Index 0 of each group's page list is skipped, and pages numbered below 1 are left
            // out.
            for (std::size_t i = 1; i < group->pages.size(); ++i) {
                const hmi::tpagina* p = group->pages[i].get();
                if (p->ID_PAGINA >= 1) {
                    byNumber.emplace(p->ID_PAGINA, p); // the first match keeps the number
                }
            }
        }
    }
    std::vector<const hmi::tpagina*> pages;
    pages.reserve(byNumber.size());
    // std::map iterates its keys in ascending order, so the pages come out in page-number order.
    for (const auto& [number, page] : byNumber) {
        pages.push_back(page);
    }
    return pages;
}

PrintOutcome ImprimeIHM(PrintDevice& device, const HmiPrintout& job) {
    PrintOutcome out;
    const Size size = device.pageSize();
    // A page size that is not positive is refused before begin, so no document is opened.
    if (size.width <= 0 || size.height <= 0 || !device.begin(kHmiTitle)) {
        out.ok = false;
        out.message = msg::kPrintCannotBegin;
        out.argument = kHmiTitle;
        return out;
    }
    HmiSheets s(device, job);
    int sheet = 0;
    bool failed = false;
    // Closes the current sheet with its footer, then opens the next one with a header. A failing
    // newPage sets failed and skips the header, so each caller checks failed right after eject.
    const auto eject = [&]() {
        ++sheet;
        s.footer(sheet);
        if (!device.newPage()) {
            failed = true;
            return;
        }
        s.header(s.top_);
    };
    s.header(s.top_);
    int y = s.firstY();
    for (const hmi::tpagina* p : pagesInNumberOrder(job.program)) {
        if (failed) {
            break;
        }
        if (!selected(job, *p)) {
            continue;
        }
        // A block that does not fit below the last one starts a new sheet; never a sheet
        // holding the header alone.
        if (!s.fits(y + s.blockHeight(*p)) && y != s.firstY()) {
            eject();
            if (failed) {
                break;
            }
            y = s.firstY();
        }
        const int ya = s.picture(*p, y);
        const int yb = s.data(*p, y);
        // The picture and the data are drawn side by side from the same y; the table starts below
        // the taller of the two.
        y = std::max(ya, yb) + s.m_.y(0.005);
        const std::size_t k = p->userFieldCount();
        std::size_t next = 1;
        while (next <= k) {
            // As many rows as fit above the footer line; a table that does not fit goes on on
            // the next sheet under its heading row.
            std::size_t rows = k - next + 1;
            // Shrinks the part one row at a time. For example, if only 5 rows fit, rows 1 to 5 go
            // on this sheet and row 6 onward starts the next sheet under a new heading row.
            while (rows > 0 && !s.fits(y + s.tablePartHeight(rows))) {
                --rows;
            }
            if (rows == 0) {
                if (y == s.firstY()) {
                    rows = 1; // a sheet too small for one row: print it anyway, once
                } else {
                    eject();
                    if (failed) {
                        // This break leaves only the table loop; the page loop then stops when it
                        // tests failed at its top.
                        break;
                    }
                    y = s.firstY();
                    continue;
                }
            }
            y = s.tablePart(*p, next, next + rows - 1, y);
            next += rows;
        }
        y += s.m_.y(0.025);
    }
    // The last sheet gets its footer here, so sheet ends up counting every sheet drawn.
    if (!failed) {
        ++sheet;
        s.footer(sheet);
    }
    // Only a failed newPage aborts the document; a failing end is reported without calling abort.
    if (failed || !device.end()) {
        if (failed) {
            device.abort();
        }
        out.ok = false;
        out.message = msg::kPrintFailed;
        out.argument = kHmiTitle;
        return out;
    }
    out.pages = sheet;
    return out;
}

} // namespace velmora::print
