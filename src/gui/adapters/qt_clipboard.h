#pragma once

#include "core/seams/clipboard_text.h"

namespace velmora::gui {

// The system clipboard's plain text through QClipboard, converted with the 1252 table.
class QtClipboardText : public ClipboardText {
public:
    std::optional<std::string> read() override;
    void write(const std::string& text) override;
};

} // namespace velmora::gui
