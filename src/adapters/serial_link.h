#pragma once

#include "core/seams/link.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

class QSerialPort;

namespace velmora::adapters {

// The link over a serial device (any device path, a pseudo-terminal included): 115200 baud,
// 8N1, no flow control, DTR and RTS off. With pacing, a writer thread private to the link
// writes the bytes one at a time to the device and pauses after each; the user-interface
// thread never sleeps and hears of the end of the write (or its failure) through its queue.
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
    // One byte to the device from the writer thread: empty when written, else the reason.
    std::string writeByte(std::uint8_t byte) const;
    // The pause after a paced byte; false when the writer is being stopped.
    bool pause(std::chrono::nanoseconds length);
    void checkDrained();
    void portError();

    QSerialPort* port_;
    std::string error_;
    std::int32_t pacing_ = 0;
    // Bytes handed to the port and not yet reported written; writes whose last byte is queued.
    qint64 unwritten_ = 0;
    int endsQueued_ = 0;

    int fd_ = -1; // the open device, for the writer thread
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Bytes> jobs_;
    std::atomic<bool> stopping_ = false;
};

// The pause after byte i (1-based) of a write for a pacing count: c x 0.5 ns, three times
// that after every 10th byte; the count is clamped to 0 ... 1400000.
std::int64_t pacingNanoseconds(std::int32_t count, std::size_t byteIndex);

} // namespace velmora::adapters
