#pragma once

#include <string>
#include <vector>

namespace velmora {

// Starts another program that lives on by itself (it is not waited for and outlives us).
class Process {
public:
    virtual ~Process() = default;

    // False when the program could not be started.
    virtual bool startDetached(const std::string& program,
                               const std::vector<std::string>& arguments) = 0;
};

} // namespace velmora
