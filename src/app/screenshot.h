#pragma once

#include <QString>

class QWidget;

namespace app {

// The look every run shares, so that screenshots agree between machines:
// the Fusion style and Liberation Sans for the widgets.
void prepareApplication();

// Keeps the offscreen platform's note that it does not size windows by their hints, which is no
// fault of the program, off standard error; every other message passes.
void quietOffscreenPlatform();

// Lays the window out offscreen at its size, lets it settle as a user would first see it,
// renders it and writes a PNG; returns why it cannot be written, empty when it was.
QString writeScreenshot(QWidget& window, const QString& path);

}  // namespace app
