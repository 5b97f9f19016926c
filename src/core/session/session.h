#pragma once

#include <span>

namespace velmora {

class Prompts;
struct PrepareProblem;
struct Workspace;

// What the main window does when it is created: reads the start-up folder's language table
// and the other session files into the workspace, then shows what preparing the start-up
// folder could not do (`preparation`, message 900 each). Problems are shown and start-up
// goes on.
void startSession(Workspace& ws, Prompts& prompts,
                  std::span<const PrepareProblem> preparation = {});

// What the main window does when it closes: writes back what the session keeps in files.
void endSession(Workspace& ws, Prompts& prompts);

} // namespace velmora
