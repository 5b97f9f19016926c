/*
 * Declares one entry point per subcommand, each taking the shared Context and returning the
 * process exit status, plus commandFrame, which turns "CODE [BYTE...]" arguments into a frame or
 * gives nothing after printing why.
 */
#pragma once

#include "cli/cli.h"

#include "core/seams/link.h"

#include <optional>

namespace velmora::cli {

// Each subcommand, defined in its own cmd_<name>.cpp and listed by commands().
int runAddress(Context& ctx);
int runPrint(Context& ctx);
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
int runFrame(Context& ctx);
int runFrames(Context& ctx);
int runHeader(Context& ctx);
int runHistory(Context& ctx);
// runSend through runUpload, runPrint and runSimulate are declared in every build, although
// commands() lists them only when VELMORA_LINK_COMMANDS is defined.
int runSend(Context& ctx);
int runConnect(Context& ctx);
int runRun(Context& ctx);
int runStop(Context& ctx);
int runClock(Context& ctx);
int runErase(Context& ctx);
int runCompare(Context& ctx);
int runDownload(Context& ctx);
int runUpload(Context& ctx);
int runFind(Context& ctx);
int runReplace(Context& ctx);
int runXref(Context& ctx);
int runRebuild(Context& ctx);
int runSymbols(Context& ctx);
int runRecipes(Context& ctx);
int runSharing(Context& ctx);
int runWatch(Context& ctx);
int runForce(Context& ctx);
int runTimers(Context& ctx);
int runCounters(Context& ctx);
int runPresets(Context& ctx);
int runSimulate(Context& ctx);

// The frame of "CODE [BYTE...]" arguments (code decimal, bytes hex); nothing after printing why.
std::optional<Bytes> commandFrame(Context& ctx, const char* usage);

} // namespace velmora::cli
