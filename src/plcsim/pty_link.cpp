/*
 * Opens a pseudo-terminal pair whose slave path another program can open. open() creates the
 * master, keeps a slave descriptor open, makes the master non-blocking and watches it with a
 * QSocketNotifier so incoming bytes reach deliver(). write() pushes all bytes synchronously, then
 * reports the outcome through sent() or failed() queued on the event loop. close() releases the
 * notifier and both descriptors, and the destructor calls it.
 */
#include "plcsim/pty_link.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace velmora::plcsim {

PtyLink::PtyLink(QObject* parent) : QObject(parent) {}

PtyLink::~PtyLink() {
    close();
}

bool PtyLink::open() {
    // Opening an already open link changes nothing and succeeds.
    if (master_ >= 0) {
        return true;
    }
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0) {
        error_ = std::string("no pseudo-terminal: ") + std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    const char* name = ::ptsname(fd);
    slavePath_ = name != nullptr ? name : "";
    // If ptsname gives no name, slave_ stays -1 and open still succeeds.
    slave_ = slavePath_.empty() ? -1 : ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    master_ = fd;
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readable(); });
    return true;
}

void PtyLink::close() {
    // The notifier is deleted before the master is closed so it never watches a closed descriptor.
    delete notifier_;
    notifier_ = nullptr;
    if (slave_ >= 0) {
        ::close(slave_);
        slave_ = -1;
    }
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

bool PtyLink::write(const Bytes& bytes) {
    if (master_ < 0) {
        error_ = "the pseudo-terminal is closed";
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error_ = std::string("write: ") + std::strerror(errno);
            // The error text is copied into the lambda, so failed() gets the message of this write
            // even if a later one changes error_.
            QMetaObject::invokeMethod(
                this, [this, why = error_] { failed(why); }, Qt::QueuedConnection);
            return true;
        }
        done += static_cast<std::size_t>(n);
    }
    // Queued, so sent() fires only after write() has returned to its caller.
    QMetaObject::invokeMethod(
        this, [this] { sent(); }, Qt::QueuedConnection);
    return true;
}

void PtyLink::readable() {
    std::uint8_t buffer[4096];
    // Reads at most 4096 bytes per notification. A zero or failed read delivers nothing.
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
        deliver(Bytes(buffer, buffer + n));
    }
}

} // namespace velmora::plcsim
