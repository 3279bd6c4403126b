#pragma once

#include <QIcon>
#include <QList>

namespace platform {

// The small pictures that trees and legends show, drawn in code. Numbered from 1, as the
// design's image lists are.
enum class Picture { Department = 1, Post = 2, Module = 3, Folder = 4 };

QIcon pictureIcon(Picture picture);
// Every picture in the order of its number, for TreeView::setImageList.
QList<QIcon> standardImageList();

// The small black triangle of a drop-down or move button, 13 × 13 pixels, pointing up or down.
QIcon trianglePicture(bool up);

}  // namespace platform
