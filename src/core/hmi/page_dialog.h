#pragma once

// The page dialog's rules (TFrmConfigPagina): what it shows for each kind of page and what
// its OK accepts. The window only shows the values and the refusals.

#include "core/hmi/hmi_program.h"
#include "core/operands/operand_limits.h"
#include "core/tables/symbol_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::hmi {

// Which page the dialog edits: navigation pages have a password level, event and alarm pages
// the operand that raises them.
enum class PageDialogMode : std::uint8_t { Navigation, Event, Alarm };

// Page numbers the dialog offers: 0 is the header pages' number, and the record keeps one byte.
inline constexpr int kPageNumberMin = 1;
inline constexpr int kPageNumberMax = 255;
inline constexpr int kPasswordLevelCount = 4; // no password, levels 1 to 3

// Messages of the dialog.
inline constexpr int kMsgPageCaption = 430;
inline constexpr int kMsgPageName = 340;
inline constexpr int kMsgPageDescription = 341;
inline constexpr int kMsgPageNumber = 342;
inline constexpr int kMsgPageLevel = 343;
inline constexpr int kMsgPageAddress = 344;
inline constexpr int kMsgEventAddress = 421;
inline constexpr int kMsgAlarmAddress = 422;
inline constexpr int kMsgNoPassword = 431;
inline constexpr int kMsgPageAddressMissing = 269;
inline constexpr int kMsgInvalidAddress = 268;
inline constexpr int kMsgNotABit = 270;
inline constexpr int kMsgPageNameTaken = 271;
inline constexpr int kMsgPageTextControl = 610;
inline constexpr int kMsgPageNumberOutOfRange = 611;

// What the editor fills the dialog with.
struct PageDialogRequest {
    PageDialogMode mode = PageDialogMode::Navigation;
    std::string nome;
    std::string descricao;
    std::int32_t numero = kPageNumberMin;
    int nivel = 0;            // 0 no password, 1 ... 3
    bool nivelEnabled = true; // false while the page links a group through OP1 or OP2
    std::string endereco;     // event and alarm pages
    std::string previousName; // the page's name before the edit; empty for a new page
};

// The values of an accepted OK. The editor checks the number's uniqueness itself.
struct PageDialogValues {
    std::string nome;
    std::string descricao;
    std::int32_t numero = kPageNumberMin;
    int nivel = 0;
    std::string endereco; // an operand of bit size; empty for navigation pages
    bool operator==(const PageDialogValues&) const = default;
};

// What the dialog shows when it opens.
struct PageDialogView {
    bool addressVisible = false;
    bool levelVisible = true;
    bool levelEnabled = true;
    int addressLabel = kMsgPageAddress;   // message number of LabelEndereco
    std::int32_t numero = kPageNumberMin; // kept inside the spin's range
    int nivel = 0;                        // kept inside 0 ... 3
};

PageDialogView openPageDialog(const PageDialogRequest& request);

// The control a refusal sends the user back to.
enum class PageDialogFocus : std::uint8_t { None, Name, Description, Number, Address };

struct PageDialogOk {
    std::optional<PageDialogValues> accepted;
    int message = 0; // the refusal's message when not accepted
    PageDialogFocus focus = PageDialogFocus::None;
};

// OK with the values as typed (`typed` holds what the controls show; its previousName and
// mode are the request's). The address is taken in upper case; one without "%" becomes an
// operand when "%" + text is one, else it is looked up as a symbol.
PageDialogOk pageDialogOk(const PageDialogRequest& typed, const tprog_ihm& program,
                          const tables::SymbolTable& symbols, const OperandLimits& limits);

// The operand a typed event or alarm address stands for: "%" + text when that passes the
// silent check, else the symbol's address; empty when it is neither. Upper-cased first.
std::string resolveTypedOperand(std::string_view typed, const tables::SymbolTable& symbols,
                                const OperandLimits& limits);

// Whether some user page other than the one named `previousName` has the name `nome`.
bool pageNameTaken(const tprog_ihm& program, std::string_view nome, std::string_view previousName);

// No control characters: the page's name and description are written on lines of their own.
bool isPageText(std::string_view text);

} // namespace velmora::hmi
