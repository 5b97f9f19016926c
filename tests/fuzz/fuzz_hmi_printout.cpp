// The panel printout of whatever the HMI reader accepts, onto a device that draws nothing:
// every selection prints without crashing, in bounded time, and counts its sheets.
#include "core/hmi/hmi_text.h"
#include "core/print/hmi_printout.h"
#include "core/text/line_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace velmora;

namespace {

// Draws nothing, but textExtent still measures: a string's width is its byte count and its height
// is 1, so "abc" gives {3, 1} and layout gets a nonzero size for any non-empty text.
class NullCanvas final : public Canvas {
public:
    void setPen(const Pen&) override {}
    void setBrush(const Brush&) override {}
    void setFont(const Font&) override {}
    void line(Point, Point) override {}
    void polyline(const std::vector<Point>&) override {}
    void rectangle(const Rect&) override {}
    void fillRect(const Rect&) override {}
    void ellipse(const Rect&) override {}
    void arc(const Rect&, int, int) override {}
    void polygon(const std::vector<Point>&) override {}
    void text(Point, const std::string&) override {}
    Size textExtent(const std::string& t) override { return {static_cast<int>(t.size()), 1}; }
    void setClip(const Rect&) override {}
    void clearClip() override {}
};

// Accepts every call, so each sheet the printout asks for is counted rather than drawn.
class NullDevice final : public PrintDevice {
public:
    bool begin(const std::string&) override { return true; }
    // A fixed page size keeps the pagination the same on every run.
    Size pageSize() const override { return {1240, 1754}; }
    Canvas& canvas() override { return canvas_; }
    bool newPage() override {
        ++pages;
        return true;
    }
    bool end() override { return true; }
    void abort() override {}
    // Starts at 1 for the sheet opened by begin; each newPage adds one, and the total is checked
    // against the outcome's count.
    int pages = 1;

private:
    NullCanvas canvas_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = text::splitLines(bytes);
    const hmi::HmiReadResult read = hmi::readHmiLines(lines, hmi::TextForm::Project, "fuzz");
    // Only text the project-form reader accepts is printed; a refusal ends the run.
    if (!read) {
        return 0;
    }
    const Language language;
    const tables::SymbolTable symbols;
    const auto pages = print::pagesInNumberOrder(*read.program);
    // The first page in number order stands for the current screen; with no pages it is null.
    const hmi::tpagina* current = pages.empty() ? nullptr : pages.front();
    for (const print::PageSelection selection :
         {print::PageSelection::Todas, print::PageSelection::Navegacao,
          print::PageSelection::TelaAtual, print::PageSelection::Intervalo}) {
        // A fresh device for each selection, so the sheet count of one pass never carries into the
        // next.
        NullDevice device;
        const print::HmiPrintout job{
            *read.program, "p",     "m",  selection, print::NoIntervalo::parse("1-5;9"),
            current,       false,   true, 3,         "d",
            symbols,       language};
        const print::PrintOutcome out = print::ImprimeIHM(device, job);
        // A failed print, or a sheet count that differs from what the device saw, aborts the run.
        if (!out.ok || out.pages != device.pages) {
            std::abort();
        }
    }
    return 0;
}
