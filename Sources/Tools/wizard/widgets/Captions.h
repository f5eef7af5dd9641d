// The texts of a page's or a group's widgets, each given once where its
// widget is made, as a source text of the owner's translation context (marked
// there with QT_TR_NOOP), and set again in the language in force whenever the
// owner retranslates: a button's or a label's text, a group box's title, a
// tool tip.
#pragma once

#include <QList>

class QObject;
class QWidget;

namespace MorvaneDMWzd {

class Captions {
public:
    // `text` or `tip` may be null: that one is left to the owner. A
    // `format` ("<b>%1</b>") wraps the translated text.
    void add(QWidget* widget, const char* text, const char* tip = nullptr, const char* format = nullptr);
    // Translated in the context of the owner's own class.
    void apply(const QObject& owner) const;

private:
    struct Caption {
        QWidget* widget;
        const char* text;
        const char* tip;
        const char* format;
    };
    QList<Caption> m_captions;
};

} // namespace MorvaneDMWzd
