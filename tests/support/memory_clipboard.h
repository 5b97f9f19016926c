#pragma once

#include "core/seams/clipboard_text.h"

#include <optional>
#include <string>

namespace velmora::test {

// A clipboard in memory: holds the last text written (or set by the test).
class MemoryClipboard : public ClipboardText {
public:
    std::optional<std::string> read() override { return text; }
    void write(const std::string& value) override {
        text = value;
        ++writes;
    }

    std::optional<std::string> text;
    int writes = 0;
};

} // namespace velmora::test
