/*
 * Builds the held-Enter delete cases for five charges windows and two interface-address windows.
 * The plain cases are literal rows. The interface windows share the template interfaceAddressRows,
 * which yields a lone-row case and a two-row case per window. interfaceAddressRemovedMeanwhile
 * then derives their meanwhile cases by name, so its lookups must match the names the template
 * builds from menu. One removedMeanwhile case for the payment-method window comes last.
 */
#include "held_enter.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "charges/bill_types.h"
#include "charges/charge_items.h"
#include "charges/einvoice_interface.h"
#include "charges/housing_natures.h"
#include "charges/management_projects.h"
#include "charges/payment_methods.h"
#include "charges/scan_payment_interface.h"
#include "editor_tables.h"
#include "platform/list_box.h"
#include "window_test.h"

namespace testsupport {

namespace {

// The address of the window's key deleted by 设置 on an emptied box, alone or with another row
// of the key left, which the window then shows. The held Enter types no line break into the
// address: 设置 then asks for one, or stores the row left as it was.
template <typename W>
QList<HeldEnterRow> interfaceAddressRows(const QString& menu, const QString& key) {
    // Two cases per window, without and with another row of the key; the flag another decides the
    // name suffix, the row count and the extra messages.
    QList<HeldEnterRow> rows;
    for (const bool another : {false, true}) {
        rows << HeldEnterRow{
            .name =
                menu + (another ? QStringLiteral(" 删除, 还有另一条") : QStringLiteral(" 删除")),
            .fixture =
                [key, another](FixtureDb& db) {
                    // Seeds one row or two under the same key, with values that differ by the
                    // index i, so the records query can tell which one remains.
                    for (int i = 0; i < (another ? 2 : 1); ++i) {
                        db.exec(QStringLiteral("INSERT INTO 系统设置表 (名称, 值) VALUES (?, ?)"),
                                {key, QStringLiteral("http://a.example/%1").arg(i)});
                    }
                },
            .open =
                [menu] {
                    // Text1 is cleared after opening, so the delete runs on an emptied box as
                    // described above.
                    auto* w = openFromMenu<W>(menu);
                    w->Text1->clear();
                    return w;
                },
            .remove = [](QWidget* w) { return as<W>(w)->Command1; },
            .records = QStringLiteral("SELECT ID, 值 FROM 系统设置表"),
            .messages = {QStringLiteral("确认要删除") + key + QStringLiteral("设置？")},
            .focus = [](QWidget* w) -> QWidget* { return as<W>(w)->Label1; },
            .save = [](QWidget* w) { return as<W>(w)->Command1; },
        };
        // Only the lone-row case expects 请输入URL on save, since no row of the key is left to show.
        if (!another) {
            rows.back().saveMessages << QStringLiteral("请输入URL");
        }
        // With a second row, the delete also expects the message that the other setting is now
        // shown.
        if (another) {
            rows.back().messages << QStringLiteral(
                "接口URL设置已删除，还有另一条接口URL设置，现显示该设置");
        }
    }
    return rows;
}

// The address deleted by 设置 on an emptied box after another console removed it, alone or with
// another row of the key left; the focus is the one the delete's own row names.
QList<HeldEnterRow> interfaceAddressRemovedMeanwhile(const QList<HeldEnterRow>& rows,
                                                     const QString& menu, const QString& key) {
    // The same question as the base case, so the derived cases expect it first.
    const QString question = QStringLiteral("确认要删除") + key + QStringLiteral("设置？");
    // The window shows the oldest row of its key.
    const QString removeShown =
        QStringLiteral("DELETE FROM 系统设置表 WHERE ID = (SELECT MIN(ID) FROM 系统设置表)");
    // Both derived cases delete the shown row before the click. They expect the missing-row
    // message, and the two-row case adds the note about the other setting.
    return {
        removedMeanwhile(rowNamed(rows, menu + QStringLiteral(" 删除")),
                         QStringLiteral("设置已被删除"), removeShown,
                         {question, QStringLiteral("该接口URL设置已不存在")}),
        removedMeanwhile(
            rowNamed(rows, menu + QStringLiteral(" 删除, 还有另一条")),
            QStringLiteral("设置已被删除"), removeShown,
            {question,
             QStringLiteral("该接口URL设置已不存在，还有另一条接口URL设置，现显示该设置")}),
    };
}

// Three bill types, 01 to 03, named 票 plus their code, all with the same settings.
void addBillTypes(FixtureDb& db) {
    for (const char* code : {"01", "02", "03"}) {
        db.exec(QStringLiteral("INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, "
                               "最大额, 类别, 说明, 行数, 无票据编号) VALUES (?, ?, 0, 0, 50, "
                               "1000, '发票', '', 8, 0)"),
                {QString::fromUtf8(code), QStringLiteral("票") + code});
    }
}

// Picks row 2; the question expects 02, and the meanwhile case deletes code 02.
QWidget* openBillTypesOnSecond() {
    auto* w = openFromMenu<frm票据类型设置>(QStringLiteral("票据类型设置"));
    clickRow(w->MSFlexGrid1, 2);
    return w;
}

}  // namespace

// Returns the literal rows, then four interface cases, four derived from them, and one
// payment-method meanwhile case.
QList<HeldEnterRow> heldEnterCharges() {
    QList<HeldEnterRow> rows{
        {
            .name = QStringLiteral("票据类型设置 删除"),
            .fixture = addBillTypes,
            .open = openBillTypesOnSecond,
            .remove = [](QWidget* w) { return as<frm票据类型设置>(w)->Command3; },
            .records = QStringLiteral("SELECT 票据类型代号 FROM 票据类型"),
            .messages = {QStringLiteral("是否确认要删除02?")},
        },
        {
            .name = QStringLiteral("票据类型设置 删除, 类型已被删除"),
            .fixture = addBillTypes,
            .open = openBillTypesOnSecond,
            .meanwhile = QStringLiteral("DELETE FROM 票据类型 WHERE 票据类型代号 = '02'"),
            .remove = [](QWidget* w) { return as<frm票据类型设置>(w)->Command3; },
            .records = QStringLiteral("SELECT 票据类型代号 FROM 票据类型"),
            .messages = {QStringLiteral("是否确认要删除02?"),
                         QStringLiteral("该票据类型已不存在，列表将重新读取")},
            .deletes = 0,
        },
        {
            .name = QStringLiteral("收费项目设置 删除"),
            .fixture =
                [](FixtureDb& db) {
                    // Items DH 1 to 3; picking row 2 of Grid1 gives the question naming (2).
                    for (const char* code : {"1", "2", "3"}) {
                        db.exec(QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 显示名称, "
                                               "收费类别, 票据类型) VALUES (?, ?, ?, '日常收费', "
                                               "'发票')"),
                                {QString::fromUtf8(code), QStringLiteral("项目") + code,
                                 QStringLiteral("显示") + code});
                    }
                },
            .open =
                [] {
                    auto* w = openFromMenu<frm收费项目设置>(QStringLiteral("收费项目设置"));
                    clickRow(w->Grid1, 2);
                    return w;
                },
            .remove = [](QWidget* w) { return as<frm收费项目设置>(w)->Command2; },
            .records = QStringLiteral("SELECT DH FROM SetupSFXM"),
            .messages = {QStringLiteral("确认要删除（2）项目")},
        },
        {
            .name = QStringLiteral("收费方式设置 删除"),
            .fixture =
                [](FixtureDb& db) {
                    // Three methods; row 2 of MSFlexGrid2 is 支票, which both the question and the
                    // derived delete name. A success message is also expected after the delete.
                    for (const char* name : {"现金", "支票", "转账"}) {
                        db.exec(QStringLiteral("INSERT INTO 收款方式列表 (收款方式, 手续费, "
                                               "备注) VALUES (?, 0, '')"),
                                {QString::fromUtf8(name)});
                    }
                },
            .open =
                [] {
                    auto* w = openFromMenu<frm收费方式设置>(QStringLiteral("收费方式设置"));
                    clickRow(w->MSFlexGrid2, 2);
                    return w;
                },
            .remove = [](QWidget* w) { return as<frm收费方式设置>(w)->Command3; },
            .records = QStringLiteral("SELECT 收款方式 FROM 收款方式列表"),
            .messages = {QStringLiteral("确定要删除支票"), QStringLiteral("删除成功!")},
        },
        {
            .name = QStringLiteral("房屋性质设置 删除"),
            .fixture =
                [](FixtureDb& db) {
                    // Codes 01 to 03, each named 性质 plus its code.
                    for (const char* code : {"01", "02", "03"}) {
                        db.exec(
                            QStringLiteral("INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES (?, ?)"),
                            {QString::fromUtf8(code), QStringLiteral("性质") + code});
                    }
                },
            .open =
                [] {
                    auto* w = openFromMenu<frm房屋性质设置>(QStringLiteral("房屋性质设置"));
                    // List9 takes index 1 here while the grids take 2, and the question still
                    // names 02, the second code.
                    clickListItem(w->List9, 1);
                    return w;
                },
            .remove = [](QWidget* w) { return as<frm房屋性质设置>(w)->Command3D18; },
            .records = QStringLiteral("SELECT FWXZ_DH FROM FWXZK"),
            .messages = {QStringLiteral("确信要删除02 性质02")},
        },
        {
            .name = QStringLiteral("管理项目设置 删除"),
            .fixture =
                [](FixtureDb& db) {
                    // GL01 to GL03 all share the name 项目, so the question tells them apart only by
                    // the code GL02.
                    for (const char* code : {"GL01", "GL02", "GL03"}) {
                        db.exec(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, "
                                               "开始日期) VALUES (?, '项目', '2026-01-05')"),
                                {QString::fromUtf8(code)});
                    }
                },
            .open =
                [] {
                    auto* w = openFromMenu<frm管理处设置>(QStringLiteral("管理项目设置"));
                    // Picks row 2 of Grid6, the GL02 project named in the question.
                    clickRow(w->Grid6, 2);
                    return w;
                },
            .remove = [](QWidget* w) { return as<frm管理处设置>(w)->Command3D22; },
            .records = QStringLiteral("SELECT GYD_DH FROM 设置管理处"),
            .messages = {QStringLiteral("确信要删除GL02管理处?")},
        },
    };
    // The template is instantiated once per window type, each with its own menu and key.
    rows << interfaceAddressRows<frm扫码支付接口设置>(QStringLiteral("扫码支付接口设置"),
                                                      QStringLiteral("扫码支付接口URL"))
         << interfaceAddressRows<frm电子发票接口设置>(QStringLiteral("电子发票接口设置"),
                                                      QStringLiteral("电子发票接口URL"));
    // These derived rows are built only after the interface cases are appended, because rowNamed
    // looks up their names in rows.
    rows << interfaceAddressRemovedMeanwhile(rows, QStringLiteral("扫码支付接口设置"),
                                             QStringLiteral("扫码支付接口URL"))
         << interfaceAddressRemovedMeanwhile(rows, QStringLiteral("电子发票接口设置"),
                                             QStringLiteral("电子发票接口URL"));
    // Another console removed the record first.
    rows << removedMeanwhile(
        rowNamed(rows, QStringLiteral("收费方式设置 删除")), QStringLiteral("收款方式已被删除"),
        QStringLiteral("DELETE FROM 收款方式列表 WHERE 收款方式 = '支票'"),
        {QStringLiteral("确定要删除支票"), QStringLiteral("该收款方式已不存在，列表将重新读取")});
    return rows;
}

}  // namespace testsupport
