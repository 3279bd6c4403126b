#pragma once

#include "platform/form.h"

// What the catalogue's per-document dialogs share: a fixed dialog of the given client size in
// twips, without minimise and maximise buttons, above the main window rather than in the task
// bar, centred on the screen when it loads. Each showing activates it: the dialog reads its
// owner's data then, from what the caller set after loading it. Esc acts as the close box.
class DocumentDialog : public platform::Form {
public:
    DocumentDialog(const QString& name, const QString& caption, int clientWidth, int clientHeight);

protected:
    void Form_Load() override;
    // Runs each time the dialog is shown.
    virtual void Form_Activate() {}

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
