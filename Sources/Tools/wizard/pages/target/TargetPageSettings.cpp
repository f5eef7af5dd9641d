// The target page's values in the option store: per-target sections, the
// page's load and save, its validation and the converter's target switches.
#include "pages/target/TargetPage.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "advanced/AdvancedDialog.h"
#include "advanced/XControls.h"
#include "connector/DBConnector.h"
#include "model/DMDatabase.h"
#include "pages/target/BinDirWidget.h"
#include "shell/DMWizard.h"
#include "widgets/SortableComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QMetaObject>

namespace MorvaneDMWzd {

namespace {

// Moves the page's values between the wizard fields and the option store, with one section for
// each target's connection, and hands them to a conversion. m_currentTarget says whose values the
// fields hold: loadTargetProductSettings sets it before filling them, and saveTargetSettings
// writes under it and does nothing while it is empty. validatePage saves first, then refreshes the
// type mapping if needed and announces a changed target. For a run, getAvailableOptions and
// runTarget pick the fields by the target's control set, while the password goes its own way
// through targetPassword.
OptionManager* store()
{
    return OptionManager::getInstance(QString(), nullptr);
}

// The options file keeps the Vertica connection under a section spelled
// otherwise than the catalogue's options-file name.
QString remapped(QString const& section)
{
    return section == "VERTICAANALYTICDATABASE" ? QStringLiteral("VERTICA_ANALYTIC_DATABASE") : section;
}

// The three PostgreSQL dialogs edit the same options: only the one of the
// selected direction is saved.
bool isPostgreSqlDialog(QString const& name)
{
    return name == "PostgreSQL" || name == "Amazon Aurora (compatibility with PostgreSQL)" ||
           name == "Google Cloud SQL for PostgreSQL";
}

} // namespace

// Compares the exact name and returns an empty string for a name the target list does not hold,
// such as the "please select" entry.
QString TargetPage::targetNameInIniSection(QString const& name) const
{
    for (TargetDirectionInfo const& info : m_targetList)
        if (info.dbmsName == name)
            return info.iniDbmsName;
    return {};
}

// The store first turns section and key into an option name. An empty name means there is no such
// option for the target, and the caller gets an empty value as if nothing were stored.
QString TargetPage::readTargetOption(QString const& section, QString const& key) const
{
    const QString name = store()->wzdName(section, key);
    return name.isEmpty() ? QString() : store()->getOptionValue(name, QString());
}

void TargetPage::writeTargetOption(QString const& section, QString const& key, QString const& value)
{
    store()->setOptionValue(section, key, value);
}

namespace {

// The port a target's server listens on unless told otherwise; empty for a
// target without one the wizard knows.
QString usualPort(QString const& target)
{
    // Tested by name ahead of the switch, which tells targets apart by DBMS type alone.
    if (target == QLatin1String("Amazon Redshift"))
        return QStringLiteral("5439");
    switch (DBConnector::IdentifyTargetDbmsType(target)) {
    case VQDB_DB_POSTGRESQL: return QStringLiteral("5432");
    case VQDB_DB_MySQL: return QStringLiteral("3306");
    case VQDB_DB_MSSQL: return QStringLiteral("1433");
    case VQDB_DB_ORA: return QStringLiteral("1521");
    case VQDB_DB_DB2: return QStringLiteral("50000");
    default: return QString();
    }
}

} // namespace

// Fills the advanced dialogs' controls from the store, then picks the target and loads its
// connection values. The target field is set before the values, so that a reaction to the new
// target can't overwrite them.
void TargetPage::loadSettings()
{
    for (auto const& [name, permissions] : m_advancedDialogsManager.names()) {
        AdvancedDialog* dialog = m_advancedDialogsManager.getAdvancedDialog(name, permissions);
        if (!dialog || !dialog->getXTree())
            continue;
        const QMap<QString, XWidget*> options = dialog->getXTree()->optionsMap();
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            it.value()->setOptionValue(QVariant(store()->getOptionValue(it.key(), QString())));
    }

    QString target;
    if (DMWizard* wizard = dmWizard())
        target = wizard->getCmdLineOption("/FIXED_TARGET");
    // A target fixed on the command line wins over the one stored in the project.
    if (target.isEmpty())
        target = store()->getOptionValue("TARGETDATABASE_TYPE", QString());

    // The values on the page belong to the project loaded before: the
    // change of target below must not save them into this project's
    // options, nor may the passwords kept in memory for it show here.
    m_currentTarget.clear();
    m_unsavedPasswords.clear();
    setField("GENERATEIMPORTSCRIPTS", accessories::textToBool(store()->getOptionValue("GENERATEIMPORTSCRIPTS", QString())));
    setField("TARGETDATABASE_TYPE", target);
    // Called outright and not left to the change of the target field: a project with the same
    // target as the last one may change nothing there, yet brings its own values.
    loadTargetProductSettings(target);
    setControlsForProduct();
}

// Fills the connection fields from the target's section. An option without a stored value empties
// its field, so nothing of the former target stays behind; the port and the password have
// fallbacks of their own.
void TargetPage::loadTargetProductSettings(QString const& target)
{
    // From here on a save goes to this target's section, so values of the former target must be
    // saved before this call.
    m_currentTarget = target;
    // Two names are kept: the catalogue's one for the Java test, the remapped one for the stored
    // values. For Vertica they differ.
    const QString catalogueSection = targetNameInIniSection(target);
    const QString section = remapped(catalogueSection);

    // The connection values are all read before the first field is set, so whatever a changed
    // field sets off can't alter what is still to be read.
    const QString database = readTargetOption(section, "DATABASE");
    const QString host = readTargetOption(section, "HOST");
    QString password = readTargetOption(section, "PWD");
    const QString port = readTargetOption(section, "PORT");
    // This setting has one value for all targets, unlike the password itself, which belongs to a
    // section.
    const QString savePassword = store()->getOptionValue("TARGETDATABASE_SAVE_USERPASSWORD", QString());
    const QString server = readTargetOption(section, "SERVER_NAME");
    const QString service = readTargetOption(section, "SERVICE_NAME");
    const QString user = readTargetOption(section, "USER");
    const QString instance = readTargetOption(section, "INSTANCE_NUMBER");
    // The stored password goes first. The one in memory steps in for a target whose password was
    // typed in this run but not saved.
    if (password.isEmpty())
        password = m_unsavedPasswords.value(section);

    setField("DATABASE", database);
    setField("HOST", host);
    setField("PWD", password);
    // Nothing stored: the port the target's servers listen on by default.
    setField("PORT", port.isEmpty() ? usualPort(target) : port);
    setField("TARGETDATABASE_SAVE_USERPASSWORD", accessories::textToBool(savePassword));
    setField("SERVER_NAME", server);
    setField("SERVICE_NAME", service);
    setField("USER", user);
    setField("INSTANCE_NUMBER", instance);

    // Java has an API and a target database on top of the connection values. Both are kept in the
    // COMMON section, the API under its options-file name, while the combo box lists display
    // names.
    if (catalogueSection.compare("Java", Qt::CaseInsensitive) == 0) {
        const QString api = getDbApiDisplayNameByIniName(readTargetOption("COMMON", "API_TARGET_DB"));
        const QString database = readTargetOption("COMMON", "TARGET_DB");
        QComboBox* combo = dbApiCombo();
        // An API the list does not offer leaves both controls alone. The API goes in before the
        // database because the choice of databases depends on it.
        if (combo->findText(api, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
            combo->setCurrentText(api);
            if (!api.isEmpty() && !database.isEmpty())
                setField("TARGET_DB", database);
        }
    }
    // The version is kept in the section the connection is saved in, so
    // that it comes back for Vertica too.
    setField("TARGET_VERSION", readTargetOption(section, "TARGET_VERSION"));
}

// Writes the controls of the advanced dialogs first, then the page's own values for the current
// target.
void TargetPage::saveSettings()
{
    const QString current = m_targetCombo->currentText();
    for (auto const& [name, permissions] : m_advancedDialogsManager.names()) {
        // With "Google Cloud SQL for PostgreSQL" selected, the other two dialogs are skipped;
        // otherwise the dialog that comes last in the loop would decide the shared options. With a
        // target outside the three, none of them is written.
        if (isPostgreSqlDialog(name) && name != current)
            continue;
        AdvancedDialog* dialog = nullptr;
        // A dialog that can't be made is logged and skipped, so the other dialogs and the
        // connection values are still saved.
        try {
            dialog = getAdvancedDialog(name);
        } catch (const Vqe::MorvaneError& error) {
            qWarning() << error.what();
        }
        if (!dialog || !dialog->getXTree())
            continue;
        const QMap<QString, XWidget*> options = dialog->getXTree()->optionsMap();
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            store()->setOptionValue(it.key(), it.value()->getOptionValue().toString());
    }
    store()->setOptionValue("GENERATEIMPORTSCRIPTS", accessories::boolToTF(field("GENERATEIMPORTSCRIPTS").toBool()));
    saveTargetSettings();
}

// Goes by m_currentTarget and not by the combo box: while the target is being changed, the combo
// box may already show the new one although the fields still hold the old one's values.
void TargetPage::saveTargetSettings()
{
    // An empty name is what loadSettings leaves while it switches projects, and the "please
    // select" entry has no section to write to.
    if (m_currentTarget.isEmpty() || m_currentTarget == pleaseSelect())
        return;
    const QString catalogueSection = targetNameInIniSection(m_currentTarget);
    store()->setOptionValue("TARGETDATABASE_TYPE", m_currentTarget);
    const QString section = remapped(catalogueSection);
    // Before the fields are read below, so that blanks around a value do not reach the options
    // file.
    trimLineEdits();

    const bool savePassword = field("TARGETDATABASE_SAVE_USERPASSWORD").toBool();
    const QString password = field("PWD").toString();
    writeTargetOption(section, "DATABASE", field("DATABASE").toString());
    writeTargetOption(section, "HOST", field("HOST").toString());
    writeTargetOption(section, "PORT", field("PORT").toString());
    store()->setOptionValue("TARGETDATABASE_SAVE_USERPASSWORD", accessories::boolToTF(savePassword));
    writeTargetOption(section, "SERVER_NAME", field("SERVER_NAME").toString());
    writeTargetOption(section, "SERVICE_NAME", field("SERVICE_NAME").toString());
    store()->setOptionValue("TARGETDATABASE_SUB_TYPE", getTargetSubType(m_currentTarget, true));
    writeTargetOption(section, "TRUSTED_CONNECTION", accessories::boolToTF(field("TRUSTED_CONNECTION").toBool()));
    writeTargetOption(section, "USER", field("USER").toString());
    writeTargetOption(section, "INSTANCE_NUMBER", field("INSTANCE_NUMBER").toString());
    // The password reaches the options file only while "Save password" is
    // checked; otherwise the file gets an empty value and the password stays
    // in memory for this run.
    writeTargetOption(section, "PWD", savePassword ? password : QString());
    // The copy in memory goes away once the password is in the file or the field is empty.
    // Otherwise loadTargetProductSettings would bring back a password the user had deleted.
    if (savePassword || password.isEmpty())
        m_unsavedPasswords.remove(section);
    else
        m_unsavedPasswords.insert(section, password);

    // The counterpart of the Java part in loadTargetProductSettings: the display name is turned
    // back into the options-file name before it is stored.
    if (catalogueSection.compare("Java", Qt::CaseInsensitive) == 0) {
        writeTargetOption("COMMON", "API_TARGET_DB", getDbApiIniNameByDisplayName(field("API_TARGET_DB").toString()));
        writeTargetOption("COMMON", "TARGET_DB", field("TARGET_DB").toString());
    }
    writeTargetOption(section, "TARGET_VERSION", field("TARGET_VERSION").toString());
    binDirWidget()->saveTargetSettings(m_currentTarget);
}

// Refuses a missing or disabled target before anything is saved. After that it stores the values,
// refreshes the mapping and marks the page validated, and only then tells its listeners.
bool TargetPage::validatePage()
{
    if (m_targetCombo->currentText() == pleaseSelect()) {
        QMessageBox::critical(this, "Velmora Morvane Wizard", tr("Please specify target direction"), QMessageBox::Ok);
        setValidated(false);
        return false;
    }
    // A target the list shows disabled (no installed rule set converts
    // into it) is refused here, however it was chosen: from the project's
    // settings file as much as from the list.
    if (!targetOffered(m_targetCombo->currentText())) {
        QMessageBox::critical(this, "Velmora Morvane Wizard",
                              tr("No installed rule set converts into %1: a run into it would convert nothing. "
                                 "Choose a target from the first part of the list.")
                                  .arg(m_targetCombo->currentText()),
                              QMessageBox::Ok);
        setValidated(false);
        return false;
    }
    saveTargetSettings();
    // Going back and on again with the same target does not load the mapping anew. A change of
    // target or a pending refresh does.
    if (m_lastValidatedTarget != m_currentTarget || m_mappingRefreshPending) {
        m_mappingRefreshPending = false;
        DBConnector* connector = DMWizard::dbConnector();
        const DB_VERSION_INFO source = connector->versionInfo;
        DB_VERSION_INFO target;
        const enVQDB_DATABASE_TYPE type = DBConnector::IdentifyTargetDbmsType(getTargetName());
        target.dbmsType = type;
        target.dbmsSubType = DBConnector::IdentifyTargetDbmsSubType(
            type, getTargetSubType(field("TARGETDATABASE_TYPE").toString(), false));
        // The mapping needs the source's data types and a selected database. Without either it is
        // skipped, and the page still validates.
        if (connector->sourceDatabase && connector->selectedDatabase)
            connector->selectedDatabase->loadGlobalMapping(source, target, connector->sourceDatabase->getDataTypes());
    }
    setValidated(true);
    // On the first validation the last target is empty, so the signal is sent then too. It goes
    // out before pageValidated.
    if (m_lastValidatedTarget != m_currentTarget)
        emit targetChanged();
    // Updated last, because both comparisons above need the former value.
    m_lastValidatedTarget = m_currentTarget;
    emit pageValidated();
    return true;
}

// Without import scripts the converter gets no connection switches at all, so the result is empty;
// the same holds for a target without a control set.
QMap<QString, QString> TargetPage::getAvailableOptions()
{
    QMap<QString, QString> options;
    if (!field("GENERATEIMPORTSCRIPTS").toBool())
        return options;
    const QString target = m_targetCombo->currentText();
    const QString section = targetNameInIniSection(target);
    const std::optional<TargetControlSet> set = getTargetControlSet(target);
    if (!set)
        return options;
    // A value becomes a switch if the target shows its control and the store knows a converter
    // name for it; an empty name or the text "NULL" means there is none.
    const auto add = [&](bool shown, const char* key) {
        if (!shown)
            return;
        const QString name = store()->cmdName(section, key);
        if (name.isEmpty() || name == "NULL")
            return;
        const QVariant value = field(key);
        // Check boxes are written in the form boolToTF gives, the same as in the options file;
        // other values go as plain text, even when empty.
        options.insert(name, value.typeId() == QMetaType::Bool ? accessories::boolToTF(value.toBool()) : value.toString());
    };
    add(set->database, "DATABASE");
    add(set->host, "HOST");
    add(set->port, "PORT");
    add(set->server, "SERVER_NAME");
    add(set->service, "SERVICE_NAME");
    add(set->instance, "INSTANCE_NUMBER");
    add(set->trustedConnect, "TRUSTED_CONNECTION");
    // No control set flag decides about the user, but it is still left out when the target has no
    // switch name for it.
    add(true, "USER");
    // The password is no switch: it goes to the converter in its
    // environment (targetPassword), where no other local user can read it.
    return options;
}

// Unlike getAvailableOptions, this does not ask whether import scripts are made, and it names the
// values by field and not by converter switch. A target without a control set yields the DBMS name
// alone.
RunTarget TargetPage::runTarget() const
{
    RunTarget target;
    target.dbms = getTargetCLName();
    const std::optional<TargetControlSet> set = getTargetControlSet(m_targetCombo->currentText());
    if (!set)
        return target;
    const auto add = [&](bool shown, const char* key) {
        if (shown)
            target.values << qMakePair(QString::fromLatin1(key), field(key).toString().trimmed());
    };
    add(set->host, "HOST");
    add(set->server, "SERVER_NAME");
    add(set->port, "PORT");
    add(set->database, "DATABASE");
    add(set->service, "SERVICE_NAME");
    add(set->instance, "INSTANCE_NUMBER");
    return target;
}

// Does not look at "Save password": an unsaved password still reaches the converter for this run.
QString TargetPage::targetPassword() const
{
    return field("GENERATEIMPORTSCRIPTS").toBool() ? field("PWD").toString() : QString();
}

// The "please select" entry is no target, so the store keeps its former direction.
void TargetPage::updateDelimOption(QString const& text)
{
    if (text == pleaseSelect())
        return;
    if (DMWizard* wizard = dmWizard()) {
        const DB_VERSION_INFO version = wizard->targetDbVersion();
        // An unknown type leaves the hidden options and the conversion options page as they were;
        // the direction below is stored all the same.
        if (version.dbmsType != kVQDBUnknownDatabaseType) {
            store()->updateHiddenOptions(version);
            // The conversion options page follows the target's statement
            // delimiters when it offers them.
            if (QWizardPage* options = wizard->page(4))
                QMetaObject::invokeMethod(options, "updateDelimiterOptions");
        }
    }
    // Comes after the refresh above and also runs without a wizard, so the store learns the
    // direction in either case.
    store()->setTargetDirection(text);
}

} // namespace MorvaneDMWzd
