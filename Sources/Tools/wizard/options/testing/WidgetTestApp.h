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
    static QApplication app(argc, argv);
    return app;
}

} // namespace MorvaneDMWzd::testing
