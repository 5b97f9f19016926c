#pragma once

#include <QAbstractTableModel>
#include <QWidget>

#include <cstdint>

class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QTimer;

namespace velmora {
struct Workspace;
class Prompts;
} // namespace velmora

namespace velmora::comm {
struct FrameRow;
template <typename Row> class CappedLog;
} // namespace velmora::comm

namespace velmora::gui {

// A frame log as a three-column grid (FRAME, FUNÇÃO, DADOS); an empty log shows one empty row.
class FrameLogModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FrameLogModel(const comm::CappedLog<comm::FrameRow>& log, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Follows the log when it changed; true when it did.
    bool follow();

private:
    const comm::CappedLog<comm::FrameRow>& log_;
    std::uint64_t revision_ = 0;
};

// The communication monitor ("Monitoramento Serial"): created at start and hidden; "Fechar"
// hides it. It shows the session's link logs.
class TFrmComunicacao final : public QWidget {
    Q_OBJECT
public:
    TFrmComunicacao(Workspace& ws, Prompts*& prompts, QWidget* parent = nullptr);

    // Brings the views up to date with the logs (a timer does it while the window is shown).
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void clearTables();
    void showAddress();
    void showDetail(const QModelIndex& index);

    Workspace& ws_;
    Prompts*& prompts_;
    QTabWidget* pages_;
    FrameLogModel* outModel_;
    FrameLogModel* inModel_;
    QPlainTextEdit* memoHeader_;
    QPlainTextEdit* memoDetalhamento_;
    QPlainTextEdit* memo1_;
    std::uint64_t headerRevision_ = 0;
    std::uint64_t countsRevision_ = 0;
    QTimer* timer_;
};

} // namespace velmora::gui
