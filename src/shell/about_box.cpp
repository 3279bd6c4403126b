#include "shell/about_box.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/app_info.h"
#include "platform/interaction.h"
#include "session/db_utility.h"

namespace {

constexpr QSize kWindowSize(430, 270);

QFrame* line(const QString& name, const QColor& color, QWidget* parent) {
    auto* l = new QFrame(parent);
    l->setObjectName(name);
    l->setFixedHeight(1);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, color);
    l->setPalette(p);
    return l;
}

}  // namespace

frmAbout::frmAbout() : platform::Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frmAbout"));
    setCaption(QStringLiteral("关于Qelmora系统2011版"));
    setFixedSize(kWindowSize);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(QPixmap(QStringLiteral(":/shell/about_banner.png")));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Wider than the window: cut at its right edge rather than widening it.
    Picture1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Picture1->setFixedHeight(Picture1->pixmap().height());

    Label7 = new QLabel(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblDescription = new QLabel(QStringLiteral("系统设置：基础信息、审批流程与系统权限"), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));

    Line1_0 = line(QStringLiteral("Line1(0)"), QColor(128, 128, 128), this);
    Line1_1 = line(QStringLiteral("Line1(1)"), Qt::white, this);

    lblDisclaimer =
        new QLabel(QStringLiteral("本软件受著作权保护，仅供获得授权的单位使用。未经许可，不得复制、"
                                  "修改或转让本软件的任何部分。"),
                   this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("系统信息"), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Outside a dialog only these make Enter press the focused button.
    cmdOK->setAutoDefault(true);
    cmdSysInfo->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { Unload(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(); });

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(16, 12, 16, 0);
    texts->setSpacing(6);
    texts->addWidget(Label7);
    texts->addWidget(lblTitle);
    texts->addWidget(lblDescription);

    auto* separator = new QVBoxLayout;
    separator->setContentsMargins(8, 0, 8, 0);
    separator->setSpacing(0);
    separator->addWidget(Line1_0);
    separator->addWidget(Line1_1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 0, 12, 12);
    bottom->setSpacing(16);
    bottom->addWidget(lblDisclaimer, 1);
    bottom->addLayout(buttons);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(10);
    page->addWidget(Picture1);
    page->addLayout(texts);
    page->addStretch();
    page->addLayout(separator);
    page->addLayout(bottom);
}

void frmAbout::Form_Load() {
    removeControlBox();
    Label7->setText(QStringLiteral("vorodare") + platform::versionText());
    lblTitle->setText(QStringLiteral("Qelmora系统2011版的一部分"));
    cmdOK->setFocus();
    CenterForm(*this);
}

void frmAbout::removeControlBox() {
    const Qt::WindowFlags titleOnly = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (QMdiSubWindow* frame = subWindow()) {
        frame->setWindowFlags(Qt::SubWindow | titleOnly);
        frame->setSystemMenu(nullptr);
        frame->adjustSize();
        frame->setFixedSize(frame->size());
    } else {
        setWindowFlags(Qt::Dialog | titleOnly);
    }
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            cmdOK->click();
            return;
        default:
            platform::Form::keyPressEvent(event);
    }
}

void frmAbout::StartSysInfo() {
    ui::MsgBox(QStringLiteral("此时系统信息不可用"));
}
