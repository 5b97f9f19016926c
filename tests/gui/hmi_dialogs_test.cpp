// The page and field dialogs, opened through the main window's panel-dialog adapter, driven
// with keys and clicks while they run modally.
#include "core/project/home.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/main_window.h"
#include "gui/hmi/frm_config_campo.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace velmora;
using namespace velmora::gui;

// Each slot gets a new main window built over the same temporary home folder, and cleanup destroys
// it, so fields added by one test never reach the next.
class HmiDialogsTest : public QObject {
    Q_OBJECT

private:
    // Created once for the test object; init prepares it again as the home folder before each
    // window is built.
    QTemporaryDir home_;
    // Handed to the window as its prompts; tests read `shown` and `texts()` to check which
    // messages a dialog raised and of which kind.
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
    // The page that init creates under group "G"; newField appends fields to it and editField is
    // run against it.
    hmi::tpagina* page_ = nullptr;
    // Counts how often the whenShown callback ran, so a test can prove its driver reached the
    // dialog exactly once.
    int runs_ = 0;

    Workspace& ws() { return window_->workspace(); }
    std::string text(int n) { return ws().language.text(n); }
    // Language text `n` turned into a QString, with optional arguments, for comparison against
    // widget titles and labels.
    QString qtext(int n, std::string_view args = {}) { return toQt(ws().language.text(n, args)); }

    // Runs `drive` on the modal dialog as soon as it is shown.
    void whenShown(std::function<void(QWidget*)> drive) {
        runs_ = 0;
        // A zero-delay timer fires only once an event loop runs, which here is the modal dialog's
        // own loop started by editPage or editField; the caller stays blocked in that call until
        // the dialog closes.
        QTimer::singleShot(0, this, [this, drive] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog != nullptr);
            // Activating the dialog makes key clicks land on its focus widget.
            QApplication::setActiveWindow(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            ++runs_;
            // The QPointer turns null if the dialog is deleted while `drive` runs, so the
            // visibility check below never touches a destroyed object.
            QPointer<QDialog> modal = qobject_cast<QDialog*>(dialog);
            drive(dialog);
            // A failed check returns early: close the dialog so the test goes on.
            if (modal && modal->isVisible()) {
                modal->reject();
            }
        });
    }

    // Lookup by object name; qFatal stops the whole run instead of returning null, so callers use
    // the result without checks.
    template <class T> static T* child(QWidget* dialog, const char* name) {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        if (w == nullptr) {
            qFatal("no %s", name);
        }
        return w;
    }

    static void click(QWidget* dialog, const char* button) {
        QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
    }

    // The start cell is row * 16 + column; for example, row 2, column 0 gives INICIO 32. The field
    // gets the new kind and is left for the test to adjust.
    hmi::tcampo& newField(std::uint8_t kind, int row, int column) {
        hmi::tcampo* f = hmi::appendField(ws().project.hmi, *page_);
        f->TIPO = kind;
        f->INICIO = row * 16 + column;
        return *f;
    }

    // Types `text` into the text cell of `row` and commits it with Return.
    static void typeCell(QTableWidget* grid, int row, const char* text) {
        // Column 1 holds the text; column 0 holds the row's ID.
        grid->setCurrentCell(row, 1);
        grid->editItem(grid->item(row, 1));
        // Starting the edit moves the focus to the delegate's line edit, which must sit inside
        // this grid for the typing to reach the cell.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr && grid->isAncestorOf(editor));
        // Selecting everything first makes the typed text replace what the cell held, so typeCell
        // can be used twice on one row.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the view commits the editor's text queued
    }

    // An event-mode request named ALARME with number 4, shared by the two event-page tests.
    hmi::PageDialogRequest eventRequest() {
        hmi::PageDialogRequest r;
        r.mode = hmi::PageDialogMode::Event;
        r.nome = "ALARME";
        r.numero = 4;
        return r;
    }

