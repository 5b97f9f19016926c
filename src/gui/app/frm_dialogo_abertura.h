#pragma once

#include "adapters/qt_timers.h"
#include "core/project/project_commands.h"

#include <QDialog>

#include <memory>

namespace velmora {
struct Workspace;
}

namespace velmora::gui {

// The opening window: "Velmora" with message 362 on its panel, application-modal while a
// project loads on its timer's first tick; the second tick closes it.
class TFrmDialogoAbertura : public QDialog, public project::Opening {
    Q_OBJECT
public:
    TFrmDialogoAbertura(const Workspace& ws, QWidget* parent = nullptr);
    void run(const std::function<void()>& load) override;

private:
    adapters::QtTimers timers_;
    std::unique_ptr<project::TimedOpening> opening_;
};

} // namespace velmora::gui
