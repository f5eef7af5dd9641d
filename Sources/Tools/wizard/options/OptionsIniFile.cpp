// Moving values between the option store and the options file
// "morvane_db.ini", which the converter reads with the same INI parser.
#include "OptionManager.h"

#include "ini/IniLastValues.h"
#include "scramble/PasswordScramble.h"
#include "scramble/PasswordScrambleKey.h"

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MorvaneDMWzd {

namespace {

using Tree = boost::property_tree::wiptree;

enum class ParseResult { Ok, Missing, Error };

struct Parsed {
    ParseResult result = ParseResult::Missing;
    Tree tree;
    QString error;
    unsigned long line = 0;
    // Keys and section headers the file holds more than once: read as the
    // converter reads them, the value written last.
    std::vector<Vqo::IniRepeat> repeats;
};

Parsed parseIni(const QString& path)
{
    Parsed parsed;
    QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return parsed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that exists but cannot be read must not pass for a new
        // project: a write would replace every key the user keeps in it.
        parsed.result = ParseResult::Error;
        parsed.error = QString::fromLocal8Bit(std::strerror(errno));
        return parsed;
    }
    std::wistringstream in(QString::fromUtf8(file.readAll()).toStdWString());
    try {
        Vqo::ReadIniKeepingLastValues(in, parsed.tree, parsed.repeats);
        parsed.result = ParseResult::Ok;
    } catch (const boost::property_tree::ini_parser_error& e) {
        parsed.result = ParseResult::Error;
        parsed.error = QString::fromStdString(e.message());
        parsed.line = e.line();
        parsed.tree.clear();
    }
    return parsed;
}

QString toQ(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

bool printableAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

void putValue(Tree& tree, const QString& section, const QString& key, const QString& value)
{
    const std::wstring s = section.toStdWString();
    const std::wstring k = key.toStdWString();
    const std::wstring v = value.toStdWString();
    auto sectionIt = tree.find(s);
    Tree* sectionTree = nullptr;
    if (sectionIt == tree.not_found())
        sectionTree = &tree.push_back(Tree::value_type(s, Tree()))->second;
    else
        sectionTree = &sectionIt->second;
    auto keyIt = sectionTree->find(k);
    if (keyIt == sectionTree->not_found())
        sectionTree->push_back(Tree::value_type(k, Tree(v)));
    else
        keyIt->second.put_value(v);
}

QByteArray serialize(const Tree& tree)
{
    QByteArray out;
    bool first = true;
    for (const auto& section : tree) {
        // Keys before the first section have no place in a file of sections.
        if (section.second.empty())
            continue;
        if (!first)
            out += '\n';
        first = false;
        out += '[' + toQ(section.first).toUtf8() + "]\n";
        for (const auto& key : section.second)
            out += toQ(key.first).toUtf8() + '=' + toQ(key.second.data()).toUtf8() + '\n';
    }
    return out;
}

// Writes the whole text to a temporary file beside the target, owner-only
// from its creation (the file holds passwords), then renames it over the
// target: the converter never meets half a file, and a failure leaves the
// old file as it was. Empty on success, else the system's reason.
QString writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    QByteArray pattern = QFile::encodeName(info.absolutePath() + "/." + info.fileName() + ".XXXXXX");
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(pattern.constData());
        return QString::fromLocal8Bit(std::strerror(error));
    };
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        return fail(errno);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        done += n;
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(pattern.constData());
        return QString::fromLocal8Bit(std::strerror(error));
    }
    if (::rename(pattern.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(pattern.constData());
        return QString::fromLocal8Bit(std::strerror(error));
    }
    return QString();
}

} // namespace

void OptionManager::showParseError(const QString& error, unsigned long line) const
{
    showMessage(MessageKind::Critical,
                QString("Options file %1 couldn't be read because error %2 on line %3. Please remove the error "
                        "from the options file and proceed with the conversion. <br>If you have additional "
                        "questions, see docs/wizard-options.md on the options file.")
                    .arg(m_iniFilePath, error, QString::number(line)));
}

