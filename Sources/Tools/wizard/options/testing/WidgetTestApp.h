// The widget tests' application on the offscreen platform: widgets need
// one, and no display is at hand.
#pragma once

#include <QApplication>

namespace MorvaneDMWzd::testing {

inline QApplication& widgetApplication()
{
    static int argc = 1;
    static char name[] = "MorvaneWzdOptions_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's own statics (the input devices that key
    // and mouse events create among them) may already be gone, and tearing
    // the application down after them crashes.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace MorvaneDMWzd::testing
