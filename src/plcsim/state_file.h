#pragma once

// The controller's memory across restarts: the whole program store of a ControllerState (run
// state, clock, header, code lines, pages, the 64 KiB memory with its presets, strings,
// sharing entries, recipes, forces) as a versioned text file. The first line is
// "velmora-plcsim-state 1"; then one tab-separated line per item (the lines of dumpState, with
// the memory as runs of non-zero bytes); the last line is "end". Writing goes to a temporary
// file beside the target, synced and renamed over it, so a crash leaves the old file or the
// new one, never half of one. Reading checks every line and every size.

#include "plcsim/virtual_controller.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::plcsim {

// The first line of a state file.
inline constexpr std::string_view kStateFileMagic = "velmora-plcsim-state 1";

// The file's text for a state.
std::string formatState(const ControllerState& state);

// What reading a state file's text gave: the state, or the line (from 1; 0 for the file as a
// whole) and the reason it was refused.
struct StateRead {
    std::optional<ControllerState> state;
    int line = 0;
    std::string reason;
};
StateRead parseState(std::string_view text);

// Reads a file: a file that is not there gives a fresh controller; one that cannot be read
// or is refused gives no state and the reason.
StateRead readStateFile(const std::filesystem::path& file);

// Writes the state atomically (temporary file, fsync, rename, fsync of the folder); the
// reason on failure, nothing on success.
std::optional<std::string> writeStateFile(const std::filesystem::path& file,
                                          const ControllerState& state);

// Whether a command (its frame code) may change what a state file holds: the run state, the
// clock, the program store, the memory written by transfers, and the forces.
bool changesStore(int command);

} // namespace velmora::plcsim
