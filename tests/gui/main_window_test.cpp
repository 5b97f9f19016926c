/*
 * Checks the main window on its own, with no link: its named components and four notebook pages,
 * captions taken from a language table in the home folder or a failure text when the table is
 * missing, a settings file that sets the display marks, the keep button and the recent entries and
 * is written back on close, a non-ASCII path in the recent list and in a start-up warning, the
 * 1252 conversion of typed characters, the about splash, and the reporting of an exception thrown
 * in an event handler. Each test opens a fresh window on the same temporary home, and cleanup
 * removes the language table and the recorded boxes so nothing one test writes reaches the next. A
 * hand-written main creates the VelmoraApplication that the error test casts the application
 * instance to.
 */
#include "core/lang/captions.h"
#include "core/project/settings.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/application.h"
#include "gui/app/instruction_list_window.h"
#include "gui/app/main_window.h"
#include "gui/app/splash.h"
#include "gui/ladder/ladder_page.h"
#include "support/scripted_prompts.h"
#include "velmora/version.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

using namespace velmora;
using namespace velmora::gui;

namespace {

// An object whose event handler fails, as a command handler with a fault would.
class FaultyObject : public QObject {
public:
    // A user event throws; every other event goes to the base handler.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            throw std::runtime_error("falha simulada");
        }
        return QObject::event(e);
    }
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    // Records the boxes raised while the window starts, such as the missing language table.
    test::ScriptedPrompts startupPrompts_;
    std::unique_ptr<MainWindow> window_;

    void open() {
        window_ = std::make_unique<MainWindow>(
            StartupOptions{home_.path().toStdString(), {}, &startupPrompts_, {}});
        window_->show();
    }

