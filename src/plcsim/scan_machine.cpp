#include "plcsim/scan_machine.h"

#include "core/comm/frame.h"
#include "core/comm/upload_decoder.h"
#include "core/compiler/code_table.h"
#include "core/lang/language.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_address.h"
#include "plcsim/scan_values.h"
#include "plcsim/value_memory.h"
#include "plcsim/virtual_controller.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace velmora::plcsim {

namespace {

// Operations the interpreter tells apart; Compare and Arithmetic each stand for every name of
// kRelations or kCalculations, with the relation or calculation kept in Instruction::kind.
enum class Op : std::uint8_t {
    Not,
    And,
    Or,
    AndS,
    OrS,
    AndR,
    OrR,
    RisingEdge,
    FallingEdge,
    TimerOn,
    TimerOff,
    TimerPulse,
    CounterUp,
    CounterDown,
    CounterUpDown,
    BlockBegin,
    BlockEnd,
    Jump,
    Call,
    MoveByte,     // byte to byte
    MoveWord,     // word to word
    MoveByteWord, // byte to word
    MoveWordByte, // word to byte
    Compare,
    Arithmetic,
    EndOfProgram,
    EndOfSubroutine,
    Nothing, // runs and does nothing (end markers of fast-counter code, not simulated lines)
};

enum class Relation : std::uint8_t { Greater, GreaterEqual, Less, LessEqual, Equal, Different };
enum class Calculation : std::uint8_t { Sum, Difference, Quotient, Product };

// One decoded line: its operands as 16-bit addresses in `a` (unused ones stay 0), its constant in
// `k`, and the line indices that prepare resolves for jumps, blocks and timer or counter state.
struct Instruction {
    Op op = Op::Nothing;
    std::uint8_t kind = 0;  // Relation or Calculation
    std::uint8_t width = 1; // bytes of the values compared or computed
    bool constant = false;  // the constant form: `k` stands for the chosen argument
    std::array<std::uint16_t, 8> a{};
    std::int64_t k = 0;
    // The line's code position as the compiler laid it out; jump and call operands name these
    // positions, and problem messages report them.
    std::int64_t position = 0;
    std::size_t target = 0; // JUMP, CALL: the line jumped to; BO: the line after its EO
    std::size_t slot = 0;   // timers and counters: their state
};

// A name that maps straight to one operation; `width` is the source width that moves read.
struct Named {
    std::string_view name;
    Op op;
    std::uint8_t kind;
    std::uint8_t width;
};

constexpr std::array kOps = {
    Named{"NOT", Op::Not, 0, 1},
    Named{"AND", Op::And, 0, 1},
    Named{"OR", Op::Or, 0, 1},
    Named{"ANDS", Op::AndS, 0, 1},
    Named{"ORS", Op::OrS, 0, 1},
    Named{"ANDR", Op::AndR, 0, 1},
    Named{"ORR", Op::OrR, 0, 1},
    Named{"BP", Op::RisingEdge, 0, 1},
    Named{"BN", Op::FallingEdge, 0, 1},
    Named{"TIMERON", Op::TimerOn, 0, 1},
    Named{"TIMEROFF", Op::TimerOff, 0, 1},
    Named{"TIMERP", Op::TimerPulse, 0, 1},
    Named{"COUNTERUP", Op::CounterUp, 0, 1},
    Named{"COUNTERDO", Op::CounterDown, 0, 1},
    Named{"COUNTERUD", Op::CounterUpDown, 0, 1},
    Named{"BO", Op::BlockBegin, 0, 1},
    Named{"EO", Op::BlockEnd, 0, 1},
    Named{"JUMP", Op::Jump, 0, 1},
    Named{"CALL", Op::Call, 0, 1},
    Named{"MBB", Op::MoveByte, 0, 1},
    Named{"MWW", Op::MoveWord, 0, 2},
    Named{"MBW", Op::MoveByteWord, 0, 1},
    Named{"MWB", Op::MoveWordByte, 0, 2},
    Named{"EP", Op::EndOfProgram, 0, 1},
    Named{"ESR", Op::EndOfSubroutine, 0, 1},
    Named{"ECR", Op::Nothing, 0, 1},
};

constexpr std::array<std::pair<std::string_view, Relation>, 6> kRelations = {{
    {"MAIOR", Relation::Greater},
    {"MAIORIGUAL", Relation::GreaterEqual},
    {"MENOR", Relation::Less},
    {"MENORIGUAL", Relation::LessEqual},
    {"IGUAL", Relation::Equal},
    {"DIFERENTE", Relation::Different},
}};

constexpr std::array<std::pair<std::string_view, Calculation>, 4> kCalculations = {{
    {"SM", Calculation::Sum},
    {"SB", Calculation::Difference},
    {"DV", Calculation::Quotient},
    {"ML", Calculation::Product},
}};

// The last letter of a compare or arithmetic name: 'B' gives one byte, 'W' two, and any other
// letter four.
std::uint8_t widthOfSuffix(char c) {
    return c == 'B' ? 1 : c == 'W' ? 2 : 4;
}

// The executable form of an entry: false for the lines that run without effect here.
bool classify(std::string_view name, Instruction& in) {
    for (const auto& n : kOps) {
        if (n.name == name) {
            in.op = n.op;
            in.width = n.width;
            return true;
        }
    }
    // Relation form: a relation text, an underscore and exactly one width letter; e.g. "IGUAL_W"
    // gives Equal with width 2.
    if (const auto bar = name.find('_'); bar != std::string_view::npos && bar + 2 == name.size()) {
        for (const auto& [text, relation] : kRelations) {
            if (name.substr(0, bar) == text) {
                in.op = Op::Compare;
                in.kind = static_cast<std::uint8_t>(relation);
                in.width = widthOfSuffix(name.back());
                return true;
            }
        }
    }
    // Calculation form: two letters and a width letter; e.g. "SMB" is a one-byte Sum.
    if (name.size() == 3) {
        for (const auto& [text, calculation] : kCalculations) {
            if (name.substr(0, 2) == text) {
                in.op = Op::Arithmetic;
                in.kind = static_cast<std::uint8_t>(calculation);
                in.width = widthOfSuffix(name.back());
                return true;
            }
        }
    }
    // An unknown name still becomes a line that does nothing, so code positions and jump targets
    // stay intact; prepare lists it as not simulated.
    in.op = Op::Nothing;
    return false;
}

// Milliseconds of one unit of a timer's base, by the byte the preset line "TIMERB" wrote:
// 0 one second, 1 a tenth, 2 a hundredth, 3 a thousandth; any other byte counts seconds.
std::int64_t baseMilliseconds(std::uint8_t code) {
    switch (code) {
    case 1:
        return 100;
    case 2:
        return 10;
    case 3:
        return 1;
    default:
        return 1000;
    }
}

// The most pending CALLs execute allows; the CALL that would push a seventeenth return fails the
// scan.
constexpr int kMostNestedCalls = 16;

} // namespace

