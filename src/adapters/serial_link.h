#pragma once

#include "core/seams/link.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

class QSerialPort;

namespace velmora::adapters {

// The link over a serial device (any device path, a pseudo-terminal included): 115200 baud,
// 8N1, no flow control, DTR and RTS off. With pacing, a writer thread private to the link
// measures the pause after each byte and hands the bytes one at a time to the port on the
// user-interface thread, which never sleeps.
class SerialLink final : public QObject, public Link {
    Q_OBJECT
public:
    explicit SerialLink(const QString& device, QObject* parent = nullptr);
    ~SerialLink() override;

    bool open() override;
    void close() override;
    bool isOpen() const override;
    bool write(const Bytes& bytes) override;
    std::string lastError() const override { return error_; }
    void setPacing(std::int32_t count) override;

private:
    void writerLoop();
    void stopWriter();
    void writeNow(const Bytes& bytes, bool last);
    void checkDrained();
    void portError();

    QSerialPort* port_;
    std::string error_;
    std::int32_t pacing_ = 0;
    // Bytes handed to the port and not yet reported written; writes whose last byte is queued.
    qint64 unwritten_ = 0;
    int endsQueued_ = 0;

    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Bytes> jobs_;
    bool stopping_ = false;
};

// The pause after byte i (1-based) of a write for a pacing count: c x 0.5 ns, three times
// that after every 10th byte; the count is clamped to 0 ... 1400000.
std::int64_t pacingNanoseconds(std::int32_t count, std::size_t byteIndex);

} // namespace velmora::adapters
