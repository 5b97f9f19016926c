// velmora-cli print FILE.vlp --out OUT.pdf [...]: the ladder, the panel pages and the symbol
// table as the print dialog prints them, into one PDF, without a printer or a display.
#include "cli/commands.h"
#include "cli/shared.h"

#include "adapters/qt_print_devices.h"
#include "core/lang/message_args.h"
#include "core/print/print_choices.h"
#include "core/print/range_text.h"
#include "core/seams/clock.h"
#include "core/text/cp1252.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <ostream>
#include <system_error>

namespace velmora::cli {

namespace {

// Printed by runPrint whenever parse returns false.
constexpr const char* kUsage =
    "usage: velmora-cli print FILE.vlp --out OUT.pdf [--ladder] [--hmi] [--symbols] [--logics "
    "RANGE | --logic N] [--display endereco|simbolo|simboloendereco] [--thick] [--pages RANGE | "
    "--navigation | --events | --alarms | --page N] [--by-address] [--class I|Q|IA|QA|M] "
    "[--order symbol|address] [--paper A4|Letter] [--dpi N] [--date YYYY-MM-DD]\n";

// Only --logic sets openLogic, and only --page sets page. The date is kept as DD/MM/YYYY text,
// ready for the printed pages.
struct PrintOptions {
    std::string file;
    std::string out;
    print::PrintChoices choices;
    ladder::OperandDisplay display = ladder::OperandDisplay::Endereco;
    int openLogic = 0;
    std::optional<std::int32_t> page;
    adapters::Paper paper = adapters::Paper::A4;
    int dpi = 600;
    std::optional<std::string> date;
};

// Accepts 1 to 9 digits only, so std::stoi cannot overflow: the largest is 999999999. "0" gives
// nullopt, and "007" gives 7.
std::optional<int> positive(const std::string& s) {
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int n = std::stoi(s);
    return n > 0 ? std::optional<int>(n) : std::nullopt;
}

// Returns false on an unknown option, a missing or bad value, more than one logic selection, more
// than one page selection, or a missing file or --out.
bool parse(const std::vector<std::string>& args, PrintOptions& o) {
    bool anyDocument = false;
    int logicChoices = 0;
    int pageChoices = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the next argument and moves i past it, so the main loop does not see the value
        // as an argument.
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--out") {
            if (!value(o.out)) {
                return false;
            }
        } else if (a == "--ladder" || a == "--hmi" || a == "--symbols") {
            // Naming any document turns off the default below, which prints all three.
            anyDocument = true;
            (a == "--ladder" ? o.choices.ladder
             : a == "--hmi"  ? o.choices.hmi
                             : o.choices.symbols) = true;
        } else if (a == "--logics") {
            // Both --logics and --logic count here. Giving both, e.g. "--logic 2 --logics 1-3",
            // fails the check at the end.
            ++logicChoices;
            o.choices.logics = print::LogicSelection::Intervalo;
            // The range text is not read here. print::checkRanges reads it in runPrint before any
            // file is touched.
            if (!value(o.choices.logicRange)) {
                return false;
            }
        } else if (a == "--logic") {
            ++logicChoices;
            o.choices.logics = print::LogicSelection::Atual;
            if (!value(v) || !positive(v)) {
                return false;
            }
            o.openLogic = *positive(v);
        } else if (a == "--display") {
            if (!value(v)) {
                return false;
            }
            if (v == "endereco") {
                o.display = ladder::OperandDisplay::Endereco;
            } else if (v == "simbolo") {
                o.display = ladder::OperandDisplay::Simbolo;
            } else if (v == "simboloendereco") {
                o.display = ladder::OperandDisplay::SimboloEndereco;
            } else {
                return false;
            }
        } else if (a == "--thick") {
            o.choices.thickLines = true;
        } else if (a == "--pages") {
            ++pageChoices;
            o.choices.pages = print::PageSelection::Intervalo;
            if (!value(o.choices.pageRange)) {
                return false;
            }
        } else if (a == "--navigation" || a == "--events" || a == "--alarms") {
            ++pageChoices;
            o.choices.pages = a == "--navigation" ? print::PageSelection::Navegacao
                              : a == "--events"   ? print::PageSelection::Evento
                                                  : print::PageSelection::Alarme;
        } else if (a == "--page") {
            ++pageChoices;
            o.choices.pages = print::PageSelection::TelaAtual;
            if (!value(v) || !positive(v)) {
                return false;
            }
            o.page = *positive(v);
        } else if (a == "--by-address") {
            o.choices.hmiByAddress = true;
        } else if (a == "--class") {
            if (!value(v)) {
                return false;
            }
            // oneClass is set before the class name is checked, but a bad name makes the whole
            // parse fail anyway.
            o.choices.oneClass = true;
            if (v == "I") {
                o.choices.symbolClass = print::SymbolClass::I;
            } else if (v == "Q") {
                o.choices.symbolClass = print::SymbolClass::Q;
            } else if (v == "IA") {
                o.choices.symbolClass = print::SymbolClass::IA;
            } else if (v == "QA") {
                o.choices.symbolClass = print::SymbolClass::QA;
            } else if (v == "M") {
                o.choices.symbolClass = print::SymbolClass::M;
            } else {
                return false;
            }
        } else if (a == "--order") {
            if (!value(v) || (v != "symbol" && v != "address")) {
                return false;
            }
            o.choices.orderByAddress = v == "address";
        } else if (a == "--paper") {
            if (!value(v) || (v != "A4" && v != "Letter")) {
                return false;
            }
            o.paper = v == "A4" ? adapters::Paper::A4 : adapters::Paper::Letter;
        } else if (a == "--dpi") {
            // The DPI must be between 1 and 4800.
            if (!value(v) || !positive(v) || *positive(v) > 4800) {
                return false;
            }
            o.dpi = *positive(v);
        } else if (a == "--date") {
            if (!value(v)) {
                return false;
            }
            // A midnight time is appended so a date-only value fits parseDateTime. YYYY-MM-DD is
            // stored as DD/MM/YYYY.
            const auto when = parseDateTime(v + " 00:00:00");
            if (!when) {
                return false;
            }
            // 16 bytes hold the ten characters of DD/MM/YYYY and the terminator. snprintf
            // truncates anything longer.
            char text[16];
            std::snprintf(text, sizeof text, "%02d/%02d/%04d", when->day, when->month, when->year);
            o.date = text;
        } else if (!a.empty() && a[0] == '-') {
            return false;
        } else if (o.file.empty()) {
            o.file = a;
        } else {
            return false;
        }
    }
    if (!anyDocument) {
        o.choices.ladder = o.choices.hmi = o.choices.symbols = true;
    }
    // Both counters must be at most 1, so repeating the same selection, e.g. "--page 1 --page 2",
    // is also refused.
    return !o.file.empty() && !o.out.empty() && logicChoices <= 1 && pageChoices <= 1;
}

} // namespace

