#pragma once

#include <optional>
#include <string>

namespace velmora {

// The system clipboard's plain text. Texts are Windows-1252 bytes; the adapter converts.
class ClipboardText {
public:
    virtual ~ClipboardText() = default;

    // The text on the clipboard; nothing when it holds no text.
    virtual std::optional<std::string> read() = 0;
    // Puts `text` on the clipboard as plain text.
    virtual void write(const std::string& text) = 0;
};

} // namespace velmora
