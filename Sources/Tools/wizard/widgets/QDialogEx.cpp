#include "widgets/QDialogEx.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

QDialogEx::QDialogEx(QWidget* parent) : QDialog(parent, Qt::WindowFlags())
{
    auto* layout = new QVBoxLayout(this);
    m_message = new QLabel;
    m_message->setAlignment(Qt::AlignCenter);
    m_animation = new QMovie(":/images/bar.gif", QByteArray(), this);
    m_animation->start();
    m_animationLabel = new QLabel;
    m_animationLabel->setMovie(m_animation);
    m_terminate = new QPushButton(tr("Terminate"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_terminate);
    layout->addWidget(m_message);
    layout->addWidget(m_animationLabel);
    layout->addLayout(buttons);
    m_terminate->hide();
    emit resizeNeeded();
    setWindowFlags(windowFlags() ^ Qt::WindowCloseButtonHint);
    connect(m_terminate, &QPushButton::clicked, this, [this] {
        m_terminated.store(true);
        emit needTerminate();
    });
}

void QDialogEx::setText(QString text)
{
    m_message->setText(m_bold ? "<b>" + text + "</b>" : text);
}

void QDialogEx::setBold(bool)
{
    m_bold = true;
    QString text = m_message->text();
    if (text.isEmpty())
        return;
    static const QRegularExpression bold("^<b>(.+)<\\/b>$", QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = bold.match(text);
    if (match.hasMatch())
        text = match.captured(1);
    setText(text);
}

void QDialogEx::setTerminateEnabled(bool on)
{
    m_terminate->setVisible(on);
    emit resizeNeeded();
}

void QDialogEx::resizeWindow()
{
    adjustSize();
    setFixedSize(size());
}

void QDialogEx::setCanBeClosed(bool)
{
    m_canBeClosed.store(true);
}

bool QDialogEx::terminated() const
{
    return m_terminated.load();
}

void QDialogEx::closeEvent(QCloseEvent* event)
{
    if (!m_canBeClosed.load())
        event->ignore();
}

void QDialogEx::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

} // namespace MorvaneDMWzd
