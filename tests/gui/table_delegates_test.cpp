// The table cell editors: what each lets through to the model, on a plain item model.
#include "gui/tables/table_delegates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTest>

#include <memory>

using namespace velmora::gui;

// Each test makes one delegate, asks it for an editor on the single cell, and passes values
// through setEditorData and setModelData the way a view calls them.
class TableDelegatesTest : public QObject {
    Q_OBJECT

private:
    // One row and one column, so every test works on cell (0,0).
    QStandardItemModel model_{1, 1};
    // The editors are created as children of this widget, and each test's unique_ptr deletes its
    // editor when the test function returns.
    QWidget parent_;
    QModelIndex cell() { return model_.index(0, 0); }
    // The edit role is compared as text, so an empty cell reads as an empty string and not as 0.
    QString stored() { return cell().data(Qt::EditRole).toString(); }

private slots:
    // This runs before each test function and before each data row, so no row sees text that an
    // earlier row left behind.
    void init() { model_.setData(cell(), QString()); }

    void spinBoxKeepsItsLimitsAndAnEmptyCell_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        // before is the cell's text when the editor opens, typed is the keys sent (none when it is
        // empty), and after is what the cell holds once the editor is committed.
        QTest::newRow("empty stays empty") << ""
                                           << ""
                                           << "";
        QTest::newRow("a value") << ""
                                 << "700"
                                 << "700";
        // The keys are sent one at a time, and the test expects the spin box to refuse the sixth
        // one because 65536 is past the maximum of 65535, which leaves 6553.
        QTest::newRow("the last digit past the maximum") << ""
                                                         << "65536"
                                                         << "6553";
        // The 12 that was loaded from the cell is selected before typing, so 65535 replaces it
        // instead of being added to it.
        QTest::newRow("the maximum") << "12"
                                     << "65535"
                                     << "65535";
    }
    void spinBoxKeepsItsLimitsAndAnEmptyCell() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        model_.setData(cell(), before);
        SpinBoxDelegate d(0, 65535);
        std::unique_ptr<QWidget> editor(d.createEditor(&parent_, {}, cell()));
        auto* box = qobject_cast<QSpinBox*>(editor.get());
        QVERIFY(box != nullptr);
        d.setEditorData(box, cell());
        // When nothing is typed, the editor is committed exactly as it was loaded, so the first
        // row checks that an empty cell is not written back as the minimum, 0.
        if (!typed.isEmpty()) {
            // Selecting everything makes the typed keys overwrite the loaded value instead of
            // being inserted next to it.
            box->selectAll();
            QTest::keyClicks(box, typed);
        }
        d.setModelData(box, &model_, cell());
        QCOMPARE(stored(), after);
    }

    void upperCaseEditorFiltersWhatIsTyped_data() {
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // An empty allowed set lets every character through and only raises letters to upper case.
        QTest::newRow("upper case") << ""
                                    << "mw10"
                                    << "MW10";
        // The ; and the x are dropped, while m and w come through as M and W, which are in the
        // set, giving %MW10.
        QTest::newRow("only the allowed") << "%0123456789MWQI."
                                          << "%mw1;0x"
                                          << "%MW10";
    }
    void upperCaseEditorFiltersWhatIsTyped() {
        QFETCH(QString, allowed);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        UpperCaseDelegate d(allowed);
        std::unique_ptr<QWidget> editor(d.createEditor(&parent_, {}, cell()));
        auto* edit = qobject_cast<QLineEdit*>(editor.get());
        QVERIFY(edit != nullptr);
        // Only keys are sent here and nothing is committed; the check is on what the line edit
        // shows.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
    }

    void listOffersOnlyItsTexts() {
        model_.setData(cell(), QStringLiteral("TOF"));
        // The order of the list sets the indexes: TON is 0, TOF is 1 and TP is 2.
        ComboBoxDelegate d({QStringLiteral("TON"), QStringLiteral("TOF"), QStringLiteral("TP")});
        std::unique_ptr<QWidget> editor(d.createEditor(&parent_, {}, cell()));
        auto* box = qobject_cast<QComboBox*>(editor.get());
        QVERIFY(box != nullptr);
        QCOMPARE(box->count(), 3);
        // Because the box is not editable, only the three given texts can be chosen.
        QVERIFY(!box->isEditable());
        // Loading selects the entry whose text matches the cell, here TOF at index 1.
        d.setEditorData(box, cell());
        QCOMPARE(box->currentText(), QStringLiteral("TOF"));
        box->setCurrentIndex(2);
        d.setModelData(box, &model_, cell());
        QCOMPARE(stored(), QStringLiteral("TP"));
    }

    void checkBoxWritesOneOfTwoTexts() {
        model_.setData(cell(), QStringLiteral("SIM"));
        // The first text is written when the box is checked, and the second when it is unchecked.
        CheckBoxDelegate d(QStringLiteral("SIM"), QStringLiteral("NAO"));
        std::unique_ptr<QWidget> editor(d.createEditor(&parent_, {}, cell()));
        auto* box = qobject_cast<QCheckBox*>(editor.get());
        QVERIFY(box != nullptr);
        // The cell holds SIM, which is the checked text, so the box loads checked.
        d.setEditorData(box, cell());
        QVERIFY(box->isChecked());
        box->setChecked(false);
        d.setModelData(box, &model_, cell());
        QCOMPARE(stored(), QStringLiteral("NAO"));
        // Loading the written NAO back unchecks the box, which completes the round trip through
        // the model.
        d.setEditorData(box, cell());
        QVERIFY(!box->isChecked());
    }
};

// QTEST_MAIN creates the application object that the widgets need, then runs every private slot as
// a test.
QTEST_MAIN(TableDelegatesTest)
#include "table_delegates_test.moc"
