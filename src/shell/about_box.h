#pragma once

#include "platform/form.h"

class QFrame;
class QLabel;
class QPushButton;

// The About box: the program's name and version.
class frmAbout : public platform::Form {
public:
    frmAbout();

    // There is no system-information program on this platform: says so.
    void StartSysInfo();

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void removeControlBox();

    QLabel* Picture1;
    QLabel* Label7;
    QLabel* lblTitle;
    QLabel* lblDescription;
    QFrame* Line1_0;
    QFrame* Line1_1;
    QLabel* lblDisclaimer;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
};
