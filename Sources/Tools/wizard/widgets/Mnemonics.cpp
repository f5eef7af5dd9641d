#include "widgets/Mnemonics.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QWizard>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QBoxLayout>
#include <QAbstractItemView>

#include <functional>

namespace MorvaneDMWzd {

QChar mnemonicOf(QString const& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

namespace {

// The letter a control was given first, kept on it for the session: its
// texts may change (Start Import becoming Terminate Import and back), and
// each time its text holds that letter and nothing else on the page has it,
// the control gets it back, so that the Alt letter the user learnt stays
// with the button.
const char* const kLetterProperty = "morvaneMnemonicLetter";

void keepFirstLetter(QWidget* widget, QChar letter)
{
    if (widget->property(kLetterProperty).toString().isEmpty())
        widget->setProperty(kLetterProperty, QString(letter));
}

bool isField(QWidget* widget)
{
    return widget && (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                      qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QTextEdit*>(widget) ||
                      qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QAbstractItemView*>(widget));
}

// The field an item of a layout holds: a field widget itself, the first
// field inside a widget that holds one (a folder chooser's combo box beside
// its button), or the first field of a nested layout.
QWidget* fieldIn(QLayoutItem* item)
{
    if (!item)
        return nullptr;
    if (QWidget* widget = item->widget()) {
        if (isField(widget))
            return widget;
        for (QWidget* inner : widget->findChildren<QWidget*>())
            if (isField(inner) && inner->focusPolicy() != Qt::NoFocus)
                return inner;
        return nullptr;
    }
    if (QLayout* layout = item->layout())
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* found = fieldIn(layout->itemAt(i)))
                return found;
    return nullptr;
}

// The field that follows the label in the layout that holds it: the next
// column of its grid row, the field of its form row, the next item of its
// box.
QWidget* fieldAfter(QLabel* label)
{
    QWidget* parent = label->parentWidget();
    if (!parent || !parent->layout())
        return nullptr;
    std::function<QWidget*(QLayout*)> search = [&](QLayout* layout) -> QWidget* {
        const int at = layout->indexOf(label);
        if (at >= 0) {
            if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(at, &row, &column, &rows, &columns);
                return fieldIn(grid->itemAtPosition(row, column + columns));
            }
            if (auto* form = qobject_cast<QFormLayout*>(layout)) {
                int row = 0;
                QFormLayout::ItemRole role{};
                form->getItemPosition(at, &row, &role);
                return role == QFormLayout::LabelRole ? fieldIn(form->itemAt(row, QFormLayout::FieldRole))
                                                      : nullptr;
            }
            if (qobject_cast<QBoxLayout*>(layout)) {
                for (int i = at + 1; i < layout->count(); ++i) {
                    QLayoutItem* next = layout->itemAt(i);
                    if (next->widget() || next->layout())
                        return fieldIn(next);
                }
            }
            return nullptr;
        }
        for (int i = 0; i < layout->count(); ++i)
            if (QLayout* inner = layout->itemAt(i)->layout())
                if (QWidget* found = search(inner))
                    return found;
        return nullptr;
    };
    return search(parent->layout());
}

bool plainText(QLabel* label)
{
    return label->textFormat() == Qt::PlainText ||
           (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

} // namespace

// The text without its mnemonic's "&" (a doubled "&&" stays).
static QString withoutMnemonic(QString const& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') {
            out += "&&";
            ++i;
        } else if (text[i] != '&') {
            out += text[i];
        }
    }
    return out;
}

