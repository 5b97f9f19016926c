#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace velmora::gui {

// The instruction-list window `TFrmListadeInstrucao`. It holds the hidden memo `MemoException`,
// where the texts of unexpected errors are kept, and `MemoHexa`, the code a download sent.
class TFrmListadeInstrucao : public QWidget {
    Q_OBJECT
public:
    explicit TFrmListadeInstrucao(QWidget* parent = nullptr);

    void appendException(const QString& text);
    QPlainTextEdit* memoException() const { return memoException_; }
    // MemoHexa: a line of hex pairs per code line a download sends.
    QPlainTextEdit* memoHexa() const { return memoHexa_; }

private:
    QPlainTextEdit* memoException_;
    QPlainTextEdit* memoHexa_;
};

} // namespace velmora::gui
