// The number rule and the route level of the shown document.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

#include "documents/catalogue_grids.h"
#include "documents/document_catalogue.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "session/shared_connection.h"
#include "session/step_list.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::Mode;

constexpr int kDefaultSerialDigits = 6;

// The rule of a document: its name and number as the boxes show them.
const QString kRuleWhere = QStringLiteral(" FROM 编码规则 WHERE 名称 = ? AND 编号 = ?");

bool isSet(const QVariant& v) {
    return !v.isNull() && v.toLongLong() != 0;
}

// The steps of a document's default route, numbered in 环节序号.
session::StepList routeSteps(const QString& number) {
    return {QStringLiteral("XZ文件默认流转路径设置"), QStringLiteral("ID"),
            QStringLiteral("环节序号"), QStringLiteral("文件编号"), number};
}

}  // namespace

void FrmXZ文件类型及名称设置::文号() {
    trap([this] {
        const db::Rows rows = gConn.query(
            QStringLiteral("SELECT UniqueID, 编号, 名称, 文头, 是否部门简称, 是否含年, 是否含月, "
                           "是否含日, 间隔符, 流水号位数, 备注, 能否设置日期, czydh, updatedate") +
                kRuleWhere,
            {Text4->text(), Text3->text()});
        if (rows.empty()) {
            Text7->clear();
            Text8->setText(QString(kDefaultSerialDigits, QLatin1Char('0')));
            Check4->setChecked(false);
            Check2->setChecked(false);
            Check3->setChecked(false);
            return;
        }
        const db::Row& r = rows.front();
        Text7->setText(r.text(QStringLiteral("文头")));
        const qint64 digits = r.toInt(QStringLiteral("流水号位数"));
        Text8->setText(QString(std::max<qint64>(digits, 0), QLatin1Char('0')));
        Check2->setChecked(isSet(r.value(QStringLiteral("是否含年"))));
        Check3->setChecked(isSet(r.value(QStringLiteral("是否含月"))));
        Check4->setChecked(isSet(r.value(QStringLiteral("是否部门简称"))));
    });
}

void FrmXZ文件类型及名称设置::保存文号() {
    const QVariantList key{Text4->text(), Text3->text()};
    const QVariantList values{Text7->text(), Text8->text().size(), Check2->isChecked(),
                              Check3->isChecked(), Check4->isChecked()};
    const QVariant ruleId = gConn.scalar(QStringLiteral("SELECT UniqueID") + kRuleWhere, key);
    if (ruleId.isNull()) {
        gConn.exec(QStringLiteral("INSERT INTO 编码规则 (文头, 流水号位数, 是否含年, 是否含月, "
                                  "是否部门简称, 名称, 编号) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   values + key);
        return;
    }
    gConn.exec(QStringLiteral("UPDATE 编码规则 SET 文头 = ?, 流水号位数 = ?, 是否含年 = ?, "
                              "是否含月 = ?, 是否部门简称 = ? WHERE UniqueID = ?"),
               QVariantList(values) << ruleId);
}

void FrmXZ文件类型及名称设置::Option1_Click(int index) {
    // A number being typed is no saved document's: its route, if any, is another's.
    if (nameMode_.is(Mode::Add)) {
        return;
    }
    const int previous = 1 - index;
    const QString number = shownDocumentNumber();
    // The route as it stands when the question is asked, which a conversion to multi-level
    // numbers only while it still stands so.
    QList<session::ListedStep> route;
    if (!trap([&] {
            for (const db::Row& r :
                 gConn.query(QStringLiteral("SELECT ID, 环节序号 FROM XZ文件默认流转路径设置 WHERE "
                                            "文件编号 = ? ORDER BY ID"),
                             {number})) {
                route << session::ListedStep{r.toInt(0), session::ListedNumber(r.value(1))};
            }
        })) {
        setLevelQuietly(previous);
        return;
    }
    const auto steps = std::count_if(route.cbegin(), route.cend(), [index](const auto& step) {
        return step.number && (index == 1 ? *step.number > 0 : *step.number == 0);
    });
    if (steps <= 0) {
        return;
    }
    const QString question =
        index == 1 ? QStringLiteral("已经设置了多级流转的流转环节，是否要改成单级流转？")
                   : QStringLiteral("已经设置了单级流转的流转环节，是否要改成多级流转？");
    // No keeps the level as it was, without asking the other question.
    if (ui::MsgBox(question, ui::Buttons::YesNo) != ui::Answer::Yes) {
        setLevelQuietly(previous);
        return;
    }
    const bool converted = index == 1 ? 多级改单级() : 单级改多级(route);
    if (!converted) {
        setLevelQuietly(previous);
        return;
    }
    if (index == 0) {
        Command7_Click();
    }
}

void FrmXZ文件类型及名称设置::setLevelQuietly(int index) {
    const QSignalBlocker multi(Option1[0]);
    const QSignalBlocker single(Option1[1]);
    Option1[index]->setChecked(true);
}

void FrmXZ文件类型及名称设置::setLevelColumn(const QString& level) {
    if (MSFlexGrid2->Rows() > 1) {
        MSFlexGrid2->setTextMatrix(MSFlexGrid2->Row(), 4, level);
    }
}

bool FrmXZ文件类型及名称设置::多级改单级() {
    return convertLevel(QStringLiteral("单级"), [](const QString& number) {
        gConn.exec(
            QStringLiteral("UPDATE XZ文件默认流转路径设置 SET 环节序号 = 0 WHERE 文件编号 = ?"),
            {number});
        return true;
    });
}

bool FrmXZ文件类型及名称设置::单级改多级(const QList<session::ListedStep>& route) {
    return convertLevel(QStringLiteral("多级"), [&route](const QString& number) {
        return session::RewriteStepOrder(gConn, routeSteps(number), route);
    });
}

bool FrmXZ文件类型及名称设置::convertLevel(const QString& level,
                                           const std::function<bool(const QString&)>& route) {
    // The route is filed under the document's number: converted only while the document
    // shown still holds it.
    bool written = false;
    trap([&] {
        written = session::WriteUnderRecord(
            shownDocument_,
            [&] {
                gConn.exec(QStringLiteral("UPDATE XZ文件名称 SET 流程类型 = ? WHERE ID = ?"),
                           {level, shownDocument_.id()});
                return route(shownDocumentNumber());
            },
            session::RowNotWritten{
                .recordGone = [this] { documentGone(); },
                .rowGone =
                    [] {
                        ui::MsgBox(QStringLiteral("流转环节已被他人修改，请重新选择流程类型"),
                                   ui::Buttons::Ok, ui::Icon::Information);
                    }});
    });
    if (written) {
        setLevelColumn(level);
    }
    return written;
}
