#pragma once

#include "adapters/qt_timers.h"
#include "core/comm/port_setup.h"

#include <memory>
#include <string>

namespace velmora {
class Link;
struct Workspace;
} // namespace velmora

namespace velmora::gui {

// The links the window talks through: the serial device (any device path, a pseudo-terminal
// too) at the settings' inter-byte pause, or the exchange folder of the simulator mode (the
// settings' "PASTA SIMULADOR", else the start-up folder). The link put in place becomes the
// session's link.
class QtPortPlace final : public comm::PortPlace {
public:
    explicit QtPortPlace(Workspace& ws);
    ~QtPortPlace() override;
    QtPortPlace(const QtPortPlace&) = delete;
    QtPortPlace& operator=(const QtPortPlace&) = delete;

    bool openDevice(const std::string& device) override;
    bool useSimulator() override;
    void closePort() override;
    // The same links put in place without opening them.
    Link* placeDevice(const std::string& device);
    Link* placeSimulator();

    // The link this place built last (null before any).
    Link* link() const { return link_.get(); }

private:
    void place(std::unique_ptr<Link> link, std::unique_ptr<adapters::QtTimers> timers,
               bool countReceives);

    Workspace& ws_;
    // Each link has timers of its own (it takes their handler); they outlive it.
    std::unique_ptr<adapters::QtTimers> linkTimers_;
    std::unique_ptr<Link> link_;
};

} // namespace velmora::gui
