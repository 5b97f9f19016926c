/*
 * Connects to the control socket of velmora-plcsim and exchanges text with it, one line-based
 * answer per ask(). A -1 fd_ means the socket never connected, and ask() then returns "(not
 * sent)".
 */
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace velmora::test {

// A client of velmora-plcsim's control socket (tries for 5 s to connect).
class ControlClient {
public:
    // Up to 100 connect attempts, 50 ms apart, on a fresh socket each time. A path longer than
    // sun_path allows is cut short. Once connected, reads time out after 5 s.
    explicit ControlClient(const std::filesystem::path& path) {
        for (int i = 0; i < 100 && fd_ < 0; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                fd_ = fd;
                timeval limit{5, 0};
                ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            } else {
                ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }
    ~ControlClient() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool connected() const { return fd_ >= 0; }
    // Sends `text` and reads `lines` answer lines.
    std::string ask(const std::string& text, int lines = 1) {
        if (::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(text.size())) {
            return "(not sent)";
        }
        std::string out;
        char c = 0;
        // Reads one byte at a time until `lines` newlines arrive. On a timeout or a closed socket
        // it returns whatever has arrived so far. MSG_NOSIGNAL stops a closed peer from raising
        // SIGPIPE.
        while (lines > 0 && ::recv(fd_, &c, 1, 0) == 1) {
            out += c;
            lines -= c == '\n' ? 1 : 0;
        }
        return out;
    }

private:
    int fd_ = -1;
};

} // namespace velmora::test
