/*
 * Turns a source column's declaration into the type a rule folder's XSLT stylesheets write for it,
 * and tells from the same folder's map which DBMSs the rules convert from and into.
 * readDirectionStage parses the map into rules, declarationTree builds a small parse tree of the
 * declaration, and directionTargetType runs the stylesheets chosen for the pair over that tree and
 * reads the type back out. sourceDeclaration stands apart: it works on strings alone and fills an
 * empty parameter list from catalogue values. Parsed maps and stylesheets stay in two process-wide
 * caches under one mutex, while the functions about directions read the map from disk again.
 */
#include "model/RuleSetTypes.h"

#include "connector/DBConnector.h"
#include "dbms/vqdbDbNames.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace MorvaneDMWzd {

namespace {

// A number as XPath's string(number(...)) writes it for the whole numbers
// the catalogue gives.
QString xpathNumber(double value)
{
    // A value that survives the round trip through an integer is whole and is written without
    // point or exponent: 80.0 gives "80", 7.5 goes on to the next line.
    if (value == static_cast<double>(static_cast<long long>(value)))
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'g', 15);
}

// One stylesheet of the direction stage and the pairs it is chosen for.
struct DirectionRule {
    QString file;
    // Source type first, target type second; one matching pair is enough to choose the stylesheet.
    std::vector<std::pair<long, long>> pairs;
};

// The direction stage of a rule folder's stage map, in its order. A
// condition this reading does not understand wholly (anything but pairs
// joined by "||") chooses nothing: a preview must not guess.
std::vector<DirectionRule> readDirectionStage(const QString& rulesFolder)
{
    std::vector<DirectionRule> rules;
    QFile file(rulesFolder + "/.dat/rules.dat");
    QDomDocument map;
    // A missing map and one that is not well-formed XML both give an empty list, the same answer
    // as a map without a Direction stage.
    if (!file.open(QIODevice::ReadOnly) || !map.setContent(&file))
        return rules;
    // The anchors make the whole part match: "Exp(Ver(A),Ver(B))" captures A and B, while the same
    // text followed by "&& Other()" fails.
    static const QRegularExpression pair(
        "^\\s*Exp\\(\\s*Ver\\(\\s*(\\w+)\\s*\\)\\s*,\\s*Ver\\(\\s*(\\w+)\\s*\\)\\s*\\)\\s*$");
    const VQDB::NamesHelper& names = VQDB::NamesHelper::getInstance();
    for (QDomElement stage = map.documentElement().firstChildElement("Stage"); !stage.isNull();
         stage = stage.nextSiblingElement("Stage")) {
        if (stage.attribute("name") != "Direction")
            continue;
        for (QDomElement xslt = stage.firstChildElement("XSLT"); !xslt.isNull();
             xslt = xslt.nextSiblingElement("XSLT")) {
            const QString path = xslt.attribute("path");
            // A missing type attribute counts as Precompiled. Two dots anywhere in the path drop
            // the entry, even inside a file name.
            if (xslt.attribute("type", "Precompiled") != "Precompiled" || path.isEmpty() || path.contains(".."))
                continue;
            DirectionRule rule;
            rule.file = rulesFolder + "/.Precompiled/" + path;
            bool understood = true;
            // An entry without a condition is dropped too: splitting empty text gives one empty
            // part, which does not match.
            for (const QString& part : xslt.text().split("||")) {
                const QRegularExpressionMatch match = pair.match(part);
                if (!match.hasMatch()) {
                    understood = false;
                    break;
                }
                rule.pairs.emplace_back(names.GetDBType(match.captured(1).toUtf8().constData()),
                                        names.GetDBType(match.captured(2).toUtf8().constData()));
            }
            if (understood)
                rules.push_back(std::move(rule));
        }
    }
    return rules;
}

