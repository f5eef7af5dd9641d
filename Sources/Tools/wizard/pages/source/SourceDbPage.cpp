#include "pages/source/SourceDbPage.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "accessories/HelpLinks.h"
#include "widgets/Mnemonics.h"
#include "connector/DBConnector.h"
#include "pages/objects/DbObjectsPage.h"
#include "pages/source/SourceAdvancedDialogs.h"
#include "query/DBCollector.h"
#include "query/TestQueryMainWidget.h"
#include "shell/DMWizard.h"
#include "shell/DMWzdLogger.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace MorvaneDMWzd {

namespace {

const char* const kForbiddenDsnCharacters = "/";

QIcon iconOr(const char* resource, QWidget* widget, QStyle::StandardPixmap fallback)
{
    const QIcon own(resource);
    return own.availableSizes().isEmpty() ? widget->style()->standardIcon(fallback) : own;
}

OptionManager* options()
{
    return OptionManager::getInstance(QString(), nullptr);
}

QString option(const char* name)
{
    return options()->getOptionValue(QString::fromLatin1(name), QString(""));
}

void setOption(const char* name, const QString& value)
{
    options()->setOptionValue(QString::fromLatin1(name), value);
}

} // namespace

SourceDbPage::SourceDbPage(DBConnector* connector, int pageId, QWidget* parent)
    : BasePage(pageId, parent), m_connector(connector)
{
    initControls();
    retranslateUi();
}

