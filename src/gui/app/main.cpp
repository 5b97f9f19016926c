/*
 * Starts the program: parses the command line, resolves and prepares the home folder, then shows
 * the main window either at once or after the splash. Problems found while preparing the home
 * folder are printed to stderr and also handed to the window through StartupOptions. The window is
 * built lazily by `start`, which either splash path may call. Once the event loop runs, the window
 * opens the command-line files and then the stored port. The error handler is installed together
 * with the window and cleared when the loop ends.
 */
#include "core/project/home.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/application.h"
#include "gui/app/main_window.h"
#include "gui/app/splash.h"
#include "velmora/version.h"

#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <cstdlib>
#include <iostream>
#include <vector>

namespace fs = std::filesystem;

// The application object must exist before the parser processes its arguments and before any
// widget is made.
int main(int argc, char** argv) {
    velmora::gui::VelmoraApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(velmora::kVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Velmora: ladder programming environment"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption homeOption(QStringLiteral("home"),
                                        QStringLiteral("Start-up folder (settings, language "
                                                       "table, memory map, projects)."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption noSplash(QStringLiteral("no-splash"),
                                      QStringLiteral("Start without the splash window."));
    const QCommandLineOption pageOption(QStringLiteral("page"),
                                        QStringLiteral("Page to show first: 0 start, 1 ladder, "
                                                       "2 instruction list, 3 HMI (for "
                                                       "screenshots)."),
                                        QStringLiteral("N"));
    parser.addOption(homeOption);
    parser.addOption(noSplash);
    parser.addOption(pageOption);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A project (.vlp) to open, or a program (.vlm) or "
                                                "panel program (.IHM) to import into it."),
                                 QStringLiteral("[FILE...]"));
    // process() handles --help, --version and unknown options itself and ends the program for
    // them.
    parser.process(app);
    std::vector<fs::path> files;
    for (const QString& file : parser.positionalArguments()) {
        files.push_back(velmora::gui::pathFromQt(file));
    }

    std::optional<fs::path> homeArg;
    if (parser.isSet(homeOption)) {
        homeArg = velmora::gui::pathFromQt(parser.value(homeOption));
    }
    velmora::gui::StartupOptions options;
    // The --home value, when given, and the three environment variables all go to
    // resolveHomeFolder; getenv returns null for any variable that is unset.
    options.home = velmora::resolveHomeFolder(homeArg, std::getenv("VELMORA_HOME"),
                                              std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    options.shippedData = velmora::shippedDataFolder(
        velmora::gui::pathFromQt(QCoreApplication::applicationDirPath()), VELMORA_SOURCE_DATA_DIR);
    // Whatever could not be prepared is shown once the language table is read; start-up goes on.
    auto prepared =
        velmora::prepareHomeFolder(velmora::HomeFolder{options.home}, options.shippedData);
    for (const auto& problem : prepared.problems) {
        std::cerr << "velmora: " << problem.path.string() << ": " << problem.reason << "\n";
    }
    options.preparation = std::move(prepared.problems);

    std::unique_ptr<velmora::gui::MainWindow> window;
    // The guard makes a second call a no-op, so the window is built only once even if both the
    // timeout and the dismissal reach start.
    auto start = [&] {
        if (window) {
            return;
        }
        window = std::make_unique<velmora::gui::MainWindow>(options);
        app.setErrorHandler(
            [w = window.get()](const std::string& what) { w->handleUnexpectedError(what); });
        // toInt gives 0 when --page is absent or not a number. Values outside StartPage..HmiPage
        // are ignored, and the page chosen by the constructor stays.
        const int page = parser.value(pageOption).toInt();
        if (page >= velmora::gui::MainWindow::StartPage &&
            page <= velmora::gui::MainWindow::HmiPage) {
            window->showPage(static_cast<velmora::gui::MainWindow::Page>(page));
        }
        window->show();
        // Once the window is up: the files named on the command line, one after the other,
        // then the stored port (its boxes and the port dialog come over the opened project).
        QTimer::singleShot(0, window.get(), [w = window.get(), &files] {
            w->abreArquivosDaLinhaDeComando(files);
            w->abrePortaInicial();
        });
    };

    velmora::gui::USplash splash;
    if (parser.isSet(noSplash)) {
        start();
    } else {
        splash.show();
        // The timer and its connections live in this block, which lasts until app.exec returns.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &app, [&] {
            splash.hide();
            start();
        });
        // Dismissing the splash ends the wait early; stopping the timer keeps its timeout from
        // also firing.
        QObject::connect(&splash, &velmora::gui::USplash::dismissed, &app, [&] {
            timer.stop();
            start();
        });
        timer.start(velmora::gui::USplash::kStartMilliseconds);
        // The loop runs inside this block so the timer is still alive while events are processed.
        const int status = app.exec();
        app.setErrorHandler({});
        return status;
    }
    const int status = app.exec();
    app.setErrorHandler({});
    return status;
}
