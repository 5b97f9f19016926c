/*
 * Declares the Timers implementation as a QObject, so that each QTimer's timeout can be connected
 * with this object as its context.
 */
#pragma once

#include "core/seams/timers.h"

#include <QObject>

#include <map>
#include <memory>

class QTimer;

namespace velmora::adapters {

// Named timers on QTimer, on the user-interface thread.
class QtTimers : public QObject, public Timers {
    Q_OBJECT
public:
    explicit QtTimers(QObject* parent = nullptr);
    ~QtTimers() override;

    void start(int id, int milliseconds, bool periodic) override;
    void stop(int id) override;
    bool isActive(int id) const override;

private:
    // The map owns the timers and destroys them with itself; an id that was never started has no
    // entry.
    std::map<int, std::unique_ptr<QTimer>> timers_;
};

} // namespace velmora::adapters
