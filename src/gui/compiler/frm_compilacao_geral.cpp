/*
 * Shows compile warnings or diagnostics in a modal list. setWarnings and setDiagnostics clear the
 * list and the blocking flag, add each line, then call finish. addLine paints a blocking line red
 * and sets blocking_. finish hides and disables "Continuar" once any line blocks.
 * compileWarningWindow wraps the window in a callback that returns true only when the user
 * accepts.
 */
#include "gui/compiler/frm_compilacao_geral.h"

#include "gui/adapters/qt_text.h"

#include <QBrush>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::gui {

TFrmCompilacaoGeral::TFrmCompilacaoGeral(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFrmCompilacaoGeral"));
    setWindowTitle(toQt("Avisos de compila\xE7\xE3o"));
    setModal(true);
    resize(560, 320);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBoxCompilacaoGeral"));
    layout->addWidget(list_);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Close, this);
    goOn_ = buttons_->button(QDialogButtonBox::Ok);
    goOn_->setObjectName(QStringLiteral("BtnContinuar"));
    buttons_->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("BtnFechar"));
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, [this] {
        // Accepting is refused while any line blocks, as a second guard beside the hidden button.
        if (canGoOn()) {
            accept();
        }
    });
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TFrmCompilacaoGeral::addLine(const QString& text, bool blocking) {
    auto* item = new QListWidgetItem(text, list_);
    if (blocking) {
        item->setForeground(QBrush(Qt::red));
        // One blocking line is enough; only setWarnings and setDiagnostics reset the flag.
        blocking_ = true;
    }
}

void TFrmCompilacaoGeral::finish() {
    goOn_->setEnabled(canGoOn());
    goOn_->setVisible(canGoOn());
}

void TFrmCompilacaoGeral::setWarnings(const std::vector<compiler::ConsistencyWarning>& warnings,
                                      const Language& language) {
    list_->clear();
    // Resetting the flag keeps an earlier list's blocking line from blocking a new one.
    blocking_ = false;
    for (const auto& w : warnings) {
        addLine(toQt(compiler::warningText(w, language)), w.blocking);
    }
    finish();
}

void TFrmCompilacaoGeral::setDiagnostics(const compiler::ProgramCompile& result,
                                         const Language& language) {
    list_->clear();
    blocking_ = false;
    for (const auto& d : result.diagnostics) {
        addLine(toQt(compiler::diagnosticText(d, language)), d.blocking);
    }
    finish();
}

bool TFrmCompilacaoGeral::canGoOn() const {
    return !blocking_;
}

compiler::WarningWindow compileWarningWindow(QWidget* parent, const Language& language) {
    // language is captured by reference, so it must outlive the returned callback.
    return [parent, &language](const std::vector<compiler::ConsistencyWarning>& warnings) {
        TFrmCompilacaoGeral window(parent);
        window.setWarnings(warnings, language);
        // Close or closing the window rejects, which returns false. An empty warning list leaves
        // OK available.
        return window.exec() == QDialog::Accepted;
    };
}

} // namespace velmora::gui
