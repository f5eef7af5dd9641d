// The SQL highlighter on lines of a real document: which characters take
// which format, phrases, nesting and the states carried between lines.
#include "query/SqlSyntaxHighlighter.h"
#include "testing/WizardTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

namespace {

// The formats of a document's lines as one text per line: one letter per
// character, "." for none. Letters: l literal, i identifier, c comment,
// n number, v variable, f function, u mixed-script underline, 0.. for
// keyword group g (format 8 + g).
QStringList paint(const QJsonObject& definition, const QString& text)
{
    QTextDocument document;
    document.setPlainText(text);
    SqlSyntaxHighlighter highlighter(definition, nullptr);
    highlighter.setDocument(&document);
    highlighter.rehighlight();
    const QList<QTextCharFormat>& table = highlighter.formatTable();
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line(block.text().size(), QLatin1Char('.'));
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            QChar letter = QLatin1Char('?');
            if (range.format.underlineStyle() == QTextCharFormat::DotLine) {
                letter = QLatin1Char('u');
            } else {
                for (int f = 0; f < table.size(); ++f) {
                    if (table[f] == range.format) {
                        const char* fixed = "liiccnvf";
                        letter = f < 8 ? QLatin1Char(fixed[f]) : QChar('0' + (f - 8));
                        break;
                    }
                }
            }
            for (int k = range.start; k < range.start + range.length && k < line.size(); ++k)
                line[k] = letter;
        }
        lines << line;
    }
    return lines;
}

QJsonObject definition(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Groups that tell each other apart by colour.
const char* kGroups = R"({"identifier": {"brackets": true},
  "function": {"dict": ["getdate"]},
  "keyword": [
    {"foreground": "#010101", "dict": ["select", "from", "union", "\"quoted\""]},
    {"foreground": "#020202", "dict": ["order by", "union all", "union all select", "End", "end-exec"]},
    {"foreground": "#030303", "dict": ["select"]}
  ]})";

} // namespace

TEST(SqlSyntaxHighlighter, TokensOfOneLine)
{
    const QJsonObject d = definition(kGroups);
    struct Case {
        QString text;
        QString painted;
    } cases[] = {
        {"'it''s'", "lllllll"},
        {"/* a /* b */ c */ x", "ccccccccccccccccc.."},
        {"/*/ x", "ccc.."},
        {"'--' x -- y", "llll...cccc"},
        {"1.5 1..2 1e5 12abc .5 x1", "nnn.nnnn............n..."},
        {"@v @ @@x", "vv......"},
        {"getdate() getdate ()", "fffffff...fffffff..."},
        {"ORDER   BY x", "1111111111.."},
        {"order 10 by", "11111111111"},
        {"order, by", "........."},
        {"union all select x", "1111111111111111.."},
        {"union x", "00000.."},
        {"[a b] \"quoted\" \"other\"", "iiiii.00000000.iiiiiii"},
        {"End end-exec END", "................"},
        {"select", "222222"},
        {"xЖ plain", "uu......"},
    };
    for (const Case& c : cases) {
        const QStringList lines = paint(d, c.text);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0], c.painted) << c.text.toStdString();
    }
}

TEST(SqlSyntaxHighlighter, OpenTokensCarryToTheNextLines)
{
    const QJsonObject d = definition(kGroups);
    EXPECT_EQ(paint(d, "x /* a\nb /* c */\nd */ y\nz"),
              (QStringList{"..cccc", "ccccccccc", "cccc..", "."}));
    EXPECT_EQ(paint(d, "'ab\ncd' x"), (QStringList{"lll", "lll.."}));
    EXPECT_EQ(paint(d, "-- a\nselect"), (QStringList{"cccc", "222222"}));
    // A phrase never spans two lines.
    EXPECT_EQ(paint(d, "order\nby"), (QStringList{".....", ".."}));
}

TEST(SqlSyntaxHighlighter, BracketsOffAndTheShippedDefinition)
{
    EXPECT_EQ(paint(definition(R"({"keyword": [{"foreground": "#0a0a0a", "dict": ["a"]}]})"), "[a]"), QStringList{".0."});
    const QJsonObject shipped = SqlSyntaxHighlighter::shippedDefinition();
    ASSERT_EQ(shipped.value("keyword").toArray().size(), 3);
    EXPECT_EQ(shipped.value("keyword").toArray().at(2).toObject().value("dict").toArray().size(), 804);
    // getdate is a keyword of the functions group there; float stands in
    // two groups and takes the later one's style; @@rowcount is no variable.
    EXPECT_EQ(paint(shipped, "getdate() float @@rowcount select 'x' -- c"),
              (QStringList{"1111111...22222.1111111111.222222.lll.cccc"}));
}

TEST(SqlSyntaxHighlighter, StylesFromTheDefinition)
{
    SqlSyntaxHighlighter highlighter(definition(R"({"literal": {"foreground": "#00ff00", "bold": true},
        "comment": {"foreground": "no colour", "italic": "yes"}})"),
                                     nullptr);
    const auto& table = highlighter.formatTable();
    ASSERT_EQ(table.size(), 8);
    EXPECT_EQ(table[0].foreground().color(), QColor("#00ff00"));
    EXPECT_EQ(table[0].fontWeight(), 700);
    EXPECT_EQ(table[3].foreground().color(), QColor("#008000"));
    EXPECT_TRUE(table[3].fontItalic());
    EXPECT_EQ(table[5].fontWeight(), 700);
    EXPECT_EQ(table[6].foreground().color(), QColor("#4f2b2a"));
}
