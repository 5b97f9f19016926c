#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::gui {

// The core's Windows-1252 texts <-> Qt's Unicode, through our own 1252 table.
QString toQt(std::string_view cp1252);
std::string fromQt(const QString& text);

// File-system paths <-> Qt: paths are UTF-8, never 1252 (core/text/fs_text.h).
QString pathToQt(const std::filesystem::path& path);
std::filesystem::path pathFromQt(const QString& path);

// One typed character as a 1252 byte; 0 when 1252 has no such character.
char typedCharacter(QChar ch);

} // namespace velmora::gui
