#pragma once

#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace velmora::gui {

// The transfer's progress window: the gauge, the animation and the cancel button. Cancel only
// hides the window; the transfer goes on. The animation shows the 22 pictures
// "download 00.bmp" ... "download 21.bmp" of the start-up folder when they are all there,
// otherwise frames drawn here; forward for a download, backward for an upload.
class TFrmLoad final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrames = 22;
    static constexpr int kFrameMs = 50;

    TFrmLoad(const std::filesystem::path& startFolder, QWidget* parent = nullptr);

    // Shown for a new transfer: gauge at 0, the completion label hidden, the animation running.
    void start(bool download);
    // The gauge; the position is kept within 0 ... maximum.
    void setProgress(int position, int maximum);
    // The transfer is over: on success the gauge is full and "DownLoad Concluido !!!" shows
    // before the window goes; otherwise it goes at once.
    void finish(bool complete);

    int frame() const { return frame_; }
    bool forward() const { return forward_; }
    bool usesPictures() const { return !pictures_.empty(); }
    // Moves the animation one picture on (the timer calls it every 50 ms).
    void step();

private:
    QPixmap drawnFrame(int index) const;
    void showFrame();

    std::vector<QPixmap> pictures_;
    QLabel* picture_ = nullptr;
    QLabel* label1_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTimer* timer_ = nullptr;
    int frame_ = 0;
    bool forward_ = true;
};

} // namespace velmora::gui
