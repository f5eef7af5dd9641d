// Keyboard access on a page: each button and each label of a field gets an
// Alt+letter of its own (an "&" before the letter), and a plain label that
// stands before a field in its layout takes that field as its buddy, so
// that its letter moves the focus there.
//
// The texts come from the translations, so the letters are chosen when the
// texts are set, by the first letter of each text that nothing on the page
// (nor the wizard's own buttons, given as reserved) has yet. A text that
// holds an "&" already keeps it; a rich-text label has no mnemonic.
#pragma once

#include <QString>

class QAbstractButton;
class QObject;
class QWidget;

namespace MorvaneDMWzd {

void assignMnemonics(QWidget* page, QString const& reserved);

// Every dialog the application shows from now on (a message box, the
// options and filter dialogs; not a file dialog, nor a wizard, which gives
// its pages their letters itself) gets its letters as a page does, each
// time it is shown: Qt's own button texts ("OK", "Cancel") have none. Ends
// with owner.
void assignDialogMnemonicsOnShow(QObject* owner);

// The letter after the text's "&" (a doubled "&&" is a plain "&"), in lower
// case; a null character when it has none.
QChar mnemonicOf(QString const& text);

// A mode button that stands for the field after it (a radio button before
// its list): its letter, and a click, choose the mode and move the focus on
// to the field.
void leadToField(QAbstractButton* button, QWidget* field);
// The field a button leads to, or null.
QWidget* fieldLedTo(const QAbstractButton* button);

} // namespace MorvaneDMWzd
