#pragma once

// The virtual controller's control channel: one text command a line in, one answer line out,
// so that scripts and other programs can drive inputs, read outputs and move time.
//
//   set OPERAND VALUE   the operand's value (decimal, maybe negative)    ok
//   get OPERAND         the operand's value, in its size                 the value in decimal
//   step N              N scans of one period each (N from 1)            ok NOW SCANS
//   advance MS          scans until MS more milliseconds have passed     ok NOW SCANS
//   run                 decodes the program and runs it from time 0      ok
//   stop                stops the scan; the memory keeps its values      ok
//   status              the run state, time since Run and scans          Run|Stop NOW SCANS
//
// Every refusal answers "error " and the reason. An empty line gets no answer.

#include "plcsim/scan_machine.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora::plcsim {

class ControlChannel {
public:
    explicit ControlChannel(ScanMachine& machine) : machine_(machine) {}

    // The answer to one command line (without its line end); nothing for an empty line.
    std::optional<std::string> answer(std::string_view line);

private:
    ScanMachine& machine_;
};

// The text of a machine problem: "message N" and its arguments, if any.
std::string problemText(const MachineProblem& problem);

} // namespace velmora::plcsim
