#pragma once

// One logic through the three stages on its own: instruction list, first expression pass
// and block merge. The whole-program compile (compile_driver.h) and the code addressing
// run every logic through it.

#include "core/compiler/compile_state.h"
#include "core/ladder/model/program.h"

#include <string>
#include <vector>

namespace velmora::compiler {

// The expression lines of one logic, with `state`'s pools and lists. `program` is the edited
// program (PID parameters).
std::vector<std::string> compileLogic(const ladder::TLogica& logic, CompileState& state,
                                      const ladder::TPrograma* program);

} // namespace velmora::compiler
