/*
 * Translates an instruction list into expression lines. splitInstructionList drops blank lines,
 * and then ExpressionPass walks the lines once. Loads and combines build a pending result or save
 * bit buffers on the shared stack. Output, box, formula, call and jump lines take that result as
 * their enable, and completePrp rewrites the PRP lines at the end. Bit buffers come from the
 * compile's OperandPools and are released after use, so they are reused across lines, while edge
 * memories only advance. Errors go to the CompileState, and a placeholder operand keeps the
 * translation going.
 */
#include "core/compiler/expressions.h"

#include "core/compiler/expression_text.h"
#include "core/operands/operand_class.h"
#include "core/text/atomic_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace velmora::compiler {

namespace {

bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// Only these twenty names are box lines; their arguments pass through with the enable put first.
bool isBoxName(std::string_view name) {
    static constexpr std::array<std::string_view, 20> names = {
        "SMB", "SBB", "MLB", "DVB", "SMW", "SBW", "MLW", "DVW", "SML", "SBL",
        "MLL", "DVL", "MBB", "MWW", "MBW", "MWB", "MP1", "MP2", "MP3", "MP4"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isOutputMnemonic(std::string_view m) {
    return m == "ST" || m == "STN" || m == "S" || m == "R";
}

// The comparison operators in the order they are sought, with their function names.
struct ComparisonOp {
    std::string_view op;
    std::string_view name;
};
// Order matters where one operator contains another. In "[X>=BY]" the "=B" entry would also match
// and give the left operand "X>", so ">=B" is tried before it; likewise "<>B" is tried before
// ">B".
constexpr std::array<ComparisonOp, 18> kComparisons = {{
    {">=B", "MAIORIGUAL_B"},
    {"<=B", "MENORIGUAL_B"},
    {"<>B", "DIFERENTE_B"},
    {">B", "MAIOR_B"},
    {"<B", "MENOR_B"},
    {"=B", "IGUAL_B"},
    {">=W", "MAIORIGUAL_W"},
    {"<=W", "MENORIGUAL_W"},
    {"<>W", "DIFERENTE_W"},
    {">W", "MAIOR_W"},
    {"<W", "MENOR_W"},
    {"=W", "IGUAL_W"},
    {">=L", "MAIORIGUAL_L"},
    {"<=L", "MENORIGUAL_L"},
    {"<>L", "DIFERENTE_L"},
    {">L", "MAIOR_L"},
    {"<L", "MENOR_L"},
    {"=L", "IGUAL_L"},
}};

std::string call(std::string_view name, const std::vector<std::string>& args) {
    return expressionLine(name, args);
}

// The text between the first "(" and the last ")" split at ",".
std::vector<std::string> parenArguments(std::string_view line) {
    // With no parenthesis the result is no arguments, and a missing or misplaced closing
    // parenthesis takes the text to the end of the line. For example, "X()" gives one empty
    // argument.
    const auto open = line.find('(');
    if (open == std::string_view::npos) {
        return {};
    }
    auto close = line.rfind(')');
    if (close == std::string_view::npos || close < open) {
        close = line.size();
    }
    std::vector<std::string> args;
    std::string_view inner = line.substr(open + 1, close - open - 1);
    std::size_t pos = 0;
    while (true) {
        const auto comma = inner.find(',', pos);
        // A count of npos takes the rest of the text, which handles the last argument.
        args.emplace_back(inner.substr(pos, comma == std::string_view::npos ? comma : comma - pos));
        if (comma == std::string_view::npos) {
            break;
        }
        pos = comma + 1;
    }
    return args;
}

class ExpressionPass {
public:
    // pools_ aliases state.pools, so buffers and edge memories taken here stay taken for the rest
    // of the compile.
    ExpressionPass(std::vector<std::string> lines, CompileState& state)
        : lines_(std::move(lines)), state_(state), pools_(state.pools) {}

    // Each step consumes one or more lines and returns the index of the next line. A result still
    // pending or saved after the last line was never written to an output; it is reported against
    // the last line, and the stack and the pending result are emptied.
    std::vector<std::string> run() {
        std::size_t i = 0;
        while (i < lines_.size()) {
            i = step(i);
        }
        if (!pools_.bitStack.empty() || !result_.empty()) {
            const std::string unused =
                !result_.empty() ? result_ : "B" + std::to_string(pools_.bitStack.back());
            state_.error(msg::kInstructionFails,
                         {lines_.empty() ? std::string() : lines_.back(), unused});
            for (int b : pools_.bitStack) {
                release("B" + std::to_string(b));
            }
            pools_.bitStack.clear();
            release(result_);
            result_.clear();
        }
        completePrp();
        return std::move(out_);
    }

private:
    std::vector<std::string> lines_;
    CompileState& state_;
    OperandPools& pools_;
    std::vector<std::string> out_;
    std::string result_;
    std::size_t current_ = 0; // the line being translated

    void emit(std::string line) { out_.push_back(std::move(line)); }

    // Buffers leave the front of the free list. With all sixteen taken, the error names the
    // current line, and the placeholder "B?" is returned so that translation can continue.
    std::string takeBit() {
        if (pools_.freeBits.empty()) {
            state_.error(
                msg::kInstructionFails,
                {current_ < lines_.size() ? lines_[current_] : std::string(), "B0 ... B15"});
            return "B?";
        }
        const int b = pools_.freeBits.front();
        pools_.freeBits.pop_front();
        return "B" + std::to_string(b);
    }

    // Edge memories L1 to L256 are handed out in order and never returned. The 257th request
    // reports message 279 and returns an empty text.
    std::string takeEdge() {
        if (pools_.nextEdge > kEdgeMemories) {
            state_.error(kMsgNoEdgeMemory, {});
            return {};
        }
        return "L" + std::to_string(pools_.nextEdge++);
    }

    // Only B0 to B15 are buffers. Any other text, such as an operand, "1", "0" or "B?", gives
    // nullopt, so release and push ignore it.
    static std::optional<int> bitNumber(std::string_view name) {
        if (name.size() < 2 || name[0] != 'B') {
            return std::nullopt;
        }
        const auto n = toInt32(name.substr(1));
        if (!n || *n < 0 || *n >= kBitBuffers) {
            return std::nullopt;
        }
        return *n;
    }

    // A buffer that is already free, or still saved on the stack, is left alone, so releasing a
    // name twice never puts it into the free list twice.
    void release(std::string_view name) {
        const auto n = bitNumber(name);
        if (!n) {
            return;
        }
        if (std::find(pools_.freeBits.begin(), pools_.freeBits.end(), *n) !=
            pools_.freeBits.end()) {
            return;
        }
        if (std::find(pools_.bitStack.begin(), pools_.bitStack.end(), *n) !=
            pools_.bitStack.end()) {
            return;
        }
        pools_.freeBits.push_back(*n);
    }

    void push(std::string_view name) {
        if (const auto n = bitNumber(name)) {
            pools_.bitStack.push_back(*n);
        }
    }

    // Pops a saved result; an empty stack is an error (nothing was saved).
    std::optional<std::string> pop() {
        if (pools_.bitStack.empty()) {
            return std::nullopt;
        }
        // Saved results come back last-in first-out.
        const int b = pools_.bitStack.back();
        pools_.bitStack.pop_back();
        return "B" + std::to_string(b);
    }

    // The enable of a box: the current result, else a saved one, else always on.
    std::string enable() {
        // The enable is taken, not copied: the pending result is cleared or a saved one is popped.
        // With neither available, the box is always enabled with "1".
        if (!result_.empty()) {
            return std::exchange(result_, {});
        }
        if (auto b = pop()) {
            return *b;
        }
        return "1";
    }

    // The operand of an LD-, AND- or OR-type line; a comparison is written into a fresh
    // buffer, which is the operand (it is not saved on the stack).
    std::string converteOperando(std::string_view line) {
        // Without a bracket the operand is everything from the first "%", or else the text after
        // the mnemonic with leading spaces removed. For example, "LD %M1" gives "%M1" and "LD X"
        // gives "X".
        const auto bracket = line.find('[');
        if (bracket == std::string_view::npos) {
            const auto pct = line.find('%');
            if (pct != std::string_view::npos) {
                return std::string(line.substr(pct));
            }
            const std::string m = ilMnemonic(line);
            std::string_view rest = line.substr(std::min(m.size(), line.size()));
            while (!rest.empty() && rest.front() == ' ') {
                rest.remove_prefix(1);
            }
            return std::string(rest);
        }
        // With a bracket, the first operator found in table order splits the bracket. For example,
        // "[X>=WY]" with B0 free emits MAIORIGUAL_W(X,Y,B0) and returns B0.
        const std::string_view cmp = line.substr(bracket);
        for (const auto& c : kComparisons) {
            const auto p = cmp.find(c.op);
            if (p == std::string_view::npos) {
                continue;
            }
            const std::string a(cmp.substr(1, p - 1));
            std::string_view after = cmp.substr(p + c.op.size());
            const auto end = after.find(']');
            const std::string b(after.substr(0, end));
            const std::string buffer = takeBit();
            emit(call(c.name, {a, b, buffer}));
            return buffer;
        }
        // When no operator is found, the line is reported and the constant "0" stands as the
        // operand.
        state_.error(msg::kInstructionFails, {std::string(line), std::string(cmp)});
        return "0";
    }

    // The operand of a load or combine line with its modifier (N, R, S) applied.
    std::string modified(std::string_view line, char modifier) {
        // Modifier N writes NOT into a fresh buffer. R and S take a new edge memory and write BP
        // (for R) or BN (for S) into a fresh buffer; for example, "LDR %M1" with L1 and B0 free
        // emits BP(%M1,L1,B0). When no edge memory is left, "0" replaces the operand. The source
        // is released, which frees it when it was a comparison buffer.
        const std::string x = converteOperando(line);
        if (modifier == 'N') {
            const std::string b = takeBit();
            emit(call("NOT", {x, b}));
            release(x);
            return b;
        }
        if (modifier == 'R' || modifier == 'S') {
            const std::string l = takeEdge();
            if (l.empty()) {
                release(x);
                return "0";
            }
            const std::string b = takeBit();
            emit(call(modifier == 'R' ? "BP" : "BN", {x, l, b}));
            release(x);
            return b;
        }
        return x;
    }

    // Consumes the run of ST, STN, S and R lines starting at i and returns the index just after
    // it. An empty result or value stands for "1", so an output with nothing loaded is always on.
    std::size_t outputs(std::string_view op, std::string r, std::string v, std::size_t i) {
        if (r.empty()) {
            r = "1";
        }
        if (v.empty()) {
            v = "1";
        }
        std::size_t end = i;
        while (end < lines_.size() && isOutputMnemonic(ilMnemonic(lines_[end]))) {
            ++end;
        }
        const std::string opName(op);
        // A single output writes op straight into its operand, using op+"S" or op+"R" for set and
        // reset. STN alone goes through a buffer: op into the buffer, then NOT into the operand.
        if (end - i == 1) {
            const std::string m = ilMnemonic(lines_[i]);
            const std::string y = converteOperando(lines_[i]);
            if (m == "ST") {
                emit(call(opName, {r, v, y}));
            } else if (m == "S") {
                emit(call(opName + "S", {r, v, y}));
            } else if (m == "R") {
                emit(call(opName + "R", {r, v, y}));
            } else {
                const std::string b = takeBit();
                emit(call(opName, {r, v, b}));
                emit(call("NOT", {b, y}));
                release(b);
            }
        } else {
            // Several outputs write op once into a buffer and copy it to each operand. For
            // example, ST %Q1 followed by S %Q2 gives AND(r,v,B0), AND(B0,1,%Q1), ANDS(B0,1,%Q2).
            const std::string b = takeBit();
            emit(call(opName, {r, v, b}));
            for (std::size_t k = i; k < end; ++k) {
                const std::string m = ilMnemonic(lines_[k]);
                const std::string y = converteOperando(lines_[k]);
                if (m == "ST") {
                    emit(call("AND", {b, "1", y}));
                } else if (m == "STN") {
                    emit(call("NOT", {b, y}));
                } else if (m == "S") {
                    emit(call("ANDS", {b, "1", y}));
                } else {
                    emit(call("ANDR", {b, "1", y}));
                }
            }
            release(b);
        }
        // r and v are released only after every output line has used them.
        release(r);
        release(v);
        return end;
    }

    // The end of a combine step: straight into the outputs, or saved in a fresh buffer.
    std::size_t combine(std::string_view op, std::string r, std::string v, std::size_t next) {
        // When the next line is an output, the combination goes straight into it without a buffer.
        // Otherwise it is written into a fresh buffer that is saved on the stack rather than kept
        // pending, so a following AND or OR pops it.
        if (next < lines_.size() && isOutputMnemonic(ilMnemonic(lines_[next]))) {
            return outputs(op, std::move(r), std::move(v), next);
        }
        const std::string b = takeBit();
        emit(call(op, {r, v, b}));
        release(r);
        release(v);
        push(b);
        return next;
    }

    // Translates the line at i and the lines it takes with it; returns the next line to read.
    std::size_t step(std::size_t i) {
        current_ = i;
        const std::string& line = lines_[i];
        const std::string m = ilMnemonic(line);
        // Dispatch goes by mnemonic alone. EP, ESR and ECR pass through unchanged, and a mnemonic
        // not handled below is reported with its line.
        if (m == "EP" || m == "ESR" || m == "ECR") {
            emit(m);
            return i + 1;
        }
        if (m == "LD" || m == "LDN" || m == "LDR" || m == "LDS") {
            load(line, m);
            return i + 1;
        }
        const bool isAnd = m == "AND" || m == "ANDN" || m == "ANDR" || m == "ANDS";
        const bool isOr = m == "OR" || m == "ORN" || m == "ORR" || m == "ORS";
        if (isAnd || isOr) {
            return andOr(line, m, isAnd, i);
        }
        if (m == "ANDLD" || m == "ORLD") {
            return combineBlocks(line, m, i);
        }
        // An output line that no combine led into uses the current enable with the value "1".
        if (isOutputMnemonic(m)) {
            return outputs("AND", enable(), "1", i);
        }
        if (isBoxName(m)) {
            box(line, m);
        } else if (m == "OPR") {
            formula(line);
        } else if (m == "CALL") {
            callSubroutine(line);
        } else if (m == "JUMP") {
            jumpToLogic(line);
        } else if (startsWith(m, "PRP")) {
            emit(line);
            // The load that precedes a PRP line only closes the block's rung.
            release(result_);
            result_.clear();
        } else {
            state_.error(msg::kInstructionFails, {line, m.empty() ? line : m});
        }
        return i + 1;
    }

    // LD, LDN, LDR, LDS: a pending result is saved first, the load becomes the pending one.
    void load(const std::string& line, const std::string& m) {
        // A second load while one is pending starts a new block. The pending result is copied into
        // a buffer and saved for a later ANDLD or ORLD. For example, "LD %M1" then "LD %M2" emits
        // AND(%M1,1,B0), saves B0 and leaves %M2 pending.
        if (!result_.empty()) {
            const std::string b = takeBit();
            emit(call("AND", {result_, "1", b}));
            release(result_);
            push(b);
            result_.clear();
        }
        // For LDN, LDR and LDS the third letter is the modifier; plain LD passes a space, which
        // modified leaves unchanged.
        result_ = modified(line, m.size() == 3 ? m[2] : ' ');
    }

    // AND and OR with their N, R and S forms, over the pending or the last saved result.
    std::size_t andOr(const std::string& line, const std::string& m, bool isAnd, std::size_t i) {
        // The modifier is the letter after the base mnemonic: the fourth letter for ANDN and the
        // third for ORN. With nothing pending or saved, AND starts from "1" and OR from "0", the
        // neutral value of each.
        const std::size_t base = isAnd ? 3 : 2;
        const std::string v = modified(line, m.size() > base ? m[base] : ' ');
        std::string r = std::exchange(result_, {});
        if (r.empty()) {
            r = pop().value_or(isAnd ? "1" : "0");
        }
        return combine(isAnd ? "AND" : "OR", std::move(r), v, i + 1);
    }

    // ANDLD and ORLD: the last two saved results.
    std::size_t combineBlocks(const std::string& line, const std::string& m, std::size_t i) {
        // A pending result is the latest one, as if it had been saved.
        std::optional<std::string> v;
        // v is the later result and r the one saved before it. With fewer than two available, the
        // line is reported and v is freed. For example, %M2 pending over a saved B0, followed by
        // ORLD, gives OR(B0,%M2,B1), which is saved.
        if (!result_.empty()) {
            v = std::exchange(result_, {});
        } else {
            v = pop();
        }
        std::optional<std::string> r = pop();
        if (!v || !r) {
            state_.error(msg::kInstructionFails, {line, m});
            release(v.value_or(""));
            return i + 1;
        }
        return combine(m == "ANDLD" ? "AND" : "OR", *r, *v, i + 1);
    }

    // A box line NAME(a,b,...): the call with the rung's enable first.
    void box(const std::string& line, const std::string& m) {
        // The enable is released after the call, so a buffer used as the enable returns to the
        // pool.
        std::vector<std::string> args = parenArguments(line);
        const std::string e = enable();
        args.insert(args.begin(), e);
        emit(call(m, args));
        release(e);
    }

    // OPR [formula]: the formula's steps between BO and EO.
    void formula(const std::string& line) {
        // BO with the enable opens the formula, and EO(1) always closes it, even when the brackets
        // are missing and an error is reported.
        const auto open = line.find('[');
        const auto close = line.rfind(']');
        const std::string e = enable();
        emit(call("BO", {e}));
        release(e);
        if (open == std::string::npos || close == std::string::npos || close < open) {
            state_.error(msg::kInstructionFails,
                         {line, line.substr(open == std::string::npos ? 0 : open)});
        } else {
            for (auto& l : ConverteFormula(line.substr(open + 1, close - open - 1), state_)) {
                emit(std::move(l));
            }
        }
        emit("EO(1)");
    }

    // CALL (name): the call to the subroutine's address.
    void callSubroutine(const std::string& line) {
        const auto args = parenArguments(line);
        const std::string e = enable();
        std::optional<std::uint16_t> address;
        // With other than one argument, or without a bound slotAddress callback, the address is
        // missing. The error is reported and 0 is written as the address.
        if (args.size() == 1 && state_.addresses.slotAddress) {
            address = state_.addresses.slotAddress(args[0]);
        }
        if (!address) {
            state_.error(msg::kInstructionFails, {line, args.size() == 1 ? args[0] : line});
        }
        emit(call("CALL", {e, std::to_string(address.value_or(0))}));
        release(e);
    }

    // JUMP (logic,slot): the jump to the logic's code position.
    void jumpToLogic(const std::string& line) {
        const auto args = parenArguments(line);
        const std::string e = enable();
        std::optional<std::int32_t> position;
        // Both arguments must parse as integers before the logicPosition callback is asked; a
        // missing position is written as 0.
        if (args.size() == 2 && state_.addresses.logicPosition) {
            const auto logic = toInt32(args[0]);
            const auto slot = toInt32(args[1]);
            if (logic && slot) {
                position = state_.addresses.logicPosition(*logic, *slot);
            }
        }
        // A drawn jump the translation refused is reported once, by that refusal.
        if (!position && !state_.reported(msg::kJumpNotForward)) {
            state_.error(msg::kInstructionFails, {line, args.empty() ? line : args[0]});
        }
        emit(call("JUMP", {e, std::to_string(position.value_or(0))}));
        release(e);
    }

    // PRP(p1,p2,p3,p4) becomes PRP(x2 source, x1 source, E source, k, p1 ... p4). The store
    // lines of the three inputs write no real operand, so their source is taken over: the
    // plain copy AND(a,1,%PRP.t) goes away, any other store writes a buffer instead.
    void completePrp() {
        int k = 0;
        std::size_t from = 0;
        for (std::size_t i = 0; i < out_.size(); ++i) {
            if (!startsWith(out_[i], "PRP(")) {
                continue;
            }
            std::array<std::string, 3> sources = {"0", "0", "0"};
            static constexpr std::array<std::string_view, 3> targets = {"%PRP.x2", "%PRP.x1",
                                                                        "%PRP.E"};
            for (std::size_t j = from; j < i; ++j) {
                for (std::size_t t = 0; t < targets.size(); ++t) {
                    const auto args = expressionArguments(out_[j]);
                    if (args.empty() || args.back() != targets[t]) {
                        continue;
                    }
                    // A plain copy AND(x,1,target) is blanked and x becomes the source. Any other
                    // line ending in the target has its last argument replaced by a fresh buffer,
                    // which becomes the source. For example, AND(%M1,1,%PRP.E) before the first
                    // PRP(a,b,c,d) gives PRP(0,0,%M1,0,a,b,c,d).
                    if (startsWith(out_[j], "AND(") && args.size() == 3 && args[1] == "1") {
                        sources[t] = args[0];
                        out_[j].clear();
                    } else {
                        const std::string b = takeBit();
                        const auto cut = out_[j].rfind(',');
                        out_[j] = out_[j].substr(0, cut + 1) + b + ")";
                        sources[t] = b;
                        release(b);
                    }
                }
            }
            auto params = expressionArguments(out_[i]);
            // Missing parameters become empty texts, and any beyond the fourth are dropped.
            params.resize(4);
            out_[i] = call("PRP", {sources[0], sources[1], sources[2], std::to_string(k), params[0],
                                   params[1], params[2], params[3]});
            ++k;
            from = i + 1;
        }
        // Blanked lines are removed only after every PRP has been rewritten, so the indices used
        // in the loop stay valid.
        out_.erase(std::remove(out_.begin(), out_.end(), std::string()), out_.end());
    }
};

} // namespace

std::string ilMnemonic(std::string_view line) {
    // The mnemonic ends at the first "[", space or "(", so "OPR[...]", "LD %M1" and "CALL(X)" give
    // OPR, LD and CALL. A line with none of these characters is its own mnemonic.
    const auto end = line.find_first_of("[ (");
    return std::string(line.substr(0, end));
}

// CR, LF and CRLF each end a line. Lines made only of spaces and tabs are dropped, so an empty
// input gives an empty list.
std::vector<std::string> splitInstructionList(std::string_view il) {
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < il.size(); ++i) {
        const char c = il[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < il.size() && il[i + 1] == '\n') {
                ++i;
            }
            lines.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    lines.push_back(std::move(cur));
    std::vector<std::string> kept;
    for (auto& l : lines) {
        if (l.find_first_not_of(" \t") != std::string::npos) {
            kept.push_back(std::move(l));
        }
    }
    return kept;
}

std::vector<std::string> ListaParaExpressoes(std::string_view il, CompileState& state) {
    std::vector<std::string> lines = splitInstructionList(il);
    // The split lines are kept in debugList before translation, so the debug file shows exactly
    // the list that was translated. The pass works on state's pools, continuing from wherever
    // earlier passes left the buffers and edge memories.
    state.debugList = lines;
    ExpressionPass pass(std::move(lines), state);
    return pass.run();
}

text::WriteResult writeDebugList(const std::filesystem::path& folder, const CompileState& state) {
    return text::writeLinesAtomic(folder / "slListaInstrucao.txt", state.debugList);
}

} // namespace velmora::compiler