// Engine behind ScanMachine: the controller state and value memory it works on, the decoded code,
// per-slot timer and counter state and the simulated clock.
struct ScanMachine::Impl {
    ControllerState& state;
    ValueMemory& values;
    // View over state.memory that keeps forced addresses and addresses 0 and 1 fixed; every read
    // and write of a scan goes through it.
    ScanValues memory;
    std::optional<MachineProblem> problem;
    std::vector<std::string> notSimulated;
    std::vector<Instruction> code;
    // True only after a successful prepare; scan decodes again when the run flag is on without it.
    bool ready = false;
    // The most lines one scan may execute, set by prepare; e.g. 100 lines give 16 * 100 + 1024 =
    // 2624.
    std::uint64_t bound = 0;
    // Scan length in ms for step and advance; setPeriod keeps it at 1 or more.
    int period = 10;
    std::int64_t now = 0;
    std::uint64_t scans = 0;

    // Per-slot timer state: `start` is the simulated time counting began, `elapsed` the ms counted
    // so far.
    struct Timer {
        bool active = false;
        bool output = false;
        bool lastInput = false;
        std::int64_t start = 0;
        std::int64_t elapsed = 0;
    };
    // Previous up and down inputs for edge detection, and an overflow flag that stays set until a
    // reset or load.
    struct Counter {
        bool lastUp = false;
        bool lastDown = false;
        bool overflow = false;
    };
    std::vector<Timer> timers;
    std::vector<Counter> counters;