private slots:
    void init() { open(); }
    void cleanup() {
        window_.reset();
        // The language table is removed, so only a test that writes one sees captions from it.
        QFile::remove(home_.filePath("ConfigIdiomas.txt"));
        startupPrompts_.shown.clear();
    }

    void hasTheNamedComponentsAndBothPages() {
        QVERIFY(window_->findChild<QToolButton*>("TbCompila"));
        QVERIFY(window_->findChild<QAction*>("TbCompila"));
        QVERIFY(window_->findChild<QMenu*>("miProjeto"));
        auto* notebook = window_->findChild<QStackedWidget*>("NotebookPrincipal");
        QVERIFY(notebook);
        // Four pages, addressed by the window's page constants as indexes into the notebook.
        QCOMPARE(notebook->count(), 4);
        QCOMPARE(notebook->widget(MainWindow::LadderPage)->objectName(), QString("PaginaLadder"));
        QCOMPARE(notebook->widget(MainWindow::HmiPage)->objectName(), QString("PaginaIHM"));
        QVERIFY(window_->findChild<QPlainTextEdit*>("MemoLI"));
    }

    void everyCaptionedComponentExists() {
        // Each component the caption table names is present in the window.
        for (const auto& e : mainWindowCaptions()) {
            const QString name = QString::fromLatin1(e.component.data(), e.component.size());
            QVERIFY2(!window_->findChildren<QObject*>(name).isEmpty(), qPrintable(name));
        }
    }

    void startsWithNoProject() {
        QCOMPARE(window_->windowTitle(), QString("Velmora"));
        QCOMPARE(window_->currentPage(), MainWindow::StartPage);
        QVERIFY(!window_->findChild<QAction*>("TbCompila")->isEnabled());
        QVERIFY(window_->findChild<QAction*>("miSair")->isEnabled());
        QVERIFY(!window_->findChild<QMenu*>("miCLP")->menuAction()->isVisible());
    }

    // The home folder holds no language table here, so start-up shows one box and each caption
    // becomes " [n ] com Falha" with its caption number, 12 for the project menu and 133 for the
    // compile tooltip.
    void withoutALanguageTableCaptionsShowTheFailureText() {
        QCOMPARE(startupPrompts_.shown.size(), size_t(1));
        QCOMPARE(startupPrompts_.shown[0].text,
                 std::string("Falha na abertura do arquivo de Idiomas"));
        QCOMPARE(window_->findChild<QMenu*>("miProjeto")->title(), QString(" [12 ] com Falha"));
        QCOMPARE(window_->findChild<QAction*>("TbCompila")->toolTip(),
                 QString(" [133 ] com Falha"));
    }

    void captionsComeFromTheStartupFolderTable() {
        window_.reset();
        QFile file(home_.filePath("ConfigIdiomas.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ID;Local;Portugu\xEAs;\r\n");
        // A header row and then rows 1 to 200 holding "Texto n", so caption n reads "Texto n".
        for (int n = 1; n <= 200; ++n) {
            file.write(QByteArray::number(n) + ";x;Texto " + QByteArray::number(n) + ";\r\n");
        }
        file.write("12;x;&Projeto;\r\n"); // a row past the table: never looked up
        file.close();
        startupPrompts_.shown.clear();
        open();
        QVERIFY(startupPrompts_.shown.empty());
        QCOMPARE(window_->findChild<QMenu*>("miProjeto")->title(), QString("Texto 12"));
        QCOMPARE(window_->findChild<QAction*>("TbCompila")->toolTip(), QString("Texto 133"));
    }

    void settingsDriveTheMarksTheKeepButtonAndTheRecentEntries() {
        window_.reset();
        const QString project = home_.filePath("obra.vlp");
        QFile(project).open(QIODevice::WriteOnly);
        QFile settings(home_.filePath("configvlm.cfg"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // "MODO EXIBICAO = S" sets symbol display, "MANTER LADDER = TRUE" checks the keep button
        // and "PROJETO 01" fills the first recent entry, whose file must exist.
        settings.write("\r\nMODO EXIBICAO = S\r\nMANTER LADDER = TRUE\r\nPROJETO 01 = " +
                       project.toUtf8() + "\r\n");
        settings.close();
        open();
        QVERIFY(window_->findChild<QAction*>("miExibeSimbolo")->isChecked());
        QVERIFY(!window_->findChild<QAction*>("miExibeEndereco")->isChecked());
        QVERIFY(window_->findChild<QAction*>("TbMantendo")->isChecked());
        QAction* recent = window_->findChild<QAction*>("miRecente1");
        QVERIFY(recent->isVisible());
        QCOMPARE(recent->data().toString(), project);
        QVERIFY(!window_->findChild<QAction*>("miRecente2")->isVisible());

        auto* page = window_->findChild<gui::LadderPage*>("PaginaLadder");
        QCOMPARE(page->display(), ladder::OperandDisplay::Simbolo);
        // Choosing symbol and address changes both the setting and the page, and closing writes
        // the mode back as "B".
        window_->findChild<QAction*>("miEnderecoSimbolo")->trigger();
        QCOMPARE(window_->workspace().settings.modoExibicao, DisplayMode::SimboloEndereco);
        QCOMPARE(page->display(), ladder::OperandDisplay::SimboloEndereco);
        window_->close(); // writes the settings
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(settings.readAll().contains("MODO EXIBICAO = B"));
        settings.close();
        QFile::remove(home_.filePath("configvlm.cfg"));
    }

    // A folder named with letters outside ASCII: the recent entry shows and keeps the path as
    // it is on disk, and a start-up box names it readably.
    void aNonAsciiPathInTheRecentListAndAnErrorBox() {
        window_.reset();
        // The shipped language table is copied in, so the only start-up box is the preparation
        // warning.
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_DATA_DIR "/ConfigIdiomas.txt"),
                            home_.filePath("ConfigIdiomas.txt")));
        const QString folder = home_.filePath(QString::fromUtf8("\xC3\x81rea de Trabalho"));
        QVERIFY(QDir().mkpath(folder));
        const QString project = folder + QStringLiteral("/obra.vlp");
        QFile(project).open(QIODevice::WriteOnly);
        QFile settings(home_.filePath("configvlm.cfg"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("PROJETO 01 = " + project.toUtf8() + "\r\n");
        settings.close();

        startupPrompts_.shown.clear();
        window_ = std::make_unique<MainWindow>(
            StartupOptions{home_.path().toStdString(),
                           {},
                           &startupPrompts_,
                           {PrepareProblem{pathFromQt(folder) / "exemplos", "Permission denied"}}});
        QAction* recent = window_->findChild<QAction*>("miRecente1");
        QVERIFY(recent->isVisible());
        QCOMPARE(recent->data().toString(), project);
        // The entry's text is the path shortened by EncurtaCaminho, while its data keeps the full
        // path unchanged.
        QCOMPARE(recent->text(),
                 QString::fromUtf8(EncurtaCaminho(project.toUtf8().toStdString()).c_str()));
        // Either ending is accepted, depending on how much of the path the shortening keeps.
        QVERIFY(recent->text().endsWith(QString::fromUtf8("\xC3\x81rea de Trabalho/obra.vlp")) ||
                recent->text().endsWith(QStringLiteral("/obra.vlp")));

        QCOMPARE(startupPrompts_.shown.size(), size_t(1));
        QCOMPARE(startupPrompts_.shown[0].kind, Prompts::Kind::Warning);
        QCOMPARE(toQt(startupPrompts_.shown[0].text),
                 QStringLiteral("A pasta de in\u00EDcio n\u00E3o foi preparada por completo: ") +
                     folder + QStringLiteral("/exemplos: Permission denied"));
        window_.reset();
        QFile::remove(home_.filePath("configvlm.cfg"));
        QDir(folder).removeRecursively();
    }

    // What a key press types reaches the core as a 1252 byte: the euro sign is 0x80, not the
    // 0 a Latin-1 conversion gives; a character 1252 lacks is 0.
    void typedCharactersGoThroughThe1252Table() {
        // Each pair is a typed character and the byte expected from it: ASCII is unchanged, é and
        // the ellipsis have their own 1252 bytes, the euro sign becomes 0x80, and a Cyrillic
        // letter with no 1252 byte becomes 0.
        const std::pair<char16_t, char> cases[] = {{u'a', 'a'},         {u'?', '?'},
                                                   {u'\u00E9', '\xE9'}, {u'\u20AC', '\x80'},
                                                   {u'\u0416', '\0'},   {u'\u2026', '\x85'}};
        for (const auto& [typed, expected] : cases) {
            QCOMPARE(typedCharacter(QChar(typed)), expected);
        }
    }

    void aboutShowsTheSplashWithTheVersion() {
        window_->findChild<QAction*>("miSobreVelmora")->trigger();
        auto* splash = window_->findChild<USplash*>();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        // The label reads the version the build declares once, in its "13.00" form.
        QCOMPARE(splash->findChild<QLabel*>("LabelVersao")->text(), QString(velmora::kVersion));
        // The version must be digits, a dot and exactly two digits.
        QVERIFY(QRegularExpression(R"(^\d+\.\d\d$)")
                    .match(splash->findChild<QLabel*>("LabelVersao")->text())
                    .hasMatch());
        // A click anywhere on the splash hides it.
        QTest::mouseClick(splash, Qt::LeftButton);
        QVERIFY(!splash->isVisible());
    }

    void unexpectedErrorsAreKeptAndReported() {
        auto* app = static_cast<VelmoraApplication*>(QCoreApplication::instance());
        test::ScriptedPrompts prompts;
        // A separate recorder collects this test's boxes apart from those of start-up.
        window_->usePrompts(prompts);
        app->setErrorHandler(
            [this](const std::string& what) { window_->handleUnexpectedError(what); });
        FaultyObject faulty;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&faulty, &event);
        // The handler is removed again so that no later exception reaches this window after it is
        // reset.
        app->setErrorHandler({});
        auto* memo = window_->instructionListWindow()->memoException();
        QVERIFY(memo->toPlainText().contains("falha simulada"));
        QCOMPARE(prompts.shown.size(), size_t(1));
        QCOMPARE(prompts.shown[0].kind, Prompts::Kind::Error);
        QVERIFY(window_->isVisible()); // the program goes on
    }
};

// The application is created here instead of through QTEST_MAIN, so that
// QCoreApplication::instance() is a VelmoraApplication with its error handler.
int main(int argc, char** argv) {
    VelmoraApplication app(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
