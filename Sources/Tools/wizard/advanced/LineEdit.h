// The line edit of every line-edit control: a browse button can start its
// single-directory chooser through the browseDir slot.
#pragma once

#include <QLineEdit>

namespace MorvaneDMWzd {

class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent = nullptr);

public slots:
    void browseDir();
};

} // namespace MorvaneDMWzd
