#pragma once

#include <QString>
#include <QTextBrowser>

namespace platform {

// A web page shown read-only: no link is followed, no script runs, nothing is fetched from
// the network, and only files inside the page's own folder are loaded (pictures, style sheets).
class PageView : public QTextBrowser {
    Q_OBJECT

public:
    explicit PageView(QWidget* parent = nullptr);

    // Shows the page file; false (and a blank page) when it cannot be read.
    bool showFile(const QString& path);
    // Shows a page's text whose pictures lie in the folder.
    void showText(const QString& html, const QString& folder);
    // The blank page ("about:blank").
    void showBlank();

    // The text of the page shown, as read, and its body.
    const QString& pageText() const { return text_; }
    QString body() const;
    // The folder the shown page may load files from; empty for the blank page.
    const QString& folder() const { return folder_; }

    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString text_;
    QString folder_;
};

}  // namespace platform
