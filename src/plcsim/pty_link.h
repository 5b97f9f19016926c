#pragma once

#include "core/seams/link.h"

#include <QObject>

#include <string>

class QSocketNotifier;

namespace velmora::plcsim {

// The controller's end of a pseudo-terminal it makes itself: a client opens slavePath() as
// its serial device. The master is watched by the event loop.
class PtyLink final : public QObject, public Link {
    Q_OBJECT
public:
    explicit PtyLink(QObject* parent = nullptr);
    ~PtyLink() override;

    bool open() override;
    void close() override;
    bool isOpen() const override { return master_ >= 0; }
    bool write(const Bytes& bytes) override;
    std::string lastError() const override { return error_; }

    const std::string& slavePath() const { return slavePath_; }

private:
    void readable();

    int master_ = -1;
    int slave_ = -1; // held open so that the master never sees a hang-up between clients
    std::string slavePath_;
    std::string error_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace velmora::plcsim
