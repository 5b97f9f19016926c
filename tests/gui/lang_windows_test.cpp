/*
 * Tests the language dialog and the language-table editor against a two-language table written
 * into a temporary home before every test. The table has 459 messages in the form "Texto n" and
 * "Text n", plus a few real captions, so each check can tell which language and which message a
 * widget shows. Choosing a language asks for confirmation through the scripted prompts, writes the
 * setting into configvlm.cfg, and the main window picks up the new texts when it is activated
 * again. The editor works on the same Workspace, so a saved edit is seen by language.text at once.
 */
#include "core/lang/language_file.h"
#include "core/text/line_file.h"
#include "gui/app/application.h"
#include "gui/app/main_window.h"
#include "gui/lang/frm_config_idioma.h"
#include "gui/lang/frm_idiomas.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace velmora;
using namespace velmora::gui;
using Answer = Prompts::Answer;

class LangWindowsTest : public QObject {
    Q_OBJECT

private:
    // One home folder is shared by all the tests, so init rewrites the table and deletes the
    // settings file each time.
    QTemporaryDir home_;
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;

    std::filesystem::path homePath() const { return home_.path().toStdString(); }

    // Two languages; message n reads "Texto n" / "Text n", with a few named ones.
    void writeTable() {
        QFile file(home_.filePath("ConfigIdiomas.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The header names the columns ID, Local, then one column per language; the first
        // language's name is written here in a single-byte encoding.
        file.write("ID;Local;Portugu\xEAs;English;\r\n");
        for (int n = 1; n <= 459; ++n) {
            QByteArray pt = "Texto " + QByteArray::number(n);
            QByteArray en = "Text " + QByteArray::number(n);
            // Message 12 is the Project menu title; messages 439 to 441 are the dialog's title,
            // group caption and confirmation question.
            if (n == 12) {
                pt = "&Projeto";
                en = "&Project";
            } else if (n == 439) {
                pt = "Idioma";
                en = "Language";
            } else if (n == 440) {
                pt = "Escolha o idioma";
                en = "Choose the language";
            } else if (n == 441) {
                pt = "Trocar o idioma?";
                en = "Change the language?";
            }
            // Each line ends with ";" and CRLF, like the header line.
            file.write(QByteArray::number(n) + ";x;" + pt + ";" + en + ";\r\n");
        }
    }

    void activate(QWidget* w) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    QString settingsText() const {
        QFile f(home_.filePath("configvlm.cfg"));
        // A missing settings file reads as empty text, which declinedOrCancelledKeepsTheLanguage
        // relies on.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

private slots:
    void init() {
        writeTable();
        QFile::remove(home_.filePath("configvlm.cfg"));
        // Fresh prompts for each test, so no queued answer or shown prompt carries over from the
        // previous one.
        prompts_ = test::ScriptedPrompts();
        window_ = std::make_unique<MainWindow>(StartupOptions{homePath(), {}, &prompts_, {}});
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    void switchingTheLanguageChangesTheMainWindowOnActivation() {
        auto* miProjeto = window_->findChild<QMenu*>("miProjeto");
        QCOMPARE(miProjeto->title(), QString("&Projeto"));

        TFrmConfigIdioma dialog(window_->workspace(), prompts_, window_.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QString("Idioma"));
        QCOMPARE(dialog.findChild<QGroupBox*>("gbIdioma")->title(), QString("Escolha o idioma"));
        auto* cbIdioma = dialog.findChild<QComboBox*>("cbIdioma");
        QCOMPARE(cbIdioma->count(), 2);
        // The single-byte name in the file is shown in its UTF-8 form.
        QCOMPARE(cbIdioma->itemText(0), QString::fromUtf8("Portugu\xC3\xAAs"));
        QCOMPARE(cbIdioma->currentIndex(), 0);

        // Index 1 is English, the second language column.
        cbIdioma->setCurrentIndex(1);
        prompts_.queueAnswer(Answer::Yes);
        QTest::mouseClick(dialog.findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // The confirmation asked is message 441 in the language still in use.
        QCOMPARE(prompts_.shown.back().text, std::string("Trocar o idioma?"));
        QCOMPARE(window_->workspace().language.current, 1);
        QVERIFY(settingsText().contains("IDIOMA = 1\r\n"));

        // The menu titles only change once the main window is activated again.
        activate(window_.get());
        QCOMPARE(miProjeto->title(), QString("&Project"));
    }

    void declinedOrCancelledKeepsTheLanguage() {
        TFrmConfigIdioma dialog(window_->workspace(), prompts_, window_.get());
        dialog.show();
        auto* cbIdioma = dialog.findChild<QComboBox*>("cbIdioma");
        cbIdioma->setCurrentIndex(1);
        // A No answer leaves the language and the settings file as they were.
        prompts_.queueAnswer(Answer::No);
        QTest::mouseClick(dialog.findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
        QCOMPARE(window_->workspace().language.current, 0);
        QVERIFY(settingsText().isEmpty());

        dialog.show();
        cbIdioma->setCurrentIndex(1);
        const auto asked = prompts_.shown.size();
        // Cancel closes the dialog without asking anything, so the count of shown prompts does not
        // change.
        QTest::mouseClick(dialog.findChild<QPushButton*>("BtnCancelar"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(prompts_.shown.size(), asked);
        QCOMPARE(window_->workspace().language.current, 0);
    }

    void theAccessCodeOpensTheEditor() {
        TFrmConfigIdioma dialog(window_->workspace(), prompts_, window_.get());
        dialog.show();
        activate(&dialog);
        auto* cbIdioma = dialog.findChild<QComboBox*>("cbIdioma");
        cbIdioma->setFocus();
        // A sequence that differs only in its last letter must not open the editor.
        QTest::keyClicks(cbIdioma, "trvmkqzwxdfgbjm"); // last letter wrong
        QVERIFY(!dialog.languageEditor()->isVisible());
        // The leading x breaks off the earlier attempt; the full sequence then opens the editor.
        QTest::keyClicks(cbIdioma, "xtrvmkqzwxdfgbjn");
        QVERIFY(dialog.languageEditor()->isVisible());
        QCOMPARE(dialog.languageEditor()->windowTitle(),
                 QString::fromUtf8("Configura\xC3\xA7\xC3\xA3o de Idiomas"));
        dialog.languageEditor()->close();
    }

    void theEditorEditsTheTableAndSavesIt() {
        Workspace& ws = window_->workspace();
        // With English as the current language, the editor starts by editing column 1.
        ws.language.current = 1;
        TFrmIdiomas editor(ws, prompts_, window_.get());
        editor.show();
        activate(&editor);
        auto* grid = editor.findChild<QTableWidget*>("AdvIdiomas");
        auto* edicao = editor.findChild<QComboBox*>("cbIdiomaEdicao");
        auto* comparacao = editor.findChild<QComboBox*>("cbIdiomaComparacao");
        QCOMPARE(grid->rowCount(), 459);
        QCOMPARE(edicao->currentIndex(), 1);
        QCOMPARE(grid->horizontalHeaderItem(2)->text(),
                 QString::fromUtf8("Tradu\xC3\xA7\xC3\xA3o - English"));
        // Grid rows start at 0, so row 11 is message 12; column 2 is the edited language and
        // column 3 the comparison language.
        QCOMPARE(grid->item(11, 2)->text(), QString("&Project"));
        // Only the edited language's column can be edited.
        QVERIFY(!(grid->item(11, 3)->flags() & Qt::ItemIsEditable));
        QVERIFY(grid->item(11, 2)->flags() & Qt::ItemIsEditable);
        QCOMPARE(editor.findChild<QToolButton*>("tbNovoItem")->toolTip(),
                 QString("Incluir nova palavra/frase"));

        // Comparing with Portuguese refills column 3 and renames its header.
        comparacao->setCurrentIndex(0);
        QCOMPARE(grid->horizontalHeaderItem(3)->text(),
                 QString::fromUtf8("Compara\xC3\xA7\xC3\xA3o - Portugu\xC3\xAAs"));
        QCOMPARE(grid->item(11, 3)->text(), QString("&Projeto"));

        // A typed ";" is refused and the cell shows the stored text again.
        grid->item(4, 2)->setText("a;b");
        QCOMPARE(prompts_.shown.back().kind, Prompts::Kind::Error);
        QCOMPARE(grid->item(4, 2)->text(), QString("Text 5"));

        // A text typed in the cell editor and not yet committed is saved with the rest.
        grid->setCurrentCell(11, 2);
        grid->editItem(grid->item(11, 2));
        auto* cellEditor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(cellEditor != nullptr);
        // Ctrl+A selects the cell's text, so typing replaces it.
        QTest::keyClick(cellEditor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(cellEditor, "&Projects");
        QTest::mouseClick(editor.findChild<QToolButton*>("tbSalvar"), Qt::LeftButton);
        LanguageTable saved;
        QVERIFY(CarregaIdiomas(ws.home.languageFile(), saved));
        // saved.rows[12] is message 12 because row 0 is the header, and column 3 is English after
        // ID, Local and Portuguese.
        QCOMPARE(saved.rows[12][3], std::string("&Projects"));
        QCOMPARE(ws.language.text(12), std::string("&Projects")); // in effect at once

        // A new language from the tool button appears in both lists.
        prompts_.queueInput(std::string("Espa\xF1ol"));
        QTest::mouseClick(editor.findChild<QToolButton*>("tbNovo"), Qt::LeftButton);
        QCOMPARE(edicao->count(), 3);
        QCOMPARE(comparacao->itemText(2), QString::fromUtf8("Espa\xC3\xB1ol"));

        // Deleting the edited language (the current one) keeps the lookups working.
        prompts_.queueAnswer(Answer::Yes);
        QTest::mouseClick(editor.findChild<QToolButton*>("tbExcluir"), Qt::LeftButton);
        QCOMPARE(edicao->count(), 2);
        // After the current language is deleted, both the editor and the workspace fall back to
        // index 0, Portuguese.
        QCOMPARE(edicao->currentIndex(), 0);
        QCOMPARE(ws.language.current, 0);
        QCOMPARE(ws.language.text(12), std::string("&Projeto"));

        // Delete phrase on the selected row, then a new phrase selects that row again.
        grid->setCurrentCell(36, 1);
        prompts_.queueAnswer(Answer::Yes);
        QTest::mouseClick(editor.findChild<QToolButton*>("tbExcluirItem"), Qt::LeftButton);
        QCOMPARE(grid->item(36, 2)->text(), QString());
        grid->setCurrentCell(0, 0);
        // A new phrase goes into the cleared row 36 rather than adding a row.
        QTest::mouseClick(editor.findChild<QToolButton*>("tbNovoItem"), Qt::LeftButton);
        QCOMPARE(grid->currentRow(), 36);
        QCOMPARE(grid->rowCount(), 459);

        QTest::mouseClick(editor.findChild<QToolButton*>("tbSair"), Qt::LeftButton);
        QVERIFY(!editor.isVisible());
        // None of the Yes/No questions asked came without an answer queued for it.
        QCOMPARE(prompts_.unexpectedQuestions, 0);
    }
};

int main(int argc, char** argv) {
    // The test's own QApplication subclass is created here instead of using QTEST_MAIN.
    VelmoraApplication app(argc, argv);
    LangWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "lang_windows_test.moc"
