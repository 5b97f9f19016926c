/*
 * Decides whether an operand may stand behind a panel field of a given TIPO. A class table gives
 * each operand class a bit mask of the field kinds it serves, with one bit per TIPO.
 * fieldOperandAccepted looks the operand's class up in that mask, then checks the operand's number
 * part and field part. Last, it asks the operand limit table whether the operand is in range.
 */
#include "core/hmi/field_operand.h"

#include "core/hmi/hmi_program.h"
#include "core/operands/operand_class.h"

#include <array>

namespace velmora::hmi {

namespace {

// Gives bit TIPO of the mask. fieldOperandAccepted refuses kinds above kFieldBargraph before it
// calls this, so the shift stays small.
constexpr unsigned kindBit(std::uint8_t kind) {
    return 1U << kind;
}
constexpr unsigned kAll = kindBit(kFieldEdit) | kindBit(kFieldView) | kindBit(kFieldString) |
                          kindBit(kFieldSelector) | kindBit(kFieldBargraph);
constexpr unsigned kEditView = kindBit(kFieldEdit) | kindBit(kFieldView);
constexpr unsigned kView = kindBit(kFieldView);

struct ClassKinds {
    std::string_view cls;
    unsigned kinds;
};

constexpr std::array<ClassKinds, 24> kTable = {{
    {"Q", kAll},         {"I", kAll},         {"M", kAll},       {"MB", kAll},
    {"MBRR", kAll},      {"MBRE", kAll},      {"MW", kEditView}, {"MWRR", kEditView},
    {"MWRE", kEditView}, {"SW", kEditView},   {"SB", kAll},      {"S", kAll},
    {"IA", kView},       {"QA", kEditView},   {"C.V", kView},    {"CR.V", kView},
    {"CR.P", kEditView}, {"CR.Q", kEditView}, {"T.V", kView},    {"T.P", kEditView},
    {"T.B", kEditView},  {"C.P", kEditView},  {"TC", kAll},      {"ML", kAll},
}};

// "REC" serves every kind. A class found neither here nor in the table gets an empty mask, so
// every kind refuses it.
unsigned kindsOf(std::string_view cls) {
    if (cls == "REC") {
        return kAll;
    }
    for (const auto& row : kTable) {
        if (row.cls == cls) {
            return row.kinds;
        }
    }
    return 0;
}

} // namespace

bool isByteOperandClass(std::string_view cls) {
    return cls == "MB" || cls == "MBRR" || cls == "MBRE" || cls == "SB";
}

bool fieldOperandAccepted(std::string_view operand, std::uint8_t kind,
                          const OperandLimits& limits) {
    if (kind > kFieldBargraph) {
        return false;
    }
    const std::string cls = ClasseOperando(operand);
    // A kind outside the class's mask is refused before any part of the operand is looked at.
    if ((kindsOf(cls) & kindBit(kind)) == 0) {
        return false;
    }
    if (cls != "TC" && !SoDigitos(NumeroOperando(operand))) {
        return false;
    }
    if (cls != "I" && cls != "Q" && SoDigitos(SufixoOperando(operand))) {
        return false;
    }
    return OperandoNaFaixa(limits, operand);
}

} // namespace velmora::hmi