    // Where the timer and counter fields lie (the memory map's areas).
    std::uint16_t timerBase = 0, timerOutput = 0, timerValue = 0, timerPreset = 0;
    std::uint16_t counterValue = 0, counterPreset = 0, counterEqual = 0;

    Impl(ControllerState& s, ValueMemory& v) : state(s), values(v), memory(s.memory) {}

    // Records the problem and clears both the run flag and readiness, so the owner's next scans
    // return at once.
    void fail(int message, const std::vector<std::string>& arguments) {
        problem = MachineProblem{message, joinArguments(arguments)};
        state.running = false;
        ready = false;
    }

    bool prepare();
    void execute(std::int64_t elapsedMs);
    void timer(const Instruction& in);
    void counter(const Instruction& in);
};

// Rebuilds the code and the timer and counter state from state.lines, so every Run starts from a
// fresh decode while the memory keeps its values.
bool ScanMachine::Impl::prepare() {
    ready = false;
    code.clear();
    notSimulated.clear();
    timers.clear();
    counters.clear();
    // ScanValues indexes with any 16-bit address, so the memory must hold all 65536 bytes.
    if (state.memory.size() != 65536) {
        state.memory.resize(65536);
    }
    // Area addresses come from the map at each prepare, so a changed map takes effect at the next
    // Run.
    const MemoryMap& map = values.map();
    auto area = [&map](MapKey key) { return static_cast<std::uint16_t>(map[key]); };
    timerBase = area(MapKey::ADDTIMERBASE);
    timerOutput = area(MapKey::ADDTIMERSTORE);
    timerValue = area(MapKey::ADDTIMERATUAL);
    timerPreset = area(MapKey::ADDTIMERPRESET);
    counterValue = area(MapKey::ADDCOUNTERATUAL);
    counterPreset = area(MapKey::ADDCOUNTERPRESET);
    counterEqual = area(MapKey::ADDCOUNTEREQUAL);

    std::unordered_map<std::int64_t, std::size_t> lineAt; // code position to line
    std::unordered_map<std::uint16_t, std::size_t> timerSlots, counterSlots;
    // The first line sits at the map's program start; each line then advances the position by its
    // table entry's counted size.
    std::int64_t position = map[MapKey::ADDINICIOPROGRAMA];
    bool hasEnd = false;
    code.reserve(state.lines.size());
    for (std::size_t i = 0; i < state.lines.size(); ++i) {
        const Bytes& bytes = state.lines[i];
        const comm::DecodedLine decoded = comm::decodeCodeLine(bytes, map);
        const comm::CodeLineReading reading = comm::readCodeLine(bytes);
        // Both the text decoder and the argument reader must accept the line; the message carries
        // the 1-based line number and the line's bytes.
        if (!decoded.ok() || !reading.ok()) {
            fail(msg::kMachineBadLine, {std::to_string(i + 1), comm::hexPairs(bytes)});
            return false;
        }
        Instruction in;
        in.position = position;
        in.constant = reading.constant;
        // Arguments beyond eight are dropped, and each is narrowed to 16 bits.
        for (std::size_t k = 0; k < reading.arguments.size() && k < in.a.size(); ++k) {
            in.a[k] = static_cast<std::uint16_t>(reading.arguments[k]);
        }
        const compiler::CodeEntry& entry = *reading.entry;
        // choiceArgument is 1-based; 0 means the entry has no constant choice, and k stays 0.
        if (reading.constant && entry.choiceArgument > 0) {
            in.k = reading.arguments[static_cast<std::size_t>(entry.choiceArgument - 1)];
        }
        if (!classify(entry.name, in)) {
            notSimulated.push_back(decoded.line);
        }
        switch (in.op) {
        case Op::TimerOn:
        case Op::TimerOff:
        case Op::TimerPulse:
            // Slots are keyed by timer number, so lines sharing a number share state; try_emplace
            // keeps the first slot given, e.g. numbers 4, 7, 4 get slots 0, 1, 0.
            in.slot = timerSlots.try_emplace(in.a[1], timerSlots.size()).first->second;
            break;
        case Op::CounterUp:
        case Op::CounterDown:
            // The counter number sits at a[2], or at a[4] for the up-down counter, matching the
            // layouts counter() reads.
            in.slot = counterSlots.try_emplace(in.a[2], counterSlots.size()).first->second;
            break;
        case Op::CounterUpDown:
            in.slot = counterSlots.try_emplace(in.a[4], counterSlots.size()).first->second;
            break;
        case Op::EndOfProgram:
            hasEnd = true;
            break;
        default:
            break;
        }
        // Only line starts are recorded, so a target inside a multi-word line finds no line.
        lineAt.emplace(position, i);
        code.push_back(in);
        position += entry.counted;
    }
    // Without EP, Run is refused.
    if (!hasEnd) {
        fail(msg::kMachineNoEnd, {});
        return false;
    }
    // Second pass, because a jump may point forward to a line whose position the first pass had
    // not reached yet.
    for (std::size_t i = 0; i < code.size(); ++i) {
        Instruction& in = code[i];
        if (in.op == Op::Jump || in.op == Op::Call) {
            const auto found = lineAt.find(in.a[1]);
            if (found == lineAt.end()) {
                fail(msg::kMachineBadTarget,
                     {std::to_string(i + 1), comm::decodeCodeLine(state.lines[i], map).line,
                      std::to_string(in.a[1])});
                return false;
            }
            in.target = found->second;
        } else if (in.op == Op::BlockBegin) {
            // A BO with no later EO skips past the last line, which ends the scan; otherwise the
            // target follows the first EO after it, with no count of nested BOs.
            in.target = code.size();
            for (std::size_t j = i + 1; j < code.size(); ++j) {
                if (code[j].op == Op::BlockEnd) {
                    in.target = j + 1;
                    break;
                }
            }
        }
    }
    // One fresh state for each distinct timer and counter number.
    timers.assign(timerSlots.size(), Timer{});
    counters.assign(counterSlots.size(), Counter{});
    // A scan that runs more lines than this has looped through its jumps.
    bound = 16 * static_cast<std::uint64_t>(code.size()) + 1024;
    ready = true;
    return true;
}

