#pragma once

// A canvas that counts its drawing calls and draws nothing, so a benchmark measures the
// drawing code's own cost.
#include "core/seams/canvas.h"

#include <string>
#include <vector>

namespace velmora::bench {

class CountingCanvas : public Canvas {
public:
    long calls = 0;
    void setPen(const Pen&) override {}
    void setBrush(const Brush&) override {}
    void setFont(const Font&) override {}
    void line(Point, Point) override { ++calls; }
    void polyline(const std::vector<Point>&) override { ++calls; }
    void rectangle(const Rect&) override { ++calls; }
    void fillRect(const Rect&) override { ++calls; }
    void ellipse(const Rect&) override { ++calls; }
    void arc(const Rect&, int, int) override { ++calls; }
    void polygon(const std::vector<Point>&) override { ++calls; }
    void text(Point, const std::string&) override { ++calls; }
    Size textExtent(const std::string& t) override { return {static_cast<int>(t.size()) * 7, 13}; }
    void setClip(const Rect&) override {}
    void clearClip() override {}
};

} // namespace velmora::bench
