#pragma once

#include "core/seams/process.h"

namespace velmora::gui {

// Starts a program on its own through QProcess::startDetached.
class QtProcess final : public Process {
public:
    bool startDetached(const std::string& program,
                       const std::vector<std::string>& arguments) override;
};

} // namespace velmora::gui
