#include "shell/background.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QMdiArea>
#include <QPainter>
#include <cmath>

#include "platform/folders.h"
#include "platform/twips.h"

namespace {

// The design's loop bound for the repeated slices.
constexpr int kMaxSlices = 10000;

int toPixels(int twips) {
    return static_cast<int>(std::lround(twips / static_cast<double>(platform::kTwipsPerPixel)));
}

bool holds(const QLayout& layout, const QWidget* widget) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == widget ||
            (item->layout() != nullptr && holds(*item->layout(), widget))) {
            return true;
        }
    }
    return false;
}

QImage backgroundPicture() {
    const QString deployed = QDir(platform::dataFolder()).filePath(QStringLiteral("MDI.BMP"));
    // QImage, not QPixmap: the pixmap cache would keep a file replaced within the same second.
    return QImage(QFileInfo::exists(deployed) ? deployed
                                              : QStringLiteral(":/shell/mdi_background.png"));
}

}  // namespace

std::vector<BannerPaint> BannerLayout(int innerWidthTwips, int pictureWidthTwips) {
    std::vector<BannerPaint> paints;
    const int endX = innerWidthTwips - kBannerEndWidth;
    for (int i = 1; i <= kMaxSlices && kBannerColumnX + kBannerSliceWidth * i < endX; ++i) {
        paints.push_back({kBannerColumnX + kBannerSliceWidth * i, kBannerSliceWidth, kBannerColumnX,
                          kBannerSliceWidth});
    }
    paints.push_back({endX, kBannerEndWidth, kBannerColumnX, pictureWidthTwips - kBannerColumnX});
    return paints;
}

BannerBox::BannerBox(QWidget* parent)
    : QWidget(parent), picture_(QStringLiteral(":/shell/banner.png")) {
    setObjectName(QStringLiteral("Picture1"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(picture_.height());
    if (parent != nullptr) {
        parent->installEventFilter(this);
        followParent();
    }
}

QSize BannerBox::sizeHint() const {
    return picture_.size();
}

bool BannerBox::event(QEvent* event) {
    if (event->type() == QEvent::ParentAboutToChange && parentWidget() != nullptr) {
        parentWidget()->removeEventFilter(this);
    } else if (event->type() == QEvent::ParentChange && parentWidget() != nullptr) {
        parentWidget()->installEventFilter(this);
        followParent();
    }
    return QWidget::event(event);
}

bool BannerBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        followParent();
    }
    return QWidget::eventFilter(watched, event);
}

void BannerBox::followParent() {
    const QWidget* parent = parentWidget();
    if (parent->layout() != nullptr && holds(*parent->layout(), this)) {
        return;
    }
    setGeometry(0, 0, parent->width(), height());
}

void BannerBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
    const int inner = platform::pixelsToTwips(width());
    for (const BannerPaint& p : BannerLayout(inner, platform::pixelsToTwips(picture_.width()))) {
        const QRect target(toPixels(p.destX), 0,
                           toPixels(p.destX + p.destWidth) - toPixels(p.destX), height());
        const QRect source(toPixels(p.sourceX), 0,
                           toPixels(p.sourceX + p.sourceWidth) - toPixels(p.sourceX),
                           picture_.height());
        painter.drawPixmap(target, picture_, source);
    }
}

void DrawMdiBackground(QMdiArea& area) {
    const QImage picture = backgroundPicture();
    const QSize size = area.viewport()->size();
    if (picture.isNull() || size.isEmpty()) {
        area.setBackground(area.palette().brush(QPalette::Window));
        return;
    }
    area.setBackground(
        QPixmap::fromImage(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}
