// The Russian translation as the wizard loads it: every text of its source
// file keeps the placeholders and the Alt letter of its English text, the
// compiled file embedded in the program answers each one, and the buttons
// that share a box or a window keep distinct Alt letters in Russian too.
#include "resources/WizardResources.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct Message {
    QString context;
    QString source;
    QString translation;
};

std::vector<Message> sourceMessages()
{
    std::vector<Message> messages;
    QFile file(QStringLiteral(MORVANE_FIXTURES_DIR "/../resources/translations/MorvaneDMWzd_ru.ts"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            current = Message{context, xml.readElementText(), QString()};
        else if (xml.name() == QLatin1String("translation")) {
            current.translation = xml.readElementText();
            messages.push_back(current);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

// The placeholders of a text ("%1", "%n"), sorted.
QStringList placeholders(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("%(n|L?[0-9]+)"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured(0);
    found.sort();
    return found;
}

// The Alt letters of a text: each character after a single "&" ("&&" is
// an ampersand shown).
QString altLetters(const QString& text)
{
    QString letters;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        letters += text[i + 1].toLower();
    }
    return letters;
}

class RussianTranslation : public ::testing::Test {
protected:
    void SetUp() override
    {
        MorvaneDMWzd::initWizardResources();
        ASSERT_TRUE(m_translator.load(QStringLiteral("MorvaneDMWzd_ru"), QStringLiteral(":/translations")));
    }
    QString russian(const char* context, const char* source) const
    {
        return m_translator.translate(context, source);
    }
    QTranslator m_translator;
};

TEST_F(RussianTranslation, EveryTextKeepsItsPlaceholdersAndAltLetterAndIsTheOneEmbedded)
{
    const std::vector<Message> messages = sourceMessages();
    ASSERT_FALSE(messages.empty());
    for (const Message& m : messages) {
        SCOPED_TRACE((m.context + ": " + m.source).toStdString());
        EXPECT_FALSE(m.translation.trimmed().isEmpty());
        EXPECT_EQ(placeholders(m.translation), placeholders(m.source));
        EXPECT_EQ(altLetters(m.translation).size(), altLetters(m.source).size()) << m.translation.toStdString();
        EXPECT_EQ(m_translator.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData()),
                  m.translation);
    }
}

TEST_F(RussianTranslation, ButtonsSharingABoxOrAWindowKeepDistinctAltLetters)
{
    struct Group {
        const char* context;
        std::vector<const char*> sources;
    };
    const Group groups[] = {
        {"MorvaneDMWzd::DMWizard", {"< &Back", "&Next >", "&Help", "&Finish", "  Navigation &Panel  "}},
        {"MorvaneDMWzd::DMWizard", {"&Yes", "&No", "&Cancel"}},
        {"MorvaneDMWzd::TestQueryMainWidget", {"&Yes", "&No", "&Cancel"}},
        {"MorvaneDMWzd::ExecutionPage", {"&Import", "&Stop"}},
        {"MorvaneDMWzd::ExecutionPage", {"&Replace", "&Stop"}},
        {"MorvaneDMWzd::BinDirWidget", {"&Ok", "&Ignore"}},
        {"MorvaneDMWzd::TargetPage", {"&Close"}},
        {"QObject", {"&Close"}},
    };
    for (const Group& g : groups) {
        std::map<QChar, QString> taken;
        for (const char* source : g.sources) {
            SCOPED_TRACE(std::string(g.context) + ": " + source);
            const QString shown = russian(g.context, source);
            ASSERT_FALSE(shown.isEmpty()) << "no Russian text";
            const QString letters = altLetters(shown);
            ASSERT_EQ(letters.size(), 1) << shown.toStdString();
            const auto [at, added] = taken.emplace(letters[0], shown);
            EXPECT_TRUE(added) << shown.toStdString() << " and " << at->second.toStdString();
        }
    }
}

} // namespace
