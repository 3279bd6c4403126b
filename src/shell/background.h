#pragma once

#include <QPixmap>
#include <QWidget>
#include <vector>

class QMdiArea;

// The banner picture's geometry, in twips: its designed width, the column that repeats to
// widen it, and the right part that always closes it.
constexpr int kBannerPictureWidth = 10755;
constexpr int kBannerColumnX = 8850;
constexpr int kBannerSliceWidth = 300;
constexpr int kBannerEndWidth = 4000;

// One copy from the banner picture into the box, in twips (full height on both sides).
struct BannerPaint {
    int destX = 0;
    int destWidth = 0;
    int sourceX = 0;
    int sourceWidth = 0;

    bool operator==(const BannerPaint&) const = default;
};

// The copies that widen the banner over a box of this inner width, in painting order: the
// repeated column slices, then the picture's right part over the last 4000 twips.
std::vector<BannerPaint> BannerLayout(int innerWidthTwips,
                                      int pictureWidthTwips = kBannerPictureWidth);

// The main window's banner along its top edge ("Picture1"). Its height is the picture's;
// a layout that holds it sets its width, otherwise it spans its parent's width itself.
class BannerBox : public QWidget {
public:
    explicit BannerBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followParent();

    QPixmap picture_;
};

// Stretches the background picture over the client area of the main window. The picture is
// "MDI.BMP" in the data folder when there is one (read at every call), else the program's
// own; an unreadable picture leaves a plain background.
void DrawMdiBackground(QMdiArea& area);
