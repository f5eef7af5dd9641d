// Colours the SQL of the test-query editor from a definition of styles and
// keyword groups: literals, quoted and bracketed identifiers, nested block
// comments, line comments, numbers, variables, function calls, keywords and
// keyword phrases, with open tokens carried to the next line in the block
// state. One hand-written pass over each line.
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <cstdint>

namespace MorvaneDMWzd {

class SqlSyntaxHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    struct WordInfo {
        std::int8_t format = -1;
        int kind = 0;  // 0 an entry ends here, 1 entries go on, 2 both
        QHash<QString, WordInfo> next;
    };

    SqlSyntaxHighlighter(const QJsonObject& definition, QObject* parent);
    ~SqlSyntaxHighlighter() override;

    // The embedded ":/highlights/sql.conf", parsed.
    static QJsonObject shippedDefinition();
    // Registers the query tools' embedded files (the definition and the
    // file-chooser icon); the library is static.
    static void registerResources();

    const QList<QTextCharFormat>& formatTable() const { return formats; }

protected:
    void highlightBlock(const QString& text) override;

private:
    bool isSeparator(QChar c) const { return !c.isNull() && separators.contains(c); }

    QHash<QString, WordInfo> words;
    QList<QTextCharFormat> formats;
    QHash<QString, std::uint8_t> functions;
    QString separators;
    bool brackets = false;
};

} // namespace MorvaneDMWzd
