/*
 * Converts text between the core's Windows-1252 bytes and QString, going through UTF-8 with the
 * core's own converters in both directions. File paths skip 1252 and pass directly between UTF-8
 * bytes and QString.
 */
#include "adapters/qt_text.h"

#include "core/text/cp1252.h"

namespace velmora::gui {

QString toQt(std::string_view cp1252) {
    const std::string utf8 = text::cp1252ToUtf8(cp1252);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQt(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return text::utf8ToCp1252(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString pathToQt(const std::filesystem::path& path) {
    // The path's string() bytes are taken as UTF-8 directly, with no 1252 step.
    const std::string utf8 = path.string();
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::filesystem::path pathFromQt(const QString& path) {
    const QByteArray utf8 = path.toUtf8();
    return std::filesystem::path(
        std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

char typedCharacter(QChar ch) {
    const std::string byte = fromQt(QString(ch));
    // A character 1252 cannot hold comes back as '?': only a typed '?' is one.
    if (byte.size() != 1 || (byte[0] == '?' && ch != QLatin1Char('?'))) {
        // Also returns 0 when the character converts to more or fewer than one byte.
        return 0;
    }
    return byte[0];
}

} // namespace velmora::gui