// Runs one timer line: a[0] is the input bit, a[1] the timer number n, a[2] the output bit; base
// byte and output bit lie at their areas plus n, preset and value words at their areas plus 2n.
void ScanMachine::Impl::timer(const Instruction& in) {
    const bool input = memory.bit(in.a[0]);
    const std::uint16_t n = in.a[1];
    Timer& t = timers[in.slot];
    // Preset in ms is the preset word times the unit, e.g. word 50 with base byte 1 gives 5000 ms.
    const std::int64_t unit =
        baseMilliseconds(memory.byte(static_cast<std::uint16_t>(timerBase + n)));
    const std::int64_t preset = memory.word(static_cast<std::uint16_t>(timerPreset + 2 * n)) * unit;
    switch (in.op) {
    // On-delay: the output rises once the input has been on for the preset; dropping the input
    // clears all state at once.
    case Op::TimerOn:
        if (input) {
            if (!t.active) {
                t.active = true;
                t.start = now;
            }
            t.elapsed = now - t.start;
            t.output = t.elapsed >= preset;
        } else {
            t = Timer{};
        }
        break;
    // Off-delay: the output turns on with the input and, after the input drops, stays on until the
    // preset has passed; the input returning before then restarts that wait.
    case Op::TimerOff:
        if (input) {
            t.active = false;
            t.elapsed = 0;
            t.output = true;
        } else if (t.output) {
            if (!t.active) {
                t.active = true;
                t.start = now;
            }
            t.elapsed = now - t.start;
            if (t.elapsed >= preset) {
                t.active = false;
                t.output = false;
            }
        }
        break;
    // Pulse: a rising input edge while no pulse runs starts an output pulse of the preset's
    // length, whatever the input does meanwhile.
    default: // pulse
        if (input && !t.lastInput && !t.active) {
            t.active = true;
            t.start = now;
            t.output = true;
        }
        if (t.active) {
            t.elapsed = now - t.start;
            if (t.elapsed >= preset) {
                t.active = false;
                t.output = false;
            }
        }
        // Input and output both off: the value is back at 0, in the scan the pulse ends too.
        if (!t.active && !input) {
            t.elapsed = 0;
        }
        t.lastInput = input;
        break;
    }
    // The shown value stops at the preset and counts base units, e.g. 2345 ms elapsed, 10 ms unit
    // and 5000 ms preset shows 234.
    const std::int64_t shown = std::min(t.elapsed, preset) / unit;
    memory.setWord(static_cast<std::uint16_t>(timerValue + 2 * n),
                   static_cast<std::uint32_t>(shown));
    // The output goes both to the timer's own output bit and to the line's output operand.
    memory.setBit(static_cast<std::uint16_t>(timerOutput + n), t.output);
    memory.setBit(in.a[2], t.output);
}

