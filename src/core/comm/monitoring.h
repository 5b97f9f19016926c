#pragma once

// Online monitoring: the watch list the ladder drawing registers while it draws, the value
// table the drawing reads, and the cycle that asks the controller for the values (command 33,
// in frames of at most 30 addresses sent one after the other), stores each answer against the
// list it was sent with, repaints the places of each entry, pauses 200 ms and starts over.
//
// The drawing, the repaint, the look and the window's close are the owner's, given as hooks;
// the pause runs on a Timers of its own; the frames go through the link control as the
// monitoring procedure (mode 9), so the time-out and message 267 are the link's.

#include "core/comm/procedimento.h"
#include "core/ladder/drawing/monitor_hooks.h"
#include "core/operands/memory_map.h"
#include "core/seams/prompts.h"
#include "core/seams/timers.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::comm {

inline constexpr int kPausaMonitoramentoMs = 200;
inline constexpr int kTimerMonitoramento = 1; // on the monitoring's own Timers

// A ladder cell that shows a watched address.
struct LugarObservado {
    int logic = 0;  // logic number
    int column = 0; // storage column of the element's first cell
    int row = 0;
    bool operator==(const LugarObservado&) const = default;
};

struct Observado {
    std::uint16_t address = 0;
    std::vector<LugarObservado> places; // each place once
    bool operator==(const Observado&) const = default;
};

// The operand texts an element's cell registers, in order (see EnderecosDoElemento).
std::vector<std::string> OperandosDoElemento(std::string_view cellText);

// The addresses an element's cell registers: by the registration table of the element's code
// (timers, counters and CRP their ".V"; operands of class "N" skipped; the number rule),
// resolved silently; operands without an address are left out.
std::vector<std::uint16_t> EnderecosDoElemento(const MemoryMap& map, std::string_view cellText);

class Monitoring final : public ladder::MonitorHooks {
public:
    // The owner's side, all optional.
    struct View {
        std::function<void()> redraw;                             // a full layout pass
        std::function<void(const LugarObservado& place)> repaint; // one cell, values only
        std::function<void()> changed;                            // the look follows
        std::function<void()> close;                              // the window's close path
        std::function<std::string(int message)> text;             // a message's text
        std::function<void()> answered; // a cycle's answers are all in (before the stop test)
        // Forcing: whether an operand is forced (the drawing's "f"), and the pause's end,
        // which may insert the force exchange (true: the next cycle waits for retoma()).
        std::function<bool(std::string_view operand)> forced;
        std::function<bool()> betweenCycles;
    };

    explicit Monitoring(const MemoryMap& map);
    Monitoring(const Monitoring&) = delete;
    Monitoring& operator=(const Monitoring&) = delete;
    ~Monitoring() override;

    // The pause's timers (their handler is taken) and the link control the frames go through.
    void liga(Timers* timers, ControleLink* link);
    View view;

    // --- the ladder drawing's side
    bool running() const override { return active_; }
    bool drawsValues() const override { return active_; }
    void clearRegistry() override;
    void registerOperand(const ladder::TLogica& logic, int s, int r,
                         std::string_view operand) override;
    std::optional<std::int32_t> value(std::string_view operand) const override;
    bool forced(std::string_view operand) const override {
        return view.forced && view.forced(operand);
    }

    // --- the watch list and the value table
    void LimpaObservados() { observados_.clear(); }
    // Adds the address (never 0) or, when listed, the place (each place once).
    void RegistraObservado(std::uint16_t address, int logic, int column, int row);
    const std::vector<Observado>& observados() const { return observados_; }
    // The frames of the current watch list, in order.
    std::vector<Bytes> EnviaObservados() const;
    // Stores an answer to a request for `sent`: only answer 34 with 2 bytes per entry; then
    // repaints the places of each entry whose value is new or changed. False (nothing
    // changed) otherwise.
    bool LeValores(const FrameEvent& answer, const std::vector<Observado>& sent);
    // The value at an address, once an answer has carried it.
    std::optional<std::uint16_t> valueAt(std::uint16_t address) const;
    // Writes a value into the value table; an address outside it (below 0 or past 0xFFFF) is
    // ignored. False when ignored.
    bool gravaValor(std::int64_t address, std::uint16_t value);
    void clearValues();

    // --- the procedure
    // Start: 233 through `prompts` while a logic is open; only idle and connected. True when
    // the first frame went out.
    bool TbMonitorarClick(bool logicOpen, Prompts& prompts);
    // The stop button: taken at the next answer, or at once during the pause.
    void TbPMonitorarClick();
    // The menu item: stops when running or stop-requested, else starts; its check mark is
    // the real state afterwards.
    void miMonitorarClick(bool logicOpen, Prompts& prompts);
    bool miMonitorarChecked() const { return active_; }
    // Stops at once for the view and the editor (a logic opened by a double click): no new
    // cycle, no values; an outstanding answer is awaited by the link and then dropped.
    void paraJa();
    // The window asks to close: refused (true) while monitoring, and carried out when
    // monitoring ends, however it ends.
    bool recusaFechamento();
    // An exchange inserted at the pause's end is over: the next cycle starts (or the stop or
    // close asked for meanwhile is carried out).
    void retoma();

    bool active() const { return active_; }
    bool registering() const { return registering_; }
    bool stopRequested() const { return stopRequested_; }
    bool closeRequested() const { return closeRequested_; }
    // The monitoring look: on from the first answer until monitoring ends.
    bool look() const { return look_; }
    int cycles() const { return cycles_; }

private:
    class Procedure;
    friend class Procedure;

    void step1();
    void sendChunk();
    bool accepts(const FrameEvent& answer) const;
    void answer(const FrameEvent& answer);
    void abandoned();
    void stop(bool endLink);
    void finishClose();
    void expired(int id);

    const MemoryMap& map_;
    Timers* timers_ = nullptr;
    ControleLink* link_ = nullptr;
    std::vector<Observado> observados_;
    std::vector<std::uint16_t> values_;
    std::vector<bool> received_;
    // The cycle: the watch list split as it was sent, and the chunk awaiting its answer.
    std::vector<std::vector<Observado>> chunks_;
    std::size_t chunk_ = 0;
    bool active_ = false;
    bool registering_ = false;
    bool stopRequested_ = false;
    bool closeRequested_ = false;
    bool look_ = false;
    bool draining_ = false; // stopped at once; the link's outstanding answer is dropped
    bool inserted_ = false; // an exchange runs in the pause's place
    int cycles_ = 0;
};

} // namespace velmora::comm
