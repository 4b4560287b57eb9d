#pragma once

#include <QIcon>

#include <initializer_list>

namespace tessora {

// The images the window shows at start, decoded by Qt's own PNG reader. An
// image loaded the usual way (by file name, format guessed) asks every
// image-format plug-in (gif, ico, jpeg) whether it reads the file, loading
// them all; these functions never ask them, so start-up loads none.

// A PNG of each size; `pattern` holds %1 for the size.
QIcon pngIcon(const QString &pattern, std::initializer_list<int> sizes);

// Fusion draws the frame of a group box from an image it loads by file name.
// This puts that image into the pixmap cache under the key QPixmap::load
// looks up, so the first paint finds it there.
void preloadGroupBoxFrame();

} // namespace tessora
