// The ring chart of the conversion rate: the success arc from twelve
// o'clock clockwise, the failure arc after it, the rate in the middle.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

namespace VqQtWidgets {

class SPieChart : public QWidget {
public:
    explicit SPieChart(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

    // Written directly by the summary widget.
    std::array<int, 2> chartSize{220, 220};
    std::uint64_t successCount = 0;
    std::uint64_t failureCount = 0;
    std::array<int, 3> failureColor{0, 52, 146};
    std::array<int, 3> successColor{181, 190, 3};

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace VqQtWidgets
