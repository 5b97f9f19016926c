#pragma once

// What the command-line tests that run real processes (socat, velmora-plcsim) share: the one
// Qt application object of the test program, and a wait for a path to appear.

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <thread>

namespace velmora::test {

// The test program's application object, made on first use (QProcess needs one).
inline QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "test_cli";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() != nullptr
                                       ? QCoreApplication::instance()
                                       : new QCoreApplication(argc, argv);
    return *app;
}

// True once `p` exists (a pty link, a socket), waiting up to 5 s.
inline bool waitFor(const std::filesystem::path& p) {
    for (int i = 0; i < 100 && !std::filesystem::exists(p); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::filesystem::exists(p);
}

} // namespace velmora::test
