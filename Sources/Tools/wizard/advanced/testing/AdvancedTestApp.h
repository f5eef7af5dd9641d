// The widget tests' application on the offscreen platform, and the small
// helpers that read a description from text.
#pragma once

#include <QApplication>
#include <QDomDocument>
#include <QDomElement>

namespace MorvaneDMWzd::testing {

inline QApplication& advancedApplication()
{
    static int argc = 1;
    static char name[] = "MorvaneWzdAdvanced_tests";
    static char* argv[] = {name, nullptr};
    // The X-display tests run this program again on an Xvfb display of
    // their own; every other run draws offscreen.
    if (qEnvironmentVariableIsEmpty("MORVANE_ADVANCED_ON_X"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's own statics may already be gone, and
    // tearing the application down after them crashes.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The document element of an XML text; the document is kept by the caller
// so that the element stays valid.
inline QDomElement elementOf(QDomDocument& document, const QString& xml)
{
    document.setContent(xml, false);
    return document.documentElement();
}

} // namespace MorvaneDMWzd::testing
