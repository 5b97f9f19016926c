/*
 * Decides whether a value typed into a field of an element may be stored, returning an Acceptance
 * that may carry a message number and its argument. AceitaCampo first checks the field number and
 * the value's basic shape, then picks a rule by the element's family. The helpers classify
 * operands through the operand tables. findElementWithOperand scans the committed program so coils
 * and identifiers can be checked against other elements. showRefusal turns a refusal that has a
 * message into an error box.
 */
#include "core/ladder/input/acceptance.h"

#include "core/ladder/model/cell.h"
#include "core/operands/operand_address.h"
#include "core/operands/operand_class.h"
#include "core/operands/operand_limits.h"
#include "core/text/strings.h"

#include <algorithm>
#include <optional>

namespace velmora::ladder {

namespace {

// The number written after an identifier prefix ("%T12" -> 12): digits only, nothing after.
std::optional<int> identifierNumber(std::string_view value, std::string_view prefix) {
    // The prefix must match exactly and only digits may follow, so "%T12" gives 12 and "%T1A"
    // gives nothing.
    if (value.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    const std::string_view digits = value.substr(prefix.size());
    if (!SoDigitos(digits)) {
        return std::nullopt;
    }
    // A digit run too long for toInt32 gives nothing.
    const auto n = toInt32(digits);
    if (!n) {
        return std::nullopt;
    }
    return *n;
}

bool isPreset(std::string_view value) {
    // Digits only, so no sign; a value toInt32 cannot convert, or one above 65535, is refused.
    if (!SoDigitos(value)) {
        return false;
    }
    const auto n = toInt32(value);
    return n && *n <= kMaxPreset;
}

bool isConstant(std::string_view value) {
    return ClasseOperando(value) == "N";
}

int operandNumber(std::string_view operand) {
    // -1 when toInt32 cannot read the operand's number.
    return toInt32(NumeroOperando(operand)).value_or(-1);
}

// A variable of one of the widths in `widths`, within the limit table and with a controller
// address.
bool isVariable(const OperandTables& operands, std::string_view value, std::uint8_t widths) {
    const std::string cls = ClasseOperando(value);
    // Unknown classes, constants ("N") and class "D" are never variables here.
    if (!isOperandClass(cls) || cls == "N" || cls == "D") {
        return false;
    }
    // The class's size is turned into a bit, and that bit must be among `widths`.
    if ((widthBit(TamanhoClasse(cls)) & widths) == 0) {
        return false;
    }
    return OperandoNaFaixa(operands.limits, value) &&
           resolveAddress(operands.map, value).status == AddressResult::Status::Ok;
}

Acceptance dataField(const OperandTables& operands, const FieldSpec& fieldSpec,
                     std::string_view value) {
    // When the field allows constants, a constant is accepted before any variable rule is tried.
    if (fieldSpec.constantAllowed && isConstant(value)) {
        return Acceptance::yes();
    }
    return isVariable(operands, value, fieldSpec.widths) ? Acceptance::yes() : Acceptance::no();
}

// Contacts and coils, field 1: the bit operands a contact can read or a coil can drive.
bool isBitOperand(const OperandLimits& limits, std::string_view value) {
    const std::string cls = ClasseOperando(value);
    // The range check comes first for every class.
    if (!OperandoNaFaixa(limits, value)) {
        return false;
    }
    const int n = operandNumber(value);
    // These classes count as bits without a number check; M, MRE and MRR must stay below the bit
    // memory limit, and S at or below 255.
    if (cls == "I" || cls == "Q" || cls == "TC" || cls == "LT" || cls == "T.Q" || cls == "C.Q" ||
        cls == "CR.Q") {
        return true;
    }
    if (cls == "M" || cls == "MRE" || cls == "MRR") {
        return n < limits.bitMemory;
    }
    if (cls == "S") {
        return n <= 255;
    }
    // Any other class, such as a word operand, is refused.
    return false;
}

// Any cell of the program, except the one being edited, that is the first cell of element
// `code` (compared by code and part digit, never by searching the text) holding `operand`.
// Returns the logic where it was found first, scanning logics 1 ... count.
struct CellFilter {
    std::span<const std::string_view> codes;
    bool otherLogicsOnly;
};

int findElementWithOperand(const EntryContext& ctx, const CellFilter& filter,
                           std::string_view operand, bool byNumber) {
    // The edited element's own first cell is skipped so that re-entering a value does not find the
    // element itself; its element column is turned into a storage column for the comparison.
    const int skipColumn = storageColumn(ctx.column);
    for (int q = 1; q <= ctx.program.count(); ++q) {
        if (filter.otherLogicsOnly && q == ctx.logic) {
            continue;
        }
        const TLogica& logic = ctx.program.logic(q);
        // Unlike the operand search, this covers every storage column and row.
        for (int s = 0; s < kStorageColumns; ++s) {
            for (int r = 0; r < kStorageRows; ++r) {
                if (q == ctx.logic && s == skipColumn && r == ctx.row) {
                    continue;
                }
                const std::string& text = logic.cell(s, r).text;
                // Only an element's first cell is compared, since that is the cell whose field 1
                // is read.
                if (cellPart(text) != 1) {
                    continue;
                }
                const std::string code = CodigoCelula(text);
                if (std::find(filter.codes.begin(), filter.codes.end(), code) ==
                    filter.codes.end()) {
                    continue;
                }
                const auto field = cellField(text, 1);
                if (!field) {
                    continue;
                }
                // By number, only the two numbers are compared and the field's number must be all
                // digits; otherwise the two texts must be equal.
                const bool same = byNumber ? operandNumber(*field) == operandNumber(operand) &&
                                                 SoDigitos(NumeroOperando(*field))
                                           : *field == operand;
                if (same) {
                    return q;
                }
            }
        }
    }
    // 0 means no match, as logic numbers start at 1.
    return 0;
}

constexpr std::string_view kSingleCoils[] = {"BOB"};
constexpr std::string_view kLatchingAndComplement[] = {"BON", "BOS", "BOR"};
constexpr std::string_view kDrivingCoils[] = {"BOB", "BON"};
constexpr std::string_view kTimers[] = {"TON", "TOF", "TPP"};
constexpr std::string_view kCounters[] = {"CUP", "CDO", "CUD"};
constexpr std::string_view kPidBlocks[] = {"PID"};

Acceptance coilConsistency(const EntryContext& ctx, const ElementKind& kind,
                           std::string_view operand) {
    int found = 0;
    // A BOB or BON coil clashes with a BOB in another logic or with a BON, BOS or BOR anywhere.
    // The lower nonzero logic found is reported: 4 and 2 report 2, and 0 and 3 report 3.
    if (kind.code == "BOB" || kind.code == "BON") {
        const int inBob = findElementWithOperand(ctx, {kSingleCoils, true}, operand, false);
        const int inOthers =
            findElementWithOperand(ctx, {kLatchingAndComplement, false}, operand, false);
        found = inBob == 0 ? inOthers : (inOthers == 0 ? inBob : std::min(inBob, inOthers));
    } else {
        // Other coils clash with any BOB or BON holding the operand, in any logic.
        found = findElementWithOperand(ctx, {kDrivingCoils, false}, operand, false);
    }
    // The refusal carries the logic number found as the message argument.
    return found == 0 ? Acceptance::yes() : Acceptance::no(kMsgCoilInUse, std::to_string(found));
}

Acceptance identifier(const EntryContext& ctx, std::string_view value, std::string_view prefix,
                      int limit, std::span<const std::string_view> uniqueAmong) {
    const auto n = identifierNumber(value, prefix);
    // The number must be below the limit: with a limit of 16, "%T15" passes and "%T16" does not.
    if (!n || *n >= limit) {
        return Acceptance::no();
    }
    // Uniqueness is checked by number among the given codes in other logics only; an empty list
    // skips it, as for fast counters.
    if (!uniqueAmong.empty() &&
        findElementWithOperand(ctx, {uniqueAmong, true}, value, true) != 0) {
        return Acceptance::no();
    }
    return Acceptance::yes();
}

Acceptance parameterField(const OperandTables& operands, int field, std::string_view value) {
    const OperandLimits& limits = operands.limits;
    const std::string cls = ClasseOperando(value);
    // Fields 1 and 2 take constants, field 3 an MW or IA operand in range and field 4 an MW or QA
    // operand in range; any other field is refused.
    switch (field) {
    case 1:
    case 2:
        return isConstant(value) ? Acceptance::yes() : Acceptance::no();
    case 3:
        return (cls == "MW" || cls == "IA") && OperandoNaFaixa(limits, value) ? Acceptance::yes()
                                                                              : Acceptance::no();
    case 4:
        return (cls == "MW" || cls == "QA") && OperandoNaFaixa(limits, value) ? Acceptance::yes()
                                                                              : Acceptance::no();
    default:
        return Acceptance::no();
    }
}

} // namespace

std::string_view identifierPrefix(const ElementKind& kind) {
    // Each family without an identifier field gets an empty view.
    switch (kind.family) {
    case Family::Timer:
        return "%T";
    case Family::Counter:
        return "%C";
    case Family::FastCounter:
        return "%CR";
    case Family::Pid:
        return "%PID";
    default:
        return {};
    }
}

Acceptance AceitaCampo(const EntryContext& ctx, const ElementKind& kind, int field,
                       std::string_view value) {
    // A field is never left empty, and a "#" would split the value into two fields.
    if (field < 1 || field > static_cast<int>(kind.fieldSpecs.size()) || value.empty() ||
        value.find('#') != std::string_view::npos) {
        return Acceptance::no();
    }
    const OperandLimits& limits = ctx.operands.limits;
    // `field` counts from 1, so field 1 reads fieldSpecs[0].
    const FieldSpec& fieldSpec = kind.fieldSpecs[static_cast<std::size_t>(field - 1)];
    switch (kind.family) {
    case Family::Contact:
        return isBitOperand(limits, value) ? Acceptance::yes() : Acceptance::no();
    case Family::Coil:
        // A coil value must first be a bit operand and then not clash with another coil.
        if (!isBitOperand(limits, value)) {
            return Acceptance::no();
        }
        return coilConsistency(ctx, kind, value);
    case Family::Comparison:
    case Family::Move:
    case Family::Arithmetic:
        return dataField(ctx.operands, fieldSpec, value);
    case Family::Timer:
        switch (field) {
        case 1:
            return identifier(ctx, value, "%T", limits.timers, kTimers);
        case 2:
            return isPreset(value) ? Acceptance::yes() : Acceptance::no();
        case 3:
            // Field 3 accepts only one of the four texts "1" to "4".
            return value == "1" || value == "2" || value == "3" || value == "4" ? Acceptance::yes()
                                                                                : Acceptance::no();
        default:
            return Acceptance::yes(); // the send flag: "1" sends, anything else does not
        }
    case Family::Counter:
        if (field == 1) {
            return identifier(ctx, value, "%C", limits.counters, kCounters);
        }
        return isPreset(value) ? Acceptance::yes() : Acceptance::no();
    case Family::FastCounter:
        if (field == 1) {
            return identifier(ctx, value, "%CR", limits.fastCounters, {});
        }
        return isPreset(value) ? Acceptance::yes() : Acceptance::no();
    case Family::Pid:
        if (field == 1) {
            // One digit, a block number 0 ... 3, used by no PID block in another logic.
            if (value.size() != 5) {
                return Acceptance::no();
            }
            // Five characters means "%PID" plus one digit; identifier keeps that digit below
            // kMaxPidBlock + 1 and unique among PID blocks of other logics.
            return identifier(ctx, value, "%PID", kMaxPidBlock + 1, kPidBlocks);
        }
        return Acceptance::yes(); // the PID dialog checks its own fields
    case Family::Parameters:
        return parameterField(ctx.operands, field, value);
    case Family::Jump: {
        // A jump target must be digits naming an existing logic, 1 up to the committed program's
        // count.
        if (!SoDigitos(value)) {
            return Acceptance::no();
        }
        const auto n = toInt32(value);
        return n && *n >= 1 && *n <= ctx.program.count() ? Acceptance::yes() : Acceptance::no();
    }
    case Family::Call:
        // A call must name one of the project's programs, compared ignoring ASCII case.
        for (const auto& name : ctx.programNames) {
            if (text::equalsIgnoreCaseAscii(name, value)) {
                return Acceptance::yes();
            }
        }
        return Acceptance::no();
    case Family::Operation:
        return Acceptance::yes(); // checked when compiled
    case Family::Line:
        // A line has no fields, so nothing is accepted for it.
        return Acceptance::no();
    }
    // Reached only for a family value not listed above.
    return Acceptance::no();
}

void showRefusal(const Acceptance& result, Prompts& prompts, const Language& language) {
    // Acceptances and silent refusals (message 0) show nothing.
    if (!result.accepted && result.message != 0) {
        prompts.error(language.text(result.message, result.arguments));
    }
}

} // namespace velmora::ladder
