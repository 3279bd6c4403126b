#include "platform/page_view.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>
#include <QUrl>

#include "platform/template_pages.h"

namespace platform {

PageView::PageView(QWidget* parent) : QTextBrowser(parent) {
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
}

bool PageView::showFile(const QString& path) {
    QString text;
    if (!pages::readPageFile(path, text)) {
        showBlank();
        return false;
    }
    showText(text, QFileInfo(path).absolutePath());
    return true;
}

void PageView::showText(const QString& html, const QString& folder) {
    text_ = html;
    folder_ = QDir::cleanPath(folder);
    document()->setBaseUrl(QUrl());
    setHtml(html);
}

void PageView::showBlank() {
    text_.clear();
    folder_.clear();
    document()->setBaseUrl(QUrl());
    clear();
}

QString PageView::body() const {
    return pages::bodyOf(text_);
}

QVariant PageView::loadResource(int type, const QUrl& name) {
    // Never an empty value: the document would then read a refused name from the disk itself.
    // A refused picture shows as one blank pixel.
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    const QVariant refused =
        type == QTextDocument::ImageResource ? QVariant(blank) : QVariant(QByteArray(" "));
    // Only a relative name is looked for, and only inside the page's folder.
    if (folder_.isEmpty() || !name.isRelative() || !name.host().isEmpty()) {
        return refused;
    }
    const QString path = pages::resolveInFolder(folder_, name.path());
    if (path.isEmpty()) {
        return refused;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return refused;
    }
    const QByteArray bytes = file.readAll();
    if (type == QTextDocument::ImageResource) {
        const QImage image = QImage::fromData(bytes);
        return image.isNull() ? refused : QVariant(image);
    }
    return bytes;
}

}  // namespace platform
