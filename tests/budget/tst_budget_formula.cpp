#include <QTest>

#include "suite.h"

#include "budget/formula.h"
#include "budget_fixture.h"
#include "fixture_db.h"

using budget::SavedSubjects;

Q_DECLARE_METATYPE(SavedSubjects)

namespace {

// Subjects in saved order from their formulas; "-" for one without a formula.
SavedSubjects subjects(const QStringList& formulas) {
    SavedSubjects out;
    qint64 id = 100;
    for (const QString& f : formulas) {
        out.push_back({++id, f == QStringLiteral("-") ? std::nullopt : std::optional(f)});
    }
    return out;
}

QString nested(int depth) {
    return QString(depth, QLatin1Char('(')) + QStringLiteral("1") +
           QString(depth, QLatin1Char(')'));
}

// Subject k (from 2 on) doubles subject k-1: R2E = R1E+R1E, R3E = R2E+R2E ...
SavedSubjects doubling(int levels) {
    QStringList formulas{QStringLiteral("-")};
    for (int k = 2; k <= levels + 1; ++k) {
        formulas << QStringLiteral("R%1E+R%1E").arg(k - 1);
    }
    return subjects(formulas);
}

}  // namespace

class TestBudgetFormula : public QObject {
    Q_OBJECT

private slots:
    void check_data() {
        QTest::addColumn<QString>("formula");
        // Empty when accepted; else a part of the message.
        QTest::addColumn<QString>("refusal");
        const QString ok;
        QTest::newRow("empty") << "" << ok;
        QTest::newRow("blanks only") << "  " << ok;
        QTest::newRow("point first") << ".5" << ok;
        QTest::newRow("point last") << "1." << ok;
        QTest::newRow("half of two references") << "(R3E+R4E)*0.5" << ok;
        QTest::newRow("two minus signs") << "--3" << ok;
        QTest::newRow("minus a negative") << "2--2" << ok;
        QTest::newRow("times a negative") << "2*-3" << ok;
        QTest::newRow("blanks between tokens") << "1 + R2E" << ok;
        QTest::newRow("a thousand parentheses") << nested(1000) << ok;
        // Each closed group gives its depth back.
        QTest::newRow("1,500 sibling groups")
            << QStringLiteral("(1)+").repeated(1499) + QStringLiteral("(1)") << ok;
        QTest::newRow("references side by side") << "R3ER4E"
                                                 << "第4个字符“R”处应为运算符";
        QTest::newRow("number after a reference") << "R3E12"
                                                  << "第4个字符“1”处应为运算符";
        QTest::newRow("reference without E") << "R3+2"
                                             << "第3个字符“+”处应为“E”";
        QTest::newRow("exponent") << "3E5"
                                  << "第2个字符“E”处应为运算符";
        QTest::newRow("two points") << "1.2.3"
                                    << "第4个字符“.”处应为运算符";
        QTest::newRow("empty parentheses") << "()"
                                           << "第2个字符“)”处应为数字、引用或“(”";
        QTest::newRow("parenthesis after a number") << "2(3)"
                                                    << "第2个字符“(”处应为运算符";
        QTest::newRow("operator at the end") << "3+"
                                             << "公式结尾处应为数字、引用或“(”";
        QTest::newRow("unclosed") << "(1"
                                  << "公式结尾处应为运算符或“)”";
        QTest::newRow("unopened") << "1)"
                                  << "第2个字符“)”处应为运算符";
        QTest::newRow("point alone") << "."
                                     << "公式结尾处应为数字";
        QTest::newRow("row 0") << "R0E"
                               << "第2个字符“0”处应为行号";
        QTest::newRow("leading zero") << "R01E"
                                      << "第2个字符“0”处应为行号";
        QTest::newRow("RE") << "RE"
                            << "第2个字符“E”处应为行号";
        QTest::newRow("lower case") << "r3e"
                                    << "第1个字符“r”处应为数字、引用或“(”";
        QTest::newRow("blank inside a reference") << "R3 E"
                                                  << "第3个字符“ ”处应为“E”";
        QTest::newRow("division by a reference") << "1/R2E"
                                                 << "第2个字符处除数为零";
        QTest::newRow("division by zero") << "1/(2-2)"
                                          << "第2个字符处除数为零";
        QTest::newRow("every operand evaluated") << "0*(1/0)"
                                                 << "第5个字符处除数为零";
        QTest::newRow("two minus signs cancel") << "1/(--1-1)"
                                                << "第2个字符处除数为零";
        QTest::newRow("exponent in lower case") << "1e308+1e308"
                                                << "第2个字符“e”处应为运算符";
        QTest::newRow("a sum beyond range")
            << QStringLiteral("1") + QString(308, QLatin1Char('0')) + QStringLiteral("+1") +
                   QString(308, QLatin1Char('0'))
            << "第310个字符处的计算结果超出范围";
        QTest::newRow("400 digits") << QString(400, QLatin1Char('9')) << "第1个字符处的数超出范围";
        QTest::newRow("result beyond range")
            << QStringLiteral("1") + QString(308, QLatin1Char('0')) + QStringLiteral("*10")
            << "第310个字符处的计算结果超出范围";
        QTest::newRow("1,001 parentheses") << nested(1001) << "第1001个字符处括号嵌套超过1000层";
        QTest::newRow("100,000 parentheses")
            << QString(100000, QLatin1Char('(')) << "第1001个字符处括号嵌套超过1000层";
    }
    void check() {
        QFETCH(QString, formula);
        QFETCH(QString, refusal);
        const std::optional<QString> message = budget::CheckFormula(formula);
        if (refusal.isEmpty()) {
            QVERIFY2(!message, qPrintable(message.value_or(QString())));
        } else {
            QVERIFY(message);
            QVERIFY2(message->startsWith(QStringLiteral("公式有误：")), qPrintable(*message));
            QVERIFY2(message->contains(refusal), qPrintable(*message));
        }
    }

