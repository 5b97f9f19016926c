/*
 * A separate top-level window with two read-only text boxes stacked vertically: the exception
 * memo, created hidden and only appended to, and the hex memo below it, which is filled through
 * memoHexa().
 */
#include "gui/app/instruction_list_window.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velmora::gui {

// Qt::Window makes this a top-level window even though it has a parent.
TFrmListadeInstrucao::TFrmListadeInstrucao(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TFrmListadeInstrucao"));
    auto* layout = new QVBoxLayout(this);
    memoException_ = new QPlainTextEdit(this);
    memoException_->setObjectName(QStringLiteral("MemoException"));
    memoException_->setReadOnly(true);
    memoException_->hide();
    layout->addWidget(memoException_);
    memoHexa_ = new QPlainTextEdit(this);
    memoHexa_->setObjectName(QStringLiteral("MemoHexa"));
    memoHexa_->setReadOnly(true);
    layout->addWidget(memoHexa_);
}

void TFrmListadeInstrucao::appendException(const QString& text) {
    memoException_->appendPlainText(text);
}

} // namespace velmora::gui
