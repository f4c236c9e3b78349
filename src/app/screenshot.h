#pragma once

#include <QString>

class QWidget;

namespace app {

// The look every run shares, so that screenshots agree between machines:
// the Fusion style and Liberation Sans for the widgets.
void prepareApplication();

// Lays the window out offscreen at its size, renders it and writes a PNG; false when it cannot.
bool writeScreenshot(QWidget& window, const QString& path);

}  // namespace app
