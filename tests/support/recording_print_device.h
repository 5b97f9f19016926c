#pragma once

#include "core/seams/print_device.h"
#include "support/recording_canvas.h"

#include <deque>
#include <string>
#include <vector>

namespace velmora::test {

// A print device that keeps every document as pages of RecordingCanvas calls. It can be told
// to refuse to begin, or to fail at a new page, to exercise the failure paths.
class RecordingPrintDevice : public PrintDevice {
public:
    struct Document {
        std::string title;
        std::deque<RecordingCanvas> pages;
        bool ended = false;
        bool aborted = false;
    };

    RecordingPrintDevice(int width, int height) : size_{width, height} {}

    bool begin(const std::string& title) override {
        if (refuseBegin) {
            return false;
        }
        documents.push_back(Document{title, {}, false, false});
        documents.back().pages.emplace_back();
        return true;
    }
    Size pageSize() const override { return size_; }
    Canvas& canvas() override { return documents.back().pages.back(); }
    bool newPage() override {
        if (failAtPage > 0 && static_cast<int>(documents.back().pages.size()) + 1 >= failAtPage) {
            return false;
        }
        documents.back().pages.emplace_back();
        return true;
    }
    bool end() override {
        documents.back().ended = true;
        return true;
    }
    void abort() override { documents.back().aborted = true; }

    std::vector<Document> documents;
    bool refuseBegin = false;
    int failAtPage = 0; // newPage fails when it would start this page (0: never)

private:
    Size size_;
};

} // namespace velmora::test