// Reset wins over load, which wins over counting, and counting acts on rising edges only.
void ScanMachine::Impl::counter(const Instruction& in) {
    // COUNTERUP: up, reset, n, Q; COUNTERDO: down, set, n, Q;
    // COUNTERUD: reset, set, up, down, n, Q, D, F.
    const bool both = in.op == Op::CounterUpDown;
    // Each input is false when this kind of counter has no such operand.
    const bool up = in.op == Op::CounterUp ? memory.bit(in.a[0]) : both && memory.bit(in.a[2]);
    const bool down = in.op == Op::CounterDown ? memory.bit(in.a[0]) : both && memory.bit(in.a[3]);
    const bool reset = in.op == Op::CounterUp ? memory.bit(in.a[1]) : both && memory.bit(in.a[0]);
    const bool load = in.op == Op::CounterDown ? memory.bit(in.a[1]) : both && memory.bit(in.a[1]);
    const std::uint16_t n = both ? in.a[4] : in.a[2];
    Counter& c = counters[in.slot];
    const auto valueAt = static_cast<std::uint16_t>(counterValue + 2 * n);
    const std::int64_t preset = memory.word(static_cast<std::uint16_t>(counterPreset + 2 * n));
    // The value is read back from memory each scan, so counting continues from any value written
    // there from outside.
    std::int64_t value = memory.word(valueAt);
    if (reset) {
        value = 0;
        c.overflow = false;
    } else if (load) {
        value = preset;
        c.overflow = false;
    } else {
        // Up stops at 65535 and down at 0; a count past either end sets the overflow flag instead
        // of wrapping.
        if (up && !c.lastUp) {
            if (value < 0xFFFF) {
                ++value;
            } else {
                c.overflow = true;
            }
        }
        if (down && !c.lastDown) {
            if (value > 0) {
                --value;
            } else {
                c.overflow = true;
            }
        }
    }
    // Edges are remembered during a reset or load too, so an input held through a reset does not
    // count when the reset ends.
    c.lastUp = up;
    c.lastDown = down;
    memory.setWord(valueAt, static_cast<std::uint32_t>(value));
    // Q: for the down counter the value is 0, otherwise the value is at or above the preset, e.g.
    // preset 3 and value 3 gives Q on.
    const bool q = in.op == Op::CounterDown ? value == 0 : value >= preset;
    memory.setWord(static_cast<std::uint16_t>(counterEqual + 2 * n), q ? 1 : 0);
    if (both) {
        memory.setBit(in.a[5], q);
        memory.setBit(in.a[6], value == 0);
        memory.setBit(in.a[7], c.overflow);
    } else {
        memory.setBit(in.a[3], q);
    }
}

