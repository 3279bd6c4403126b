#pragma once

#include <QAbstractItemView>
#include <QList>
#include <QModelIndexList>
#include <QProxyStyle>
#include <QRect>
#include <QStyleOption>

namespace testsupport {

// The items on which the view paints a focus frame, found by painting it once with its own
// style told to note where the frame goes. Whatever the style, an item view draws that frame
// as the focus-rectangle element.
inline QModelIndexList focusFramed(QAbstractItemView* view) {
    class Recorder : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const override {
            if (element == PE_FrameFocusRect) {
                frames << option->rect;
            }
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
        mutable QList<QRect> frames;
    };
    Recorder recorder(view->style()->name());
    view->setStyle(&recorder);
    view->viewport()->grab();
    view->setStyle(nullptr);
    QModelIndexList framed;
    for (const QRect& frame : recorder.frames) {
        framed << view->indexAt(frame.center());
    }
    return framed;
}

}  // namespace testsupport