void OptionManager::readIniFile()
{
    Parsed parsed = parseIni(m_iniFilePath);
    if (parsed.result == ParseResult::Missing) {
        loadFromXML();
        if (!targetDirection.isEmpty())
            updateHiddenOptions(targetDirection);
        convertValues();
        projectIniPath = m_iniFilePath;
        // The flag speaks of the file just read: a project without one has
        // nothing wrong with it, whatever the previous project's file held.
        validIni = true;
        return;
    }
    if (parsed.result == ParseResult::Error) {
        showParseError(parsed.error, parsed.line);
        validIni = false;
        return;
    }
    projectIniPath = m_iniFilePath;
    // The file is read as the converter reads it, and written back with
    // each key once (the value kept); the user learns which line won.
    for (const Vqo::IniRepeat& repeat : parsed.repeats)
        showMessage(MessageKind::Warning,
                    QString::fromStdString(Vqo::IniRepeatText(m_iniFilePath.toStdString(), repeat)));
    if (parsed.tree.empty()) {
        validIni = true;
        return;
    }

    for (const auto& section : parsed.tree) {
        const QString sectionName = toQ(section.first);
        for (const auto& key : section.second) {
            const QString keyName = toQ(key.first);
            if (keyName == "SELECTED_PROJECT")
                continue;
            WzdOption* record = nullptr;
            for (WzdOption* option : std::as_const(options)) {
                if (!option->changed && option->sectionName.compare(sectionName, Qt::CaseInsensitive) == 0 &&
                    option->name.compare(keyName, Qt::CaseInsensitive) == 0) {
                    record = option;
                    break;
                }
            }
            if (!record)
                continue;
            // Every value is taken as written: the writer never doubles a
            // backslash, so folding pairs here would halve them each cycle.
            QString text = toQ(key.second.data());
            if (record->name == "PWD" && needCryptPassword(record->sectionName)) {
                std::string plain;
                if (DecryptPassword(plain, text.toStdString(), morvane::scramble::kReversedKey))
                    text = QString::fromUtf8(plain);
                else
                    text.clear();
            }
            record->inFile = true;
            record->value = text;
        }
    }

    QString target = targetDirection;
    if (target.isEmpty()) {
        auto common = parsed.tree.find(L"COMMON");
        if (common != parsed.tree.not_found()) {
            auto value = common->second.find(L"TARGET");
            if (value != common->second.not_found())
                target = toQ(value->second.data());
        }
    }
    if (!target.isEmpty())
        updateHiddenOptions(target);
    convertValues();
    validIni = true;
}

bool OptionManager::writeIniFile()
{
    // Any path but the one the store was read from is a copy (the preview
    // copy in "dmtmp"): it gets every value over the project file's keys,
    // and the changed flags stay for the project's own next write.
    const bool copy = !projectIniPath.isEmpty() && QFileInfo(m_iniFilePath).absoluteFilePath() !=
                                                       QFileInfo(projectIniPath).absoluteFilePath();
    const QString basePath = copy ? projectIniPath : m_iniFilePath;
    const QFileInfo baseInfo(basePath);
    const bool fileExisted = baseInfo.exists() && !baseInfo.isDir();

    Parsed parsed = parseIni(basePath);
    if (parsed.result == ParseResult::Error) {
        showParseError(parsed.error, parsed.line);
        validIni = false;
        return false;
    }
    validIni = true;
    Tree& tree = parsed.tree;

    QList<QPair<QString, QString>> postgresPro, singleStore;
    QStringList unrestorable;
    QList<WzdOption*> visited;
    for (WzdOption* option : std::as_const(options)) {
        if (fileExisted && !option->changed && !copy)
            continue;
        visited.append(option);
        if (option->sectionName == "NULL" || option->sectionName.isEmpty())
            continue;
        QString v = option->value;
        if (option->type == "BOOL") {
            v = optionTextToYN(v);
        } else if (option->validValues != "NULL") {
            const _VALID_VALUES list = validValuesHelper.getOptionValidValues(option->validValues);
            const int n = OptionManagerHelper::defaultValueINT(v);
            for (int i = 0; i < list.count; ++i) {
                const QString label = QString::fromUtf8(list.entries[i].label);
                if ((option->type == "UINT" && (v == label || i == n)) || (option->type == "BSTR" && v == label)) {
                    v = QString::fromUtf8(list.entries[i].text);
                    break;
                }
            }
        }
        if (option->name == "PWD" && needCryptPassword(option->sectionName) && !v.isEmpty()) {
            // The way back restores printable ASCII only: anything else
            // would read back as an empty password without a word.
            if (!printableAscii(v))
                unrestorable.append(option->sectionName);
            std::string scrambled;
            EncryptPassword(scrambled, v.toStdString(), morvane::scramble::kKey);
            v = QString::fromUtf8(scrambled);
        }
        if (option->nameWzd == "ORACLE_GET_CHAR_COLUMN_SIZE" &&
            (!sourceDbmsName || sourceDbmsName() != "Oracle"))
            continue;
        if (option->sectionName.compare("POSTGRESPRO", Qt::CaseInsensitive) == 0)
            postgresPro.append({option->name, v});
        else if (option->sectionName.compare("SINGLESTOREDB", Qt::CaseInsensitive) == 0)
            singleStore.append({option->name, v});
        else
            putValue(tree, option->sectionName, option->name, v);
    }
    for (const auto& [key, value] : std::as_const(postgresPro))
        putValue(tree, "POSTGRESPRO", key, value);
    for (const auto& [key, value] : std::as_const(singleStore))
        putValue(tree, "SINGLESTOREDB", key, value);

    const QString error = writeFileAtomically(m_iniFilePath, serialize(tree));
    if (!error.isEmpty()) {
        // The flags stay set: the changes are still to be written.
        showMessage(MessageKind::Critical, QString("Options file %1 couldn't be written: %2.")
                                               .arg(QDir::toNativeSeparators(QFileInfo(m_iniFilePath).absoluteFilePath()), error));
        return false;
    }
    if (!copy)
        for (WzdOption* option : std::as_const(visited))
            option->changed = false;
    for (const QString& section : std::as_const(unrestorable))
        showMessage(MessageKind::Warning,
                    QString("The password of the connection %1 holds characters other than printable ASCII "
                            "(space to tilde); it cannot be restored from the options file. Please use only "
                            "such characters in it.")
                        .arg(section));
    return true;
}

} // namespace MorvaneDMWzd
