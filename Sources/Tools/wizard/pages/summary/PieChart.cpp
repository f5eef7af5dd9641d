#include "pages/summary/PieChart.h"

#include <QPainter>

namespace VqQtWidgets {

namespace {

// A component above 255 gives an invalid colour, which paints nothing
// rather than a wrapped-around one.
QColor rgb(std::array<int, 3> const& c)
{
    for (int v : c)
        if (v > 255)
            return QColor();
    return QColor(c[0], c[1], c[2]);
}

} // namespace

SPieChart::SPieChart(QWidget* parent) : QWidget(parent)
{
}

QSize SPieChart::minimumSizeHint() const
{
    return QSize(chartSize[0], chartSize[1]);
}

void SPieChart::paintEvent(QPaintEvent*)
{
    const int w = chartSize[0];
    const int h = chartSize[1];
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    std::uint64_t rate = 0;
    std::uint64_t rest = 100;
    int successSpan = 0;
    int restAngle = 360;
    const std::uint64_t sum = successCount + failureCount;
    if (sum != 0) {
        rate = successCount * 100 / sum;
        rest = 100 - rate;
        successSpan = -int(double(rate) * 3.6) * 16;
        restAngle = int(double(rest) * 3.6);
    }
    const QColor success = rgb(successColor);
    const QColor failure = rgb(failureColor);
    const QRectF ring(10, 10, w - 20, h - 20);

    painter.setBrush(QBrush(success, Qt::SolidPattern));
    painter.setPen(success);
    if (rate != 0)
        painter.drawPie(ring, 1440, successSpan);
    painter.setPen(failure);
    painter.setBrush(QBrush(failure, Qt::SolidPattern));
    if (rest != 0)
        painter.drawPie(ring, 1440 + successSpan, -(restAngle * 16));
    painter.setPen(Qt::white);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.drawEllipse(QRectF(17, 17, w - 34, h - 34));

    painter.setPen(success);
    QFont font = painter.font();
    font.setPointSize(font.pointSize() * 3);
    font.setWeight(QFont::Weight(600));
    painter.setFont(font);
    // The mark at 50 % and below is fixed, whatever threshold the host
    // gives its advice.
    const QString text = rate > 50 ? QString("%1%").arg(rate) : QString("%1%*").arg(rate);
    painter.drawText(QPointF((w - 10) * 0.5 - 22, (h - 10) * 0.5 + 14), text);
}

} // namespace VqQtWidgets
