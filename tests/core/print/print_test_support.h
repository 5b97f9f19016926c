#pragma once

#include "core/lang/language.h"
#include "support/recording_canvas.h"
#include "support/recording_print_device.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velmora::print::fixtures {

// A one-language table whose message n reads "M<n>" (message 11, the logic header, "L[0]").
inline Language testLanguage() {
    Language language;
    language.table.rows.push_back({"#", "where", "Portugues"});
    for (int n = 1; n <= 909; ++n) {
        language.table.rows.push_back(
            {std::to_string(n), "x", n == 11 ? std::string("L[0]") : "M" + std::to_string(n)});
    }
    return language;
}

using Call = test::RecordingCanvas::Call;
using Op = test::RecordingCanvas::Op;

// The text calls of a page, in order.
inline std::vector<const Call*> textCalls(const test::RecordingCanvas& page) {
    return page.callsOf(Op::Text);
}

// The first text call whose text is `text`, or nullptr.
inline const Call* findText(const test::RecordingCanvas& page, const std::string& text) {
    for (const Call* c : page.callsOf(Op::Text)) {
        if (c->text == text) {
            return c;
        }
    }
    return nullptr;
}

inline int countText(const test::RecordingCanvas& page, const std::string& text) {
    const auto calls = page.callsOf(Op::Text);
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const Call* c) { return c->text == text; }));
}

} // namespace velmora::print::fixtures
