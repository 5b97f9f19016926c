/*
 * Builds the general configuration dialog: a passwords tab, and a channels tab with an RS232 and
 * an RS485 group, each holding an address edit and protocol and speed lists. The constructor fills
 * the widgets from configDialogControls of the record's configuration. OK reads them back with
 * controls() and passes them to aplicaConfigGeral along with the record's modified flag. Closing
 * any other way applies nothing.
 */
#include "gui/app/frm_config_geral.h"

#include "core/workspace.h"
#include "gui/adapters/qt_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>

namespace velmora::gui {

namespace {

// Message numbers looked up in the language for the captions and labels.
constexpr int kMsgCaption = 309, kMsgRS232 = 310, kMsgAddress = 311, kMsgProtocol = 312,
              kMsgSpeed = 313, kMsgRS485 = 314, kMsgLevel = 432, kMsgChannels = 436,
              kMsgPasswords = 437;

// Lets an edit hold only what the core accepts while typing.
class CoreValidator : public QValidator {
public:
    // Validates with a core predicate that sees the whole text after conversion by fromQt.
    CoreValidator(bool (*accepted)(std::string_view), QObject* parent)
        : QValidator(parent), accepted_(accepted) {}
    // Only Acceptable or Invalid is returned, so a text the predicate refuses can never stand in
    // the edit, even on the way to one it accepts.
    State validate(QString& input, int&) const override {
        return accepted_(fromQt(input)) ? Acceptable : Invalid;
    }

private:
    bool (*accepted_)(std::string_view);
};

// The edit owns its validator as its Qt child, and the length caps the characters before the
// predicate is asked.
QLineEdit* edit(QWidget* parent, const char* name, bool (*accepted)(std::string_view), int length) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(length);
    e->setValidator(new CoreValidator(accepted, e));
    return e;
}

// Items are added in array order, so a combo's index is the item's position, which is what
// controls() and showControls exchange.
template <std::size_t N>
QComboBox* list(QWidget* parent, const char* name, const std::array<std::string_view, N>& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (const std::string_view item : items) {
        c->addItem(toQt(item));
    }
    return c;
}

} // namespace

TFrmConfigGeral::TFrmConfigGeral(Workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
    setObjectName(QStringLiteral("TFrmConfigGeral"));
    setModal(true);
    // Without arguments, the one-argument form of the language text is used.
    const auto t = [&ws](int n, const std::string& args = {}) {
        return toQt(args.empty() ? ws.language.text(n) : ws.language.text(n, args));
    };
    setWindowTitle(t(kMsgCaption));

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));

    auto* senhas = new QWidget(pages_);
    senhas->setObjectName(QStringLiteral("TabSenhas"));
    auto* senhasLayout = new QFormLayout(senhas);
    // Object names of the password edits, in the same order as senhas_.
    const char* names[] = {"MESenha1", "MESenha2", "MESenha3"};
    for (std::size_t i = 0; i < senhas_.size(); ++i) {
        senhas_[i] = edit(senhas, names[i], &project::passwordEditAccepted,
                          static_cast<int>(project::kPasswordCapacity));
        // The label's argument is the level number counting from 1.
        auto* label = new QLabel(t(kMsgLevel, std::to_string(i + 1)), senhas);
        label->setObjectName(QStringLiteral("LbSenha%1").arg(i + 1));
        senhasLayout->addRow(label, senhas_[i]);
    }
    pages_->addTab(senhas, t(kMsgPasswords));

    auto* canais = new QWidget(pages_);
    canais->setObjectName(QStringLiteral("TabCanais"));
    auto* canaisLayout = new QHBoxLayout(canais);
    // Creates one channel group and stores its widgets through the reference parameters into the
    // dialog's members, which controls() and showControls read later.
    const auto channel = [&](int caption, const char* box, QLineEdit*& address,
                             const char* addressName, QComboBox*& protocol,
                             const char* protocolName, QComboBox*& speed, const char* speedName) {
        auto* group = new QGroupBox(t(caption), canais);
        group->setObjectName(QString::fromLatin1(box));
        auto* form = new QFormLayout(group);
        address = edit(group, addressName, &project::addressEditAccepted,
                       static_cast<int>(project::kAddressDigits));
        protocol = list(group, protocolName, project::kProtocolItems);
        speed = list(group, speedName, project::kSpeedItems);
        form->addRow(t(kMsgAddress), address);
        form->addRow(t(kMsgProtocol), protocol);
        form->addRow(t(kMsgSpeed), speed);
        canaisLayout->addWidget(group);
    };
    channel(kMsgRS232, "GBRS232", endRS232_, "MeEnd_RS232", protRS232_, "CBPROT_RS232", baudRS232_,
            "CBBR_RS232");
    channel(kMsgRS485, "GBRS485", endRS485_, "MEEnd_RS485", protRS485_, "CBProt_RS485", baudRS485_,
            "CBBR_RS485");
    pages_->addTab(canais, t(kMsgChannels));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* okButton = buttons->addButton(QDialogButtonBox::Ok);
    okButton->setObjectName(QStringLiteral("BtnOk"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &TFrmConfigGeral::ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);

    // Runs last, once every edit and list exists.
    showControls(project::configDialogControls(ws_.project.record.config));
}

// Reads the widgets as they stand; the lists give indexes, not texts.
project::ConfigDialogControls TFrmConfigGeral::controls() const {
    project::ConfigDialogControls c;
    for (std::size_t i = 0; i < senhas_.size(); ++i) {
        c.senhas[i] = fromQt(senhas_[i]->text());
    }
    c.enderecoRS232 = fromQt(endRS232_->text());
    c.enderecoRS485 = fromQt(endRS485_->text());
    c.protocoloRS232 = protRS232_->currentIndex();
    c.protocoloRS485 = protRS485_->currentIndex();
    c.baudRS232 = baudRS232_->currentIndex();
    c.baudRS485 = baudRS485_->currentIndex();
    return c;
}

void TFrmConfigGeral::showControls(const project::ConfigDialogControls& c) {
    for (std::size_t i = 0; i < senhas_.size(); ++i) {
        senhas_[i]->setText(toQt(c.senhas[i]));
    }
    endRS232_->setText(toQt(c.enderecoRS232));
    endRS485_->setText(toQt(c.enderecoRS485));
    protRS232_->setCurrentIndex(c.protocoloRS232);
    protRS485_->setCurrentIndex(c.protocoloRS485);
    baudRS232_->setCurrentIndex(c.baudRS232);
    baudRS485_->setCurrentIndex(c.baudRS485);
}

// Applies the read controls, then accepts and closes the dialog.
void TFrmConfigGeral::ok() {
    project::TProjeto& record = ws_.project.record;
    project::aplicaConfigGeral(record.config, record.modified, controls());
    accept();
}

// Runs the dialog modally and ignores its result, since OK has already applied the settings.
void showConfigGeral(Workspace& ws, QWidget* parent) {
    TFrmConfigGeral dialog(ws, parent);
    dialog.exec();
}

} // namespace velmora::gui
