/*
 * Drives a serial port through QSerialPort on the user-interface thread, plus one writer thread
 * started by open. write only queues a job under mutex_. The writer takes jobs in order and either
 * hands each back to the UI thread for QSerialPort to write, when unpaced, or writes it byte by
 * byte to the port's descriptor with a pause after each byte. Completion is reported with sent or
 * failed. close stops and joins the writer before it closes the port.
 */
#include "adapters/serial_link.h"

#include <QMetaObject>
#include <QSerialPort>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace velmora::adapters {

std::int64_t pacingNanoseconds(std::int32_t count, std::size_t byteIndex) {
    // The count is clamped to 0..1,400,000 and halved into nanoseconds, and every tenth byte gets
    // three times the pause. For a count of 1000, bytes 1 to 9 pause 500 ns each and byte 10
    // pauses 1,500 ns.
    const std::int64_t c = std::clamp<std::int64_t>(count, 0, 1400000);
    const std::int64_t pause = c / 2;
    return byteIndex % 10 == 0 ? 3 * pause : pause;
}

SerialLink::SerialLink(const QString& device, QObject* parent)
    : QObject(parent), port_(new QSerialPort(device, this)) {
    connect(port_, &QSerialPort::readyRead, this, [this] {
        const QByteArray data = port_->readAll();
        // An empty read is not passed on.
        if (!data.isEmpty()) {
            deliver(Bytes(data.begin(), data.end()));
        }
    });
    connect(port_, &QSerialPort::bytesWritten, this, [this](qint64 n) {
        // Counts down the bytes QSerialPort still holds; checkDrained reports sent once they reach
        // zero.
        unwritten_ -= n;
        checkDrained();
    });
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // Only write and resource errors fail the pending sends.
        if (e == QSerialPort::WriteError || e == QSerialPort::ResourceError) {
            portError();
        }
    });
}

SerialLink::~SerialLink() {
    close();
}

bool SerialLink::open() {
    if (port_->isOpen()) {
        return true;
    }
    port_->setBaudRate(QSerialPort::Baud115200);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!port_->open(QIODevice::ReadWrite)) {
        error_ = port_->errorString().toStdString();
        return false;
    }
    // A pseudo-terminal has no modem lines: these fail there, which is no open failure.
    port_->setDataTerminalReady(false);
    port_->setRequestToSend(false);
    // Clears the errors raised by the modem-line calls above.
    port_->clearError();
    error_.clear();
    unwritten_ = 0;
    endsQueued_ = 0;
    stopping_ = false;
    // The raw descriptor is taken before the writer starts, because paced writes bypass
    // QSerialPort and use it from the writer thread.
    fd_ = static_cast<int>(port_->handle());
    writer_ = std::thread([this] { writerLoop(); });
    return true;
}

void SerialLink::stopWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Unsent jobs are dropped, and a paced job in progress stops at its next pause.
        jobs_.clear();
    }
    wake_.notify_all();
    if (writer_.joinable()) {
        writer_.join();
    }
}

void SerialLink::close() {
    // The writer is joined before the port closes.
    stopWriter();
    if (port_->isOpen()) {
        port_->close();
    }
    unwritten_ = 0;
    endsQueued_ = 0;
}

bool SerialLink::isOpen() const {
    return port_->isOpen();
}

void SerialLink::setPacing(std::int32_t count) {
    // The writer reads this when it takes each job, so a change applies from the next job on.
    pacing_ = std::clamp(count, 0, 1400000);
}

bool SerialLink::write(const Bytes& bytes) {
    if (!port_->isOpen()) {
        error_ = "the port is closed";
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        // The job is copied into the queue, so the caller's bytes may change once write returns.
        jobs_.push_back(bytes);
    }
    wake_.notify_all();
    return true;
}

