/*
 * Shown text of a refusal: message 0 gives the typed-text refusal, any other number the language
 * text with its arguments.
 */
#include "core/table_editors/table_edit.h"

#include "core/lang/language.h"
#include "core/lang/typed_text.h"

namespace velmora::tables {

std::string refusalText(const Language& language, const TableRefusal& refusal) {
    return refusal.message == 0 ? storableTextRefusal()
                                : language.text(refusal.message, refusal.arguments);
}

} // namespace velmora::tables
