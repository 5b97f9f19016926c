#pragma once

// The timers and counters window (modal) and the small update window its OK shows. Both are
// views over the workspace's timer window model (comm::TimerWindow), which owns every rule.

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace velmora {
struct Workspace;
class Prompts;
class Timers;
} // namespace velmora

namespace velmora::gui {

class TableEditorModel;
class TableEditorSource;

class TFrmConfigTC : public QDialog {
    Q_OBJECT
public:
    TFrmConfigTC(Workspace& ws, std::function<Prompts&()> prompts, QWidget* parent = nullptr);
    ~TFrmConfigTC() override;

    // The page shown when the window opens: 0 timers, 1 counters.
    void setPage(int page);
    // Captions and headers from the language table.
    void retranslate();
    // The upload button follows the link: enabled in mode idle with the link connected.
    void refreshUpload();

    // OK: the setting stored, the tables into the project, the update requested.
    std::function<void()> confirmed;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btUploadClick();
    void btOKClick();
    void reload();

    Workspace& ws_;
    std::function<Prompts&()> prompts_;
    std::unique_ptr<TableEditorSource> timersSource_;
    std::unique_ptr<TableEditorSource> countersSource_;
    TableEditorModel* timersModel_ = nullptr;
    TableEditorModel* countersModel_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableView* timersGrid_ = nullptr;
    QTableView* countersGrid_ = nullptr;
    QComboBox* sendSetting_ = nullptr;
    QPushButton* upload_ = nullptr;
    std::function<void()> linkChangedBefore_;
};

// "Atualizando temporizadores. Aguarde!": at its timer's first tick (200 ms) the update runs,
// then the timer stops and the window closes.
class TFrmDialogoTemporizadores : public QDialog {
    Q_OBJECT
public:
    inline static constexpr int kTimerId = 1;
    inline static constexpr int kIntervalMs = 200;

    // `timers` is the window's own (kept); `redraw` runs when the ladder changed.
    TFrmDialogoTemporizadores(Workspace& ws, std::unique_ptr<Timers> timers,
                              std::function<void()> redraw, QWidget* parent = nullptr);
    ~TFrmDialogoTemporizadores() override;
    Timers& timers() { return *timers_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tick(int id);

    Workspace& ws_;
    std::unique_ptr<Timers> timers_;
    std::function<void()> redraw_;
    QLabel* panel_ = nullptr;
};

// miTemporizadores (page 0) and miContadores (page 1): the window shown modally; on OK the update
// window is shown (not modally) with `timers` (nullptr: Qt's), and `redraw` runs after it when
// the ladder changed. Returns the update window shown, or nullptr.
TFrmDialogoTemporizadores* showConfigTC(Workspace& ws, std::function<Prompts&()> prompts,
                                        QWidget* parent, int page, std::function<void()> redraw,
                                        std::unique_ptr<Timers> timers = nullptr);

} // namespace velmora::gui
