/*
 * Builds and runs the new-project dialog: a data page with name, author and model, and a location
 * page with a folder tree over the file system. The constructor lays out both pages, creates and
 * selects the default projects folder, and leaves the name empty and focused. While the user
 * types, the event filter refuses characters the core rejects for project names. OK passes the
 * name and folder to project::newProjectOk and answers its verdict with a message, a replace
 * question or acceptance. Only an accepted OK fills result_, which showNewProjectDialog returns
 * after the modal loop.
 */
#include "gui/app/frm_dados_projeto.h"

#include "core/workspace.h"
#include "gui/adapters/qt_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <system_error>

namespace velmora::gui {

namespace {

// Message numbers in the workspace's language table, read through t() or ws_.language.text.
constexpr int kMsgCaption = 2, kMsgData = 3, kMsgLocation = 4, kMsgName = 5, kMsgAuthor = 6,
              kMsgOk = 7, kMsgCancel = 8, kMsgFolder = 9, kMsgReplace = 10,
              kMsgInvalidCharacter = 274, kMsgEnterName = 458;

// Wraps one widget in a titled group box with its own vertical layout; the box is parented to
// `parent`, so Qt deletes it with the page.
QGroupBox* group(QWidget* parent, const QString& title, QWidget* content) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

} // namespace

TFrmDadosProjeto::TFrmDadosProjeto(Workspace& ws, Prompts& prompts,
                                   const project::NewProjectDialogMode& mode, QWidget* parent)
    : QDialog(parent), ws_(ws), prompts_(prompts) {
    setObjectName(QStringLiteral("TFrmDadosProjeto"));
    setModal(true);
    // Looks up a message in the current language and converts it to a QString; the lambda is only
    // used inside the constructor.
    const auto t = [&ws](int n) { return toQt(ws.language.text(n)); };
    setWindowTitle(t(kMsgCaption));

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));

    auto* dados = new QWidget(pages_);
    dados->setObjectName(QStringLiteral("TabDados"));
    auto* dadosLayout = new QVBoxLayout(dados);
    nome_ = new QLineEdit(dados);
    nome_->setObjectName(QStringLiteral("EditNome"));
    // The line edit caps the length at the core's record capacity, so a typed or pasted name never
    // holds more characters than the project record can store.
    nome_->setMaxLength(static_cast<int>(project::kProjectNameCapacity));
    nome_->setToolTip(toQt("Nome pelo qual o projeto ser\xE1 salvo"));
    // Key presses on the name reach eventFilter before the line edit does, so refused characters
    // can be dropped one at a time.
    nome_->installEventFilter(this);
    dadosLayout->addWidget(group(dados, t(kMsgName), nome_));
    autor_ = new QLineEdit(dados);
    autor_->setObjectName(QStringLiteral("EditAutor"));
    autor_->setMaxLength(static_cast<int>(project::kAuthorCapacity));
    dadosLayout->addWidget(group(dados, t(kMsgAuthor), autor_));
    modelo_ = new QComboBox(dados);
    modelo_->setObjectName(QStringLiteral("CBModelo"));
    for (const std::string_view item : project::kModelItems) {
        // Each item keeps its visible text and, as item data, the key from project::modelKey; ok()
        // stores that key, not the text.
        modelo_->addItem(toQt(item), toQt(project::modelKey(item)));
    }
    // A fixed model from the mode is preselected, and the combo is disabled further down so it
    // cannot be changed; otherwise the preset item is selected and stays editable.
    const std::string preset =
        mode.fixedModel ? *mode.fixedModel : std::string(project::kPresetModelItem);
    // Items are matched with project::sameModel rather than plain equality. The loop does not stop
    // at a match, so the last matching item wins; with no match the combo keeps the first item it
    // was given.
    for (int i = 0; i < modelo_->count(); ++i) {
        if (project::sameModel(fromQt(modelo_->itemText(i)), preset)) {
            modelo_->setCurrentIndex(i);
        }
    }
    modelo_->setEnabled(!mode.fixedModel);
    dadosLayout->addWidget(modelo_);
    dadosLayout->addStretch();
    pages_->addTab(dados, t(kMsgData));

    auto* local = new QWidget(pages_);
    local->setObjectName(QStringLiteral("TabLocalizacao"));
    auto* localLayout = new QVBoxLayout(local);
    // The model is parented to the dialog and lists directories only, without "." and "..".
    // setRootPath makes it watch the file system from its root.
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QStringLiteral("/"));
    pastas_ = new QTreeView(local);
    pastas_->setObjectName(QStringLiteral("DirectoryListBox1"));
    pastas_->setModel(model_);
    // Column 0 holds the name; the other columns are hidden, so the tree shows folder names alone.
    for (int c = 1; c < model_->columnCount(); ++c) {
        pastas_->hideColumn(c);
    }
    pastas_->header()->hide();
    pastas_->setToolTip(toQt("Diret\xF3rio onde os arquivos do projeto ser\xE3o salvos"));
    localLayout->addWidget(group(local, t(kMsgFolder), pastas_));
    pages_->addTab(local, t(kMsgLocation));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* okButton = buttons->addButton(t(kMsgOk), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("BtnOk"));
    okButton->setDefault(true);
    QPushButton* cancel = buttons->addButton(t(kMsgCancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnCancelar"));
    connect(okButton, &QPushButton::clicked, this, &TFrmDadosProjeto::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
    resize(460, 380);

    // Activation: the default projects folder (created when missing) selected, the data page,
    // the name empty and focused.
    std::error_code ec;
    // The error-code overload keeps a failed creation from throwing. If the folder still does not
    // exist, selectFolder finds no index, and selectedFolder falls back to the projects folder.
    std::filesystem::create_directories(ws_.home.projects(), ec);
    selectFolder(ws_.home.projects());
    pages_->setCurrentIndex(0);
    nome_->clear();
    nome_->setFocus();
}

// An invalid index (no selection, or a folder the model could not resolve) yields the default
// projects folder, so ok() always has a folder to check.
std::filesystem::path TFrmDadosProjeto::selectedFolder() const {
    const QModelIndex index = pastas_->currentIndex();
    if (!index.isValid()) {
        return ws_.home.projects();
    }
    return std::filesystem::path(model_->filePath(index).toStdString());
}

void TFrmDadosProjeto::selectFolder(const std::filesystem::path& folder) {
    // For a path the model does not know, the index is invalid and the tree is left with no
    // current item.
    const QModelIndex index = model_->index(QString::fromStdString(folder.string()));
    pastas_->setCurrentIndex(index);
    pastas_->scrollTo(index);
}

// Only key presses on the name box are inspected; every other event goes to the base filter
// unchanged.
bool TFrmDadosProjeto::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nome_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Keys that type nothing (arrows, Home ...) and shortcuts pass; typed characters
        // must be accepted one by one.
        if (typed.size() == 1 && typed[0].isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            (typed[0].unicode() > 127 ||
             !project::projectNameKeyAccepted(static_cast<char>(typed[0].unicode())))) {
            // Characters above 127 are refused without asking the core; the others are passed as a
            // single char to projectNameKeyAccepted. Returning true consumes the key, so for
            // example typing "é" shows the error and leaves the text as it was.
            prompts_.error(ws_.language.text(kMsgInvalidCharacter));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The key filter only sees typed characters, so pasted text is checked again here, by
// project::newProjectOk, together with the chosen folder.
void TFrmDadosProjeto::ok() {
    const std::string name = fromQt(nome_->text());
    const std::filesystem::path folder = selectedFolder();
    switch (project::newProjectOk(name, folder)) {
    // Each refusal returns with the dialog still open and the focus back in the name box.
    case project::NewProjectOk::RefuseEmpty:
        prompts_.information(ws_.language.text(kMsgEnterName));
        nome_->setFocus();
        return;
    case project::NewProjectOk::RefuseInvalid:
        prompts_.error(ws_.language.text(kMsgInvalidCharacter));
        nome_->setFocus();
        return;
    // On a "no", the data page is brought back because OK may have been pressed while the location
    // page was showing.
    case project::NewProjectOk::AskReplace:
        if (!prompts_.confirm(ws_.language.text(kMsgReplace))) {
            pages_->setCurrentIndex(0);
            nome_->setFocus();
            return;
        }
        break;
    case project::NewProjectOk::Accept:
        break;
    }
    // The folder is created only after every check and any replace answer have passed.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec); // a failure shows when the project is saved
    const QVariant key = modelo_->currentData();
    // result_ is set just before accept(), so result() has a value whenever exec() returns
    // Accepted.
    result_ = project::NewProjectData{name, folder, fromQt(autor_->text()), fromQt(key.toString())};
    accept();
}

std::optional<project::NewProjectData>
showNewProjectDialog(Workspace& ws, Prompts& prompts, const project::NewProjectDialogMode& mode,
                     QWidget* parent) {
    // The dialog lives on the stack for this call. A reject, Cancel or a window close ends exec
    // without Accepted and gives nullopt.
    TFrmDadosProjeto dialog(ws, prompts, mode, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.result();
}

} // namespace velmora::gui
