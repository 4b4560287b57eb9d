#pragma once

#include <QIcon>
#include <QPixmap>

#include <initializer_list>

namespace tessora {

// The images the window shows at start, decoded by Qt's own PNG reader. An
// image loaded the usual way (by file name, format guessed) asks every
// image-format plug-in (gif, ico, jpeg) whether it reads the file, loading
// them all; these functions never ask them, so start-up loads none.

// A PNG of each size; `pattern` holds %1 for the size.
QIcon pngIcon(const QString &pattern, std::initializer_list<int> sizes);

// The image Fusion draws the frame of a group box from (null where Qt has
// none). Fusion loads it by file name, format guessed, on every paint.
QPixmap fusionGroupBoxFrame();

} // namespace tessora
