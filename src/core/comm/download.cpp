/*
 * Runs a program download as a procedure on a ControleLink. It first asks for the controller's
 * model (command 91), checks it and the hooks, then sends the image's frames, one per accepted
 * answer. aceita decides which answers belong to it, avanca moves to the next frame, and expirou
 * handles time-outs by restarting the frame sequence. endWith or abandona end it through the
 * finished hook. Frames of code 7 are logged as hex lines, which are written to the project folder
 * when the code 9 frame goes out.
 */
#include "core/comm/download.h"

#include "core/comm/frame.h"
#include "core/lang/language.h"
#include "core/lang/message_args.h"
#include "core/project/historico.h"
#include "core/project/project_commands.h"
#include "core/text/atomic_file.h"

#include <algorithm>

namespace velmora::comm {

namespace {

constexpr std::size_t kModelBytes = 16;
constexpr std::uint8_t kModelCommand = 91;
constexpr std::uint8_t kModelAnswer = 92;

} // namespace

// At most 16 data bytes are kept, then cut at the first blank, so a name followed by blank padding
// keeps only the name.
std::string modelName(const FrameEvent& answer) {
    const Bytes data = answer.data();
    std::string name(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(
                                                      std::min(data.size(), kModelBytes)));
    if (const auto blank = name.find(' '); blank != std::string::npos) {
        name.resize(blank);
    }
    return name;
}

Download::Download(DownloadImage image, DownloadSettings settings, DownloadHooks hooks)
    : image_(std::move(image)), settings_(std::move(settings)), hooks_(std::move(hooks)),
      maximum_(image_.maximum()) {}

int Download::step() const {
    if (readingModel_) {
        return passo::kModelo;
    }
    return next_ < image_.frames.size() ? image_.frames[next_].step : passo::kFim;
}

bool Download::aceita(const FrameEvent& e) const {
    if (over_) {
        return false;
    }
    if (readingModel_) {
        return e.code() == kModelAnswer;
    }
    // An answer belongs to the frame in progress when its code is the sent code plus 1, as 92
    // answers 91.
    return next_ < image_.frames.size() && e.code() == image_.frames[next_].code() + 1;
}

void Download::avanca(const FrameEvent& e, ControleLink& link) {
    if (readingModel_) {
        readingModel_ = false;
        const std::string model = modelName(e);
        // The simulator skips the model check; the map reload and the confirmation run in both
        // cases, and any refusal ends the procedure before a frame is sent.
        if (!settings_.simulator && !project::sameModel(model, settings_.projectModel)) {
            endWith(link, false, kMsgModelMismatch, joinArguments({model, settings_.projectModel}));
            return;
        }
        if (hooks_.reloadMap && !hooks_.reloadMap()) {
            endWith(link, false, msg::kTransferMapReload, settings_.mapFile.string());
            return;
        }
        if (hooks_.confirm && !hooks_.confirm()) {
            endWith(link, false);
            return;
        }
        next_ = 0;
        position_ = 0;
        if (hooks_.memoCleared) {
            hooks_.memoCleared();
        }
        if (hooks_.progress) {
            hooks_.progress(position_, maximum_);
        }
        sendFrame(link);
        return;
    }
    ++next_;
    if (next_ >= image_.frames.size()) {
        finish(link);
        return;
    }
    sendFrame(link);
}

void Download::sendFrame(ControleLink& link) {
    const DownloadFrame& f = image_.frames[next_];
    link.passoDownload = f.step;
    if (f.code() == 7) {
        // The hex line leaves out the first 6 and the last 2 bytes, keeping only the frame's data.
        const Bytes data(f.frame.begin() + 6, f.frame.end() - 2);
        memo_.push_back(hexPairs(data));
        if (hooks_.memoLine) {
            hooks_.memoLine(memo_.back());
        }
    }
    // Each frame's weight moves the progress, capped at the image's maximum.
    position_ = std::min(position_ + f.weight, maximum_);
    if (hooks_.progress) {
        hooks_.progress(position_, maximum_);
    }
    // The file is written before this frame goes out, with every code 7 line sent so far.
    if (f.code() == 9) {
        writeHexa();
    }
    link.envia(f.frame);
}

void Download::writeHexa() {
    if (settings_.projectFolder.empty()) {
        return;
    }
    const auto path = settings_.projectFolder / "downloadHexa.txt";
    const auto written = text::writeLinesAtomic(path, memo_);
    // A write failure is only shown; the download goes on.
    if (!written && hooks_.box) {
        hooks_.box(msg::kDownloadHexaWrite, joinArguments({path.string(), written.error}));
    }
}

bool Download::expirou(ControleLink& link) {
    if (over_ || readingModel_ || next_ >= image_.frames.size() ||
        !image_.frames[next_].appends()) {
        return false; // the frame only sets something: sent again as it was
    }
    // Each restart goes back to frame 0 and clears the hex lines; after kMaxRestarts, the expiry
    // is reported as handled without a restart.
    if (restarts_ >= kMaxRestarts) {
        return true; // no further restart: the next expiry ends the download
    }
    ++restarts_;
    restart(link);
    return true;
}

void Download::restart(ControleLink& link) {
    next_ = 0;
    position_ = 0;
    memo_.clear();
    if (hooks_.memoCleared) {
        hooks_.memoCleared();
    }
    sendFrame(link);
}

void Download::finish(ControleLink& link) {
    link.passoDownload = 0;
    if (!settings_.historyPath.empty()) {
        const auto r = project::GravaHistorico(settings_.historyPath, image_.header);
        if (!r) {
            // The download still ends as complete; the box only reports the history file.
            endWith(link, true, msg::kDownloadHexaWrite,
                    joinArguments({settings_.historyPath.string(), r.error}));
            return;
        }
    }
    endWith(link, true);
}

void Download::endWith(ControleLink& link, bool complete, int message,
                       const std::string& arguments) {
    over_ = true;
    const DownloadHooks hooks = hooks_; // ending the procedure destroys it
    link.termina();
    if (message != 0 && hooks.box) {
        hooks.box(message, arguments);
    }
    if (hooks.finished) {
        hooks.finished(complete);
    }
}

void Download::abandona() {
    if (over_) {
        return;
    }
    // Unlike endWith, this does not call termina on the link.
    over_ = true;
    if (hooks_.finished) {
        hooks_.finished(false);
    }
}

bool IniciaDownload(ControleLink& link, Comunicacao& comm, DownloadImage image,
                    DownloadSettings settings, DownloadHooks hooks) {
    // Only an idle link with a sendable, non-empty image starts a download.
    if (!image.sendable() || image.frames.empty() || link.modo() != Modo::Ocioso) {
        return false;
    }
    // Set before the first send so the monitor logs this header when its frame (command 39) goes
    // out.
    comm.header = image.header;
    auto procedure =
        std::make_unique<Download>(std::move(image), std::move(settings), std::move(hooks));
    return link.inicia(std::move(procedure), *MontaQuadro(kModelCommand));
}

} // namespace velmora::comm
