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
    // The sheet of the band at rest: the template itself holds
    // placeholders that Qt's style sheet parser refuses.
    m_bar->setStyleSheet(sheetFor(0));
    m_animation = new QVariantAnimation(m_bar);
    // The band's position along the bar, whatever scale the bar counts in
    // (the run sets the inner bar's maximum itself).
    m_animation->setDuration(3000);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, m_animation, [this] {
        if (m_animation->state() != QAbstractAnimation::Running)
            m_animation->start();
    });
    m_timer->setInterval(25);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { step(v); });
    // The run sets the inner bar directly: a full bar stops the sweep.
    connect(m_bar, &QProgressBar::valueChanged, this, [this] { updateSweep(); });
    m_bar->setValue(m_bar->minimum());
}

QString ProgressBarAnimated::sheetFor(double position, QString const& outcome)
{
    // Green while work goes on and when it is done; red where it failed,
    // amber where the user stopped it.
    const char* light = "#06b025";
    const char* dark = "#05821C";
    if (outcome == QLatin1String(kOutcomeFailed)) {
        light = "#e53935";
        dark = "#b71c1c";
    } else if (outcome == QLatin1String(kOutcomeStopped)) {
        light = "#ffb300";
        dark = "#c68400";
    }
    return kTemplate.arg(position, 0, 'g', QLocale::FloatingPointShortest).arg(light).arg(dark);
}

void ProgressBarAnimated::setOutcome(QProgressBar* bar, QString const& outcome)
{
    if (!bar)
        return;
    bar->setProperty(kOutcomeProperty, outcome);
    bar->setStyleSheet(sheetFor(0, outcome));
}

void ProgressBarAnimated::step(const QVariant& value)
{
    // A bar without a maximum has no length to sweep along: keep it still.
    if (m_bar->maximum() == 0)
        return;
    const double x = value.toDouble();
    m_bar->setStyleSheet(sheetFor(x, m_bar->property(kOutcomeProperty).toString()));
    if (x >= 1.0)
        m_animation->stop();
}

void ProgressBarAnimated::updateSweep()
{
    const bool sweep = m_running && isVisible() && m_bar->value() < m_bar->maximum();
    if (sweep) {
        if (!m_timer->isActive())
            m_timer->start();
        return;
    }
    m_timer->stop();
    if (m_animation->state() != QAbstractAnimation::Stopped) {
        m_animation->stop();
        m_bar->setStyleSheet(sheetFor(0, m_bar->property(kOutcomeProperty).toString()));
    }
}

void ProgressBarAnimated::setValue(int value)
{
    m_bar->setValue(value);
    updateSweep();
}

void ProgressBarAnimated::setMaximum(int maximum)
{
    m_bar->setMaximum(maximum);
    updateSweep();
}

void ProgressBarAnimated::setRunning(bool running)
{
    m_running = running;
    updateSweep();
}

void ProgressBarAnimated::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateSweep();
}

void ProgressBarAnimated::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateSweep();
}
