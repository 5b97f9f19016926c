#pragma once

#include "core/hmi/hmi_program.h"
#include "core/hmi/page_dialog.h"

#include <optional>

namespace velmora {

// The operator-panel editor's two dialogs, as the editor asks for them.
class HmiDialogs {
public:
    virtual ~HmiDialogs() = default;

    // The page dialog filled from `request`: the accepted values, or nothing when cancelled.
    // The editor itself checks that the number is free and applies the values.
    virtual std::optional<hmi::PageDialogValues>
    editPage(const hmi::PageDialogRequest& request) = 0;

    // The field dialog on `field` of `page`: true when OK wrote the values into the field.
    // Cancel removes a new field from its page, so after `false` for a new field the field is
    // gone.
    virtual bool editField(hmi::tpagina& page, hmi::tcampo& field, bool isNew) = 0;
};

} // namespace velmora