// Freeing a stylesheet also frees the document it was parsed from, so that document must have no
// second owner.
struct StylesheetFree {
    void operator()(xsltStylesheet* style) const { xsltFreeStylesheet(style); }
};
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Rule folders and stylesheets are read once: the grid asks for every
// column of every table.
std::mutex cacheLock;
// Use it with cacheLock held. An entry lasts as long as the process, empty lists included, so a
// map changed on disk is not seen by directionTargetType until a restart.
std::map<QString, std::vector<DirectionRule>>& stageCache()
{
    static std::map<QString, std::vector<DirectionRule>> cache;
    return cache;
}
std::map<QString, std::unique_ptr<xsltStylesheet, StylesheetFree>>& styleCache()
{
    static std::map<QString, std::unique_ptr<xsltStylesheet, StylesheetFree>> cache;
    return cache;
}

// The caller must hold cacheLock. The cache keeps ownership of the returned stylesheet, so the
// caller must not free it; null means the file could not be read or parsed.
xsltStylesheet* stylesheet(const QString& file)
{
    auto& cache = styleCache();
    if (auto found = cache.find(file); found != cache.end())
        return found->second.get();
    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    xmlDoc* doc = xmlReadFile(QFile::encodeName(file).constData(), nullptr, XML_PARSE_NONET);
    xsltStylesheet* style = doc ? xsltParseStylesheetDoc(doc) : nullptr;
    // A parsed stylesheet takes over the document; only when parsing fails does it still have to
    // be freed here.
    if (doc && !style)
        xmlFreeDoc(doc);
    // A failure is stored as null, so a broken file is not read again for each column.
    cache[file].reset(style);
    return style;
}

// xmlNewTextChild escapes the text, where xmlNewChild would read "&" as the start of an entity. A
// value such as "<x/>" therefore stays characters.
xmlNode* addToken(xmlNode* parent, const char* kind, const QString& text)
{
    xmlNode* token = xmlNewTextChild(parent, nullptr, reinterpret_cast<const xmlChar*>(kind),
                                     reinterpret_cast<const xmlChar*>(text.toUtf8().constData()));
    xmlNewProp(token, reinterpret_cast<const xmlChar*>("type"), reinterpret_cast<const xmlChar*>("TOKEN"));
    return token;
}

// Words as the grammar's tokens, a space token between two.
void addWords(xmlNode* parent, const QString& text)
{
    const QStringList words = text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    for (int i = 0; i < words.size(); ++i) {
        if (i > 0)
            addToken(parent, "T__SPACE", " ");
        addToken(parent, "T__IDENT", words[i]);
    }
}

