/*
 * Opens the page and field dialogs modally over the stored parent, fetching the prompts anew at
 * each call; a page dialog closed without OK gives an empty result.
 */
#include "gui/hmi/qt_hmi_dialogs.h"

#include "gui/hmi/frm_config_campo.h"
#include "gui/hmi/frm_config_pagina.h"

namespace velmora::gui {

std::optional<hmi::PageDialogValues> QtHmiDialogs::editPage(const hmi::PageDialogRequest& request) {
    TFrmConfigPagina dialog(ws_, prompts_(), request, parent_);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.result();
}

bool QtHmiDialogs::editField(hmi::tpagina& page, hmi::tcampo& field, bool isNew) {
    return EditaCampo(ws_, prompts_(), page, field, isNew, parent_);
}

} // namespace velmora::gui