    void tokenAtCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        // The selected text; "" when nothing happens.
        QTest::addColumn<QString>("selected");
        QTest::newRow("caret at the start") << "12+34" << 0 << "12";
        QTest::newRow("inside the first number") << "12+34" << 1 << "12";
        QTest::newRow("after the first number") << "12+34" << 2 << "12";
        QTest::newRow("after the operator") << "12+34" << 3 << "+";
        QTest::newRow("inside the last number") << "12+34" << 4 << "34";
        QTest::newRow("caret at the end") << "12+34" << 5 << "";
        QTest::newRow("after R") << "R12E*3" << 1 << "R12E";
        QTest::newRow("inside the row") << "R12E*3" << 2 << "R12E";
        QTest::newRow("after E") << "R12E*3" << 4 << "R12E";
        QTest::newRow("after a reference's operator") << "R12E*3" << 5 << "*";
        QTest::newRow("number with points") << "(1.5)" << 2 << "1.5";
        QTest::newRow("parenthesis") << "(R3E)" << 1 << "(";
        QTest::newRow("reference after a parenthesis") << "(R3E)" << 3 << "R3E";
        QTest::newRow("one character") << "5" << 0 << "";
        QTest::newRow("empty") << "" << 0 << "";
    }
    void tokenAtCaret() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, selected);
        const std::optional<budget::FormulaSelection> token = budget::FormulaTokenAt(text, caret);
        QCOMPARE(token ? text.mid(token->start, token->length) : QString(), selected);
    }

    void insertion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        QTest::newRow("before a selected operator") << "12+34" << 2 << 1 << "3"
                                                    << "123+34" << 3;
        QTest::newRow("before a selected digit") << "1+2" << 2 << 1 << "R4E"
                                                 << "1+R4E2" << 5;
        QTest::newRow("over a selected reference") << "R3E+1" << 0 << 3 << "7"
                                                   << "7+1" << 1;
        QTest::newRow("over a longer number") << "12+34" << 3 << 2 << "5"
                                              << "12+5" << 4;
        QTest::newRow("at the caret") << "12" << 2 << 0 << "+"
                                      << "12+" << 3;
        QTest::newRow("into nothing") << "" << 0 << 0 << "R1E"
                                      << "R1E" << 3;
    }
    void insertion() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, inserted);
        QFETCH(QString, result);
        QFETCH(int, caret);
        const budget::FormulaInsertion done =
            budget::InsertIntoFormula(text, {start, length}, inserted);
        QCOMPARE(done.text, result);
        QCOMPARE(done.caret, qsizetype{caret});
    }

    void expansion_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<SavedSubjects>("saved");
        QTest::addColumn<QString>("expanded");
        // Empty when expanded; else a part of the message.
        QTest::addColumn<QString>("refusal");
        const SavedSubjects example = subjects({"-", "-", "R1E*2", "-", "R3E+R4E"});
        QTest::newRow("the worked example") << "R5E-R2E" << example << "((R1E*2)+R4E)-R2E"
                                            << "";
        QTest::newRow("no references") << "1+2*3" << example << "1+2*3"
                                       << "";
        QTest::newRow("references without formulas kept") << "R1E+R2E" << example << "R1E+R2E"
                                                          << "";
        QTest::newRow("one referenced twice")
            << "R2E*R2E" << subjects({"-", "R1E+1"}) << "(R1E+1)*(R1E+1)"
            << "";
        QTest::newRow("a formula referenced at two depths")
            << "R3E+R2E" << subjects({"-", "R1E", "R2E*2"}) << "((R1E)*2)+(R1E)"
            << "";
        QTest::newRow("a stored RE kept") << "R2E" << subjects({"-", "RE+1"}) << "(RE+1)"
                                          << "";
        QTest::newRow("an RE of the formula kept") << "RE+R1E" << subjects({"-"}) << "RE+R1E"
                                                   << "";
        QTest::newRow("direct cycle") << "R1E" << subjects({"R1E"}) << ""
                                      << "公式循环引用（第1行→第1行）";
        QTest::newRow("three-step cycle") << "R1E" << subjects({"R2E", "R3E", "R1E"}) << ""
                                          << "公式循环引用（第1行→第2行→第3行→第1行）";
        QTest::newRow("cycle below the first reference")
            << "R1E" << subjects({"R2E+1", "R3E", "R2E"}) << ""
            << "公式循环引用（第2行→第3行→第2行）";
        QTest::newRow("row beyond the list") << "R1E+R4E" << subjects({"-", "-", "-"}) << ""
                                             << "公式中的引用“R4E”超出科目列表（共3个科目）";
        QTest::newRow("row beyond the list in a stored formula")
            << "R2E" << subjects({"-", "R9E"}) << ""
            << "第2行科目的公式中的引用“R9E”超出科目列表（共2个科目）";
        QTest::newRow("R without E") << "1+R3" << subjects({"-", "-", "-"}) << ""
                                     << "公式中的“R3”缺少结尾的“E”";
        QTest::newRow("leading zeros") << "R03E" << subjects({"-", "-", "-"}) << ""
                                       << "公式中的引用“R03E”的行号带前导零";
        QTest::newRow("not a row number") << "R3+R1E" << subjects({"-", "-", "-"}) << ""
                                          << "公式中的“R3+R1E”不是引用";
        QTest::newRow("R at the end") << "2*R" << subjects({"-"}) << ""
                                      << "公式中的“R”缺少结尾的“E”";
        QTest::newRow("R at the end of a sum") << "1+R" << subjects({"-"}) << ""
                                               << "公式中的“R”缺少结尾的“E”";
        QTest::newRow("R after a reference") << "R1ER" << subjects({"-"}) << ""
                                             << "公式中的“R”缺少结尾的“E”";
        QTest::newRow("R at the end of a stored formula") << "R2E" << subjects({"-", "R1E+R"}) << ""
                                                          << "第2行科目的公式中的“R”缺少结尾的“E”";
        QTest::newRow("19 digits")
            << "R1234567890123456789E" << subjects({"-", "-", "-"}) << ""
            << "公式中的引用“R1234567890123456789…”超出科目列表（共3个科目）";
        QTest::newRow("19 digits after a leading zero")
            << "R0123456789012345678E" << subjects({"-", "-", "-"}) << ""
            << "公式中的引用“R0123456789012345678…”的行号带前导零";
        QTest::newRow("25 doubling levels") << "R26E" << doubling(25) << ""
                                            << "展开后的公式超过1000000个字符";
        // Lengths that would pass 64 bits are held at the limit.
        for (const int levels : {62, 63, 64, 65, 70, 80}) {
            QTest::addRow("%d doubling levels", levels)
                << QStringLiteral("R%1E").arg(levels + 1) << doubling(levels) << ""
                << "展开后的公式超过1000000个字符";
        }
    }
    void expansion() {
        QFETCH(QString, formula);
        QFETCH(SavedSubjects, saved);
        QFETCH(QString, expanded);
        QFETCH(QString, refusal);
        try {
            const QString result = budget::ExpandFormula(formula, saved);
            QVERIFY2(refusal.isEmpty(), qPrintable(result));
            QCOMPARE(result, expanded);
        } catch (const budget::FormulaRefused& e) {
            QVERIFY2(!refusal.isEmpty(), qPrintable(e.message()));
            QVERIFY2(e.message().startsWith(QStringLiteral("无法解析：")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
        }
    }

    void expansionLimitIsTheResultsLength() {
        const SavedSubjects saved = subjects({"-", "R1E+R1E"});
        QCOMPARE(budget::ExpandFormula(QStringLiteral("R2E"), saved, 9),
                 QStringLiteral("(R1E+R1E)"));
        QVERIFY_THROWS_EXCEPTION(budget::FormulaRefused,
                                 budget::ExpandFormula(QStringLiteral("R2E"), saved, 8));
        // Sixteen levels of doubling stay below the limit and expand whole.
        const QString sixteen = budget::ExpandFormula(QStringLiteral("R17E"), doubling(16));
        QCOMPARE(sixteen.count(QStringLiteral("R1E")), qsizetype{1} << 16);
    }

    void deepChainsNeedNoStack() {
        // R2E = R1E+1, R3E = R2E+1 ... 10,000 deep, and a cycle as long.
        QStringList chain{QStringLiteral("-")};
        for (int k = 2; k <= 10000; ++k) {
            chain << QStringLiteral("R%1E+1").arg(k - 1);
        }
        const QString expanded = budget::ExpandFormula(QStringLiteral("R10000E"), subjects(chain));
        QCOMPARE(expanded, QString(9999, QLatin1Char('(')) + QStringLiteral("R1E") +
                               QStringLiteral("+1)").repeated(9999));
        chain[0] = QStringLiteral("R10000E");
        try {
            budget::ExpandFormula(QStringLiteral("R10000E"), subjects(chain));
            QFAIL("a cycle expanded");
        } catch (const budget::FormulaRefused& e) {
            QVERIFY2(e.message().contains(QStringLiteral(
                         "（第10000行→第9999行→第9998行→第9997行→第9996行→第9995行→…→第2行→"
                         "第1行→第10000行）")),
                     qPrintable(e.message()));
        }
    }

    void manyLettersRScanOnce() {
        // Every "R" starts a reference that runs to the next "E": scanned once, not each again.
        const QString noE = QString(300000, QLatin1Char('R'));
        const QString oneE = noE + QStringLiteral("E");
        for (const auto& [text, refusal] :
             {std::pair{noE, QStringLiteral("公式中的“RRRRRRRRRRRRRRRRRRRR…”缺少结尾的“E”")},
              std::pair{oneE, QStringLiteral("公式中的“RRRRRRRRRRRRRRRRRRRR…”不是引用")}}) {
            try {
                budget::ExpandFormula(text, subjects({"-"}));
                QFAIL("expanded");
            } catch (const budget::FormulaRefused& e) {
                QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
            }
        }
        QCOMPARE(budget::ScanReferences(oneE).size(), size_t{300000});
        QVERIFY(budget::CheckFormula(oneE));
    }

    void savedReferences_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("own");
        QTest::addColumn<SavedSubjects>("saved");
        QTest::addColumn<QString>("refusal");
        const SavedSubjects none = subjects({"-", "-", "-"});
        QTest::newRow("references elsewhere") << "R1E+R2E*2" << 3 << none << "";
        QTest::newRow("no references") << "1+2" << 1 << none << "";
        QTest::newRow("beyond the list")
            << "R1E+R5E" << 1 << none << "公式中的引用“R5E”超出科目列表（共3个科目）";
        QTest::newRow("19 digits")
            << "R9223372036854775808E" << 1 << none
            << "公式中的引用“R9223372036854775808…”超出科目列表（共3个科目）";
        QTest::newRow("itself") << "R2E+1" << 2 << none << "第2行（R2E）是本科目自身";
        QTest::newRow("a cycle through two others") << "R1E" << 3 << subjects({"R2E", "R3E*2", "-"})
                                                    << "引用将形成循环（第3行→第1行→第2行→第3行）";
        QTest::newRow("a cycle elsewhere is not this formula's")
            << "R1E" << 3 << subjects({"R2E", "R1E", "-"}) << "";
        QTest::newRow("an unresolvable stored reference is not this formula's")
            << "R1E" << 3 << subjects({"R9E+R03E", "-", "-"}) << "";
        QTest::newRow("a subject no longer listed") << "R1E" << 0 << subjects({"R1E"}) << "";
    }
    void savedReferences() {
        QFETCH(QString, formula);
        QFETCH(int, own);
        QFETCH(SavedSubjects, saved);
        QFETCH(QString, refusal);
        const std::optional<QString> message = budget::CheckSavedReferences(formula, own, saved);
        if (refusal.isEmpty()) {
            QVERIFY2(!message, qPrintable(message.value_or(QString())));
        } else {
            QVERIFY(message);
            QVERIFY2(message->startsWith(QStringLiteral("公式未保存：")), qPrintable(*message));
            QVERIFY2(message->contains(refusal), qPrintable(*message));
        }
    }

    void savedOrderIsOrderThenIdAmongLiveSubjects() {
        testsupport::FixtureDb db;
        const qint64 system = budgettest::addSystem(db, {"S1", "一号体系"});
        const qint64 other = budgettest::addSystem(db, {"S2", "二号体系"});
        const auto subject = [&db](qint64 sys, const QVariant& order, const QVariant& end) {
            db.exec(QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, "
                                   "终止日期) VALUES (?, ?, 'X', ?)"),
                    {sys, order, end});
            return db.conn()
                .scalar(QStringLiteral("SELECT max(ID) FROM 预算体系明细表"))
                .toLongLong();
        };
        const qint64 second = subject(system, 2, {});
        const qint64 firstOfTwo = subject(system, 1, {});
        const qint64 secondOfTwo = subject(system, 1, {});
        const qint64 unnumbered = subject(system, {}, {});
        subject(system, 0, QStringLiteral("2026-01-01"));
        subject(other, 0, {});
        const auto formula = [&db](qint64 id, const QVariant& text) {
            db.exec(QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (?, ?)"),
                    {id, text});
        };
        formula(second, QStringLiteral("R1E"));
        formula(second, QStringLiteral("R2E"));
        formula(firstOfTwo, QVariant());

        const SavedSubjects saved = budget::SavedSubjectsOf(system);
        QCOMPARE(saved.size(), size_t{4});
        const std::vector<qint64> ids{saved[0].id, saved[1].id, saved[2].id, saved[3].id};
        QCOMPARE(ids, (std::vector<qint64>{unnumbered, firstOfTwo, secondOfTwo, second}));
        QVERIFY(!saved[1].formula);
        QVERIFY(!saved[2].formula);
        // A subject's first formula row counts.
        QCOMPARE(saved[3].formula.value_or(QString()), QStringLiteral("R1E"));
        QCOMPARE(budget::SavedPosition(saved, second), qsizetype{4});
        QCOMPARE(budget::SavedPosition(saved, 999), qsizetype{0});
    }
};

QELMORA_TEST_SUITE(TestBudgetFormula)
#include "tst_budget_formula.moc"
