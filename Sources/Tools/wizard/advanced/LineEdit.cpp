#include "LineEdit.h"

#include <QDir>
#include <QFileDialog>

namespace MorvaneDMWzd {

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent) {}

void LineEdit::browseDir()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Select directory"), QString(),
                                                             QFileDialog::ShowDirsOnly);
    // A cancelled chooser returns nothing and leaves the text alone.
    if (!chosen.isEmpty())
        setText(QDir::toNativeSeparators(chosen));
}

} // namespace MorvaneDMWzd