// Forces are applied first so every read of this scan sees them, and the clock advances before any
// timer line reads it.
void ScanMachine::Impl::execute(std::int64_t elapsedMs) {
    memory.applyForces(state.forces, values);
    now += elapsedMs;
    ++scans;
    // Return stack of line indices for CALL, empty at the start of every scan.
    std::vector<std::size_t> returns;
    std::uint64_t executed = 0;
    std::size_t pc = 0;
    while (pc < code.size()) {
        // Every executed line counts, jumps included, so a loop through jumps fails the scan
        // instead of hanging it.
        if (++executed > bound) {
            fail(msg::kMachineLooping, {std::to_string(bound), std::to_string(code[pc].position)});
            return;
        }
        const Instruction& in = code[pc];
        std::size_t next = pc + 1;
        switch (in.op) {
        case Op::Not:
            memory.setBit(in.a[1], !memory.bit(in.a[0]));
            break;
        case Op::And:
            memory.setBit(in.a[2], memory.bit(in.a[0]) && memory.bit(in.a[1]));
            break;
        case Op::Or:
            memory.setBit(in.a[2], memory.bit(in.a[0]) || memory.bit(in.a[1]));
            break;
        // Set and reset forms: when the AND or OR of the two inputs holds, the output is set (S)
        // or cleared (R); otherwise it keeps its value.
        case Op::AndS:
        case Op::OrS:
        case Op::AndR:
        case Op::OrR: {
            const bool a = memory.bit(in.a[0]), b = memory.bit(in.a[1]);
            const bool on = (in.op == Op::AndS || in.op == Op::AndR) ? a && b : a || b;
            if (on) {
                memory.setBit(in.a[2], in.op == Op::AndS || in.op == Op::OrS);
            }
            break;
        }
        // a[1] keeps the previous input and is updated here, so each edge line needs its own
        // memory bit; a[2] is on for the one scan after a change.
        case Op::RisingEdge:
        case Op::FallingEdge: {
            const bool a = memory.bit(in.a[0]), before = memory.bit(in.a[1]);
            memory.setBit(in.a[1], a);
            memory.setBit(in.a[2], in.op == Op::RisingEdge ? a && !before : !a && before);
            break;
        }
        case Op::TimerOn:
        case Op::TimerOff:
        case Op::TimerPulse:
            timer(in);
            break;
        case Op::CounterUp:
        case Op::CounterDown:
        case Op::CounterUpDown:
            counter(in);
            break;
        // The block runs only while its bit is on; otherwise control goes past its EO.
        case Op::BlockBegin:
            if (!memory.bit(in.a[0])) {
                next = in.target;
            }
            break;
        case Op::Jump:
            if (memory.bit(in.a[0])) {
                next = in.target;
            }
            break;
        case Op::Call:
            if (memory.bit(in.a[0])) {
                if (returns.size() >= static_cast<std::size_t>(kMostNestedCalls)) {
                    fail(msg::kMachineCallsTooDeep,
                         {std::to_string(kMostNestedCalls), std::to_string(in.position)});
                    return;
                }
                // The return goes to the line after the CALL.
                returns.push_back(pc + 1);
                next = in.target;
            }
            break;
        case Op::MoveByte:
        case Op::MoveWord:
        case Op::MoveByteWord:
        case Op::MoveWordByte:
            // Gated by a[0]; a constant move takes k, otherwise a[1] in the source width, and the
            // destination takes one or two low bytes, e.g. MWB of 0x1234 writes 0x34.
            if (memory.bit(in.a[0])) {
                const std::uint32_t v =
                    in.constant ? static_cast<std::uint32_t>(in.k) : memory.raw(in.a[1], in.width);
                const int to = (in.op == Op::MoveByte || in.op == Op::MoveWordByte) ? 1 : 2;
                memory.setRaw(in.a[2], to, v);
            }
            break;
        // Compare is not gated: it writes its result bit on every scan.
        case Op::Compare: {
            const std::int64_t a = ScanValues::number(memory.raw(in.a[0], in.width), in.width);
            const std::int64_t b =
                in.constant ? in.k : ScanValues::number(memory.raw(in.a[1], in.width), in.width);
            bool r = false;
            switch (static_cast<Relation>(in.kind)) {
            case Relation::Greater:
                r = a > b;
                break;
            case Relation::GreaterEqual:
                r = a >= b;
                break;
            case Relation::Less:
                r = a < b;
                break;
            case Relation::LessEqual:
                r = a <= b;
                break;
            case Relation::Equal:
                r = a == b;
                break;
            case Relation::Different:
                r = a != b;
                break;
            }
            memory.setBit(in.a[2], r);
            break;
        }
        case Op::Arithmetic:
            // Gated by a[0]; the store keeps only the line's width, e.g. a two-byte 5 - 7 stores
            // 0xFFFE, which reads back as 65534.
            if (memory.bit(in.a[0])) {
                const std::int64_t a = ScanValues::number(memory.raw(in.a[1], in.width), in.width);
                const std::int64_t b =
                    in.constant ? in.k
                                : ScanValues::number(memory.raw(in.a[2], in.width), in.width);
                std::int64_t r = 0;
                switch (static_cast<Calculation>(in.kind)) {
                case Calculation::Sum:
                    r = a + b;
                    break;
                case Calculation::Difference:
                    r = a - b;
                    break;
                case Calculation::Product:
                    r = a * b;
                    break;
                // Division truncates toward zero, e.g. -7 / 2 gives -3.
                case Calculation::Quotient:
                    if (b == 0) {
                        break; // the result stays as it was
                    }
                    r = a / b;
                    break;
                }
                if (static_cast<Calculation>(in.kind) != Calculation::Quotient || b != 0) {
                    memory.setRaw(in.a[3], in.width, static_cast<std::uint32_t>(r));
                }
            }
            break;
        // EP ends the scan, but with a call pending it acts as a return.
        case Op::EndOfProgram:
            if (returns.empty()) {
                return;
            }
            next = returns.back();
            returns.pop_back();
            break;
        // With no call pending, ESR lets control continue with the next line.
        case Op::EndOfSubroutine:
            if (!returns.empty()) {
                next = returns.back();
                returns.pop_back();
            }
            break;
        case Op::BlockEnd:
        case Op::Nothing:
            break;
        }
        pc = next;
    }
}

