/*
 * Turns a project into the expression lines and diagnostics that the download needs.
 * CompilaPrograma first builds the timer lines: from the ladder for every project kind other than
 * "ML", and from the timers table otherwise. For ladder projects it then runs the commit check and
 * the consistency warnings. Next it asks EnderecaProgramas for every slot's address and binds
 * those addresses into the CompileState callbacks. It then translates each logic, or the whole
 * instruction list, and passes every produced line through the code generator. Stage errors, calls
 * of unsent programs and an oversize program all go into one diagnostic list, kept in the order
 * found.
 */
#include "core/compiler/compile_driver.h"

#include "core/compiler/addressing.h"
#include "core/compiler/block_merge.h"
#include "core/compiler/code_generator.h"
#include "core/compiler/compile_state.h"
#include "core/compiler/consistency.h"
#include "core/compiler/expressions.h"
#include "core/compiler/logic_compile.h"
#include "core/compiler/validation.h"
#include "core/lang/message_args.h"
#include "core/text/strings.h"

#include <algorithm>
#include <cstdio>

namespace velmora::compiler {

namespace {

// Placed before each instruction-list line when the lines are joined into the single text that
// ListaParaExpressoes splits again on CR, LF or CRLF.
constexpr std::string_view kCrlf = "\r\n";

// A program the code calls (by a call, or the fast counter's CR0) that the download does not
// carry: only the main program is sent.
CompileDiagnostic notSent(int logic, std::string_view name) {
    // The diagnostic is always blocking, and the program name is its only message argument.
    // Because diagnostics compare equal field by field, bindAddresses can find an earlier copy and
    // add each one only once.
    return {DiagnosticKind::Call,
            logic,
            true,
            msg::kProgramNotSent,
            joinArguments({std::string(name)}),
            {}};
}

// Each logic is checked on a copy, so normalising its contacts never changes the program being
// compiled. Only codes that validationMessage maps to a nonzero message become diagnostics; 0
// means the logic passes.
void validate(const ladder::TPrograma& main, std::vector<CompileDiagnostic>& out) {
    for (int i = 1; i <= main.count(); ++i) {
        ladder::TLogica copy = main.logic(i);
        NormalizaContatos(copy);
        const int code = VerificaLogica(copy);
        if (const int message = validationMessage(code); message != 0) {
            out.push_back({DiagnosticKind::Validation, i, true, message, {}, {}});
        }
    }
}

// Runs the code generator and the byte counter over one expression line only to collect their
// problems; the bytes they produce are not kept here. Each problem becomes a blocking Range
// diagnostic carrying the line and what it concerns.
void addCodeProblems(const std::string& line, int logic, const MemoryMap& map,
                     std::vector<CompileDiagnostic>& out) {
    CodeDiagnostics problems;
    GeraCodigo(line, map, &problems);
    countedBytes(line, &problems);
    for (const auto& p : problems) {
        // Without an operand the function itself is what has no code.
        const std::string concerned =
            !p.operand.empty() ? p.operand : p.line.substr(0, p.line.find('('));
        out.push_back({DiagnosticKind::Range,
                       logic,
                       true,
                       msg::kInstructionFails,
                       joinArguments({p.line, concerned}),
                       {}});
    }
}

// The code addresses the stages ask for, from EnderecaProgramas. A call of another slot is
// refused: only the main program's code is downloaded.
void bindAddresses(CompileState& state, const ProgramAddresses& addresses,
                   std::vector<CompileDiagnostic>& out) {
    // The lambda holds references to state, addresses and out, so it must not be called after
    // CompilaPrograma returns. Slot number 0 means an unknown name and gives nullopt. Slot 1 is
    // the main program. A higher slot still answers its start address, but it also adds a not-sent
    // diagnostic for the current logic, once per logic and name.
    state.addresses.slotAddress = [&state, &addresses,
                                   &out](std::string_view name) -> std::optional<std::uint16_t> {
        const int s = addresses.slotNumber(name);
        if (s == 0) {
            return std::nullopt;
        }
        if (s > 1) {
            CompileDiagnostic d = notSent(state.currentLogic, name);
            if (std::find(out.begin(), out.end(), d) == out.end()) {
                out.push_back(std::move(d));
            }
        }
        return static_cast<std::uint16_t>(addresses.slots[static_cast<std::size_t>(s)].start);
    };
    // Both numbers are 1-based and checked against vectors whose index 0 is unused. For example,
    // with slots.size() equal to 4, slots 1 to 3 answer and slot 4 gives nullopt.
    state.addresses.logicPosition = [&addresses](int logic,
                                                 int slot) -> std::optional<std::int32_t> {
        if (slot < 1 || slot >= static_cast<int>(addresses.slots.size())) {
            return std::nullopt;
        }
        const auto& pos = addresses.slots[static_cast<std::size_t>(slot)].positions;
        if (logic < 1 || logic >= static_cast<int>(pos.size())) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(pos[static_cast<std::size_t>(logic)]);
    };
}

// The timer lines of an instruction-list project: no ladder cells to rebuild the table from,
// so the table's rows as they stand.
comm::TimerLines tableTimerLines(const comm::TimersTable& table, int partialSend) {
    // Builds one kind line per usable row and, depending on partialSend, the preset and base
    // lines, taken straight from the table rows.
    comm::TimerLines lines;
    for (const auto& row : table.rows) {
        // The table kinds TP, TON and TOFF map to the line codes TPP, TON and TOF. Any other kind
        // gives an empty code, and that row is skipped, as is a row without an id.
        const std::string code = row.kind == "TP"     ? "TPP"
                                 : row.kind == "TON"  ? "TON"
                                 : row.kind == "TOFF" ? "TOF"
                                                      : "";
        if (row.id.empty() || code.empty()) {
            continue;
        }
        lines.kinds.push_back("TIMER(" + row.id + "," + code + ")");
        // With partialSend 0 every row's presets are sent; with 2, only the rows marked send; with
        // any other value, no preset or base lines at all.
        if (partialSend == 0 || (partialSend == 2 && row.send)) {
            addOnce(lines.presets, "TIMERP(" + row.id + "," + row.preset + ")");
            // The base is stored as display text, so it is found by comparing it with the texts of
            // bases 1 to 4 and written as 0 to 3. For example, a row whose base matches
            // timerBaseText("3") gives "TIMERB(id,2)". addOnce keeps duplicate rows from repeating
            // a line.
            for (int b = 1; b <= 4; ++b) {
                if (comm::timerBaseText(std::to_string(b)) == row.base) {
                    addOnce(lines.presets, "TIMERB(" + row.id + "," + std::to_string(b - 1) + ")");
                }
            }
        }
    }
    return lines;
}

} // namespace

// Non-blocking warnings, such as the unmatched set and reset lines, do not stop the download, and
// an empty list is downloadable.
bool ProgramCompile::downloadable() const {
    return std::none_of(diagnostics.begin(), diagnostics.end(),
                        [](const CompileDiagnostic& d) { return d.blocking; });
}

ProgramCompile CompilaPrograma(project::TProjeto& project, const MemoryMap& map,
                               const CompileInput& input) {
    ProgramCompile result;
    auto& diags = result.diagnostics;
    // When an edited program is given, it stands for slot 1 in place of the project's own program.
    ladder::TPrograma& main = input.editedMain != nullptr ? *input.editedMain : project.program(1);
    const bool ladderProject = project.kind != "ML";

    comm::TimersTable localTimers;
    // Without a session table a local one is used, so whatever LinhasTemporizadores writes into it
    // is discarded after the call.
    comm::TimersTable& timers = input.timers != nullptr ? *input.timers : localTimers;
    const comm::TimerLines timerLines =
        ladderProject
            ? comm::LinhasTemporizadores(timers, main, project.config.envioParcial, input.symbol)
            : tableTimerLines(timers, project.config.envioParcial);

    // Validation and the consistency checks run only for ladder projects.
    if (ladderProject) {
        validate(main, diags);
        for (auto& w : avisosPrograma(main)) {
            diags.push_back({DiagnosticKind::Consistency,
                             w.logic,
                             w.blocking,
                             w.message,
                             std::move(w.arguments),
                             {}});
        }
    }

    const ProgramAddresses addresses =
        EnderecaProgramas(project, map, input.editedMain, timerLines.kinds);
    // Slot 1 is the main program. Any later slot named CR0, compared without regard to case, is
    // reported as not sent, under logic 0.
    for (std::size_t s = 2; s < addresses.slots.size(); ++s) {
        if (text::toUpperAscii(addresses.slots[s].name) == "CR0") {
            diags.push_back(notSent(0, addresses.slots[s].name));
        }
    }
    // Index 0 stays 0, so slot numbers index the vector directly.
    result.slotAddresses.assign(addresses.slots.size(), 0);
    for (std::size_t s = 1; s < addresses.slots.size(); ++s) {
        result.slotAddresses[s] = addresses.slots[s].start;
    }
    // Slot 1 is read without a check, so the addresses must always include the main program.
    result.logicPositions = addresses.slots[1].positions;

    // Every compile starts from a fresh state. The addressing's configuration lines are merged in
    // once each, and the address callbacks are bound before any stage can ask for them.
    CompileState state;
    state.timerKindLines = timerLines.kinds;
    state.timerPresetLines = timerLines.presets;
    for (const auto& l : addresses.configLines) {
        addOnce(state.configLines, l);
    }
    bindAddresses(state, addresses, diags);
    state.pools.reset();
    state.logicCount = main.count();
    state.slot = 1; // the main program, whose logic positions the addresses hold as slot 1

    // state.debugList is copied after each logic. Once all logics are done, the collected lines
    // replace it, so the debug file holds every logic's list in order.
    std::vector<std::string> debug;
    if (ladderProject) {
        for (int i = 1; i <= main.count(); ++i) {
            state.currentLogic = i;
            std::vector<std::string> lines = compileLogic(main.logic(i), state, &main);
            debug.insert(debug.end(), state.debugList.begin(), state.debugList.end());
            for (auto& l : lines) {
                addCodeProblems(l, i, map, diags);
                result.lines.push_back(std::move(l));
            }
        }
        // A single "EP" closes the whole main program, after the last logic's lines.
        result.lines.emplace_back("EP");
        state.debugList = std::move(debug);
    } else {
        // Each line is upper-cased and preceded by CRLF, so the joined text starts with an empty
        // line, which splitInstructionList drops as blank.
        std::string il;
        for (const auto& l : input.instructionList) {
            il += std::string(kCrlf) + text::toUpperAscii(l);
        }
        state.currentLogic = 0;
        result.lines = UneBlocos(ListaParaExpressoes(il, state), state, &main);
        // "EP" is appended only when the merged blocks do not already end with one.
        if (result.lines.empty() || result.lines.back() != "EP") {
            result.lines.emplace_back("EP");
        }
        for (const auto& l : result.lines) {
            addCodeProblems(l, 0, map, diags);
        }
    }
    // Stage errors are added after the per-line code problems.
    for (const auto& e : state.errors) {
        diags.push_back(compileDiagnostic(e));
    }
    if (input.debugFolder) {
        result.debugWrite = writeDebugList(*input.debugFolder, state);
    }
    // After the compile, nextEdge is the first unused edge memory; 257 means all 256 are taken.
    result.firstFreeEdge = state.pools.nextEdge;
    result.presetLines = state.presetLines();
    result.codeSize = TamanhoCodigo(result.lines);
    result.checksum = ChecksumCodigo(result.lines, map);
    result.programStart = map[MapKey::ADDINICIOPROGRAMA];
    result.programArea = programAreaSize(result.programStart);
    // The test is strictly greater, so code of exactly programArea bytes still fits.
    if (result.codeSize > result.programArea) {
        diags.push_back(
            {DiagnosticKind::Size,
             0,
             true,
             msg::kProgramTooLarge,
             joinArguments({std::to_string(result.codeSize), std::to_string(result.programArea)}),
             {}});
    }
    // The code size is stored into the project even when blocking diagnostics exist.
    project.codeSize = result.codeSize;
    return result;
}

// A stage error's detail already holds its joined message arguments, so it goes into the arguments
// field and detail stays empty. The result is always blocking.
CompileDiagnostic compileDiagnostic(const CompileError& e) {
    return {DiagnosticKind::Compile, e.logic, true, e.message, e.detail, {}};
}

// The logic number is padded to three digits; for example, logic 7 gives "007" as the argument of
// message 11. Logic 0 gets no header. Message 0 means detail is the whole text; otherwise a
// non-empty detail follows the message in parentheses.
std::string diagnosticText(const CompileDiagnostic& d, const Language& language) {
    std::string text;
    if (d.logic > 0) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", d.logic);
        text = language.text(kMsgLogicHeader, number) + ": ";
    }
    if (d.message != 0) {
        text += language.text(d.message, d.arguments);
        if (!d.detail.empty()) {
            text += " (" + d.detail + ")";
        }
    } else {
        text += d.detail;
    }
    return text;
}

} // namespace velmora::compiler
