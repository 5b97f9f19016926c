/*
 * Holds the page dialog's rules without a window. openPageDialog turns a request into what the
 * controls show, with the number and level forced into range. pageDialogOk checks the typed values
 * in a fixed order and returns either the accepted values or one refusal message with the control
 * to focus. Address checks go through resolveTypedOperand, which tries the text as an operand
 * before looking it up as a symbol. Name uniqueness is checked against every page of the program
 * through pageNameTaken.
 */
#include "core/hmi/page_dialog.h"

#include "core/operands/operand_class.h"
#include "core/text/strings.h"

#include <algorithm>

namespace velmora::hmi {

PageDialogView openPageDialog(const PageDialogRequest& request) {
    PageDialogView view;
    const bool navigation = request.mode == PageDialogMode::Navigation;
    view.addressVisible = !navigation;
    view.levelVisible = navigation;
    view.levelEnabled = navigation && request.nivelEnabled;
    view.addressLabel = request.mode == PageDialogMode::Event   ? kMsgEventAddress
                        : request.mode == PageDialogMode::Alarm ? kMsgAlarmAddress
                                                                : kMsgPageAddress;
    // A stored 0 shows as 1 and 300 shows as 255, so the spin never opens outside its range.
    view.numero = std::clamp<std::int32_t>(request.numero, kPageNumberMin, kPageNumberMax);
    view.nivel = std::clamp(request.nivel, 0, kPasswordLevelCount - 1);
    return view;
}

std::string resolveTypedOperand(std::string_view typed, const tables::SymbolTable& symbols,
                                const OperandLimits& limits) {
    const std::string text = text::toUpperAscii(typed);
    // Empty or already "%"-prefixed text comes back only upper-cased. pageDialogOk still checks
    // the range of the result.
    if (text.empty() || text.front() == '%') {
        return text;
    }
    const std::string operand = "%" + text;
    if (OperandoNaFaixa(limits, operand)) {
        return operand;
    }
    // For "motor", "%MOTOR" is tried first; when it is out of range, "MOTOR" is looked up as a
    // symbol.
    return tables::EnderecoDoSimbolo(symbols, text);
}

bool pageNameTaken(const tprog_ihm& program, std::string_view nome, std::string_view previousName) {
    // Keeping the page's own name counts as free without a scan, so saving an unchanged page never
    // clashes with itself.
    if (nome == previousName) {
        return false;
    }
    bool taken = false;
    // The flag is only ever set, never reset, so one match anywhere among the pages is enough.
    forEachPage(program, [&](const tpagina& page) { taken = taken || page.NOME == nome; });
    return taken;
}

bool isPageText(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // Refuses bytes below 0x20 and DEL. Bytes of 0x80 and above pass, so UTF-8 text is
        // accepted.
        return c < 0x20 || c == 0x7F;
    });
}

PageDialogOk pageDialogOk(const PageDialogRequest& typed, const tprog_ihm& program,
                          const tables::SymbolTable& symbols, const OperandLimits& limits) {
    const auto refuse = [](int message, PageDialogFocus focus) {
        PageDialogOk r;
        r.message = message;
        r.focus = focus;
        return r;
    };
    // The checks run in this order: name, description, number, address, name clash. Only the first
    // failure is reported.
    if (!isPageText(typed.nome)) {
        return refuse(kMsgPageTextControl, PageDialogFocus::Name);
    }
    if (!isPageText(typed.descricao)) {
        return refuse(kMsgPageTextControl, PageDialogFocus::Description);
    }
    if (typed.numero < kPageNumberMin || typed.numero > kPageNumberMax) {
        return refuse(kMsgPageNumberOutOfRange, PageDialogFocus::Number);
    }
    PageDialogValues values;
    if (typed.mode != PageDialogMode::Navigation) {
        if (typed.endereco.empty()) {
            return refuse(kMsgPageAddressMissing, PageDialogFocus::Address);
        }
        // A symbol's address passes the same checks as a typed operand.
        const std::string operand = resolveTypedOperand(typed.endereco, symbols, limits);
        if (operand.empty() || !OperandoNaFaixa(limits, operand)) {
            return refuse(kMsgInvalidAddress, PageDialogFocus::Address);
        }
        // Only an operand whose size is 0 is accepted as a bit.
        if (TamanhoOperando(operand) != 0) {
            return refuse(kMsgNotABit, PageDialogFocus::Address);
        }
        values.endereco = operand;
    }
    if (pageNameTaken(program, typed.nome, typed.previousName)) {
        return refuse(kMsgPageNameTaken, PageDialogFocus::Name);
    }
    values.nome = typed.nome;
    values.descricao = typed.descricao;
    values.numero = typed.numero;
    // An out-of-range level is clamped, not refused.
    values.nivel = std::clamp(typed.nivel, 0, kPasswordLevelCount - 1);
    PageDialogOk r;
    r.accepted = values;
    return r;
}

} // namespace velmora::hmi
