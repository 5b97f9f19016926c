/*
 * Keeps one QTimer per id. Each is created on the first start of that id and reused afterwards,
 * and its timeout calls fire with that id.
 */
#include "adapters/qt_timers.h"

#include <QTimer>

namespace velmora::adapters {

QtTimers::QtTimers(QObject* parent) : QObject(parent) {}

QtTimers::~QtTimers() = default;

void QtTimers::start(int id, int milliseconds, bool periodic) {
    auto& timer = timers_[id];
    // Connecting only when the timer is created means restarting an id never adds a second
    // connection.
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, this, [this, id] { fire(id); });
    }
    timer->setSingleShot(!periodic);
    // Starting a running timer restarts it, so starting an active id resets its interval.
    timer->start(milliseconds);
}

void QtTimers::stop(int id) {
    const auto it = timers_.find(id);
    // Stopping an id that was never started does nothing.
    if (it != timers_.end()) {
        it->second->stop();
    }
}

bool QtTimers::isActive(int id) const {
    const auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}

} // namespace velmora::adapters