void SerialLink::writerLoop() {
    for (;;) {
        Bytes job;
        std::int32_t pacing = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Read under the lock together with the job, so one job uses one pacing value
            // throughout.
            pacing = pacing_;
        }
        if (pacing == 0) {
            // Unpaced jobs go back to the UI thread, the thread that owns QSerialPort.
            QMetaObject::invokeMethod(
                this, [this, job] { writeNow(job, true); }, Qt::QueuedConnection);
            continue;
        }
        // Paced bytes go straight to the device from this thread, so that each pause is the
        // pause asked for and not a trip through the user-interface thread's event queue.
        std::string failure;
        // Stops at the first failed byte. Each byte written, including the last, is followed by
        // its pause.
        for (std::size_t i = 0; i < job.size() && failure.empty(); ++i) {
            failure = writeByte(job[i]);
            if (!pause(std::chrono::nanoseconds(pacingNanoseconds(pacing, i + 1)))) {
                // On stopping, the loop exits without reporting anything for this job.
                return;
            }
        }
        QMetaObject::invokeMethod(
            this,
            [this, failure] {
                if (!failure.empty()) {
                    error_ = failure;
                    failed(failure);
                } else if (port_->isOpen()) {
                    sent();
                }
            },
            Qt::QueuedConnection);
    }
}

bool SerialLink::pause(std::chrono::nanoseconds length) {
    // A sleep overshoots a pause of a tenth of a millisecond by as much again, so the writer
    // sleeps only through the part of a pause well above that and waits out the rest awake,
    // as the counting loop of the controller's own tools does.
    constexpr auto kAwake = std::chrono::microseconds(150);
    const auto until = std::chrono::steady_clock::now() + length;
    if (length > kAwake) {
        std::unique_lock lock(mutex_);
        // Sleeping on the condition variable lets stopWriter's notify end the pause early. For a
        // 500 ns pause this branch is skipped and the busy loop below takes the whole pause.
        if (wake_.wait_until(lock, until - kAwake, [this] { return stopping_.load(); })) {
            return false;
        }
    }
    // Busy wait through the last 150 microseconds, checking stopping_ on each pass.
    while (std::chrono::steady_clock::now() < until) {
        if (stopping_) {
            return false;
        }
    }
    return !stopping_;
}

std::string SerialLink::writeByte(std::uint8_t byte) const {
    for (;;) {
        const ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1) {
            return {};
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A full output buffer is waited on for up to one second before the write is reported as
        // failed.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 1000) > 0) {
                continue;
            }
            return "the port takes no more bytes";
        }
        return n < 0 ? std::strerror(errno) : "the port took nothing";
    }
}

void SerialLink::writeNow(const Bytes& bytes, bool last) {
    if (!port_->isOpen()) {
        if (last) {
            failed("the port is closed");
        }
        return;
    }
    const qint64 n = port_->write(reinterpret_cast<const char*>(bytes.data()),
                                  static_cast<qint64>(bytes.size()));
    if (n < 0) {
        error_ = port_->errorString().toStdString();
        if (last) {
            failed(error_);
        }
        return;
    }
    // QSerialPort may accept bytes before sending them, and unwritten_ counts them until
    // bytesWritten reports them gone.
    unwritten_ += n;
    if (last) {
        // Each last piece of a job adds one end, so several ends can be pending when jobs queue
        // faster than they drain.
        ++endsQueued_;
    }
    checkDrained();
}

void SerialLink::checkDrained() {
    // Reports every pending job at once when all bytes are out. For example, two 8-byte jobs raise
    // sent twice after bytesWritten has reported all 16 bytes.
    if (unwritten_ <= 0 && endsQueued_ > 0) {
        unwritten_ = 0;
        const int ends = endsQueued_;
        endsQueued_ = 0;
        for (int i = 0; i < ends; ++i) {
            sent();
        }
    }
}

void SerialLink::portError() {
    error_ = port_->errorString().toStdString();
    const int ends = endsQueued_;
    endsQueued_ = 0;
    unwritten_ = 0;
    // Every pending job fails with the same message, and the port's error is then cleared.
    for (int i = 0; i < ends; ++i) {
        failed(error_);
    }
    port_->clearError();
}

} // namespace velmora::adapters
