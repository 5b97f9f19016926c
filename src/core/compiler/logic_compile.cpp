/*
 * Runs one logic through three stages: the instruction-list walk, the first expression pass and
 * the block merge. The same state is passed through all of them, so pools, lists and errors build
 * up in it.
 */
#include "core/compiler/logic_compile.h"

#include "core/compiler/block_merge.h"
#include "core/compiler/expressions.h"
#include "core/compiler/instruction_list.h"

namespace velmora::compiler {

std::vector<std::string> compileLogic(const ladder::TLogica& logic, CompileState& state,
                                      const ladder::TPrograma* program) {
    const std::string il = translateLogicBody(logic, state);
    return UneBlocos(ListaParaExpressoes(il, state), state, program);
}

} // namespace velmora::compiler
