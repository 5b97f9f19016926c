/*
 * Implements printing to a QPrinter and to PDF on top of QPainter. begin starts the painter and
 * only then creates the QtCanvas and the font-mapping canvas around it. That mapping canvas is
 * what canvas() returns, so canvas() is only usable after a successful begin. Pages are added with
 * newPage, and the document is finished with end or dropped with abort. The PDF device also writes
 * to a temporary file that is renamed at the end, and records why begin or end failed.
 */
#include "adapters/qt_print_devices.h"

#include "adapters/qt_text.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

#include <cmath>
#include <system_error>

namespace velmora::adapters {

// ---- PagedPrintDevice ----

PagedPrintDevice::~PagedPrintDevice() {
    // A painter still active is ended, so destroying the device mid-document does not leave it
    // painting on the device.
    if (painter_.isActive()) {
        painter_.end();
    }
}

bool PagedPrintDevice::startPainting() {
    if (!painter_.begin(&device_)) {
        return false;
    }
    // The canvases are made only after the painter has begun, since QtCanvas draws on it. mapping_
    // wraps qtCanvas_ so fonts are substituted before they reach Qt.
    qtCanvas_ = std::make_unique<gui::QtCanvas>(painter_);
    mapping_ = std::make_unique<gui::FontMappingCanvas>(*qtCanvas_);
    return true;
}

bool PagedPrintDevice::newPage() {
    // Fails when no document is open instead of passing the request on to the device.
    return painter_.isActive() && device_.newPage();
}

bool PagedPrintDevice::end() {
    // Returns false both when nothing was begun and when QPainter reports a failure on ending.
    return painter_.isActive() && painter_.end();
}

void PagedPrintDevice::abort() {
    if (painter_.isActive()) {
        painter_.end();
    }
}

// ---- PrinterDevice ----

PrinterDevice::PrinterDevice(QPrinter& printer) : PagedPrintDevice(printer), printer_(printer) {}

bool PrinterDevice::begin(const std::string& title) {
    printer_.setDocName(gui::toQt(title));
    // Every printed document is portrait, and this is set before the painter begins.
    printer_.setPageOrientation(QPageLayout::Portrait);
    return startPainting();
}

Size PrinterDevice::pageSize() const {
    return {printer_.width(), printer_.height()};
}

void PrinterDevice::abort() {
    // The printer job is aborted only while painting; the base class then ends the painter.
    if (painting()) {
        printer_.abort();
    }
    PagedPrintDevice::abort();
}

// ---- PdfDevice ----

Size paperPixels(Paper paper, int dpi) {
    // Sheet sizes in millimetres: A4 is 210 x 297 and Letter is 215.9 x 279.4.
    const double w = paper == Paper::A4 ? 210.0 : 215.9;
    const double h = paper == Paper::A4 ? 297.0 : 279.4;
    // For A4 at 600 dpi: 210 x 600 / 25.4 = 4960.6, which rounds to 4961, and 297 x 600 / 25.4 =
    // 7015.7, which rounds to 7016.
    return {static_cast<int>(std::lround(w * dpi / 25.4)),
            static_cast<int>(std::lround(h * dpi / 25.4))};
}

PdfDevice::PdfDevice(std::filesystem::path file, Paper paper, int dpi) : file_(std::move(file)) {
    setUp(paper, dpi);
}

PdfDevice::PdfDevice(QIODevice& output, Paper paper, int dpi) : output_(&output) {
    setUp(paper, dpi);
}

PdfDevice::~PdfDevice() {
    abort();
}

void PdfDevice::setUp(Paper paper, int dpi) {
    paper_ = paper;
    // A dpi of zero or below falls back to 600, so the pixel size computed next is never zero.
    dpi_ = dpi > 0 ? dpi : 600;
    size_ = paperPixels(paper_, dpi_);
}

bool PdfDevice::begin(const std::string& title) {
    error_.clear();
    // A second begin without end or abort is refused rather than replacing the writer in use.
    if (writer_) {
        error_ = "a document is open already";
        return false;
    }
    QIODevice* target = output_;
    if (file_) {
        // The document goes to the file name with .part appended, e.g. out.pdf.part, so the real
        // name appears only after end succeeds.
        temporary_ = *file_;
        temporary_ += ".part";
        auto file = std::make_unique<QFile>(gui::pathToQt(temporary_));
        // Truncate discards any .part file left from an earlier attempt.
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            error_ = file->errorString().toStdString();
            return false;
        }
        ownedOutput_ = std::move(file);
        target = ownedOutput_.get();
    }
    writer_ = std::make_unique<QPdfWriter>(target);
    writer_->setTitle(gui::toQt(title));
    writer_->setCreator(QStringLiteral("Velmora"));
    writer_->setResolution(dpi_);
    const QPageSize page(paper_ == Paper::A4 ? QPageSize::A4 : QPageSize::Letter);
    // Zero margins make the whole sheet drawable, matching the size that pageSize reports.
    writer_->setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    if (!painter_.begin(writer_.get())) {
        error_ = "the PDF writer did not start";
        // Releases the writer and the opened file so that a later begin is not refused.
        close();
        return false;
    }
    qtCanvas_ = std::make_unique<gui::QtCanvas>(painter_);
    mapping_ = std::make_unique<gui::FontMappingCanvas>(*qtCanvas_);
    return true;
}

bool PdfDevice::newPage() {
    // writer_ is set here, because the painter is active only between a successful begin and
    // close.
    return painter_.isActive() && writer_->newPage();
}

void PdfDevice::close() {
    // The painter is ended before the writer it paints on is destroyed, and the writer before the
    // file it writes to is closed.
    if (painter_.isActive()) {
        painter_.end();
    }
    writer_.reset();
    if (ownedOutput_) {
        ownedOutput_->close();
        ownedOutput_.reset();
    }
}

bool PdfDevice::end() {
    if (!painter_.isActive()) {
        return false;
    }
    // Ending the painter completes the PDF in the output. The file is then flushed and its error
    // checked before it is closed.
    const bool painted = painter_.end();
    bool flushed = true;
    if (auto* file = dynamic_cast<QFile*>(ownedOutput_.get())) {
        flushed = file->flush() && file->error() == QFileDevice::NoError;
    }
    close();
    // A caller's device has no temporary file, so only the painter's result counts.
    if (!file_) {
        return painted;
    }
    std::error_code ec;
    if (!painted || !flushed) {
        error_ = "the PDF could not be written";
        std::filesystem::remove(temporary_, ec);
        return false;
    }
    // Replaces any existing file of that name with the finished document.
    std::filesystem::rename(temporary_, *file_, ec);
    if (ec) {
        error_ = ec.message();
        // The rename error is kept in error_ before ec is reused for the removal.
        std::filesystem::remove(temporary_, ec);
        return false;
    }
    return true;
}

void PdfDevice::abort() {
    // Recorded before close clears writer_, so the .part file is removed only when a document was
    // begun. An abort from the destructor after end therefore deletes nothing.
    const bool open = writer_ != nullptr;
    close();
    if (open && file_) {
        std::error_code ec;
        std::filesystem::remove(temporary_, ec);
    }
}

} // namespace velmora::adapters
