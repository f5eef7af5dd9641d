// A progress bar whose filled part carries a darker band sweeping along it
// while work goes on. The sweep runs only while the bar is shown, a run is
// going on and the bar is not full: a hidden or idle bar costs no timer and
// no animation frames.
#pragma once

#include <QString>
#include <QWidget>

class QProgressBar;
class QTimer;
class QVariantAnimation;

class ProgressBarAnimated : public QWidget {
public:
    explicit ProgressBarAnimated(QWidget* parent);
    void setValue(int value);
    void setMaximum(int maximum);
    // Whether the work the bar shows is going on.
    void setRunning(bool running);
    bool running() const { return m_running; }

    QProgressBar* bar() const { return m_bar; }
    QVariantAnimation* animation() const { return m_animation; }
    QTimer* timer() const { return m_timer; }
    // The outcome the bar's colour says, kept on the bar as a property:
    // none (work going on, or done), failed, or stopped by the user.
    static constexpr const char* kOutcomeProperty = "outcome";
    static constexpr const char* kOutcomeFailed = "failed";
    static constexpr const char* kOutcomeStopped = "stopped";
    // The style sheet for one position of the sweep, in the outcome's colour.
    static QString sheetFor(double position, QString const& outcome = QString());
    // Colours the bar for an outcome ("" again for a new run).
    static void setOutcome(QProgressBar* bar, QString const& outcome);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void step(const QVariant& value);
    // Starts or stops the sweep after a change of any of its conditions.
    void updateSweep();

    QVariantAnimation* m_animation;
    QTimer* m_timer;
    QProgressBar* m_bar;
    bool m_running = false;
};
