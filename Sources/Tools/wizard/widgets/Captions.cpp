#include "widgets/Captions.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

namespace MorvaneDMWzd {

void Captions::add(QWidget* widget, const char* text, const char* tip, const char* format)
{
    m_captions.append({widget, text, tip, format});
}

void Captions::apply(const QObject& owner) const
{
    // The most derived meta-object is the one whose tr() wrote the texts.
    const QMetaObject* context = owner.metaObject();
    for (const Caption& caption : m_captions) {
        if (caption.text != nullptr) {
            QString text = context->tr(caption.text, nullptr);
            if (caption.format != nullptr)
                text = QString::fromLatin1(caption.format).arg(text);
            if (auto* button = qobject_cast<QAbstractButton*>(caption.widget))
                button->setText(text);
            else if (auto* label = qobject_cast<QLabel*>(caption.widget))
                label->setText(text);
            else if (auto* box = qobject_cast<QGroupBox*>(caption.widget))
                box->setTitle(text);
        }
        if (caption.tip != nullptr)
            caption.widget->setToolTip(context->tr(caption.tip, nullptr));
    }
}

} // namespace MorvaneDMWzd