ScanMachine::ScanMachine(ControllerState& state, ValueMemory& values)
    : impl_(std::make_unique<Impl>(state, values)) {}

ScanMachine::~ScanMachine() = default;

// Problem, clock and scan count reset before decoding, so now() and scans() count from this Run;
// the run flag is set only after prepare succeeds.
std::optional<MachineProblem> ScanMachine::run() {
    impl_->problem.reset();
    impl_->now = 0;
    impl_->scans = 0;
    if (!impl_->prepare()) {
        return impl_->problem;
    }
    impl_->state.running = true;
    return std::nullopt;
}

// The problem is cleared too, so problem() reports nothing after a Stop; the decoded code and
// `ready` are kept.
void ScanMachine::stop() {
    impl_->state.running = false;
    impl_->problem.reset();
}

bool ScanMachine::running() const {
    return impl_->state.running;
}

const std::optional<MachineProblem>& ScanMachine::problem() const {
    return impl_->problem;
}

const std::vector<std::string>& ScanMachine::notSimulated() const {
    return impl_->notSimulated;
}

void ScanMachine::scan(std::int64_t elapsedMs) {
    if (!impl_->state.running) {
        return;
    }
    // A controller put in Run by other means (a restored state) decodes its program first.
    if (!impl_->ready && !impl_->prepare()) {
        return;
    }
    // Negative elapsed times count as 0, so simulated time never goes back.
    impl_->execute(std::max<std::int64_t>(0, elapsedMs));
}

// Stops early once a scan fails and clears the run flag.
void ScanMachine::step(int count) {
    for (int i = 0; i < count && running(); ++i) {
        scan(impl_->period);
    }
}

// e.g. 25 ms with a 10 ms period runs scans of 10, 10 and 5 ms.
void ScanMachine::advance(std::int64_t ms) {
    while (ms > 0 && running()) {
        const std::int64_t d = std::min<std::int64_t>(ms, impl_->period);
        scan(d);
        ms -= d;
    }
}

void ScanMachine::setPeriod(int ms) {
    impl_->period = std::max(1, ms);
}

int ScanMachine::period() const {
    return impl_->period;
}

std::int64_t ScanMachine::now() const {
    return impl_->now;
}

std::uint64_t ScanMachine::scans() const {
    return impl_->scans;
}

bool ScanMachine::set(std::string_view operand, std::int64_t value) {
    return impl_->values.set(operand, value);
}

// The width comes from the operand's own size, so a bit reads one byte.
std::optional<std::int64_t> ScanMachine::get(std::string_view operand) const {
    const AddressResult r = resolveAddress(impl_->values.map(), operand);
    if (r.status != AddressResult::Status::Ok) {
        return std::nullopt;
    }
    // Forces are applied here too, since the force list may have changed since the last scan.
    impl_->memory.applyForces(impl_->state.forces, impl_->values);
    const int width = ValueMemory::width(operand);
    return ScanValues::number(impl_->memory.raw(static_cast<std::uint16_t>(r.address), width),
                              width);
}

} // namespace velmora::plcsim
