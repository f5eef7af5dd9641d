// The wait dialog shown while a long operation runs: a message, an animated
// bar and an optional Terminate button that only records the request.
#pragma once

#include <QDialog>

#include <atomic>

class QLabel;
class QMovie;
class QPushButton;

namespace MorvaneDMWzd {

class QDialogEx : public QDialog {
    Q_OBJECT
public:
    explicit QDialogEx(QWidget* parent);
    void setCanBeClosed(bool);
    bool terminated() const;

public slots:
    void setText(QString text);
    void setTerminateEnabled(bool on);
    void setBold(bool);
    void resizeWindow();

signals:
    void resizeNeeded();
    void needTerminate();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::atomic<bool> m_canBeClosed{false};
    std::atomic<bool> m_terminated{false};
    QLabel* m_message;
    QPushButton* m_terminate;
    QMovie* m_animation;
    QLabel* m_animationLabel;
    bool m_bold = true;
};

} // namespace MorvaneDMWzd
