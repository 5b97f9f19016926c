#pragma once

// The print devices over Qt: a printer (QPrinter) and a PDF file or buffer (QPdfWriter), both
// drawn through QtCanvas and the font mapping, as the screen is.

#include "adapters/font_mapping_canvas.h"
#include "adapters/qt_canvas.h"
#include "core/seams/print_device.h"

#include <QPainter>

#include <filesystem>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPrinter;
class QPdfWriter;
class QIODevice;

namespace velmora::adapters {

// The common part: a painter on a paged paint device, its canvas, its pages.
class PagedPrintDevice : public PrintDevice {
public:
    Canvas& canvas() override { return *mapping_; }
    bool newPage() override;
    bool end() override;
    void abort() override;

protected:
    explicit PagedPrintDevice(QPagedPaintDevice& device) : device_(device) {}
    ~PagedPrintDevice() override;
    bool startPainting();
    bool painting() const { return painter_.isActive(); }

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    std::unique_ptr<gui::QtCanvas> qtCanvas_;
    std::unique_ptr<gui::FontMappingCanvas> mapping_;
};

// A printer: the page is its printable area in device pixels; each document one job.
class PrinterDevice final : public PagedPrintDevice {
public:
    explicit PrinterDevice(QPrinter& printer);
    bool begin(const std::string& title) override;
    Size pageSize() const override;
    void abort() override;

private:
    QPrinter& printer_;
};

enum class Paper { A4, Letter };

// A PDF: the whole sheet is printable, W = round(width in mm x dpi / 25.4), H likewise. To a
// file, it is written under a temporary name beside it and renamed at the end: a failed or
// aborted document leaves no file. Fonts are embedded by Qt.
class PdfDevice final : public PrintDevice {
public:
    PdfDevice(std::filesystem::path file, Paper paper, int dpi);
    PdfDevice(QIODevice& output, Paper paper, int dpi);
    ~PdfDevice() override;

    bool begin(const std::string& title) override;
    Size pageSize() const override { return size_; }
    Canvas& canvas() override { return *mapping_; }
    bool newPage() override;
    bool end() override;
    void abort() override;

    // Why the last begin or end failed (empty when it did not).
    const std::string& error() const { return error_; }

private:
    void setUp(Paper paper, int dpi);
    void close();

    std::optional<std::filesystem::path> file_;
    std::filesystem::path temporary_;
    QIODevice* output_ = nullptr;
    std::unique_ptr<QIODevice> ownedOutput_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    std::unique_ptr<gui::QtCanvas> qtCanvas_;
    std::unique_ptr<gui::FontMappingCanvas> mapping_;
    Paper paper_ = Paper::A4;
    int dpi_ = 600;
    Size size_;
    std::string error_;
};

// The sheet of a paper size at `dpi`, in pixels.
Size paperPixels(Paper paper, int dpi);

} // namespace velmora::adapters
