#pragma once

// The download as a procedure of the link (mode download): the model check (command 91), the
// confirmation, then the prepared frames one by one, each step taking only the answer to its
// own frame. A first time-out resends a frame that only sets something byte for byte; a frame
// that appends an item cannot be repeated safely (the controller may hold it already), so the
// transfer starts again at "begin download" with the same frames, at most twice. The history
// record is appended only when the last answer has come.

#include "core/comm/download_preparation.h"
#include "core/comm/procedimento.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velmora::comm {

inline constexpr int kMaxRestarts = 2;
inline constexpr int kMsgModelMismatch = 260; // [0] controller model, [1] project model
inline constexpr int kMsgConfirmDownload = 261;

struct DownloadSettings {
    bool simulator = false;              // no model check
    std::string projectModel;            // compared with sameModel
    std::filesystem::path projectFolder; // downloadHexa.txt goes there (empty: not written)
    std::filesystem::path historyPath;   // the .hdw file (empty: no record)
    std::filesystem::path mapFile;       // named when it cannot be read again
};

struct DownloadHooks {
    // The memory map read again once the model is known; false stops the download.
    std::function<bool()> reloadMap;
    // Message 261: true to go on (unset: yes).
    std::function<bool()> confirm;
    // A box with its arguments: 260, 776, 777 (errors), 778 (a warning).
    std::function<void(int message, const std::string& arguments)> box;
    // The progress window: position and maximum.
    std::function<void(int position, int maximum)> progress;
    // MemoHexa: emptied, then one line per code line sent.
    std::function<void()> memoCleared;
    std::function<void(const std::string& line)> memoLine;
    // The download is over: true when the controller took every frame.
    std::function<void(bool complete)> finished;
};

// The model name of an answer 92: its data, at most 16 bytes, up to the first blank.
std::string modelName(const FrameEvent& answer);

class Download final : public Procedimento {
public:
    Download(DownloadImage image, DownloadSettings settings, DownloadHooks hooks);

    Modo modo() const override { return Modo::Download; }
    bool aceita(const FrameEvent& answer) const override;
    void avanca(const FrameEvent& answer, ControleLink& link) override;
    bool reenvia() const override { return true; }
    bool expirou(ControleLink& link) override;
    void abandona() override;

    // The step in progress (1 while the model is read, then the step of the frame awaiting
    // its answer).
    int step() const;
    int position() const { return position_; }
    int maximum() const { return maximum_; }
    int restarts() const { return restarts_; }
    const std::vector<std::string>& memo() const { return memo_; }

private:
    void sendFrame(ControleLink& link);
    void restart(ControleLink& link);
    void finish(ControleLink& link);
    // Ends the procedure (which destroys it), then tells: the box, then `finished`.
    void endWith(ControleLink& link, bool complete, int message = 0,
                 const std::string& arguments = {});
    void writeHexa();

    DownloadImage image_;
    DownloadSettings settings_;
    DownloadHooks hooks_;
    bool readingModel_ = true;
    std::size_t next_ = 0; // the frame awaiting its answer
    int position_ = 0;
    int maximum_ = 0;
    int restarts_ = 0;
    std::vector<std::string> memo_;
    bool over_ = false;
};

// Starts a download of a prepared image: false, with nothing sent, when the image cannot be
// sent or the link is busy. The image's header becomes the link's last header.
bool IniciaDownload(ControleLink& link, Comunicacao& comm, DownloadImage image,
                    DownloadSettings settings, DownloadHooks hooks);

} // namespace velmora::comm