// Exit codes: 2 for usage, language, load, cannot-begin and PDF-finish failures, 1 for a bad range
// or another print failure. On success, each printed document gets a "title<TAB>pages" line on
// stdout.
int runPrint(Context& ctx) {
    PrintOptions o;
    if (!parse(ctx.args, o)) {
        *ctx.err << kUsage;
        return 2;
    }
    const auto language = loadLanguage(ctx);
    if (!language) {
        return 2;
    }
    // A range that cannot be read stops everything before a file is touched.
    if (const auto problem = print::checkRanges(o.choices)) {
        *ctx.err << "velmora-cli: "
                 << text::cp1252ToUtf8(
                        language->text(msg::kPrintBadRange, print::quotedPart(*problem)))
                 << "\n";
        return 1;
    }
    project::Project project;
    ladder::TPrograma edited;
    // loadProject takes its file from args, so a copy of the context gets only the project file.
    Context load = ctx;
    load.args = {o.file};
    if (!loadProject(load, project, edited)) {
        if (ctx.err) {
            *ctx.err << "velmora-cli: cannot load " << o.file << "\n";
        }
        return 2;
    }
    if (!o.date) {
        // Without --date, today's date from the system clock is used.
        const DateTime now = SystemClock().now();
        char text[16];
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", now.day, now.month, now.year);
        o.date = text;
    }
    // current stays null when --page is absent or no page has that number. If several pages match,
    // the last one in number order wins.
    const hmi::tpagina* current = nullptr;
    if (o.page) {
        for (const hmi::tpagina* p : print::pagesInNumberOrder(project.hmi)) {
            if (p->ID_PAGINA == *o.page) {
                current = p;
            }
        }
    }
    // Printing needs a QGuiApplication. One is created on the offscreen platform when none exists.
    // argc and argv are static because Qt needs them valid for the application object's lifetime.
    std::unique_ptr<QGuiApplication> app;
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "velmora-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        *ctx.err << "velmora-cli: print needs a graphical application object\n";
        return 2;
    }

    print::PrintSources sources{project,   edited,    o.openLogic,          current,
                                *language, o.display, o.choices.thickLines, *o.date};
    const auto documents = print::documentsOf(o.choices, sources);
    adapters::PdfDevice pdf(std::filesystem::path(o.out), o.paper, o.dpi);
    // Every document goes through one OneFileDevice over the PDF, giving a single output file.
    // abort() drops the output on failure, and finish() completes it on success.
    print::OneFileDevice one(pdf);
    const print::PrintRun run = print::printDocuments(one, documents, o.choices, sources);
    if (!run.ok) {
        one.abort();
        *ctx.err << "velmora-cli: "
                 << text::cp1252ToUtf8(language->text(run.message, run.argument));
        if (!pdf.error().empty()) {
            *ctx.err << " (" << pdf.error() << ")";
        }
        *ctx.err << "\n";
        // Only kPrintCannotBegin exits with 2. Any other print failure exits with 1.
        return run.message == msg::kPrintCannotBegin ? 2 : 1;
    }
    // A failure to finish the PDF names the output path and the device's error.
    if (!one.finish()) {
        *ctx.err << "velmora-cli: "
                 << text::cp1252ToUtf8(language->text(msg::kPrintPdfCannotWrite,
                                                      joinArguments({o.out, pdf.error()})))
                 << "\n";
        return 2;
    }
    for (const auto& doc : run.printed) {
        *ctx.out << text::cp1252ToUtf8(doc.title) << '\t' << doc.pages << "\n";
    }
    return 0;
}

} // namespace velmora::cli
