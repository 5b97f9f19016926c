/*
 * Drives the general configuration dialog opened by the miGerais action: a project is built and
 * saved by the core, then loaded through the window, and the dialog is handled from timer
 * callbacks because triggering the action blocks in the dialog's modal loop. onDialog arms a
 * handler and a zero-delay poll; poll looks for the visible dialog every 20 ms, up to 200 tries,
 * runs the handler once and rejects the dialog if it is still open. After the dialog closes, the
 * tests check that the handler ran and read the workspace record, its modified flag and, after a
 * save, the lines of the project file.
 */
#include "core/project/home.h"
#include "core/project/project_commands.h"
#include "core/project/project_file.h"
#include "core/text/line_file.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/frm_config_geral.h"
#include "gui/app/main_window.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace velmora;
using namespace velmora::gui;

namespace fs = std::filesystem;

// Each test function gets a fresh main window over the same temporary home folder.
class ConfigGeralTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    test::ScriptedPrompts prompts_;
    test::ScriptedFileDialogs files_;
    std::unique_ptr<MainWindow> window_;
    // The handler waiting for the dialog; it is emptied when taken, so it runs at most once.
    std::function<void(TFrmConfigGeral*)> pending_;
    // Set when the handler has run; each test checks it after the action returns, so a dialog that
    // never appeared fails the test.
    bool handled_ = false;
    // Bounds the polling: 200 tries about 20 ms apart, roughly four seconds.
    int pollsLeft_ = 0;

    Workspace& ws() { return window_->workspace(); }
    fs::path home() const { return home_.path().toStdString(); }

    // A project written by the core and opened through the window.
    fs::path openProject(const std::string& name) {
        // The project goes in home/projetos, which may not exist yet; create_directories below
        // makes it.
        project::NewProjectData data{name, home() / "projetos", "", "ZT640"};
        project::Project created = project::novoProjetoDe(data);
        // Program 1 of the new record is passed as the edited program, so the file holds it
        // unchanged.
        ladder::TPrograma edited = created.record.program(1);
        const fs::path path = created.record.filePath();
        fs::create_directories(path.parent_path());
        const auto saved = project::SalvaProjeto(path, created, edited);
        // An empty path marks a failed save; the callers check for it.
        if (!saved.ok) {
            return {};
        }
        // The file is loaded through the window's project command so that the window's state
        // changes as it does for a user's open.
        window_->runProjectCommand(
            [&path](project::ProjectEnv& env) { return project::CarregaNoWorkspace(env, path); });
        return path;
    }
    // Must be called before the action is triggered, since the trigger does not return until the
    // dialog closes; the zero-delay shot then fires inside that modal loop.
    void onDialog(std::function<void(TFrmConfigGeral*)> handle) {
        handled_ = false;
        pending_ = std::move(handle);
        pollsLeft_ = 200;
        QTimer::singleShot(0, this, &ConfigGeralTest::poll);
    }
    void poll() {
        auto* dialog = qobject_cast<TFrmConfigGeral*>(QApplication::activeModalWidget());
        // A poll with no handler pending does nothing, so a stale timer cannot act on a later
        // dialog.
        if (dialog != nullptr && dialog->isVisible() && pending_) {
            handled_ = true;
            // The handler is taken out and cleared before it runs, so no later poll can call it a
            // second time.
            auto handle = std::move(pending_);
            pending_ = nullptr;
            handle(dialog);
            // QCOMPARE and QVERIFY return from the handler on failure and leave the dialog open;
            // rejecting it lets the action's call return.
            if (dialog->isVisible()) { // a failed check returned early: do not hang
                dialog->reject();
            }
        } else if (pending_ && --pollsLeft_ > 0) {
            QTimer::singleShot(20, this, &ConfigGeralTest::poll);
        }
    }
    // Looks up a dialog child by object name; a missing child ends the run with qFatal rather than
    // a null dereference inside the handler.
    template <typename W> static W* child(QWidget* dialog, const char* name) {
        W* w = dialog->findChild<W*>(name);
        if (w == nullptr) {
            qFatal("missing %s", name);
        }
        return w;
    }

