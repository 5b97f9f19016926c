/*
 * Turns file notices into message boxes and shapes text for use as message arguments, in which ";"
 * separates one argument from the next.
 */
#include "core/project/file_report.h"

#include "core/text/fs_text.h"

#include <algorithm>

namespace velmora::project {

std::string messageArgument(std::string_view value) {
    std::string out(value);
    // "a;b" becomes "a,b", so the text stays one argument.
    std::replace(out.begin(), out.end(), ';', ',');
    return out;
}

std::string pathArgument(const std::filesystem::path& path) {
    return messageArgument(text::pathText(path));
}

void showReport(const FileReport& report, const Language& language, Prompts& prompts) {
    // One Ok box per notice, in order; an empty report shows nothing, and the answers are not
    // used.
    for (const auto& notice : report.notices) {
        prompts.ask(notice.kind, language.text(notice.message, notice.arguments),
                    Prompts::Buttons::Ok);
    }
}

} // namespace velmora::project
