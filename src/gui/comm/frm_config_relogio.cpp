/*
 * Runs the clock dialog. showEvent fills the date picker, the calendar and the time picker from
 * the workspace clock, then starts a one-second timer that keeps the time picker on the clock
 * until the user edits the time. The filling_ flag marks the dialog's own writes, so only the
 * user's edits end that following. Sending stops the timer, builds a DateTime from the pickers and
 * passes it to the core's set-clock command before accepting.
 */
#include "gui/comm/frm_config_relogio.h"

#include "core/comm/procedures.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeEdit>

namespace velmora::gui {

namespace {
constexpr int kMsgCaption = 345; // caption and the send button's text
// One tick a second, to match the seconds shown by the time picker.
constexpr int kFollowMs = 1000;
} // namespace

TFrmConfigRelogio::TFrmConfigRelogio(Workspace& ws, Prompts*& prompts, QWidget* parent)
    : QDialog(parent), ws_(ws), prompts_(prompts), date_(new QDateEdit(this)),
      time_(new QTimeEdit(this)), calendar_(new QCalendarWidget(this)),
      enviar_(new QPushButton(this)), cancelar_(new QPushButton(this)) {
    setObjectName(QStringLiteral("TFrmConfigRelogio"));
    setModal(true);

    date_->setObjectName(QStringLiteral("DateTimePickerDate"));
    date_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The picker and the calendar take the same date range, so a date chosen in one is always
    // valid in the other.
    date_->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    time_->setObjectName(QStringLiteral("DateTimePickerTimer"));
    time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    calendar_->setObjectName(QStringLiteral("MonthCalendar"));
    calendar_->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    calendar_->setGridVisible(true);
    enviar_->setObjectName(QStringLiteral("BitBtnEnviar"));
    enviar_->setDefault(true);
    cancelar_->setObjectName(QStringLiteral("BitBtnCancelar"));
    cancelar_->setText(QStringLiteral("Cancelar"));

    // The calendar and the date picker follow each other.
    connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate d) { date_->setDate(d); });
    connect(calendar_, &QCalendarWidget::selectionChanged, this,
            [this] { date_->setDate(calendar_->selectedDate()); });
    connect(date_, &QDateEdit::dateChanged, this, [this](QDate d) {
        // The check breaks the loop with the calendar's selectionChanged handler, which would
        // otherwise set the date again.
        if (calendar_->selectedDate() != d) {
            calendar_->setSelectedDate(d);
        }
    });
    // A change by the user stops the time picker following the clock.
    connect(time_, &QTimeEdit::timeChanged, this, [this] {
        if (!filling_) {
            following_ = false;
        }
    });
    follow_.setInterval(kFollowMs);
    connect(&follow_, &QTimer::timeout, this, &TFrmConfigRelogio::acompanhaRelogio);
    connect(enviar_, &QPushButton::clicked, this, &TFrmConfigRelogio::envia);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    // Every way of closing, whether send, cancel or the window's own close, ends in finished and
    // so stops the timer.
    connect(this, &QDialog::finished, this, [this] { follow_.stop(); });

    auto* pickers = new QHBoxLayout;
    pickers->addWidget(date_);
    pickers->addWidget(time_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(enviar_);
    buttons->addWidget(cancelar_);
    auto* layout = new QGridLayout(this);
    layout->addLayout(pickers, 0, 0);
    layout->addWidget(calendar_, 1, 0);
    layout->addLayout(buttons, 2, 0);
}

DateTime TFrmConfigRelogio::agora() const {
    // The system clock is used when the workspace has no clock.
    if (ws_.comm.clock != nullptr) {
        return ws_.comm.clock->now();
    }
    return SystemClock().now();
}

void TFrmConfigRelogio::showEvent(QShowEvent* event) {
    const QString caption = toQt(ws_.language.text(kMsgCaption));
    setWindowTitle(caption);
    enviar_->setText(caption);
    const DateTime now = agora();
    // Set around the picker writes so that the timeChanged handler does not take the dialog's own
    // fill for a user edit.
    filling_ = true;
    date_->setDate(QDate(now.year, now.month, now.day));
    calendar_->setSelectedDate(date_->date());
    time_->setTime(QTime(now.hour, now.minute, now.second));
    filling_ = false;
    // Each show starts following again, even if the time was edited the last time the dialog was
    // open.
    following_ = true;
    follow_.start();
    QDialog::showEvent(event);
}

void TFrmConfigRelogio::acompanhaRelogio() {
    // The timer stops itself on the first tick after the user's edit, which leaves the typed time
    // alone.
    if (!following_) {
        follow_.stop();
        return;
    }
    const DateTime now = agora();
    filling_ = true;
    time_->setTime(QTime(now.hour, now.minute, now.second));
    filling_ = false;
}

DateTime TFrmConfigRelogio::escolhido() const {
    const QDate d = date_->date();
    const QTime t = time_->time();
    DateTime when;
    when.year = d.year();
    when.month = d.month();
    when.day = d.day();
    when.hour = t.hour();
    when.minute = t.minute();
    when.second = t.second();
    // The day of the week is computed from the chosen date, not taken from the clock.
    when.dayOfWeek = weekDayOf(when.year, when.month, when.day);
    return when;
}

void TFrmConfigRelogio::envia() {
    // The timer is stopped before the pickers are read; accept would also stop it, through
    // finished.
    follow_.stop();
    comm::EnviaRelogio(ws_, *prompts_, escolhido());
    accept();
}

} // namespace velmora::gui