void assignMnemonics(QWidget* page, QString const& reserved)
{
    if (!page)
        return;
    QString used = reserved.toLower();
    struct Entry {
        QWidget* widget;
        std::function<QString()> get;
        std::function<void(QString const&)> set;
    };
    QList<Entry> pending;
    // Only what the page shows now counts: the hidden tabs, groups and
    // modes get their letters when they are shown, and a letter that meets
    // one given before is given anew.
    // A box the page has open is a window of its own: its buttons keep
    // their own letters.
    QList<Entry> shown;
    auto consider = [&](QWidget* widget, Entry entry) {
        if (!widget->isVisibleTo(page) || widget->window() != page->window())
            return;
        if (entry.get().trimmed().isEmpty())
            return;
        shown << std::move(entry);
    };
    // A control whose text holds its own letter, marked or not, takes it
    // first: a letter another control was given while this one's text
    // lacked it goes back to its owner.
    auto reclaim = [&](Entry const& entry) {
        const QString own = entry.widget->property(kLetterProperty).toString();
        const QString text = entry.get();
        const QChar marked = mnemonicOf(text);
        if (own.size() != 1 || used.contains(own[0]) || (!marked.isNull() && marked != own[0]))
            return false;
        const QString plain = marked.isNull() ? text : withoutMnemonic(text);
        for (qsizetype j = 0; j < plain.size(); ++j)
            if (plain[j].toLower() == own[0]) {
                used += own[0];
                entry.set(plain.left(j) + '&' + plain.mid(j));
                return true;
            }
        return false;
    };
    auto place = [&](Entry entry) {
        QWidget* widget = entry.widget;
        const QString text = entry.get();
        const QChar letter = mnemonicOf(text);
        if (!letter.isNull() && !used.contains(letter)) {
            used += letter;
            keepFirstLetter(widget, letter);
            return;
        }
        if (!letter.isNull())
            entry.set(withoutMnemonic(text));
        else if (text.contains('&') && text.count("&&") * 2 != text.count('&'))
            return;
        pending << std::move(entry);
    };
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        // The buttons of item views (header corners) are no page controls.
        if (qobject_cast<QAbstractItemView*>(button->parentWidget()))
            continue;
        consider(button,
                 {button, [button] { return button->text(); }, [button](QString const& t) { button->setText(t); }});
    }
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (!plainText(label))
            continue;
        if (!label->buddy())
            if (QWidget* field = fieldAfter(label))
                label->setBuddy(field);
        if (!label->buddy())
            continue;
        consider(label, {label, [label] { return label->text(); }, [label](QString const& t) { label->setText(t); }});
    }
    QList<Entry> rest;
    for (Entry& entry : shown)
        if (!reclaim(entry))
            rest << std::move(entry);
    for (Entry& entry : rest)
        place(std::move(entry));
    auto give = [&](Entry const& entry, qsizetype at) {
        const QString text = entry.get();
        used += text[at].toLower();
        keepFirstLetter(entry.widget, text[at].toLower());
        entry.set(text.left(at) + '&' + text.mid(at));
    };
    // A control keeps the letter it had when its text changes (Start
    // becoming Terminate) and its new text still holds that letter free.
    for (qsizetype i = 0; i < pending.size();) {
        const QString had = pending[i].widget->property(kLetterProperty).toString();
        const QString text = pending[i].get();
        qsizetype at = -1;
        if (had.size() == 1 && !used.contains(had[0]))
            for (qsizetype j = 0; j < text.size() && at < 0; ++j)
                if (text[j].toLower() == had[0])
                    at = j;
        if (at < 0) {
            ++i;
            continue;
        }
        give(pending.takeAt(i), at);
    }
    // The text with the fewest free letters chooses first, so that a short
    // caption ("Port:") is not left without one by the longer ones.
    auto freeLetters = [&](QString const& text) {
        QString free;
        for (QChar c : text) {
            c = c.toLower();
            if (c.isLetterOrNumber() && !used.contains(c) && !free.contains(c))
                free += c;
        }
        return free.size();
    };
    while (!pending.isEmpty()) {
        qsizetype best = 0;
        for (qsizetype i = 1; i < pending.size(); ++i)
            if (freeLetters(pending[i].get()) < freeLetters(pending[best].get()))
                best = i;
        const Entry entry = pending.takeAt(best);
        const QString text = entry.get();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i].toLower();
            if (!c.isLetterOrNumber() || used.contains(c))
                continue;
            give(entry, i);
            break;
        }
    }
}

namespace {

const char* const kLeadsToProperty = "morvaneLeadsTo";

class DialogMnemonics : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                if (!qobject_cast<QFileDialog*>(dialog) && !qobject_cast<QWizard*>(dialog))
                    assignMnemonics(dialog, QString());
        return false;
    }
};

} // namespace

void assignDialogMnemonicsOnShow(QObject* owner)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(new DialogMnemonics(owner));
}

void leadToField(QAbstractButton* button, QWidget* field)
{
    button->setProperty(kLeadsToProperty, QVariant::fromValue<QObject*>(field));
    QObject::connect(button, &QAbstractButton::clicked, field, [field] {
        if (field->isEnabled())
            field->setFocus(Qt::ShortcutFocusReason);
    });
}

QWidget* fieldLedTo(const QAbstractButton* button)
{
    return qobject_cast<QWidget*>(button->property(kLeadsToProperty).value<QObject*>());
}

} // namespace MorvaneDMWzd
