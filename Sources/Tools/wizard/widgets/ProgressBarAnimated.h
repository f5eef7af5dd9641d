// A progress bar whose filled part carries a darker band sweeping along it
// while work goes on.
#pragma once

#include <QWidget>

class QProgressBar;
class QTimer;
class QVariantAnimation;

class ProgressBarAnimated : public QWidget {
public:
    explicit ProgressBarAnimated(QWidget* parent);
    void setValue(int value);
    void setMaximum(int maximum);

    QProgressBar* bar() const { return m_bar; }
    QVariantAnimation* animation() const { return m_animation; }
    QTimer* timer() const { return m_timer; }
    // The style sheet for one position of the sweep.
    static QString sheetFor(double position);

private:
    void step(const QVariant& value);

    QVariantAnimation* m_animation;
    QTimer* m_timer;
    QProgressBar* m_bar;
};
