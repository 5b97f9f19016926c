#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

using Bytes = std::vector<std::uint8_t>;

// A byte channel to the controller: a serial port, the simulator exchange files or an
// in-process pair. Everything is reported through the handlers, on the caller's thread, and
// never from inside write(): a write only starts; its end comes as onSent (the last byte has
// gone) or onFailed (why it could not be completed), once per write, in the order written.
class Link {
public:
    using ReceiveHandler = std::function<void(const Bytes&)>;
    using SentHandler = std::function<void()>;
    using FailedHandler = std::function<void(const std::string&)>;

    virtual ~Link() = default;

    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Starts writing the bytes; false (and nothing reported later) when the write cannot start,
    // for instance on a closed link.
    virtual bool write(const Bytes& bytes) = 0;
    // Why the last open or write failed, for the user.
    virtual std::string lastError() const = 0;
    // The pause after each byte written: count c gives c x 0.5 ns, three times that after
    // every 10th byte. Links without a byte-by-byte line ignore it.
    virtual void setPacing(std::int32_t /*count*/) {}

    void onReceive(ReceiveHandler handler) { receive_ = std::move(handler); }
    void onSent(SentHandler handler) { sent_ = std::move(handler); }
    void onFailed(FailedHandler handler) { failed_ = std::move(handler); }

protected:
    void deliver(const Bytes& bytes) {
        if (receive_) {
            receive_(bytes);
        }
    }
    void sent() {
        if (sent_) {
            sent_();
        }
    }
    void failed(const std::string& why) {
        if (failed_) {
            failed_(why);
        }
    }

private:
    ReceiveHandler receive_;
    SentHandler sent_;
    FailedHandler failed_;
};

} // namespace velmora