private slots:
    void init() {
        QVERIFY(home_.isValid());
        // The home folder must be prepared before the window is built on it.
        QVERIFY(prepareHomeFolder(HomeFolder{home()}, VELMORA_DATA_DIR).problems.empty());
        window_ = std::make_unique<MainWindow>(StartupOptions{home(), {}, &prompts_, {}});
        window_->useFileDialogs(files_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() {
        // The window is destroyed before the recorded boxes are emptied.
        window_.reset();
        prompts_.shown.clear();
    }

    void miGeraisIsForAnOpenProjectOnly() {
        // The action stays disabled until a project is open.
        QVERIFY(!window_->findChild<QAction*>("miGerais")->isEnabled());
        QVERIFY(!openProject("obra").empty());
        QVERIFY(window_->findChild<QAction*>("miGerais")->isEnabled());
    }

    void okStoresTheControlsInTheRecordAndTheFile() {
        const fs::path path = openProject("canais");
        QVERIFY(!path.empty());
        // A project that has just been loaded starts unmodified, so the flag checked later can
        // only come from the dialog.
        QVERIFY(!ws().project.record.modified);
        onDialog([this](TFrmConfigGeral* d) {
            QCOMPARE(d->windowTitle(), toQt(ws().language.text(309)));
            auto* pages = child<QTabWidget>(d, "PageControl1");
            QCOMPARE(pages->count(), 2);
            QCOMPARE(pages->tabText(0), toQt(ws().language.text(437)));
            QCOMPARE(pages->tabText(1), toQt(ws().language.text(436)));
            QCOMPARE(child<QLabel>(d, "LbSenha2")->text(), toQt(ws().language.text(432, "2")));
            // The record as it stands.
            QCOMPARE(child<QLineEdit>(d, "MESenha1")->text(), QString("5182"));
            QCOMPARE(child<QLineEdit>(d, "MeEnd_RS232")->text(), QString("01"));
            QCOMPARE(child<QComboBox>(d, "CBPROT_RS232")->currentText(), QString("Tarnet"));
            QCOMPARE(child<QComboBox>(d, "CBProt_RS485")->currentText(), QString("ModBus"));
            QCOMPARE(child<QComboBox>(d, "CBBR_RS232")->currentText(), QString("115.200"));
            QCOMPARE(child<QComboBox>(d, "CBBR_RS485")->currentText(), QString("19.200"));
            QCOMPARE(child<QComboBox>(d, "CBBR_RS485")->count(), 8);

            // Typed values: letters and a fifth digit are not taken.
            auto* senha3 = child<QLineEdit>(d, "MESenha3");
            // Cleared first so the typed keys replace the text: from 12a345 the letter is refused
            // and the fifth digit does not fit, leaving 1234.
            senha3->clear();
            QTest::keyClicks(senha3, "12a345");
            QCOMPARE(senha3->text(), QString("1234"));
            auto* end485 = child<QLineEdit>(d, "MEEnd_RS485");
            // From 7x12 the x is refused and only two digits fit, leaving 71.
            end485->clear();
            QTest::keyClicks(end485, "7x12");
            QCOMPARE(end485->text(), QString("71"));
            // The stored numbers are the index plus one: index 6 is stored as baud 7, and index 1
            // as protocol 2.
            child<QComboBox>(d, "CBBR_RS485")->setCurrentIndex(6);
            child<QComboBox>(d, "CBPROT_RS232")->setCurrentIndex(1);
            QTest::mouseClick(child<QPushButton>(d, "BtnOk"), Qt::LeftButton);
        });
        window_->findChild<QAction*>("miGerais")->trigger();
        QVERIFY(handled_);
        const project::ConfigGeral& c = ws().project.record.config;
        QCOMPARE(c.senhas[2], std::string("1234"));
        QCOMPARE(int(c.enderecoRS485), 71);
        QCOMPARE(int(c.baudRS485), 7);
        QCOMPARE(int(c.protocoloRS232), 2);
        QVERIFY(ws().project.record.modified);

        // Saving clears the modified flag; the file is then read back and its plain text lines
        // must contain each expected line exactly.
        window_->findChild<QAction*>("miSalvar")->trigger();
        QVERIFY(!ws().project.record.modified);
        const auto bytes = text::readFileBytes(path);
        QVERIFY(bytes.has_value());
        const auto lines = project::plainProjectText(*bytes);
        for (const char* expected : {"BAUDRATE_RS485 = 7", "ENDERECO CLP_RS485 = 71",
                                     "TIPO PROTOCOLO_RS232 = 2", "SENHA 3 = 1234"}) {
            // On failure the message names the line that was not found.
            QVERIFY2(std::find(lines.begin(), lines.end(), expected) != lines.end(), expected);
        }
    }

    void okWithoutChangesAndEscapeLeaveTheProjectUnmarked() {
        QVERIFY(!openProject("igual").empty());
        const project::ConfigGeral before = ws().project.record.config;
        // OK with nothing changed must neither mark the project nor alter the configuration.
        onDialog([](TFrmConfigGeral* d) {
            QTest::mouseClick(child<QPushButton>(d, "BtnOk"), Qt::LeftButton);
        });
        window_->findChild<QAction*>("miGerais")->trigger();
        QVERIFY(handled_);
        QVERIFY(!ws().project.record.modified);
        QVERIFY(ws().project.record.config == before);

        onDialog([](TFrmConfigGeral* d) {
            // setText goes around the key filtering; Escape must then discard the change.
            child<QLineEdit>(d, "MESenha1")->setText("9");
            QTest::keyClick(d, Qt::Key_Escape);
        });
        window_->findChild<QAction*>("miGerais")->trigger();
        QVERIFY(handled_);
        QVERIFY(!ws().project.record.modified);
        QVERIFY(ws().project.record.config == before);
    }
};

QTEST_MAIN(ConfigGeralTest)
#include "config_geral_test.moc"
