// The editors a group registers move between the option store and the
// widgets by their kind, in the order they were registered; what the group
// converts itself, and editors of other kinds, are left to it.
#include "tabs/OptionGroup.h"
#include "testing/PageTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

using namespace MorvaneDMWzd;

namespace {

class Editors : public MorvaneDMWzd::testing::PageTest {};

// A group of one editor of each kind, one of them converted by hand.
class PlainGroup : public OptionGroup {
public:
    PlainGroup() : OptionGroup(QStringLiteral("Plain"), nullptr)
    {
        combo->addItems({QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Default")});
        addOptionWidget(QStringLiteral("EXPORTDDL"), box);
        addOptionWidget(QStringLiteral("MV_SEQ_PREFIX"), edit);
        addOptionWidget(QStringLiteral("QUOTE_IDENTIFIERS"), combo);
        addOptionWidget(QStringLiteral("REMOVE_VARIABLEPREFIX"), byHand);
        addOptionWidget(QStringLiteral("BLANKSCOUNT"), spin);
        for (QWidget* editor : {static_cast<QWidget*>(box), static_cast<QWidget*>(edit), static_cast<QWidget*>(combo)})
            editor->setParent(this);
        byHand->setParent(this);
        spin->setParent(this);
        QObject::connect(box, &QCheckBox::toggled, this, [this] { order << QStringLiteral("box"); });
        QObject::connect(edit, &QLineEdit::textChanged, this, [this] { order << QStringLiteral("edit"); });
        QObject::connect(combo, &QComboBox::currentTextChanged, this, [this] { order << QStringLiteral("combo"); });
    }
    void loadSettings() override { loadEditors({QStringLiteral("REMOVE_VARIABLEPREFIX")}); }
    void saveSettings() override { saveEditors({QStringLiteral("REMOVE_VARIABLEPREFIX")}); }

    QCheckBox* box = new QCheckBox;
    QLineEdit* edit = new QLineEdit;
    QComboBox* combo = new QComboBox;
    QCheckBox* byHand = new QCheckBox;
    QSpinBox* spin = new QSpinBox;
    QStringList order;
};

TEST_F(Editors, MoveByKindInTheOrderRegistered)
{
    PlainGroup group;
    const struct {
        const char* truth;
        bool checked;
        const char* saved;
    } forms[] = {{"true", true, "true"},  {"YES", true, "true"},    {"yes", true, "true"},
                 {"false", false, "false"}, {"1", false, "false"}, {"", false, "false"}};
    for (const auto& form : forms) {
        group.box->setChecked(!form.checked);
        group.combo->setCurrentIndex(-1);
        group.order.clear();
        set("EXPORTDDL", QString::fromLatin1(form.truth));
        set("MV_SEQ_PREFIX", QStringLiteral("mv_ 'x\"%1").arg(form.truth));
        set("QUOTE_IDENTIFIERS", form.checked ? QStringLiteral("No") : QStringLiteral("Default"));
        set("REMOVE_VARIABLEPREFIX", QStringLiteral("true"));
        set("BLANKSCOUNT", QStringLiteral("7"));
        group.byHand->setChecked(false);
        group.spin->setValue(3);
        group.loadSettings();
        EXPECT_EQ(group.box->isChecked(), form.checked) << form.truth;
        EXPECT_EQ(group.edit->text(), QStringLiteral("mv_ 'x\"%1").arg(form.truth));
        EXPECT_EQ(group.combo->currentText(), form.checked ? "No" : "Default");
        EXPECT_EQ(group.order, (QStringList{"box", "edit", "combo"})) << form.truth;
        EXPECT_FALSE(group.byHand->isChecked()) << "the group's own conversion is left to it";
        EXPECT_EQ(group.spin->value(), 3) << "an editor of another kind is left to the group";

        set("EXPORTDDL", QStringLiteral("?"));
        set("MV_SEQ_PREFIX", QString());
        set("QUOTE_IDENTIFIERS", QString());
        group.saveSettings();
        EXPECT_EQ(value("EXPORTDDL"), form.saved) << form.truth;
        EXPECT_EQ(value("MV_SEQ_PREFIX"), QStringLiteral("mv_ 'x\"%1").arg(form.truth));
        EXPECT_EQ(value("QUOTE_IDENTIFIERS"), form.checked ? "No" : "Default");
        EXPECT_EQ(value("REMOVE_VARIABLEPREFIX"), "true");
        EXPECT_EQ(value("BLANKSCOUNT"), "7");
    }
}

} // namespace

namespace {

// Editors made through the group are registered as they are made; a combo
// box offers what the catalogue lists for its option.
class MadeGroup : public OptionGroup {
public:
    MadeGroup() : OptionGroup(QStringLiteral("Made"), nullptr) {}
    void loadSettings() override { loadEditors(); }
    QComboBox* combo = addComboOption(QStringLiteral("QUOTE_IDENTIFIERS"));
    QCheckBox* box = addCheckOption(QStringLiteral("EXPORTDDL"));
    QLineEdit* edit = addEditOption(QStringLiteral("MV_SEQ_PREFIX"));
    QCheckBox* again = addCheckOption(QStringLiteral("EXPORTDDL"));
};

TEST_F(Editors, MadeEditorsAreRegisteredUnderTheirOptionAsMade)
{
    MadeGroup group;
    const QStringList offered = store->getComboBoxValues(QStringLiteral("QUOTE_IDENTIFIERS"));
    ASSERT_FALSE(offered.isEmpty());
    QStringList items;
    for (int i = 0; i < group.combo->count(); ++i)
        items << group.combo->itemText(i);
    EXPECT_EQ(items, offered);
    EXPECT_EQ(group.optionWidget(QStringLiteral("QUOTE_IDENTIFIERS")), group.combo);
    EXPECT_EQ(group.optionWidget(QStringLiteral("EXPORTDDL")), group.box) << "a name taken keeps its first editor";
    EXPECT_EQ(group.optionWidget(QStringLiteral("MV_SEQ_PREFIX")), group.edit);
    EXPECT_EQ(group.optionWidgets().size(), 3);

    set("QUOTE_IDENTIFIERS", offered.last());
    set("EXPORTDDL", QStringLiteral("true"));
    set("MV_SEQ_PREFIX", QStringLiteral("p_\"';"));
    group.again->setChecked(false);
    QStringList order;
    QObject::connect(group.combo, &QComboBox::currentTextChanged, [&order] { order << QStringLiteral("combo"); });
    QObject::connect(group.box, &QCheckBox::toggled, [&order] { order << QStringLiteral("box"); });
    QObject::connect(group.edit, &QLineEdit::textChanged, [&order] { order << QStringLiteral("edit"); });
    group.loadSettings();
    EXPECT_EQ(order, (QStringList{"combo", "box", "edit"}));
    EXPECT_EQ(group.combo->currentText(), offered.last());
    EXPECT_TRUE(group.box->isChecked());
    EXPECT_EQ(group.edit->text(), "p_\"';");
    EXPECT_FALSE(group.again->isChecked()) << "the unregistered editor is left alone";
}

} // namespace
