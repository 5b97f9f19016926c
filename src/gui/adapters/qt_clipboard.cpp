/*
 * Moves plain text between the system clipboard and 1252 strings through fromQt and toQt.
 */
#include "gui/adapters/qt_clipboard.h"

#include "gui/adapters/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace velmora::gui {

std::optional<std::string> QtClipboardText::read() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    // No clipboard, no data or no text all read as nullopt.
    if (data == nullptr || !data->hasText()) {
        return std::nullopt;
    }
    return fromQt(data->text());
}

void QtClipboardText::write(const std::string& text) {
    // Without a clipboard the write does nothing.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(toQt(text));
    }
}

} // namespace velmora::gui
