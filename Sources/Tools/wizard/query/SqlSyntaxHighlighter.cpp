#include "query/SqlSyntaxHighlighter.h"

#include <QColor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

static void registerHighlights() { Q_INIT_RESOURCE(highlights); }

namespace MorvaneDMWzd {
namespace {

// Positions 0 to 3 are the blanks of the phrase look-ahead.
const QString kSeparators = QStringLiteral(" \t\r\n``'\";:()[]<>{}/\\^&$|!?~,.-+*%=");

constexpr int kNone = 255;
constexpr int kLiteral = 0;
constexpr int kQuoted = 1;
constexpr int kBracketed = 2;
constexpr int kBlockComment = 3;
constexpr int kLineComment = 4;
constexpr int kNumber = 5;
constexpr int kWord = 9;
constexpr int kAsciiFlag = 65536;
constexpr int kNonAsciiFlag = 131072;
// Format indexes are one signed byte: 8 fixed ones and at most 120 groups.
constexpr int kMaxGroups = 120;

QTextCharFormat makeFormat(const QJsonValue& style, const QColor& colour, bool bold, bool italic)
{
    QColor foreground = colour;
    if (style.isObject()) {
        const QJsonObject object = style.toObject();
        if (object.value("foreground").isString()) {
            const QColor parsed(object.value("foreground").toString());
            if (parsed.isValid())
                foreground = parsed;
        }
        if (object.value("bold").isBool())
            bold = object.value("bold").toBool();
        if (object.value("italic").isBool())
            italic = object.value("italic").toBool();
    }
    QTextCharFormat format;
    format.setForeground(QBrush(foreground, Qt::SolidPattern));
    format.setFontItalic(italic);
    format.setFontWeight(bold ? 700 : 400);
    return format;
}

bool isDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c.unicode() > 0x7f && c.category() == QChar::Number_DecimalDigit);
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

void SqlSyntaxHighlighter::registerResources()
{
    static const bool registered = (registerHighlights(), true);
    (void)registered;
}

QJsonObject SqlSyntaxHighlighter::shippedDefinition()
{
    registerResources();
    QFile file(QStringLiteral(":/highlights/sql.conf"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

SqlSyntaxHighlighter::SqlSyntaxHighlighter(const QJsonObject& definition, QObject* parent)
    : QSyntaxHighlighter(parent)
{
    separators = kSeparators;
    if (definition.value("add_separators").isString())
        separators += definition.value("add_separators").toString();

    formats << makeFormat(definition.value("literal"), QColor(0xff, 0, 0), false, false);
    const QTextCharFormat identifier = makeFormat(definition.value("identifier"), QColor(0, 0, 0), false, false);
    formats << identifier << identifier;
    if (definition.value("identifier").isObject())
        brackets = definition.value("identifier").toObject().value("brackets").toBool(false);
    const QTextCharFormat comment = makeFormat(definition.value("comment"), QColor(0, 0x80, 0), false, true);
    formats << comment << comment;
    formats << makeFormat(definition.value("number"), QColor(0x80, 0, 0x80), true, false);
    formats << makeFormat(definition.value("variable"), QColor(0x4f, 0x2b, 0x2a), false, false);
    formats << makeFormat(definition.value("function"), QColor(0, 0, 0x80), true, false);

    if (definition.value("function").isObject()) {
        for (const QJsonValue& name : definition.value("function").toObject().value("dict").toArray())
            if (name.isString() && !name.toString().isEmpty())
                functions.insert(name.toString(), 7);
    }

    const QJsonArray groups = definition.value("keyword").toArray();
    for (qsizetype g = 0; g < groups.size() && g < kMaxGroups; ++g) {
        const QJsonObject group = groups.at(g).toObject();
        const auto index = static_cast<std::int8_t>(formats.size());
        for (const QJsonValue& entry : group.value("dict").toArray()) {
            const QStringList parts = entry.toString().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QHash<QString, WordInfo>* level = &words;
            for (qsizetype p = 0; p < parts.size(); ++p) {
                const bool last = p + 1 == parts.size();
                auto it = level->find(parts[p]);
                if (it == level->end()) {
                    WordInfo info;
                    info.format = last ? index : std::int8_t(-1);
                    info.kind = last ? 0 : 1;
                    it = level->insert(parts[p], info);
                } else if (!last) {
                    if (it->kind == 0)
                        it->kind = 2;
                } else {
                    if (it->kind == 1)
                        it->kind = 2;
                    it->format = index;
                }
                level = &it->next;
            }
        }
        formats << makeFormat(group, QColor(0, 0, 0), false, false);
    }
}

SqlSyntaxHighlighter::~SqlSyntaxHighlighter() = default;

void SqlSyntaxHighlighter::highlightBlock(const QString& text)
{
    const int previous = previousBlockState();
    int kind = kNone;
    int depth = 0;
    int flags = 0;
    int tokenStart = 0;
    if (previous != -1 && (previous & 0xFF) != kNone) {
        kind = previous & 0xFF;
        if (kind == kBlockComment)
            depth = previous >> 16;
    }
    const WordInfo* node = nullptr;
    int phraseStart = 0;
    QTextCharFormat mixed;
    mixed.setUnderlineColor(Qt::red);
    mixed.setUnderlineStyle(QTextCharFormat::DotLine);

    const int n = static_cast<int>(text.size());
    auto charAt = [&](int i) { return i >= 0 && i < n ? text.at(i) : QChar(0); };

    auto resolveTop = [&](const QString& w, int start, int length) {
        const auto it = words.constFind(w);
        if (it == words.constEnd()) {
            if ((flags & kAsciiFlag) && (flags & kNonAsciiFlag))
                setFormat(start, length, mixed);
            return;
        }
        if (it->kind != 1)
            setFormat(start, length, formats.value(it->format));
        if (it->kind != 0) {
            node = &it.value();
            phraseStart = start;
        }
    };

    auto endWord = [&](int i) {
        const int start = tokenStart;
        const int length = i - start;
        const QString w = text.mid(start, length).toLower();
        const QChar ending = charAt(i);
        QChar ahead = ending;
        const int endingPos = ending.isNull() ? -1 : static_cast<int>(separators.indexOf(ending));
        if (endingPos >= 0 && endingPos <= 3) {
            int j = i;
            while (j < n) {
                const int pos = static_cast<int>(separators.indexOf(text.at(j)));
                if (pos < 0 || pos > 3)
                    break;
                ++j;
            }
            ahead = charAt(j);
        }
        const int aheadPos = ahead.isNull() ? -1 : static_cast<int>(separators.indexOf(ahead));
        if (ahead == QLatin1Char('(') && functions.contains(w)) {
            setFormat(start, length, formats.value(7));
            node = nullptr;
            return;
        }
        if (w.startsWith(QLatin1Char('@')) && w.size() >= 2 && w.at(1) != QLatin1Char('@'))
            setFormat(start, length, formats.value(6));
        if (!node) {
            resolveTop(w, start, length);
        } else {
            const auto it = node->next.constFind(w);
            if (it == node->next.constEnd()) {
                node = nullptr;
                resolveTop(w, start, length);
            } else if (it->kind == 1) {
                node = &it.value();
                const auto top = words.constFind(w);
                if (top != words.constEnd()) {
                    if (top->kind != 1)
                        setFormat(start, length, formats.value(top->format));
                } else if ((flags & kAsciiFlag) && (flags & kNonAsciiFlag)) {
                    setFormat(start, length, mixed);
                }
            } else {
                setFormat(phraseStart, start + length - phraseStart, formats.value(it->format));
                node = it->kind == 0 ? nullptr : &it.value();
            }
        }
        if (aheadPos != -1)
            node = nullptr;
    };

    int i = 0;
    while (i <= n) {
        const QChar c = charAt(i);
        const QChar prev = charAt(i - 1);
        bool rescan = false;
        switch (kind) {
        case kNone:
            if (c == QLatin1Char('\'')) {
                kind = kLiteral;
                tokenStart = i;
            } else if (c == QLatin1Char('"')) {
                kind = kQuoted;
                tokenStart = i;
            } else if (c == QLatin1Char('[') && brackets) {
                kind = kBracketed;
                tokenStart = i;
            } else if (c == QLatin1Char('*') && prev == QLatin1Char('/')) {
                kind = kBlockComment;
                depth = 1;
                tokenStart = i - 1;
            } else if (c == QLatin1Char('-') && prev == QLatin1Char('-')) {
                kind = kLineComment;
                tokenStart = i - 1;
            } else if (!prev.isNull() && !isSeparator(prev)) {
                // Inside a run that is no token.
            } else if (isDigit(c)) {
                kind = kNumber;
                tokenStart = i;
            } else if (isAsciiLetter(c)) {
                kind = kWord;
                flags = kAsciiFlag;
                tokenStart = i;
            } else if (c == QLatin1Char('_') ||
                       ((c == QLatin1Char('#') || c == QLatin1Char('$') || c == QLatin1Char('@')) &&
                        !separators.contains(c))) {
                kind = kWord;
                flags = 0;
                tokenStart = i;
            } else if (c.unicode() > 0x7f && c.isLetter()) {
                kind = kWord;
                flags = kNonAsciiFlag;
                tokenStart = i;
            }
            break;
        case kLiteral:
            if (c == QLatin1Char('\'')) {
                setFormat(tokenStart, i - tokenStart + 1, formats.value(0));
                kind = kNone;
            }
            break;
        case kBracketed:
            if (c == QLatin1Char(']')) {
                setFormat(tokenStart, i - tokenStart + 1, formats.value(2));
                kind = kNone;
            }
            break;
        case kQuoted:
            if (c == QLatin1Char('"')) {
                const auto it = words.constFind(text.mid(tokenStart, i - tokenStart + 1).toLower());
                const int format = it != words.constEnd() && it->format != -1 ? it->format : 1;
                setFormat(tokenStart, i - tokenStart + 1, formats.value(format));
                kind = kNone;
            }
            break;
        case kBlockComment:
            if (c == QLatin1Char('*') && prev == QLatin1Char('/')) {
                ++depth;
            } else if (c == QLatin1Char('/') && prev == QLatin1Char('*')) {
                if (--depth == 0) {
                    setFormat(tokenStart, i - tokenStart + 1, formats.value(3));
                    kind = kNone;
                }
            }
            break;
        case kLineComment:
            if (c == QLatin1Char('\n') || c.isNull()) {
                setFormat(tokenStart, std::min(i, n - 1) - tokenStart + 1, formats.value(4));
                kind = kNone;
                node = nullptr;
            }
            break;
        case kNumber:
            if (isDigit(c) || c == QLatin1Char('.'))
                break;
            if (c.isNull() || isSeparator(c)) {
                setFormat(tokenStart, i - tokenStart, formats.value(5));
                rescan = true;
            }
            kind = kNone;
            break;
        case kWord:
            if (c.isNull() || isSeparator(c)) {
                endWord(i);
                kind = kNone;
                rescan = true;
            } else if (isAsciiLetter(c)) {
                flags |= kAsciiFlag;
            } else if (c.unicode() > 0x7f) {
                flags |= kNonAsciiFlag;
            }
            break;
        }
        if (rescan && !c.isNull())
            continue;
        ++i;
    }

    switch (kind) {
    case kLiteral:
    case kQuoted:
    case kBracketed:
        setFormat(tokenStart, n - tokenStart, formats.value(kind));
        setCurrentBlockState(kind);
        break;
    case kBlockComment:
        setFormat(tokenStart, n - tokenStart, formats.value(3));
        setCurrentBlockState(kBlockComment + 65536 * depth);
        break;
    default:
        setCurrentBlockState(kNone);
        break;
    }
}

} // namespace MorvaneDMWzd
