#pragma once

#include "cli/cli.h"

namespace velmora::cli {

// Each subcommand, defined in its own cmd_<name>.cpp and listed by commands().
int runAddress(Context& ctx);
int runIl(Context& ctx);
int runExpressions(Context& ctx);
int runCode(Context& ctx);
int runEncode(Context& ctx);
int runDump(Context& ctx);
int runConvert(Context& ctx);
int runCheck(Context& ctx);
int runHmi(Context& ctx);
int runCopyBlock(Context& ctx);
int runPasteBlock(Context& ctx);
int runNew(Context& ctx);
int runHmiImage(Context& ctx);
int runHmiUpload(Context& ctx);
int runDecode(Context& ctx);
int runExportProgram(Context& ctx);
int runImportProgram(Context& ctx);
int runSymbols(Context& ctx);
int runRecipes(Context& ctx);

} // namespace velmora::cli
