#include "documents/default_route.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/controls.h"

frmXZ文件默认流转路径设置::frmXZ文件默认流转路径设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frmXZ文件默认流转路径设置"));
    setCaption(QStringLiteral("文件默认流转路径设置"));
    resize(640, 480);
    const QString captions[] = {QString(), QStringLiteral("部门"), QStringLiteral("岗位"),
                                QStringLiteral("环节序号")};
    for (int i = 0; i < 4; ++i) {
        Label1[i] = platform::newLabel(this, captions[i], 120, 120 + i * 450, 6000, 255,
                                       QStringLiteral("Label1(%1)").arg(i));
    }
    Text14 = platform::newTextBox(this, QStringLiteral("Text14"), 1200, 1380, 900);
    Text14->setEnabled(false);
    Command32[0] = platform::newButton(this, QStringLiteral("Command32(0)"), QStringLiteral("↑"),
                                       2200, 1380, 420, 330);
    Command32[1] = platform::newButton(this, QStringLiteral("Command32(1)"), QStringLiteral("↓"),
                                       2700, 1380, 420, 330);
}

void frmXZ文件默认流转路径设置::Open(const QString& trimmedNumber, const QString& trimmedName,
                                     bool multiLevel) {
    auto& w = platform::forms::instance<frmXZ文件默认流转路径设置>();
    w.Load();
    w.Label1Tag = multiLevel ? QStringLiteral("0") : QStringLiteral("1");
    w.Label1[0]->setText(
        trimmedNumber + " " + trimmedName +
        (multiLevel ? QStringLiteral("  多级流转") : QStringLiteral("  单级流转")));
    for (QPushButton* b : w.Command32) {
        b->setEnabled(multiLevel);
    }
    if (!multiLevel) {
        w.Text14->setText(QStringLiteral("1"));
    }
    w.Tag = trimmedNumber;
    w.Show();
}