// The declaration as the parse tree of a column's data type: its words,
// its parameters in brackets (a quoted value a string token holding its
// value, as the decoding stage leaves it), the words after them.
xmlDoc* declarationTree(const QString& declaration)
{
    // The caller owns the returned document. "int(10) unsigned" gives type_words with int,
    // type_parameters with the tokens "(", "10" and ")", and type_tail with unsigned.
    xmlDoc* doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNode* column = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("column_definition"));
    xmlDocSetRootElement(doc, column);
    xmlNode* type = xmlNewChild(column, nullptr, reinterpret_cast<const xmlChar*>("data_type"), nullptr);
    // The first opening and the last closing bracket bound the list, so brackets inside quoted
    // values, as in enum('(a)','b'), stay part of it.
    const qsizetype open = declaration.indexOf('('), close = declaration.lastIndexOf(')');
    xmlNode* words = xmlNewChild(type, nullptr, reinterpret_cast<const xmlChar*>("type_words"), nullptr);
    if (open < 0 || close < open) {
        addWords(words, declaration);
        return doc;
    }
    addWords(words, declaration.left(open));
    xmlNode* parameters = xmlNewChild(type, nullptr, reinterpret_cast<const xmlChar*>("type_parameters"), nullptr);
    addToken(parameters, "T__LEFT_BRACKET", "(");
    const QString inside = declaration.mid(open + 1, close - open - 1);
    QString plain;
    // Text outside quotes gathers in plain and becomes one token, commas included: "10,2" is a
    // single T__IDENT. 'a','it''s' gives a string token, a T__IDENT holding the comma, and a
    // second string token.
    for (qsizetype at = 0; at < inside.size(); ++at) {
        if (inside[at] != '\'') {
            plain += inside[at];
            continue;
        }
        if (!plain.trimmed().isEmpty())
            addToken(parameters, "T__IDENT", plain.trimmed());
        plain.clear();
        QString value, written = "'";
        for (++at; at < inside.size(); ++at) {
            // The doubled quote must be tested before the single one, or 'it''s' would end after
            // "it". value gets one quote and written gets both, so the token's text keeps the SQL
            // spelling.
            if (inside[at] == '\'' && at + 1 < inside.size() && inside[at + 1] == '\'') {
                value += '\'';
                written += "''";
                ++at;
            } else if (inside[at] == '\'') {
                break;
            } else {
                value += inside[at];
                written += inside[at];
            }
        }
        xmlNode* literal = addToken(parameters, "T__STRING", written + "'");
        xmlNewProp(literal, reinterpret_cast<const xmlChar*>("value"),
                   reinterpret_cast<const xmlChar*>(value.toUtf8().constData()));
    }
    if (!plain.trimmed().isEmpty())
        addToken(parameters, "T__IDENT", plain.trimmed());
    addToken(parameters, "T__RIGHT_BRACKET", ")");
    const QString tail = declaration.mid(close + 1).trimmed();
    if (!tail.isEmpty())
        addWords(xmlNewChild(type, nullptr, reinterpret_cast<const xmlChar*>("type_tail"), nullptr), tail);
    return doc;
}

xmlNode* firstElement(xmlNode* node, const char* name)
{
    for (xmlNode* child = node ? node->children : nullptr; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, reinterpret_cast<const xmlChar*>(name)))
            return child;
    return nullptr;
}

// Searches at every depth below node but does not test node itself; a null node holds nothing.
bool holds(xmlNode* node, const char* name)
{
    for (xmlNode* child = node ? node->children : nullptr; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE &&
            (xmlStrEqual(child->name, reinterpret_cast<const xmlChar*>(name)) || holds(child, name)))
            return true;
    return false;
}

} // namespace

QString sourceDeclaration(const DB_VERSION_INFO& source, const QString& completeName, const QString& neutralType,
                          const QString& length, const QString& precision, const QString& maxScale)
{
    // A DBMS the catalogue does not know (the value no DBMS name spells):
    // the source DDL fills or drops the driver's empty parameter list.
    if (source.dbmsType != kVQDBUnknownDatabaseType)
        return completeName;
    const qsizetype empty = completeName.indexOf("()");
    if (empty < 0)
        return completeName;
    const QString before = completeName.left(empty), after = completeName.mid(empty + 2);
    // The leading "0" makes two empty texts read as 0 instead of failing to parse. With an empty
    // precision and a length of "80" the text is "080", hence 80.
    const double size = QString("0" + precision + length).toDouble();
    bool scaleIsNumber = false;
    const double scale = maxScale.trimmed().toDouble(&scaleIsNumber);
    if (neutralType.contains("CHAR") && size > 0)
        return before + "(" + xpathNumber(size) + ")" + after;
    const double precise = QString("0" + precision).toDouble();
    // An empty scale is no number, so precision 10 with scale "2" gives "NUMERIC(10,2)", but with
    // scale "" the brackets are dropped and "NUMERIC" is left.
    if ((neutralType.contains("NUMERIC") || neutralType.contains("DECIMAL")) && precise > 0 && scaleIsNumber)
        return before + "(" + xpathNumber(precise) + "," + xpathNumber(scale) + ")" + after;
    return before + after;
}

