// The warning window before a download: its lines, and going on only past warnings.
#include "core/compiler/consistency.h"
#include "core/lang/language_file.h"
#include "gui/adapters/qt_text.h"
#include "gui/compiler/frm_compilacao_geral.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace velmora;
using velmora::gui::TFrmCompilacaoGeral;

namespace {

// Builds a program with `count` logics and puts each given text at element (9, 0) of the given
// logic; the logic numbers used start at 1.
ladder::TPrograma programWith(const std::vector<std::pair<int, std::string>>& coils, int count) {
    ladder::TPrograma p;
    ladder::setLogicCount(p, count);
    for (const auto& [logic, text] : coils) {
        p.logic(logic).element(9, 0).set(text);
    }
    return p;
}

// Presses a button of the modal window once it is up.
void pressWhenShown(const char* button, bool* pressed, bool* enabled) {
    // A zero-delay single shot runs on the next pass of the event loop, which is inside the modal
    // loop started by the call under test; with no compile warning window active it returns
    // without setting `pressed`, so the caller's check fails instead of waiting.
    QTimer::singleShot(0, [=] {
        auto* w = qobject_cast<TFrmCompilacaoGeral*>(QApplication::activeModalWidget());
        if (w == nullptr) {
            return;
        }
        // `enabled` is written before `pressed`, and a disabled or absent button is never clicked.
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(button));
        *enabled = b != nullptr && b->isEnabled();
        *pressed = true;
        if (*enabled) {
            QTest::mouseClick(b, Qt::LeftButton);
        }
        // If the click did not close the window (the button was disabled), reject ends the modal
        // loop so the call under test returns.
        if (w->isVisible()) {
            w->reject();
        }
    });
}

// The shipped language table, read once.
const Language& shipped() {
    // A function-local static is built once and shared by every test; if the table cannot be read,
    // qFatal ends the whole run.
    static const Language language = [] {
        Language l;
        if (!CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt", l.table)) {
            qFatal("the shipped language table cannot be read");
        }
        return l;
    }();
    return language;
}

} // namespace

class CompileWarningsTest : public QObject {
    Q_OBJECT
private slots:
    void linesInOrder() {
        // Three coil texts give two lines, expected in this order, and a window that cannot go on.
        const auto p = programWith(
            {{1, "BOB1001000#%Q0.0"}, {2, "BON1001000#%Q0.0"}, {3, "BOS1001000#%M5"}}, 3);
        TFrmCompilacaoGeral w;
        w.setWarnings(compiler::avisosPrograma(p), shipped());
        auto* list = w.findChild<QListWidget*>(QStringLiteral("ListBoxCompilacaoGeral"));
        QVERIFY(list != nullptr);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(),
                 gui::toQt("O operando %Q0.0 est\xE1 repetido na l\xF3gica 2"));
        QCOMPARE(list->item(1)->text(),
                 gui::toQt("O endere\xE7o %M5 possui instru\xE7\xE3o de Set, mas n\xE3o possui "
                           "instru\xE7\xE3o de Reset"));
        QVERIFY(!w.canGoOn());
        QVERIFY(!w.goOnButton()->isEnabled());
        QCOMPARE(w.windowTitle(), gui::toQt("Avisos de compila\xE7\xE3o"));
    }

    void warningsLetTheUserGoOn() {
        // One coil text whose only line still lets the user go on: the continue button is enabled,
        // pressed, and VerificaPrograma returns true.
        const auto p = programWith({{1, "BOS1001000#%M5"}}, 1);
        bool pressed = false, enabled = false;
        pressWhenShown("BtnContinuar", &pressed, &enabled);
        QVERIFY(compiler::VerificaPrograma(p, gui::compileWarningWindow(nullptr, shipped())));
        QVERIFY(pressed);
        QVERIFY(enabled);
    }

    void repetitionsKeepTheDownloadBack() {
        // The same coil text in two logics: the continue button is disabled and VerificaPrograma
        // returns false; `enabled` starts true so the check shows the callback wrote false.
        const auto p = programWith({{1, "BOB1001000#%Q0.0"}, {2, "BOB1001000#%Q0.0"}}, 2);
        bool pressed = false, enabled = true;
        pressWhenShown("BtnContinuar", &pressed, &enabled);
        QVERIFY(!compiler::VerificaPrograma(p, gui::compileWarningWindow(nullptr, shipped())));
        QVERIFY(pressed);
        QVERIFY(!enabled);
    }

    void cleanProgramShowsNoWindow() {
        const auto p = programWith({{1, "BOB1001000#%Q0.0"}}, 1);
        int shown = 0;
        // If any modal window shows up, it is counted and closed so the test cannot hang.
        QTimer::singleShot(0, [&] {
            if (QApplication::activeModalWidget() != nullptr) {
                ++shown;
                QApplication::activeModalWidget()->close();
            }
        });
        QVERIFY(compiler::VerificaPrograma(p, gui::compileWarningWindow(nullptr, shipped())));
        // Runs the pending single shot when no modal loop did, so the count is final before it is
        // checked.
        QCoreApplication::processEvents();
        QCOMPARE(shown, 0);
    }

    void diagnosticsOfACompile() {
        Language language;
        QVERIFY(
            CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt", language.table));
        compiler::ProgramCompile r;
        // The logic number is printed zero-padded to three digits (4 becomes 004); the first entry
        // takes its text from the language table by number 226, the second uses its own text.
        r.diagnostics = {{compiler::DiagnosticKind::Validation, 4, true, 226, {}, {}},
                         {compiler::DiagnosticKind::Consistency, 2, false, 0, {}, "aviso"}};
        TFrmCompilacaoGeral w;
        w.setDiagnostics(r, language);
        QCOMPARE(w.list()->count(), 2);
        QCOMPARE(w.list()->item(0)->text(), gui::toQt("L\xF3gica 004: " + language.text(226)));
        QCOMPARE(w.list()->item(1)->text(), gui::toQt("L\xF3gica 002: aviso"));
        // With these two entries the window cannot go on.
        QVERIFY(!w.canGoOn());
    }
};

QTEST_MAIN(CompileWarningsTest)
#include "compile_warnings_test.moc"
