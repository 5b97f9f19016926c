#pragma once

// The field dialog's rules (TFrmConfigCampo, EditaCampo): the state it opens with, how it
// answers the user's edits, and what its OK writes into the field. The window shows the state
// after every event and shows the messages the events answer.

#include "core/hmi/hmi_program.h"
#include "core/ladder/model/display_mode.h"
#include "core/operands/operand_limits.h"
#include "core/tables/symbol_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::hmi {

// Messages of the dialog.
inline constexpr int kMsgFieldCaption = 308;
inline constexpr int kMsgFieldAddress = 302;
inline constexpr int kMsgFieldFormatLabel = 303;
inline constexpr int kMsgInsertRow = 304;
inline constexpr int kMsgDeleteRow = 305;
inline constexpr int kMsgMinimum = 306;
inline constexpr int kMsgMaximum = 307;
inline constexpr int kMsgFieldAddressMissing = 457;
inline constexpr int kMsgFieldInvalidAddress = 268;
inline constexpr int kMsgTextTooLong = 272;
inline constexpr int kMsgTextNotStorable = 612;
inline constexpr int kMsgTextRowsFull = 613;
inline constexpr int kMsgNoFormat = 614;

inline constexpr int kByteLimit = 255;
inline constexpr int kWordLimit = 65535;
inline constexpr std::string_view kClockFormat = "HH:MM:SS";
inline constexpr std::string_view kDateFormat = "DD/MM/AA";
inline constexpr std::string_view kBargraphFormat = "################";

// The cells free for a field: from its start to the next other field or the row's end,
// never less than its own length.
int freeWidth(const tpagina& page, const tcampo& field);

// The formats a field of TIPO `kind` may take in `width` cells (bargraph: its single format).
std::vector<std::string> fieldFormats(std::uint8_t kind, int width);

// The list item that stands for a stored FORMATO ("SSS" -> "03-SSS"); the format itself when
// it is no letter format.
std::string formatItem(std::string_view formato);
// The FORMATO a list item stores ("03-SSS" -> "SSS").
std::string formatOfItem(std::string_view item);

// What the dialog shows.
struct FieldDialogState {
    std::uint8_t kind = kFieldEdit; // the field's TIPO: the notebook page
    std::string address;            // the address edit, as it reads
    bool addressEnabled = true;
    int freeWidth = 0;
    std::vector<std::string> formats;
    int selectedFormat = -1; // -1: none (OK is disabled)
    bool formatEnabled = true;
    int valMin = 0;
    int valMax = kWordLimit;
    int valMaxBound = kWordLimit;   // the maximum spin's upper bound; the minimum's is valMax
    std::vector<std::string> texts; // the texts grid's rows below its header
    bool textsEnabled = true;

    bool hasTexts() const { return kind == kFieldString || kind == kFieldSelector; }
    bool hasLimits() const { return kind == kFieldEdit || kind == kFieldBargraph; }
    bool okEnabled() const { return selectedFormat >= 0; }
};

// A text typed into a grid cell: the text the cell keeps and the message to show (0: none).
struct TextTyped {
    std::string text;
    int message = 0;
};

class FieldDialog {
public:
    // The dialog opened on `field` of `page` (EditaCampo's filling). In the symbol display
    // modes the address edit shows the operand's symbol.
    FieldDialog(const tpagina& page, const tcampo& field, ladder::OperandDisplay display,
                const tables::SymbolTable& symbols, const OperandLimits& limits);

    const FieldDialogState& state() const { return state_; }

    // The address edit's text changed (typing turns it to upper case).
    void addressTyped(std::string_view text);
    // The address edit lost the focus: an operand typed without "%" gets it; the maximum spin's
    // bound follows the operand's class.
    void addressLeft();
    void formatChanged(int index);
    void maximumChanged(int value);
    void minimumChanged(int value);

    // Texts grid events; `row` counts text rows from 0.
    TextTyped textTyped(int row, std::string_view text);
    // The append button; false (and message 613) when the grid is full.
    int insertRow();
    void deleteRow(int row);
    // Down on `row`: on the last row an empty row is added. The answered message is 613 when
    // the grid is full.
    int downOnRow(int row);
    // Leaving the grid: a string field's empty rows at the end go, one row stays.
    void textsLeft();

    // OK: 0 when the values were written into `field`, else the refusal's message.
    int ok(tcampo& field);

    // The operand OK would store for the text now in the address edit.
    std::string resolvedAddress() const;

private:
    void boundMaximum();

    const tables::SymbolTable& symbols_;
    const OperandLimits& limits_;
    std::string shownAddress_; // the address edit's text when the dialog opened
    std::string endereco_;     // the field's ENDERECO when the dialog opened
    FieldDialogState state_;
};

// Cancel: a new field is removed from its page again (the field is gone afterwards).
void cancelFieldDialog(tcampo& field, bool isNew);

} // namespace velmora::hmi
