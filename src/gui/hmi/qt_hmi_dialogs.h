#pragma once

#include "core/seams/hmi_dialogs.h"

#include <functional>

class QWidget;

namespace velmora {
class Prompts;
struct Workspace;
} // namespace velmora

namespace velmora::gui {

// The panel editor's dialogs as Qt windows, modal over their owner (the main window).
class QtHmiDialogs : public HmiDialogs {
public:
    // `prompts` answers the boxes in use when a dialog opens (tests may swap them).
    QtHmiDialogs(Workspace& ws, std::function<Prompts&()> prompts, QWidget* parent)
        : ws_(ws), prompts_(std::move(prompts)), parent_(parent) {}

    std::optional<hmi::PageDialogValues> editPage(const hmi::PageDialogRequest& request) override;
    bool editField(hmi::tpagina& page, hmi::tcampo& field, bool isNew) override;

private:
    Workspace& ws_;
    std::function<Prompts&()> prompts_;
    QWidget* parent_;
};

} // namespace velmora::gui
