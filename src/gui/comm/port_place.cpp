/*
 * Owns the link the session talks through, together with the timers it was built with, and hands
 * the session a raw pointer to it. place swaps links in a fixed order: the session is repointed
 * first, then the old link is destroyed, then its timers. A serial link gets the configured byte
 * pacing and counts receives. A simulator link gets its own QtTimers and does not count receives.
 */
#include "gui/comm/port_place.h"

#include "adapters/serial_link.h"
#include "core/comm/file_exchange_link.h"
#include "core/workspace.h"

#include <QString>

namespace velmora::gui {

QtPortPlace::QtPortPlace(Workspace& ws) : ws_(ws) {}

QtPortPlace::~QtPortPlace() {
    // The session link is cleared only if it is still this object's link. link_ is declared after
    // linkTimers_, so it is destroyed before its timers.
    if (link_ && ws_.comm.link() == link_.get()) {
        ws_.comm.setLink(nullptr);
    }
}

void QtPortPlace::place(std::unique_ptr<Link> link, std::unique_ptr<adapters::QtTimers> timers,
                        bool countReceives) {
    // The old link goes only after the session has let go of it, its timers after it.
    ws_.comm.setLink(link.get());
    ws_.comm.countReceives = countReceives;
    std::unique_ptr<adapters::QtTimers> oldTimers = std::move(linkTimers_);
    std::unique_ptr<Link> old = std::move(link_);
    link_ = std::move(link);
    linkTimers_ = std::move(timers);
    old.reset();
    oldTimers.reset();
}

Link* QtPortPlace::placeDevice(const std::string& device) {
    auto serial = std::make_unique<adapters::SerialLink>(QString::fromStdString(device));
    serial->setPacing(ws_.settings.tempoEntreBytes);
    Link* raw = serial.get();
    place(std::move(serial), nullptr, true);
    return raw;
}

bool QtPortPlace::openDevice(const std::string& device) {
    // The link is placed before it is opened, so a failed open still leaves the new link in place.
    return placeDevice(device)->open();
}

bool QtPortPlace::useSimulator() {
    return placeSimulator()->open();
}

Link* QtPortPlace::placeSimulator() {
    const std::filesystem::path folder = ws_.settings.pastaSimulador.empty()
                                             ? ws_.home.path
                                             : std::filesystem::path(ws_.settings.pastaSimulador);
    auto timers = std::make_unique<adapters::QtTimers>();
    auto exchange = std::make_unique<comm::FileExchangeLink>(folder, *timers);
    Link* raw = exchange.get();
    place(std::move(exchange), std::move(timers), false);
    return raw;
}

void QtPortPlace::closePort() {
    // Closes whatever link the session holds, even one placed elsewhere.
    if (Link* l = ws_.comm.link()) {
        l->close();
    }
}

} // namespace velmora::gui
