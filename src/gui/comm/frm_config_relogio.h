#pragma once

#include "core/seams/clock.h"

#include <QDialog>
#include <QTimer>

class QCalendarWidget;
class QDateEdit;
class QPushButton;
class QTimeEdit;

namespace velmora {
class Prompts;
struct Workspace;
} // namespace velmora

namespace velmora::gui {

// The clock dialog: a date picker, a time picker (with seconds) and a month calendar, opened
// with today and now from the workspace's clock. The calendar and the date picker follow each
// other. Send hands the date and time to the core's set-clock command and closes; cancel only
// closes (nothing of the link moved while the dialog was open).
//
// The time picker follows the clock each second until the user changes it, so a send without
// touching it sets the controller to the time of sending; once changed, the typed time goes.
class TFrmConfigRelogio final : public QDialog {
    Q_OBJECT
public:
    TFrmConfigRelogio(Workspace& ws, Prompts*& prompts, QWidget* parent = nullptr);

    // The date and time the send button would hand over, with its day of the week.
    DateTime escolhido() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    DateTime agora() const;
    void acompanhaRelogio();
    void envia();

    Workspace& ws_;
    Prompts*& prompts_;
    QDateEdit* date_;
    QTimeEdit* time_;
    QCalendarWidget* calendar_;
    QPushButton* enviar_;
    QPushButton* cancelar_;
    QTimer follow_;
    bool following_ = true; // the time picker still follows the clock
    bool filling_ = false;  // the dialog itself is setting the pickers
};

} // namespace velmora::gui
