#include "pages/summary/ClickableLabel.h"

#include <QMouseEvent>

QClickableLabel::QClickableLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags)
{
}

void QClickableLabel::mousePressEvent(QMouseEvent* event)
{
    emit clicked();
    event->accept();
}