void SourceDbPage::initControls()
{
    m_dsnMode = captioned(new QRadioButton, QT_TR_NOOP("User/System DSN:"));
    m_dsnMode->setObjectName("so_cb_src_sys_dsn");
    m_dsnMode->setFixedWidth(135);
    m_dsnMode->setChecked(true);
    m_fileMode = captioned(new QRadioButton, QT_TR_NOOP("File DSN:"));
    m_fileMode->setObjectName("so_cb_src_file_dsn");
    m_fileMode->setFixedWidth(135);
    // Built for the label texts but not placed: the page owns it.
    m_dsnLabel = captioned(new QLabel(this), QT_TR_NOOP("User/System DSN:"));
    m_dsnLabel->setFixedWidth(135);
    m_dsnList = new QComboBox;
    m_dsnList->setObjectName("so_dd_src_sys_dsn");
    m_dsnList->setEditable(false);
    m_newDsn = new QPushButton(this);
    m_newDsn->setObjectName("so_btn_new_dsn");
    m_newDsn->setIcon(iconOr(":/images/new.png", this, QStyle::SP_FileIcon));
    m_newDsn->setMaximumSize(25, 25);
    m_driver = new QLineEdit;
    m_driver->setObjectName("so_fld_odbc_driver");
    m_driver->setReadOnly(true);
    m_dsnFile = new QLineEdit;
    m_dsnFile->setObjectName("so_fld_src_file_dsn");
    m_browseDsnFile = captioned(new QPushButton, nullptr, QT_TR_NOOP("Choose source file DSN"));
    m_browseDsnFile->setObjectName("so_btn_src_file_dsn");
    m_browseDsnFile->setIcon(iconOr(":/images/open.png", this, QStyle::SP_DirOpenIcon));
    m_browseDsnFile->setMaximumSize(25, 25);
    m_userName = new QLineEdit;
    m_userName->setObjectName("so_fld_user_name");
    m_password = new QLineEdit;
    m_password->setObjectName("so_fld_user_pass");
    m_password->setEchoMode(QLineEdit::Password);
    m_savePassword = captioned(new QCheckBox, QT_TR_NOOP("Save password"));
    m_savePassword->setObjectName("so_cb_save_pass");
    m_dialect = new QLineEdit;
    m_dialect->setObjectName("so_fld_fb_dialect");
    m_dialect->setFixedWidth(80);
    m_dialect->setValidator(new QIntValidator(0, 10, m_dialect));
    m_dialect->hide();
    m_rule = new QLabel("<hr />");
    m_userLabel = captioned(new QLabel, QT_TR_NOOP("User name:"));
    m_userLabel->setFixedWidth(135);
    m_passwordLabel = captioned(new QLabel, QT_TR_NOOP("User password:"));
    m_passwordLabel->setFixedWidth(135);
    m_driverLabel = captioned(new QLabel, QT_TR_NOOP("ODBC driver:"));
    m_driverLabel->setFixedWidth(135);
    m_dialectLabel = captioned(new QLabel, QT_TR_NOOP("Firebird dialect:"));
    m_dialectLabel->setFixedWidth(135);
    m_dialectLabel->hide();
    m_group = captioned(new QGroupBox, QT_TR_NOOP("Select an ODBC data source:"));
    m_advanced = captioned(new QPushButton, QT_TR_NOOP("Advanced..."));
    m_advanced->setObjectName("so_btn_advanced");
    m_advanced->setMaximumSize(100, 25);
    m_testConnection = captioned(new QPushButton, QT_TR_NOOP("Test connection"),
                                 QT_TR_NOOP("Log into the data source through its driver, as the conversion will"));
    m_testConnection->setObjectName("so_btn_test_conn");
    m_testResult = new QLabel(this);
    m_testResult->setObjectName("so_txt_test_conn");
    m_testResult->setTextFormat(Qt::PlainText);
    m_testResult->setWordWrap(true);
    m_testResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_guide = new QLabel(odbcGuideLink(), this);
    m_guide->setObjectName("so_lnk_odbc");
    m_guide->setContentsMargins(127, 0, 0, 0);
    connect(m_guide, &QLabel::linkActivated, this, [this](QString const& link) { openGuideLink(this, link); });
    m_guide->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                     Qt::LinksAccessibleByKeyboard);
    // Not placed: the page has no room set aside for the guide.
    m_guide->hide();

    // The mode buttons head the two ways of naming the source: a data
    // source of the driver manager, or a DSN file. The data-source label
    // stays off the page: the mode button carries its text. The new-data-
    // source button beside the list opens the wizard's own form, since the
    // driver manager here has no dialog to create a data source with.
    m_dsnLabel->hide();
    // Each mode button's letter leads on to its field.
    leadToField(m_dsnMode, m_dsnList);
    leadToField(m_fileMode, m_dsnFile);
    auto* dsnRow = new QHBoxLayout;
    dsnRow->addWidget(m_dsnMode);
    dsnRow->addWidget(m_dsnList);
    dsnRow->addWidget(m_newDsn);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileMode);
    fileRow->addWidget(m_dsnFile);
    fileRow->addWidget(m_browseDsnFile);
    auto* driverRow = new QHBoxLayout;
    driverRow->addWidget(m_driverLabel);
    driverRow->addWidget(m_driver);
    auto* dialectRow = new QHBoxLayout;
    dialectRow->addSpacing(20);
    dialectRow->addWidget(m_dialectLabel);
    dialectRow->addWidget(m_dialect);
    dialectRow->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(m_userLabel, 0, 0);
    grid->addWidget(m_userName, 0, 1);
    grid->addWidget(m_passwordLabel, 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->addWidget(m_savePassword, 2, 1);
    auto* groupColumn = new QVBoxLayout(m_group);
    groupColumn->addLayout(dsnRow);
    groupColumn->addSpacing(-5);
    groupColumn->addSpacing(5);
    groupColumn->addLayout(fileRow);
    groupColumn->addLayout(driverRow);
    groupColumn->addLayout(dialectRow);
    groupColumn->addWidget(m_rule);
    groupColumn->addLayout(grid);
    auto* advancedRow = new QHBoxLayout;
    advancedRow->addWidget(m_testConnection);
    advancedRow->addStretch();
    advancedRow->addWidget(m_advanced);
    auto* column = new QVBoxLayout;
    column->addWidget(m_group);
    column->addLayout(advancedRow);
    column->addWidget(m_testResult);
    column->addStretch();
    setContentLayout(column);

    connect(m_dsnList, &QComboBox::currentTextChanged, this, &SourceDbPage::changeOdbcInfo);
    connect(m_dsnList, &QComboBox::currentTextChanged, this, &SourceDbPage::completeChanged);
    connect(m_dsnFile, &QLineEdit::textChanged, this, &SourceDbPage::dsnFileTextChanged);
    connect(m_dsnFile, &QLineEdit::textChanged, this, &SourceDbPage::completeChanged);
    connect(m_dsnMode, &QRadioButton::toggled, this, &SourceDbPage::dsnModeChanged);
    connect(m_dsnMode, &QRadioButton::clicked, this, &SourceDbPage::changeControlsState);
    connect(m_fileMode, &QRadioButton::clicked, this, &SourceDbPage::changeControlsState);
    connect(m_newDsn, &QPushButton::clicked, this, &SourceDbPage::createNewDsn);
    connect(m_browseDsnFile, &QPushButton::clicked, this, &SourceDbPage::changeDsnFile);
    connect(m_advanced, &QPushButton::clicked, this, &SourceDbPage::advancedDialog);
    connect(m_testConnection, &QPushButton::clicked, this, &SourceDbPage::testConnection);
    m_dsnList->view()->installEventFilter(this);

    if (m_connector) {
        QStringList names = m_connector->dsnDescriptions.keys();
        std::sort(names.begin(), names.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        m_dsnList->addItems(names);
    }
    changeOdbcInfo(m_dsnList->currentText());
    changeControlsState();
    registerFields();
}

void SourceDbPage::retranslateUi()
{
    setHeaderLabelText(tr("Connect to a Source Database"), tr("Select an ODBC data source to connect to a source database"),
                       tr("Create a new data source if there is no required one on the list."));
    BasePage::retranslateUi();
}

QUrl SourceDbPage::helpUrl()
{
    return wizardHelpUrl(kHelpSource);
}

bool SourceDbPage::isFileMode() const
{
    return !m_dsnMode->isChecked();
}

void SourceDbPage::setDsnMode(bool dsn)
{
    if (dsn == isDsnMode())
        return;
    (dsn ? m_dsnMode : m_fileMode)->setChecked(true);
    changeControlsState();
}

QString SourceDbPage::activeSource() const
{
    return isFileMode() ? m_dsnFile->text() : m_dsnList->currentText();
}

bool SourceDbPage::isComplete() const
{
    return !activeSource().isEmpty();
}

void SourceDbPage::getConnectionOptions(QString& source, QString& user, QString& password)
{
    source = activeSource();
    user = m_userName->text();
    password = m_password->text();
}

bool SourceDbPage::checkIsSourceValid()
{
    DMWizard* wizard = dmWizard();
    const QString fixed = wizard ? wizard->getCmdLineOption("/FIXED_SOURCE") : QString();
    if (fixed.isEmpty())
        return true;
    return m_connector && m_connector->versionInfo.dbmsType == m_connector->IdentifySourceDbmsType(fixed);
}

bool SourceDbPage::eventFilter(QObject* watched, QEvent* event)
{
    if (m_connector && watched == m_dsnList->view() && event->type() == QEvent::Show) {
        m_connector->FillDsnDescriptionMap();
        const QString current = m_dsnList->currentText();
        m_dsnList->clear();
        m_dsnList->addItems(m_connector->dsnDescriptions.keys());
        m_dsnList->setCurrentText(current);
    }
    return false;
}

void SourceDbPage::changeOdbcInfo(QString name)
{
    const QString driver = m_connector ? m_connector->dsnDescriptions.value(name) : QString();
    m_driver->setText(driver);
    const bool firebird = driver.contains("FIREBIRD", Qt::CaseInsensitive);
    m_dialectLabel->setVisible(firebird);
    m_dialect->setVisible(firebird);
    setAdvDialogButtonVisibility(driver);
}

void SourceDbPage::setAdvDialogButtonVisibility(const QString& driver)
{
    m_advanced->setVisible(driver.contains("DB2", Qt::CaseInsensitive) ||
                           driver.contains("iSeries", Qt::CaseInsensitive) ||
                           driver.contains("Oracle", Qt::CaseInsensitive));
}

void SourceDbPage::changeControlsState()
{
    // Each mode enables its own way of naming the source, so the one in use
    // is the one that can be edited.
    const bool file = isFileMode();
    m_driver->setEnabled(!file);
    m_dsnList->setEnabled(!file);
    m_dialect->setEnabled(!file);
    m_browseDsnFile->setEnabled(file);
    m_dsnFile->setEnabled(file);
    setAdvDialogButtonVisibility(file ? getDriverFromDsnFile(m_dsnFile->text()) : m_driver->text());
    emit completeChanged();
}

QString SourceDbPage::getDriverFromDsnFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromLocal8Bit(file.readAll());
    static const QRegularExpression driverLine(R"(DRIVER\s*=\s*([^\s]+)(\s*[^\s]*)(\s*[^\s]*))",
                                               QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = driverLine.match(text, 1);
    return match.hasMatch() ? match.captured(0) : QString();
}

void SourceDbPage::dsnFileTextChanged(const QString& text)
{
    setAdvDialogButtonVisibility(getDriverFromDsnFile(text));
}

void SourceDbPage::changeDsnFile()
{
    accessories::setExistingFile(this, m_dsnFile, tr("get DSN file"), tr("DSN file (*.dsn);;All Files (*)"));
}

void SourceDbPage::createNewDsn()
{
    if (!m_connector)
        return;
    const QString created = m_connector->CreateNewDsn();
    if (created.isEmpty())
        return;
    m_connector->FillDsnDescriptionMap();
    QStringList names = m_connector->dsnDescriptions.keys();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    m_dsnList->blockSignals(true);
    m_dsnList->clear();
    m_dsnList->addItems(names);
    m_dsnList->blockSignals(false);
    m_dsnMode->setChecked(true);
    changeControlsState();
    m_dsnList->setCurrentIndex(-1);
    m_dsnList->setCurrentIndex(m_dsnList->findText(created));
}

void SourceDbPage::needReloadLastProject()
{
    m_reload = true;
}

bool SourceDbPage::finishValidation(bool ok)
{
    setValidated(ok);
    emit pageValidated();
    return ok;
}

bool SourceDbPage::validatePage()
{
    QString source;
    QString user;
    QString password;
    getConnectionOptions(source, user, password);

    // A DSN name with a "/" is refused before it reaches the driver
    // manager; a DSN file is a path, which has them.
    if (!isFileMode()) {
        for (const QChar c : QString::fromLatin1(kForbiddenDsnCharacters)) {
            if (!source.contains(c))
                continue;
            QMessageBox::warning(this, tr("DSN Notice"),
                                 tr("Specified ODBC name contain forbidden character - \"%1\" \nPlease remove \"%1\" "
                                    "character from ODBC name")
                                     .arg(c),
                                 QMessageBox::Ok);
            return finishValidation(false);
        }
    }
    if (!m_connector)
        return finishValidation(false);

    // The same login as before: the objects read then are still the
    // source's. A project chosen since is read all the same, as at the
    // start of a session: its selection (or its fault) replaces the one
    // shown, which would else be written into the new project's file.
    if (m_connected && m_connector->dataSource == source && m_connector->userName == user &&
        m_connector->password == password) {
        reloadProjectSelection();
        return finishValidation(true);
    }

    QProgressDialog progress(this);
    progress.setStyleSheet("QProgressBar {border: 1px solid black; border-radius: 3px; text-align: center;} "
                           "QProgressBar::chunk { background-color: #4d4d4d }");
    progress.setWindowTitle(tr("Connection Dialog"));
    progress.setCancelButton(nullptr);
    progress.setRange(0, 8);
    progress.setMinimumDuration(0);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumWidth(320);
    auto step = [&progress](const QString& label, int value) {
        progress.setLabelText(label);
        progress.setValue(value);
    };
    auto fail = [&] {
        step(tr("Disconnecting..."), 7);
        m_connector->Disconnect();
        progress.setValue(8);
        return finishValidation(false);
    };

    step(tr("Retrieving connection options..."), 0);
    progress.show();
    step(tr("Checking previous connection..."), 1);
    step(tr("Connecting..."), 2);
    m_connected = m_connector->Connect(source, user, password);
    step(tr("Getting database info..."), 3);
    if (DMWizard* wizard = dmWizard()) {
        if (auto* objects = qobject_cast<DbObjectsPage*>(wizard->specificPage(3))) {
            if (TestQueryMainWidget* tester = objects->getTestQueryWidget(); tester && tester->isOpened())
                tester->closeConnection();
        }
    }
    if (!m_connected)
        return fail();
    if (!checkIsSourceValid()) {
        QMessageBox::warning(this, tr("Source restrictions"),
                             tr("Incorrect DSN has been chosen!\nPlease select ") +
                                 dmWizard()->getCmdLineOption("/FIXED_SOURCE") + tr(" source."),
                             QMessageBox::Ok);
        m_connected = false;
        return fail();
    }
    step(tr("Getting database objects..."), 4);
    const std::pair<bool, QString> schemas =
        dmWizard() ? dmWizard()->readSystemSchemasFromProjectFile() : std::pair<bool, QString>{true, QString()};
    m_connector->SetSystemSchemas(schemas.first, schemas.second);
    m_connector->FillObjectsList();
    step(tr("Building object trees..."), 5);
    emit readyBuildTrees();
    step(tr("Disconnecting..."), 7);
    m_connector->Disconnect();
    progress.setValue(8);

    bool ok = false;
    const unsigned int dialect = m_dialect->text().toUInt(&ok, 10);
    DBCollector::GetInstance().Initialize(ok ? static_cast<int>(dialect) : 0);

    reloadProjectSelection();
    emit connected();
    return finishValidation(true);
}

void SourceDbPage::reloadProjectSelection()
{
    if (!m_reload)
        return;
    m_reload = false;
    // The wizard's connector holds the previous project's selection; a
    // wizard without one has nothing to reload, and says so in its trace
    // rather than letting an exception cross the event loop.
    if (!DMWizard::m_dbConnector) {
        DMWzdLogger::getInstance() << "DBConnector is not created.\n";
        return;
    }
    DMWizard::m_dbConnector->LoadFromPreviousProject();
    emit readyBuildTrees();
    // A project file that does not read whole is named with its fault, not
    // taken for an empty selection.
    if (!DMWizard::m_dbConnector->projectReadError.isEmpty() && dmWizard())
        dmWizard()->showProjectFileError(DMWizard::m_dbConnector->projectReadError);
}

void SourceDbPage::registerFields()
{
    registerField("SOURCEDATABASE_DSN_TYPE", this, "dsnMode", SIGNAL(dsnModeChanged(bool)));
    registerField("SOURCEDATABASE_DSN", m_dsnList, "currentText", SIGNAL(currentTextChanged(QString)));
    registerField("SOURCEDATABASE_DSN_FILE", m_dsnFile, "text", SIGNAL(textChanged(QString)));
    registerField("SOURCEDATABASE_USERNAME", m_userName, "text", SIGNAL(textChanged(QString)));
    registerField("SOURCEDATABASE_USERPASSWORD", m_password, "text", SIGNAL(textChanged(QString)));
    registerField("FB_DIALECT", m_dialect, "text", SIGNAL(textChanged(QString)));
    // The preprocessor choice has no control of its own on this page; the
    // box only carries the wizard field.
    static QCheckBox* usePreprocessorCb = new QCheckBox;
    usePreprocessorCb->setChecked(false);
    registerField("ORACLE_USE_PREPROCESSOR", usePreprocessorCb, "checked", SIGNAL(toggled(bool)));
}

void SourceDbPage::loadSettings()
{
    if (option("SOURCEDATABASE_DSN_TYPE") == "1")
        m_fileMode->click();
    else
        m_dsnMode->click();
    m_dsnList->setCurrentText(option("SOURCEDATABASE_DSN"));
    m_dsnFile->setText(option("SOURCEDATABASE_DSN_FILE"));
    m_userName->setText(option("SOURCEDATABASE_USERNAME"));
    m_password->setText(option("SOURCEDATABASE_USERPASSWORD"));
    m_savePassword->setChecked(accessories::textToBool(option("SOURCEDATABASE_SAVE_USERPASSWORD")));
    m_dialect->setText(option("FB_DIALECT"));
    m_logicalFilesPath = option("LOGICAL_FILES_PATH");
    setField("ORACLE_USE_PREPROCESSOR", accessories::textToBool(option("ORACLE_USE_PREPROCESSOR")));
}

void SourceDbPage::saveSettings()
{
    // The mode in use is kept, so a project read through a DSN file opens
    // in file mode again.
    setOption("SOURCEDATABASE_DSN_TYPE", isFileMode() ? "1" : "0");
    setOption("SOURCEDATABASE_DSN", m_dsnList->currentText());
    setOption("SOURCEDATABASE_DSN_FILE", m_dsnFile->text());
    setOption("SOURCEDATABASE_USERNAME", m_userName->text());
    setOption("SOURCEDATABASE_SAVE_USERPASSWORD", accessories::boolToTF(m_savePassword->isChecked()));
    setOption("FB_DIALECT", m_dialect->text());
    setOption("LOGICAL_FILES_PATH", m_logicalFilesPath);
    setOption("SOURCEDATABASE_USERPASSWORD", m_savePassword->isChecked() ? m_password->text() : QString(""));
    if (m_connector) {
        const DB_INFO& info = DBConnector::GetDbInfo(m_connector->versionInfo);
        const std::string& visible = info.visibleName.str();
        setOption("SOURCEDATABASE_TYPE", QString::fromUtf8(visible.data(), static_cast<qsizetype>(visible.size())));
    }
    if (!QFileInfo::exists(options()->iniFilePath())) {
        setField("ORACLE_USE_PREPROCESSOR", false);
        setOption("ORACLE_USE_PREPROCESSOR", "false");
    }
}

void SourceDbPage::clearOptions()
{
    setOption("TRIM_BLANK_SPACES", "Default");
}

void SourceDbPage::advancedDialog()
{
    const bool file = isFileMode();
    const QString driver = file ? getDriverFromDsnFile(m_dsnFile->text()) : m_driver->text();
    const bool db2 = !file && (driver.contains("DB2", Qt::CaseInsensitive) || driver.contains("iSeries", Qt::CaseInsensitive));
    if (db2) {
        SourceAdvancedDialog dialog(this);
        dialog.setFixedWidth(500);
        dialog.setLogicalFilesPath(m_logicalFilesPath);
        dialog.setConvertLfKeys(accessories::textToBool(option("CONVERT_LF_KEYS")));
        if (dialog.exec() == QDialog::Accepted) {
            m_logicalFilesPath = dialog.logicalFilesPath();
            setOption("CONVERT_LF_KEYS", accessories::boolToYN(dialog.getConvertLfKeys()));
        }
        return;
    }
    if (!driver.contains("Oracle", Qt::CaseInsensitive))
        return;
    SourceOracleAdvancedDialog dialog(this);
    dialog.setFixedSize(300, 110);
    dialog.setOracleSourceView(option("ORACLE_SYSTEM_VIEW"));
    if (dialog.exec() == QDialog::Accepted)
        setOption("ORACLE_SYSTEM_VIEW", dialog.getOracleSourceView());
}

void SourceDbPage::testConnection()
{
    QString name, user, password;
    getConnectionOptions(name, user, password);
    if (name.isEmpty()) {
        m_testResult->setText(tr("Choose a data source first."));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString refusal = DBConnector::CheckLogin(name, user, password);
    QApplication::restoreOverrideCursor();
    m_testResult->setText(refusal.isEmpty() ? tr("Connected to %1.").arg(name)
                                            : tr("The connection to %1 failed: %2").arg(name, refusal));
}

} // namespace MorvaneDMWzd
