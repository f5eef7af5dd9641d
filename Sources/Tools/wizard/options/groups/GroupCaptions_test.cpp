// A group's captions are looked up in the group's own translation context,
// in the language in force, and set again when the language changes.
#include "groups/GenerationOptionsGroup.h"
#include "groups/NamingOptionsGroup.h"
#include "groups/SProcOptionsGroup.h"
#include "groups/SQLScriptsGroup.h"
#include "groups/SequenceTriggerOptionsGroups.h"
#include "groups/TableOptionsGroup.h"
#include "groups/TablesDataFilesGroup.h"
#include "groups/TablesDataFormatsGroup.h"
#include "groups/TablesDataGeneralGroup.h"
#include "testing/PageTestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTranslator>

#include <functional>
#include <memory>

using namespace MorvaneDMWzd;

namespace {

// Marks every text of the one context it answers for.
class ContextTranslator : public QTranslator {
public:
    explicit ContextTranslator(const char* context) : m_context(QString::fromLatin1(context)) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (QLatin1String(context) != m_context)
            return {};
        return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
    }

private:
    QString m_context;
};

class GroupCaptions : public MorvaneDMWzd::testing::PageTest {};

bool showsLabel(OptionGroup& group, const QString& text)
{
    for (QLabel* label : group.findChildren<QLabel*>()) {
        if (label->text() == text)
            return true;
    }
    return false;
}

} // namespace

TEST_F(GroupCaptions, FollowTheLanguageInTheGroupsOwnContext)
{
    struct Case {
        std::function<OptionGroup*()> make;
        const char* context;
        const char* option;
        const char* box;
        const char* label;  // null: the group has no captioned label
    };
    const Case cases[] = {
        {[] { return new NamingOptionsGroup(nullptr); }, "MorvaneDMWzd::NamingOptionsGroup",
         "OBJECTNAMETRIMNAMESEXCEEDINGMAXLEN", "Trim object names exceeding max length", "Quote identifiers"},
        {[] { return new GenerationOptionsGroup(nullptr); }, "MorvaneDMWzd::GenerationOptionsGroup",
         "GENERATEDROPTABLESTATEMENT", "Generate the DROP TABLE statement", "Exclude columns"},
        {[] { return new SequenceOptionsGroup(nullptr); }, "MorvaneDMWzd::SequenceOptionsGroup",
         "GENERATE_DROP_SEQUENCES_STATEMENT", "Generate the DROP SEQUENCE statement", nullptr},
        {[] { return new TriggersOptionsGroup(); }, "MorvaneDMWzd::TriggersOptionsGroup",
         "GENERATE_DROP_TRIGGERS_STATEMENT", "Generate the DROP TRIGGERS statement", nullptr},
        {[] { return new SProcOptionsGroup(nullptr); }, "MorvaneDMWzd::SProcOptionsGroup", "CONVERT_ALL_SP_TO_PACKAGE",
         "Convert all procedures and functions to one package", "Refcur name for result sets:"},
        {[] { return new TableOptionsGroup(nullptr); }, "MorvaneDMWzd::TableOptionsGroup", "PKCOLSNOTNULL",
         "Force NOT NULL constraints for columns that make up a primary key", "Convert indexes"},
        {[] { return new TablesDataFilesGroup(nullptr); }, "MorvaneDMWzd::TablesDataFilesGroup", "SHOWCOLUMNSINDATA",
         "Output column names in the first row of data file", "Directory for LOB files:"},
        {[] { return new TablesDataFormatsGroup(nullptr); }, "MorvaneDMWzd::TablesDataFormatsGroup",
         "EMPTY_STRINGS_TO_NULL", "Empty strings to NULL", "Decimal point"},
        {[] { return new TablesDataGeneralGroup(nullptr); }, "MorvaneDMWzd::TablesDataGeneralGroup", "EXPORTDATA",
         "Export Data", "Start row:"},
        {[] { return new SQLScriptsGroup(nullptr); }, "MorvaneDMWzd::SQLScriptsGroup", "GENERATE_DROP_STATEMENTS",
         "Generate DROP STATEMENTS", "Change schema names to"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<OptionGroup> group(c.make());
        auto* box = qobject_cast<QCheckBox*>(group->optionWidget(QString::fromLatin1(c.option)));
        ASSERT_NE(box, nullptr) << c.option;
        const QString source = QString::fromLatin1(c.box);
        EXPECT_EQ(box->text(), source) << c.context;
        if (c.label != nullptr)
            EXPECT_TRUE(showsLabel(*group, QString::fromLatin1(c.label))) << c.label;

        ContextTranslator language(c.context);
        QCoreApplication::installTranslator(&language);
        group->retranslateUi();
        EXPECT_EQ(box->text(), QStringLiteral("<%1>").arg(source)) << c.context;
        if (c.label != nullptr)
            EXPECT_TRUE(showsLabel(*group, QStringLiteral("<%1>").arg(QString::fromLatin1(c.label)))) << c.label;

        QCoreApplication::removeTranslator(&language);
        group->retranslateUi();
        EXPECT_EQ(box->text(), source) << c.context;
    }
}
