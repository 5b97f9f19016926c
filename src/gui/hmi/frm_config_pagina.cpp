/*
 * Shows the core's page dialog for one PageDialogRequest. openPageDialog gives the starting number
 * and level and whether the level and address rows are shown or enabled, and pageDialogOk checks
 * the typed values against the project's HMI, symbols and operand limits. The controls start from
 * the request; OK copies them into a copy of the request and either accepts or shows the core's
 * message and moves the focus to the control it names. Captions are set at construction and again
 * on every show.
 */
#include "gui/hmi/frm_config_pagina.h"

#include "core/lang/message_args.h"
#include "core/seams/prompts.h"
#include "core/text/strings.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmora::gui {

namespace {

// Message numbers of the OK and Cancel captions, looked up in the workspace language.
constexpr int kMsgOk = 7, kMsgCancel = 8;

// Each label is named so it can be found by object name; its text comes later from setCaptions().
QLabel* label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TFrmConfigPagina::TFrmConfigPagina(Workspace& ws, Prompts& prompts,
                                   const hmi::PageDialogRequest& request, QWidget* parent)
    : QDialog(parent), ws_(ws), prompts_(prompts), request_(request) {
    setObjectName(QStringLiteral("TFrmConfigPagina"));
    setModal(true);
    // The view is computed once here for the starting values and visibility; setCaptions() calls
    // openPageDialog again only to get the address label.
    const hmi::PageDialogView view = hmi::openPageDialog(request);

    nome_ = new QLineEdit(toQt(request.nome), this);
    nome_->setObjectName(QStringLiteral("EditNome"));
    descricao_ = new QLineEdit(toQt(request.descricao), this);
    descricao_->setObjectName(QStringLiteral("EditDescricao"));
    numero_ = new QSpinBox(this);
    numero_->setObjectName(QStringLiteral("SpinEditNumero"));
    numero_->setRange(hmi::kPageNumberMin, hmi::kPageNumberMax);
    numero_->setValue(view.numero);
    nivel_ = new QComboBox(this);
    nivel_->setObjectName(QStringLiteral("CbNivel"));
    // One empty entry per password level; setCaptions() later writes "no password" into entry 0
    // and the level number into each other entry.
    for (int i = 0; i < hmi::kPasswordLevelCount; ++i) {
        nivel_->addItem(QString());
    }
    nivel_->setCurrentIndex(view.nivel);
    nivel_->setEnabled(view.levelEnabled);
    endereco_ = new QLineEdit(toQt(request.endereco), this);
    endereco_->setObjectName(QStringLiteral("EditEndereco"));
    endereco_->setMaxLength(static_cast<int>(hmi::kAddressCapacity));
    // Typed text turns to upper case, as in the field dialog.
    connect(endereco_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so the position from before the change is put back.
        const int cursor = endereco_->cursorPosition();
        endereco_->setText(toQt(text::toUpperAscii(fromQt(text))));
        endereco_->setCursorPosition(cursor);
    });

    labelNome_ = label(this, "LabelNome");
    labelDescricao_ = label(this, "LabelDescricao");
    labelNumero_ = label(this, "LabelNumero");
    labelNivel_ = label(this, "LabelNivel");
    labelEndereco_ = label(this, "LabelEndereco");

    auto* form = new QFormLayout;
    form->addRow(labelNome_, nome_);
    form->addRow(labelDescricao_, descricao_);
    form->addRow(labelNumero_, numero_);
    form->addRow(labelNivel_, nivel_);
    form->addRow(labelEndereco_, endereco_);
    labelNivel_->setVisible(view.levelVisible);
    nivel_->setVisible(view.levelVisible);
    labelEndereco_->setVisible(view.addressVisible);
    endereco_->setVisible(view.addressVisible);

    okButton_ = new QPushButton(this);
    okButton_->setObjectName(QStringLiteral("BitBtnOK"));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("BitBtn2"));
    connect(okButton_, &QPushButton::clicked, this, &TFrmConfigPagina::ok);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setCaptions();
    // The width is fixed and the height follows the layout's size hint.
    resize(360, sizeHint().height());
    nome_->setFocus();
}

void TFrmConfigPagina::setCaptions() {
    // args fills the message's placeholder; for example, level 2 is passed as the string "2".
    const auto t = [this](int n, std::string_view args = {}) {
        return toQt(ws_.language.text(n, args));
    };
    setWindowTitle(t(hmi::kMsgPageCaption));
    labelNome_->setText(t(hmi::kMsgPageName));
    labelDescricao_->setText(t(hmi::kMsgPageDescription));
    labelNumero_->setText(t(hmi::kMsgPageNumber));
    labelNivel_->setText(t(hmi::kMsgPageLevel));
    labelEndereco_->setText(t(hmi::openPageDialog(request_).addressLabel));
    nivel_->setItemText(0, t(hmi::kMsgNoPassword));
    for (int level = 1; level < hmi::kPasswordLevelCount; ++level) {
        nivel_->setItemText(level, t(msg::kPasswordLevel, std::to_string(level)));
    }
    okButton_->setText(t(kMsgOk));
    cancelButton_->setText(t(kMsgCancel));
}

void TFrmConfigPagina::showEvent(QShowEvent* event) {
    setCaptions();
    nome_->setFocus();
    nome_->selectAll();
    QDialog::showEvent(event);
}

void TFrmConfigPagina::ok() {
    // Starting from a copy of the request keeps any part of the request that the dialog has no
    // control for.
    hmi::PageDialogRequest typed = request_;
    typed.nome = fromQt(nome_->text());
    typed.descricao = fromQt(descricao_->text());
    typed.numero = numero_->value();
    typed.nivel = nivel_->currentIndex();
    typed.endereco = fromQt(endereco_->text());
    const hmi::PageDialogOk r =
        hmi::pageDialogOk(typed, ws_.project.hmi, ws_.project.symbols, ws_.operands.limits);
    if (!r.accepted) {
        // After the error, the focus goes to the control the core names; None leaves the focus
        // where it is.
        prompts_.error(ws_.language.text(r.message));
        switch (r.focus) {
        case hmi::PageDialogFocus::Name:
            nome_->setFocus();
            break;
        case hmi::PageDialogFocus::Description:
            descricao_->setFocus();
            break;
        case hmi::PageDialogFocus::Number:
            numero_->setFocus();
            break;
        case hmi::PageDialogFocus::Address:
            endereco_->setFocus();
            break;
        case hmi::PageDialogFocus::None:
            break;
        }
        return;
    }
    result_ = r.accepted;
    accept();
}

} // namespace velmora::gui
