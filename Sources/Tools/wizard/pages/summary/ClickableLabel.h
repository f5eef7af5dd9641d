// A label that reports every mouse press as a click, for link-like texts
// whose target is opened by the host rather than by the label itself.
#pragma once

#include <QLabel>

class QClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit QClickableLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

signals:
    void clicked();

protected:
    // The press is not passed on, so the label never opens the link itself.
    void mousePressEvent(QMouseEvent* event) override;
};
