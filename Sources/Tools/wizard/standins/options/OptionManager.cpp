#include "OptionManager.h"

#include <QFile>
#include <QMessageBox>
#include <QSaveFile>
#include <QTextStream>
#include <QWizard>
#include <QXmlStreamReader>

#include "table/OptionTableResource.h"
#include "values/OptionValueLists.h"

#include <fcntl.h>
#include <unistd.h>

OptionManager* OptionManager::getInstance(QString const&, QWizard*)
{
    static OptionManager manager;
    return &manager;
}

void OptionManager::setIniFilePath(QString const& path)
{
    m_path = path;
}

QString OptionManager::iniFilePath() const
{
    return m_path;
}

void OptionManager::readIniFile()
{
    m_valid = true;
    m_inFile.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0 || section.isEmpty()) {
            m_valid = false;
            QMessageBox::critical(nullptr, "Velmora Morvane Wizard",
                                  QString("The options file %1 cannot be read.").arg(m_path));
            return;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        const QString known = catalogue().bySectionKey.value(qMakePair(section, key)).first;
        if (!known.isEmpty()) {
            m_values[known] = value;
            m_inFile.insert(known);
            continue;
        }
        m_values[key] = value;
        m_sections[key] = section;
        m_inFile.insert(key);
    }
}

bool OptionManager::isValidIni() const
{
    return m_valid;
}

bool OptionManager::writeIniFile()
{
    if (!writeFile()) {
        QMessageBox::critical(nullptr, "Velmora Morvane Wizard",
                              QString("Options file %1 couldn't be written.").arg(m_path));
        return false;
    }
    return true;
}

bool OptionManager::writeFile()
{
    // The file may hold passwords: it is owner-only before anything is
    // written, and the saved copy keeps the permissions of the file it replaces.
    if (QFile::exists(m_path)) {
        if (!QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
    } else {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "[common]\n";
    QMap<QString, QStringList> sections;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        const auto place = catalogue().byName.find(it.key());
        if (place == catalogue().byName.cend())
            out << it.key() << "=" << it.value() << "\n";
        else
            sections[place->first].append(place->second + "=" + it.value());
    }
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        out << "[" << it.key() << "]\n";
        for (QString const& line : it.value())
            out << line << "\n";
    }
    out.flush();
    return file.commit();
}

QString OptionManager::getOptionValue(QString name, QString fallback) const
{
    return m_values.value(name, fallback);
}

bool OptionManager::setOptionValue(QString name, QString value)
{
    m_values[name] = value;
    return true;
}

QString OptionManager::wzdName(QString section, QString key) const
{
    const QString known = catalogue().bySectionKey.value(qMakePair(section, key)).first;
    if (!known.isEmpty())
        return known;
    return m_sections.value(key) == section && !section.isEmpty() ? key : QString();
}

QString OptionManager::cmdName(QString section, QString key) const
{
    return catalogue().bySectionKey.value(qMakePair(section, key)).second;
}

bool OptionManager::setOptionValue(QString section, QString key, QString value)
{
    const QString name = wzdName(section, key);
    if (name.isEmpty())
        return false;
    return setOptionValue(name, value);
}

OptionManager::Catalogue const& OptionManager::catalogue()
{
    static const Catalogue table = [] {
        Catalogue read;
        const std::string text = Vqo::ReadOptionTableResource();
        QXmlStreamReader xml(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Option"))
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            const QString name = a.value("nameWzd").toString();
            const QString section = a.value("INIFileSectionName").toString();
            const QString key = a.value("name").toString();
            if (name.isEmpty() || section.isEmpty() || key.isEmpty())
                continue;
            read.bySectionKey.insert(qMakePair(section, key), qMakePair(name, a.value("CommandLineName").toString()));
            read.byName.insert(name, qMakePair(section, key));
        }
        return read;
    }();
    return table;
}

QStringList OptionManager::getComboBoxValues(QString name) const
{
    const std::string table = Vqo::ReadOptionTableResource();
    QXmlStreamReader xml(QByteArray::fromRawData(table.data(), static_cast<qsizetype>(table.size())));
    QString listName;
    while (listName.isEmpty() && !xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Option") &&
            xml.attributes().value("nameWzd") == name)
            listName = xml.attributes().value("ValidValues").toString();
    }
    QStringList values;
    const _OPTION_VALID_VALUE* first = nullptr;
    const int count = Vqo::GetDefaultValues(listName.toUtf8().constData(), first);
    for (int i = 0; i < count; ++i)
        values.append(QString::fromUtf8(first[i].label));
    return values;
}
