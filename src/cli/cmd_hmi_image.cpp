// velmora-cli hmi-image FILE.vlp [--frames]: the panel image a download sends, record by
// record (or frame by frame), then the string table, the checksum, the start page and the
// size of the page table.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/hmi/hmi_image.h"
#include "core/lang/language.h"
#include "core/project/project_file.h"
#include "core/text/cp1252.h"

#include <cstdio>
#include <ostream>
#include <span>

namespace velmora::cli {

namespace {

constexpr const char* kUsage = "usage: velmora-cli hmi-image FILE.vlp [--frames]\n";

} // namespace

// A second positional argument clears the path, which leads to the usage message.
int runHmiImage(Context& ctx) {
    std::optional<std::string> path;
    bool frames = false;
    for (const auto& a : ctx.args) {
        if (a == "--frames") {
            frames = true;
        } else if (!path) {
            path = a;
        } else {
            path.reset();
            break;
        }
    }
    if (!path || !project::isProjectFileName(*path)) {
        *ctx.err << kUsage;
        return 2;
    }
    MemoryMap map;
    if (!loadMap(ctx, map)) {
        return 2;
    }
    project::Project project;
    ladder::TPrograma edited;
    // The project is loaded here directly so its notices can be printed. Language is loaded only
    // when something must be said.
    const project::LoadResult loaded = project::CarregaProjeto(*path, project, edited);
    if (!loaded.ok) {
        const auto language = loadLanguage(ctx);
        if (!language) {
            return 2;
        }
        for (const auto& n : loaded.notices) {
            *ctx.err << "velmora-cli: "
                     << text::cp1252ToUtf8(language->text(n.message, n.arguments)) << "\n";
        }
        return 2;
    }
    const hmi::ImageContext context{map, project.recipes};
    const hmi::HmiImage image = hmi::buildHmiImage(project.hmi, context);
    // Diagnostics are printed only when the image cannot be sent. A sendable image's diagnostics
    // are not shown.
    if (!image.sendable()) {
        const auto language = loadLanguage(ctx);
        if (!language) {
            return 2;
        }
        for (const auto& d : image.diagnostics) {
            *ctx.err << "velmora-cli: "
                     << text::cp1252ToUtf8(language->text(d.message, d.arguments)) << "\n";
        }
        return 1;
    }
    // Frames and records are numbered from 1.
    if (frames) {
        const auto all = image.frames();
        for (std::size_t i = 0; i < all.size(); ++i) {
            *ctx.out << "frame\t" << i + 1 << "\t" << hexBytes(all[i]) << "\n";
        }
    } else {
        for (std::size_t i = 0; i < image.pages.size(); ++i) {
            *ctx.out << "record\t" << i + 1 << "\t" << hexBytes(image.pages[i]) << "\n";
        }
    }
    *ctx.out << "strings\t" << image.strings.size();
    // The string bytes follow the count only when there is at least one string.
    if (!image.strings.empty()) {
        *ctx.out << "\t" << hexBytes(image.stringBytes());
    }
    // The buffer holds two hex digits and the terminator. Example: a checksum of 10 prints as
    // "0A".
    char checksum[4];
    std::snprintf(checksum, sizeof checksum, "%02X", image.checksum);
    *ctx.out << "\nchecksum\t" << checksum << "\nstart\t" << image.startPage << "\nsize\t"
             << image.pageTableSize() << "\n";
    return 0;
}

} // namespace velmora::cli
