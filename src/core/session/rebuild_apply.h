#pragma once

// Putting a rebuilt program in place of the edited one (the end of an upload).

#include "core/ladder/editing/editor_session.h"

namespace velmora {

struct Workspace;

// The edited program gets the rebuilt logics (its name and slot stay), program slot 1 becomes
// a copy of it, no logic is open and the undo history is dropped (it speaks of the old
// logics). The project is marked modified: the rebuilt program lives only in memory until it
// is saved. The update asks for the layout pass and switches the key preview on.
ladder::ViewUpdate aplicaReconstrucao(Workspace& ws, const ladder::TPrograma& rebuilt);

} // namespace velmora