std::optional<QString> directionTargetType(const QString& rulesFolder, const DB_VERSION_INFO& source,
                                           const DB_VERSION_INFO& target, const QString& declaration)
{
    if (declaration.trimmed().isEmpty())
        return std::nullopt;
    // Held to the end, because the cached rules and stylesheets are used throughout. The mutex is
    // not recursive, so the helpers called below must not lock it themselves.
    const std::lock_guard<std::mutex> hold(cacheLock);
    auto& stages = stageCache();
    auto found = stages.find(rulesFolder);
    if (found == stages.end())
        found = stages.emplace(rulesFolder, readDirectionStage(rulesFolder)).first;
    std::unique_ptr<xmlDoc, DocFree> tree(declarationTree(declaration));
    bool applied = false;
    // Every rule chosen for the pair runs, in map order, each on the tree the one before it
    // produced.
    for (const DirectionRule& rule : found->second) {
        bool chosen = false;
        for (const auto& [from, to] : rule.pairs)
            chosen = chosen || (from == source.dbmsType && to == target.dbmsType);
        if (!chosen)
            continue;
        xsltStylesheet* style = stylesheet(rule.file);
        // A stylesheet that fails to load or to run ends the whole attempt, so a half-converted
        // type is never returned.
        if (!style)
            return std::nullopt;
        std::unique_ptr<xmlDoc, DocFree> result(xsltApplyStylesheet(style, tree.get(), nullptr));
        if (!result)
            return std::nullopt;
        // The assignment frees the previous tree, which is possible only now that the
        // transformation has finished reading it.
        tree = std::move(result);
        applied = true;
    }
    if (!applied)
        return std::nullopt;
    // A stage that rewrites the type leaves a token in place of the words.
    xmlNode* type = firstElement(xmlDocGetRootElement(tree.get()), "data_type");
    if (!type || holds(type, "type_words"))
        return std::nullopt;
    // The content is the joined text of all nodes below data_type, in a buffer libxml2 allocates;
    // it is copied into the QString before xmlFree releases it.
    xmlChar* text = xmlNodeGetContent(type);
    const QString written = QString::fromUtf8(reinterpret_cast<const char*>(text)).simplified();
    xmlFree(text);
    if (written.isEmpty())
        return std::nullopt;
    return written;
}

// Needs the application object to exist, since Qt takes the directory from it.
QString installedRulesFolder() { return QCoreApplication::applicationDirPath() + "/rules"; }

bool rulesConvertInto(const QString& rulesFolder, long targetType)
{
    // The unknown DBMS is a source of the rules (SQLite), never a target.
    if (targetType == VQDB::NamesHelper::getInstance().GetDBType("VQDB_DB_UNKNOWN"))
        return false;
    for (const DirectionRule& rule : readDirectionStage(rulesFolder))
        for (const auto& [source, target] : rule.pairs)
            if (target == targetType)
                return true;
    return false;
}

// Filters by DBMS type, not by spelling, so two names of one type, such as "PostgreSQL" and
// "Postgres Pro", both stay. The map is parsed anew for each name checked, which matters if this
// is called often.
QStringList directionsConvertedInto(const QString& rulesFolder, const QStringList& directions)
{
    QStringList names;
    for (const QString& name : directions)
        if (rulesConvertInto(rulesFolder, DBConnector::IdentifyTargetDbmsType(name)))
            names << name;
    return names;
}

QStringList directionsConvertedFrom(const QString& rulesFolder, const QStringList& directions)
{
    const long unknown = VQDB::NamesHelper::getInstance().GetDBType("VQDB_DB_UNKNOWN");
    std::set<long> sources;
    for (const DirectionRule& rule : readDirectionStage(rulesFolder))
        for (const auto& [source, target] : rule.pairs)
            sources.insert(source);
    QStringList names;
    for (const QString& name : directions) {
        const long type = DBConnector::IdentifyTargetDbmsType(name);
        // A name identified as the unknown type is left out even when the map has that type as a
        // source; SQLite stands for it below, at the end of the list and whether or not it was
        // among the names passed in.
        if (type != unknown && sources.count(type))
            names << name;
    }
    if (sources.count(unknown))
        names << QStringLiteral("SQLite");
    return names;
}

} // namespace MorvaneDMWzd
