#pragma once

// The timers and counters window without its widgets: the copy of the timers table the user
// edits, the rows changed since the window was activated, the partial-send setting shown in the
// combo box, OK and Cancel; the update that writes changed rows back into the ladder; and how
// the tables follow the editor.

#include "core/comm/counters_table.h"
#include "core/comm/timers_table.h"
#include "core/ladder/editing/editor_session.h"
#include "core/operands/memory_map.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
struct Workspace;
}
namespace velmora::project {
struct Project;
}

namespace velmora::comm {

class Monitoring;

// The highest preset the controller holds (a 16-bit value).
inline constexpr int kPresetMaximo = 65535;
// The TIPO drop-down list and the combo box of the partial-send setting, in this order.
inline constexpr std::array<std::string_view, 3> kTiposTemporizador{"TON", "TOFF", "TP"};
inline constexpr std::array<std::string_view, 3> kItensEnvioParametros{
    "Enviar Todos", "N\xE3o Enviar Todos", "Seguir par\xEAmtriza\xE7\xE3o individual"};

// A preset the controller can hold: decimal digits, 0 ... 65535.
bool presetValido(std::string_view text);

// The editor changed a timer or counter element whose first cell read `before` and now reads
// `after`: a timer whose number changed leaves its old row, then the new text is registered.
void AcompanhaTemporizador(TimersTable& timers, CountersTable& counters, std::string_view before,
                           std::string_view after);

// Rebuilds the counters table from the counter first cells (CUP, CDO, CUD) of the program, in
// the timers table's walk; a program without counters leaves one empty row.
void RefazTabelaContadores(CountersTable& table, const ladder::TPrograma& program);

// The copy of the tables the window shows and edits.
class TimerWindow {
public:
    // Activation: both tables rebuilt from the program (TAG through `symbol`), the changed
    // rows emptied, the combo box showing `partialSend`.
    void ativa(const ladder::TPrograma& program, int partialSend, const SymbolLookup& symbol);

    const TimersTable& timers() const { return timers_; }
    const CountersTable& counters() const { return counters_; }
    // Row indexes (0-based data rows) in the order of their first change, each once.
    const std::vector<int>& changedRows() const { return changed_; }
    int partialSend() const { return partialSend_; }
    void setPartialSend(int index) { partialSend_ = index; }

    // Cell edits of the timers table; false (nothing changed) for a row that is not there or a
    // value the column does not take. Each accepted edit adds the row to the changed rows.
    bool editaTipo(int row, std::string_view kind);
    bool editaPreset(int row, std::string_view preset);
    bool editaBase(int row, std::string_view base);
    // The ENVIAR check box: toggles "SIM" / "NÃO".
    bool clicaEnviar(int row);

    // A value read back from the controller into the row: preset in decimal, base by its code
    // (0 ... 3, another code leaves the base); the row joins the changed rows.
    void gravaLeitura(int row, std::uint16_t base, std::uint16_t preset);

    // OK: the setting stored (the project marked modified when it changed), the tables into the
    // project, and the update requested.
    void ok(project::Project& project);
    // Cancel: nothing reaches the project or the ladder.
    void cancela();

    // The update window has work to do (set by OK, cleared by its first tick).
    bool atualizacaoPendente() const { return pending_; }

    // The update's first tick: for an open project, the value-table writes, then the changed
    // rows into the ladder (the project marked modified when a cell changed). Always ends the
    // pending update. True when the ladder changed (the caller runs the layout pass).
    bool tiqueAtualizacao(Workspace& ws);

    // The window's side: a read-back answer changed the table, or the read-back ended.
    std::function<void()> mudou;

private:
    bool valid(int row) const { return row >= 0 && row < static_cast<int>(timers_.rows.size()); }
    void marca(int row);

    TimersTable timers_;
    CountersTable counters_;
    std::vector<int> changed_;
    int partialSend_ = 0;
    bool pending_ = false;
};

// The value table of monitoring receives, for every row with a number n, the preset at
// ADDTIMERPRESET + 2n and the base code (0 ... 3, as the download writes it) at
// ADDTIMERBASE + n. A preset that is not a number or a base of none of the four texts writes
// nothing; addresses outside the value table are ignored.
void GravaTabelaDeValores(Monitoring& values, const MemoryMap& map, const TimersTable& table);

// Writes each changed row into the ladder, emptying the list: the timer's own first cell (code
// TON, TOF or TPP, part 1, field 1 equal to "%T" + n) in the program's logics gets field 2 :=
// preset, field 3 := the base's field, field 4 := "1" / "0" (appended when missing) and the
// code of the TIPO, and its second cell the same code. When the timer lies in the open logic,
// the working copy's timer cell changes alike; the logic stays open. A row without a number or
// whose timer is not found is skipped. True when a cell changed.
bool AtualizaTemporizadores(ladder::EditorSession& session, const TimersTable& table,
                            std::vector<int>& changedRows);

} // namespace velmora::comm
