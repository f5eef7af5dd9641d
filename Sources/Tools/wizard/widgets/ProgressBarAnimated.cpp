#include "widgets/ProgressBarAnimated.h"

#include <QLocale>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

const QString kTemplate =
    "QProgressBar { text-align: center; border-style: solid; background-color: LavenderBlush; }"
    "QProgressBar::chunk { background-color: qlineargradient(spread:pad, x1:-0.7, y1:0, x2:1.7, y2:0, "
    "stop:0 %1, stop:%0 %2, stop: 1.0 %1);}";

} // namespace

ProgressBarAnimated::ProgressBarAnimated(QWidget* parent) : QWidget(parent)
{
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("me_pbar");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    m_bar->setTextVisible(true);
    m_bar->setStyleSheet(kTemplate);
    m_animation = new QVariantAnimation(m_bar);
    m_animation->setDuration(3000);
    m_animation->setStartValue(0);
    m_animation->setEndValue(m_bar->maximum());
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, m_animation, [this] {
        if (m_animation->state() != QAbstractAnimation::Running)
            m_animation->start();
    });
    m_timer->start(25);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { step(v); });
    m_bar->setValue(m_bar->minimum());
}

QString ProgressBarAnimated::sheetFor(double position)
{
    return kTemplate.arg(position, 0, 'g', QLocale::FloatingPointShortest).arg("#06b025").arg("#05821C");
}

void ProgressBarAnimated::step(const QVariant& value)
{
    // A bar without a maximum has no length to sweep along: keep it still.
    if (m_bar->maximum() == 0)
        return;
    const double x = value.toDouble() / m_bar->maximum();
    m_bar->setStyleSheet(sheetFor(x));
    if (static_cast<int>(x) == 1)
        m_animation->stop();
}

void ProgressBarAnimated::setValue(int value)
{
    m_bar->setValue(value);
    m_animation->setStartValue(0);
    if (value == m_bar->maximum())
        m_timer->stop();
    if (value == m_bar->minimum())
        m_timer->start();
}

void ProgressBarAnimated::setMaximum(int maximum)
{
    m_bar->setMaximum(maximum);
    m_animation->setEndValue(maximum);
}
