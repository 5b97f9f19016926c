#pragma once

#include "core/seams/canvas.h"

#include <string>

namespace velmora {

// Where a printout goes: a printer, a PDF file, a preview, or a recording in tests. A document
// is a run of pages; all positions are device pixels of the printable page.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // Begins a document titled `title` (Windows-1252) in portrait orientation, its first page
    // current. False when it cannot begin (no printer, an output that cannot be written).
    virtual bool begin(const std::string& title) = 0;
    // The printable page, W x H in device pixels.
    virtual Size pageSize() const = 0;
    // The canvas of the current page (valid between begin and end).
    virtual Canvas& canvas() = 0;
    // Ends the current page and starts the next; false when the device failed.
    virtual bool newPage() = 0;
    // Ends the document; false when it could not be completed.
    virtual bool end() = 0;
    // Drops the document begun: nothing of it is kept.
    virtual void abort() = 0;
};

} // namespace velmora