private slots:
    void init() {
        // If the home folder cannot be prepared, the slot stops before any window is built.
        QVERIFY(prepareHomeFolder(HomeFolder{home_.path().toStdString()}, VELMORA_DATA_DIR).ok);
        // Fresh prompts, so messages left over from an earlier test do not count toward `shown`.
        prompts_ = test::ScriptedPrompts();
        window_ = std::make_unique<MainWindow>(
            StartupOptions{home_.path().toStdString(), {}, &prompts_, {}});
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Every field test needs a page, and the symbol M10 for %MW3 is what the symbol-display
        // test expects to see.
        hmi::tgrupo* group = hmi::appendGroup(ws().project.hmi, hmi::GroupList::Navigation, "G");
        page_ = hmi::appendPage(ws().project.hmi, *group, 1, "P");
        tables::DefineSimbolo(ws().project.symbols, "%MW3", "M10");
    }
    void cleanup() { window_.reset(); }

    // The page dialog upper-cases the address while it is typed and returns it with a leading %,
    // so "m5" becomes "%M5"; name and number pass through unchanged and no prompt is raised.
    void eventPageTakesALowerCaseBitAddress() {
        whenShown([this](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("TFrmConfigPagina"));
            QCOMPARE(d->windowTitle(), qtext(430));
            QVERIFY(child<QLineEdit>(d, "EditEndereco")->isVisible());
            QVERIFY(!child<QComboBox>(d, "CbNivel")->isVisible());
            QCOMPARE(child<QLabel>(d, "LabelEndereco")->text(), qtext(421));
            QTest::keyClicks(child<QLineEdit>(d, "EditEndereco"), "m5");
            QCOMPARE(child<QLineEdit>(d, "EditEndereco")->text(), QStringLiteral("M5"));
            click(d, "BitBtnOK");
        });
        // editPage blocks until the dialog closes and carries values only when OK closed it.
        const auto values = window_->hmiDialogs().editPage(eventRequest());
        QCOMPARE(runs_, 1);
        QVERIFY(values.has_value());
        QCOMPARE(values->endereco, std::string("%M5"));
        QCOMPARE(values->nome, std::string("ALARME"));
        QCOMPARE(values->numero, 4);
        QVERIFY(prompts_.shown.empty());
    }

    // A word address is not taken for an event page: OK raises one error prompt, the dialog stays
    // visible with the text as typed, and BitBtn2 then closes it without values.
    void aWordAddressIsRefusedAndTheDialogStaysOpen() {
        whenShown([this](QWidget* d) {
            QTest::keyClicks(child<QLineEdit>(d, "EditEndereco"), "%MW5");
            click(d, "BitBtnOK");
            QVERIFY(d->isVisible());
            QCOMPARE(prompts_.texts(), std::vector<std::string>{text(270)});
            QCOMPARE(prompts_.shown[0].kind, Prompts::Kind::Error);
            QCOMPARE(child<QLineEdit>(d, "EditEndereco")->text(), QStringLiteral("%MW5"));
            click(d, "BitBtn2");
        });
        QVERIFY(!window_->hmiDialogs().editPage(eventRequest()).has_value());
        QCOMPARE(runs_, 1);
    }

    // A request without the Event mode gives the navigation layout: a four-entry level combo set
    // from `nivel`, no address edit, and a number spin limited to 1..255, where Up takes 1 to 2.
    void aNavigationPageKeepsItsLevelAndItsNumberStaysInRange() {
        hmi::PageDialogRequest r;
        r.nome = "P";
        r.previousName = "P";
        r.numero = 1;
        r.nivel = 2;
        whenShown([this](QWidget* d) {
            auto* level = child<QComboBox>(d, "CbNivel");
            QCOMPARE(level->count(), 4);
            QCOMPARE(level->currentIndex(), 2);
            QCOMPARE(level->itemText(0), qtext(431));
            QCOMPARE(level->itemText(3), qtext(432, "3"));
            QVERIFY(!child<QLineEdit>(d, "EditEndereco")->isVisible());
            auto* number = child<QSpinBox>(d, "SpinEditNumero");
            QCOMPARE(number->minimum(), 1);
            QCOMPARE(number->maximum(), 255);
            QTest::keyClick(number, Qt::Key_Up);
            QCOMPARE(number->value(), 2);
            QVERIFY(child<QLineEdit>(d, "EditNome")->hasFocus());
            click(d, "BitBtnOK");
        });
        const auto values = window_->hmiDialogs().editPage(r);
        QVERIFY(values.has_value());
        QCOMPARE(values->nivel, 2);
        QCOMPARE(values->numero, 2);
        // A navigation page comes back with an empty address.
        QCOMPARE(values->endereco, std::string());
    }

    // The view field at column 14 covers cell 14, so an edit field starting at 12 has room for
    // cells 12 and 13 only, hence the formats "#" and "##". A byte address sets the maxima to 255,
    // and cancelling a new field takes it off the page again.
    void aNewEditFieldBeforeACoveredCellOffersTwoFormatsAndAByteMaximum() {
        hmi::tcampo& other = newField(hmi::kFieldView, 0, 14);
        other.TAMANHO = 1;
        other.setFormato("#");
        hmi::tcampo& field = newField(hmi::kFieldEdit, 0, 12);
        whenShown([this](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("TFrmConfigCampo"));
            QCOMPARE(d->windowTitle(), qtext(308));
            auto* formats = child<QComboBox>(d, "ComboBoxFormato");
            QCOMPARE(formats->count(), 2);
            QCOMPARE(formats->itemText(1), QStringLiteral("##"));
            // OK stays disabled until an address has been given.
            QVERIFY(!child<QPushButton>(d, "BitBtnOK")->isEnabled());
            QCOMPARE(child<QStackedWidget>(d, "NbkTipoCampo")->currentWidget()->objectName(),
                     QStringLiteral("Edicao"));
            auto* address = child<QLineEdit>(d, "EditEndereco");
            QVERIFY(address->hasFocus());
            QTest::keyClicks(address, "mb10");
            QTest::keyClick(address, Qt::Key_Tab); // leaves the edit
            // The % prefix and the upper case show once the focus has left the edit.
            QCOMPARE(address->text(), QStringLiteral("%MB10"));
            auto* max = child<QSpinBox>(d, "SEValMax");
            QCOMPARE(max->maximum(), 255);
            QCOMPARE(max->value(), 255);
            QCOMPARE(child<QSpinBox>(d, "SEValMaxBargraph")->maximum(), 255);
            // The minimum never passes the maximum.
            max->setValue(100);
            QCOMPARE(child<QSpinBox>(d, "SEValMin")->maximum(), 100);
            click(d, "BitBtnCancel");
        });
        // `true` marks the field as new; cancelling returns false and removes it, leaving `other`
        // as the only user field.
        QVERIFY(!window_->hmiDialogs().editField(*page_, field, true));
        QCOMPARE(runs_, 1);
        QCOMPARE(page_->userFieldCount(), std::size_t{1}); // the new field is gone
        QCOMPARE(page_->fields[1].get(), &other);
    }

    // Selector texts are cut to 16 characters with an information prompt, a Down key on the last
    // row adds a row with the next ID, and a text with ';' is refused with a prompt and leaves the
    // cell empty.
    void selectorTextsAreCutAddedAndWritten() {
        hmi::tcampo& field = newField(hmi::kFieldSelector, 1, 0);
        whenShown([this](QWidget* d) {
            auto* grid = child<QTableWidget>(d, "AdvStringGridSeletor");
            QCOMPARE(grid->columnCount(), 2);
            QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("ID"));
            QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("STRING"));
            QCOMPARE(grid->rowCount(), 1);
            QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("0"));
            // The ID column cannot be edited.
            QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsEditable));
            QVERIFY(child<QPushButton>(d, "BitBtnInserirLinha")->isVisible());
            typeCell(grid, 0, "ABCDEFGHIJKLMNOPQ");
            QCOMPARE(prompts_.texts(), std::vector<std::string>{text(272)});
            QCOMPARE(prompts_.shown[0].kind, Prompts::Kind::Information);
            QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
            grid->setFocus();
            grid->setCurrentCell(0, 1);
            // Down from the last row appends a row rather than only moving the cursor.
            QTest::keyClick(grid, Qt::Key_Down);
            QCOMPARE(grid->rowCount(), 2);
            QCOMPARE(grid->currentRow(), 1);
            QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("1"));
            typeCell(grid, 1, "A;B");
            QCOMPARE(prompts_.texts().back(), text(612));
            QCOMPARE(grid->item(1, 1)->text(), QString());
            typeCell(grid, 1, "DESLIGADO");
            QTest::keyClicks(child<QLineEdit>(d, "EditEndereco"), "mb2");
            child<QComboBox>(d, "ComboBoxFormato")->setCurrentIndex(8); // 09-SSSSSSSSS
            click(d, "BitBtnOK");
        });
        QVERIFY(window_->hmiDialogs().editField(*page_, field, true));
        QCOMPARE(field.ENDERECO, std::string("%MB2"));
        QCOMPARE(field.FORMATO, std::string("SSSSSSSSS"));
        // The size follows the chosen format, so nine S characters give 9; the list S holds the
        // texts in row order.
        QCOMPARE(field.TAMANHO, 9);
        QCOMPARE(field.S, (std::vector<std::string>{"ABCDEFGHIJKLMNOP", "DESLIGADO"}));
    }

    // The dialog is shown without a modal loop and destroyed while the address edit has the focus.
    // The typed "mw1" must be neither stored in the field nor cause a prompt.
    void theFieldDialogGoesWhileItsAddressHasTheFocus() {
        hmi::tcampo& field = newField(hmi::kFieldEdit, 3, 0);
        auto dialog =
            std::make_unique<TFrmConfigCampo>(ws(), prompts_, *page_, field, window_.get());
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        auto* address = child<QLineEdit>(dialog.get(), "EditEndereco");
        QVERIFY(address->hasFocus());
        QTest::keyClicks(address, "mw1");
        dialog.reset(); // the sanitizers catch a handler run on the half-gone dialog
        QCOMPARE(field.ENDERECO, std::string());
        QVERIFY(prompts_.shown.empty());
    }

    // In symbol display mode the address edit shows the symbol M10 for %MW3; pressing OK without a
    // change keeps the operand %MW3 in the field instead of the symbol.
    void aSymbolLeftAsShownKeepsTheFieldsOperand() {
        ws().settings.modoExibicao = DisplayMode::Simbolo;
        hmi::tcampo& field = newField(hmi::kFieldEdit, 2, 0);
        field.TAMANHO = 2;
        field.setFormato("##");
        field.setEndereco("%MW3");
        whenShown([](QWidget* d) {
            QCOMPARE(child<QLineEdit>(d, "EditEndereco")->text(), QStringLiteral("M10"));
            click(d, "BitBtnOK");
        });
        // `false` marks an existing field.
        QVERIFY(window_->hmiDialogs().editField(*page_, field, false));
        QCOMPARE(field.ENDERECO, std::string("%MW3"));
        QVERIFY(prompts_.shown.empty());
    }
};

QTEST_MAIN(HmiDialogsTest)
#include "hmi_dialogs_test.moc"
