#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include "suite.h"

#include "parent_gone.h"
#include "window_rows.h"
#include "window_test.h"

using testsupport::ParentGone;

namespace {

const QList<ParentGone>& parentGoneCases() {
    static const QList<ParentGone> all =
        testsupport::parentGoneOrganization() + testsupport::parentGoneAccounts() +
        testsupport::parentGoneApprovals() + testsupport::parentGoneDocuments() +
        testsupport::parentGoneCatalogue() + testsupport::parentGoneCharges() +
        testsupport::parentGoneContracts() + testsupport::parentGoneBudget();
    return all;
}

}  // namespace

class TestParentGone : public testsupport::WindowRowSuite {
    Q_OBJECT

private slots:
    // Another console removes the record the window shows, or removes it and adds another
    // under the same code: the write adds nothing under that code, the user is told and the
    // list is read again, and the new record inherits nothing; a shown, enabled control has the
    // focus, after a delete (or where the relisting closed its frame) a list. A second try then
    // asks and writes nothing.
    void nothingIsWrittenUnderAGoneRecord_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("addedAgain");
        const QList<ParentGone>& all = parentGoneCases();
        for (int i = 0; i < all.size(); ++i) {
            QTest::addRow("%s, removed", qPrintable(all[i].name)) << i << false;
            QTest::addRow("%s, removed and added again", qPrintable(all[i].name)) << i << true;
        }
    }
    void nothingIsWrittenUnderAGoneRecord() {
        QFETCH(int, index);
        QFETCH(bool, addedAgain);
        const ParentGone& c = parentGoneCases()[index];
        testsupport::RowWindow opened(db(), c);
        QWidget* w = opened.window();
        QVERIFY(w != nullptr);
        for (const QString& sql : c.remove) {
            db().exec(sql);
        }
        if (addedAgain) {
            for (const QString& sql : c.addAgain) {
                db().exec(sql);
            }
        }
        const QStringList before = testsupport::table(db(), c.rows);
        opened.act(testsupport::answeredYes(c.questions) << testsupport::Box{c.message},
                   [&] { c.write(w); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(testsupport::table(db(), c.rows), before);
        if (c.readAgain) {
            QVERIFY(c.readAgain(w));
        }
        // The window's own: a dialog never made active holds no application focus.
        QWidget* focus = w->window()->focusWidget();
        QVERIFY2(focus != nullptr && focus->isEnabled() && focus->isVisible(),
                 "no shown control has the focus");
        if (c.endsOnList) {
            QVERIFY(w->isAncestorOf(focus));
            QVERIFY2(qobject_cast<QAbstractItemView*>(focus) != nullptr ||
                         qobject_cast<QComboBox*>(focus) != nullptr,
                     qPrintable(focus->objectName()));
        }
        if (c.again) {
            c.again(w);
            QCOMPARE(opened.script().messages().size(), c.questions.size() + 1);
            QCOMPARE(testsupport::table(db(), c.rows), before);
        }
    }
};

QELMORA_TEST_SUITE(TestParentGone)
#include "tst_parent_gone.moc"
