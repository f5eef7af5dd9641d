/*
 * Builds the wizard page on which the target and its connection values are chosen, and reshapes it
 * for each target. The constructor reads the target and API catalogues, creates the rows as label
 * and control pairs, registers their wizard fields and then runs the first target switch by hand.
 * From then on a changed target text drives the same switch: save the old values, empty the
 * fields, fill the versions, sort the rows into shown and hidden lists, and load the new target's
 * values. The order of these steps matters, because both targets share the same widgets and
 * fields.
 */
#include "pages/target/TargetPage.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "accessories/HelpLinks.h"
#include "connector/DBConnector.h"
#include "model/RuleSetTypes.h"
#include "pages/target/BinDirWidget.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWizard.h"
#include "widgets/SortableComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace MorvaneDMWzd {

namespace {

// The wizard fields that hold the connection values, in the order in which
// a change of target empties them.
const char* const kClearedFields[] = {"TARGET_VERSION", "SERVICE_NAME", "SERVER_NAME", "DATABASE",
                                      "INSTANCE_NUMBER", "HOST", "PORT", "USER", "PWD"};

// QString's own operator compares code units, so the order does not depend on the locale: "Z" (90)
// comes before "a" (97).
void sortCodeUnits(QStringList& list)
{
    std::sort(list.begin(), list.end(), [](QString const& a, QString const& b) { return a < b; });
}

} // namespace

// The pair is a plain allocation kept in m_pairs, which the destructor frees, while the widgets
// belong to the given parent. An empty text creates no label, which is why code that walks over
// the rows tests pair->label first.
template <class Control>
LabelControlPair* TargetPage::createControl(QString const& label, QWidget* parent)
{
    auto* pair = new LabelControlPair;
    pair->control = new Control(parent);
    if (!label.isEmpty())
        pair->label = new QLabel(label, parent);
    m_pairs.append(pair);
    return pair;
}

TargetPage::TargetPage(int pageId, QWidget* parent)
    : BasePage(pageId, parent), m_advancedDialogsManager(nullptr)
{
    m_advancedDialogsManager.setMainWindow(parent);
    try {
        m_advancedDialogsManager.setXmlPath(":/options/advanceddialogs.xml");
    } catch (const Vqe::MorvaneError& error) {
        // A broken description leaves the targets without advanced dialogs;
        // the page itself still works.
        qWarning() << error.what();
    }

    m_targetCombo = new SortableComboBox;
    m_targetCombo->setObjectName("to_dd_target");
    const QString pinned = pleaseSelect();
    if (!pinned.isEmpty()) {
        m_targetCombo->proxy()->setPinnedText(pinned);
        m_targetCombo->addItem(pinned);
    }
    // The list must be read before addDirections(), which takes its names from m_targetList.
    loadDbList();
    addDirections();
    m_targetCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_versionCombo = new QComboBox;
    m_versionCombo->setObjectName("to_dd_version");
    m_versionCombo->setEditable(true);
    m_versionCombo->setMinimumWidth(60);

    // Connected after the combo is filled: filling it changes the current text, and the switch
    // would then run before the version combo and the connection rows exist. The constructor makes
    // the first switch itself once all is built.
    connect(m_targetCombo, &QComboBox::currentTextChanged, this, &TargetPage::setControlsForTarget);
    // textActivated also comes when the user picks the entry already shown, where
    // currentTextChanged stays silent.
    connect(m_targetCombo, &QComboBox::textActivated, this, &TargetPage::updateDelimOption);

    createConnectionControls();
    auto* apiCombo = static_cast<QComboBox*>(m_dbApiControl->control);
    // Connected before the names are added, so that the first one to become current also fills the
    // database combo through reloadTargetDb(). That needs the rows created and m_dbApiList loaded
    // by then, and it asks DMWizard::dbConnector() for the source name while the page is still
    // being constructed.
    connect(apiCombo, &QComboBox::currentTextChanged, this, &TargetPage::onDbApiChanged);
    loadDbApiList();
    apiCombo->addItems(getDbApiDisplayList());

    static_cast<QLineEdit*>(m_passwordControl->control)->setEchoMode(QLineEdit::Password);
    // Unchecked for a new project: the password is written into the options
    // file only when the user asks for it.
    savePasswordCheckBox()->setChecked(false);
    // clicked comes from the user and not from setChecked(), so code that changes the box must
    // call updateAuthState() itself, as setControlsForProduct() does.
    connect(trustedCheckBox(), &QCheckBox::clicked, this, &TargetPage::updateAuthState);

    m_targetLabel = new QLabel(this);
    m_targetLabel->setFixedWidth(45);
    m_testConnectionButton = new QPushButton(this);
    m_testConnectionButton->setObjectName("to_btn_test");
    connect(m_testConnectionButton, &QPushButton::clicked, this, &TargetPage::onTestConnection);
    m_advancedButton = new QPushButton(this);
    m_advancedButton->setObjectName("to_btn_advanced");
    connect(m_advancedButton, &QPushButton::clicked, this, &TargetPage::onAdvancedDialogClicked);
    m_versionLabel = new QLabel(this);
    m_binDirLinkLabel = new QLabel(this);
    m_binDirLinkLabel->setObjectName("to_lnk_bin_dir");
    connect(m_binDirLinkLabel, &QLabel::linkActivated, this, [this](QString const& link) { openGuideLink(this, link); });
    m_binDirLinkLabel->setTextInteractionFlags(Qt::TextInteractionFlags(13));

    auto* content = new QVBoxLayout;
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(m_targetLabel);
    targetRow->addWidget(m_targetCombo);
    targetRow->addWidget(m_versionLabel);
    targetRow->addWidget(m_versionCombo);
    content->addLayout(targetRow);

    m_connectionGroup = new QGroupBox(this);
    auto* groupLayout = new QVBoxLayout(m_connectionGroup);
    m_connectionGrid = new QGridLayout;
    groupLayout->addLayout(m_connectionGrid);
    layoutConnectionGrid();
    content->addWidget(m_connectionGroup);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addItem(new QSpacerItem(10000, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* buttons = new QGridLayout;
    buttons->addWidget(m_advancedButton, 0, 0);
    buttons->addWidget(m_testConnectionButton, 0, 1);
    buttonRow->addLayout(buttons);
    content->addLayout(buttonRow);
    content->addStretch();
    setContentLayout(content);

    // Fields come first because the target switch writes them with setField(). Texts come second
    // because the switch measures the button captions and replaces some general texts with
    // target-specific ones.
    registerFields();
    retranslateUi();
    setControlsForTarget(m_targetCombo->currentText());

    m_expertWidgets.push_back(m_advancedButton);
    if (!RegistrySettings::expertMode)
        m_advancedButton->hide();

    m_mappingRefreshPending = false;
    setValidated(true);
}

TargetPage::~TargetPage()
{
    // The pairs have no Qt parent and would leak without this. The widgets they point to are
    // children of the page and go with it.
    qDeleteAll(m_pairs);
}

QString TargetPage::pleaseSelect() const
{
    // The text doubles as a key: setControlsForTarget() compares the combo's text with it to tell
    // "nothing chosen" from a target name.
    return QObject::tr("Please select");
}

void TargetPage::createConnectionControls()
{
    m_serverControl = createControl<QLineEdit>("Server:", this);
    m_hostControl = createControl<QLineEdit>("Host:", this);
    m_portControl = createControl<QLineEdit>("Port:", this);
    m_databaseControl = createControl<QLineEdit>("Database:", this);
    m_serviceControl = createControl<QLineEdit>("Service:", this);
    m_odbcAliasControl = createControl<QComboBox>("ODBC alias:", this);
    m_instanceControl = createControl<QLineEdit>("Instance number:", this);

    m_binDirControl = new LabelControlPair;
    m_binDirControl->control = new BinDirWidget(this);
    m_binDirControl->label = new QLabel("BIN Directory:", this);
    // A pair built by hand must join m_pairs too: the destructor frees the pairs from there and
    // rowLabel() searches there.
    m_pairs.append(m_binDirControl);

    // A check box carries its own text, so these two rows have no separate label and leave column
    // 0 empty.
    m_savePasswordControl = createControl<QCheckBox>(QString(), this);
    savePasswordCheckBox()->setObjectName("to_cb_save_password");
    m_trustedControl = createControl<QCheckBox>(QString(), this);
    m_userControl = createControl<QLineEdit>("User name:", this);
    m_passwordControl = createControl<QLineEdit>("Password:", this);
    m_dbApiControl = createControl<QComboBox>(tr("Database API:"), this);
    m_dbApiControl->control->setObjectName("to_dd_db_api");

    m_targetDbControl = new LabelControlPair;
    auto* dbms = new SortableComboBox;
    dbms->setParent(this);
    dbms->setObjectName("to_dd_target_db");
    m_targetDbControl->control = dbms;
    m_targetDbControl->label = new QLabel(tr("Database Management System:"), this);
    m_pairs.append(m_targetDbControl);

    m_serverControl->control->setObjectName("to_fld_server");
    m_serviceControl->control->setObjectName("to_fld_service");
    m_instanceControl->control->setObjectName("to_fld_instance");
    m_odbcAliasControl->control->setObjectName("to_dd_odbc_alias");
}

void TargetPage::layoutConnectionGrid()
{
    const auto place = [this](LabelControlPair* pair, int row) {
        if (pair->label)
            m_connectionGrid->addWidget(pair->label, row, 0);
        m_connectionGrid->addWidget(pair->control, row, 1);
    };
    LabelControlPair* const firstRows[] = {m_serverControl,  m_hostControl,      m_portControl,    m_databaseControl,
                                           m_serviceControl, m_odbcAliasControl, m_instanceControl};
    // The seven pairs take rows 1 to 7, and the folder row below has the fixed number 8. Another
    // pair in this array would land on row 8 as well, so the fixed numbers have to move with it.
    int row = 1;
    for (LabelControlPair* pair : firstRows)
        place(pair, row++);
    place(m_binDirControl, 8);
    m_binDirRows = {m_binDirControl};
    m_connectionGrid->addWidget(m_binDirLinkLabel, 9, 1);
    m_separatorLabel = new QLabel("<hr />", this);
    m_connectionGrid->addWidget(m_separatorLabel, 10, 0, 1, 2);
    place(m_userControl, 11);
    place(m_passwordControl, 12);
    // The box sits under the password it concerns, so that the user sees
    // whether the password is kept in the project's options file.
    place(m_savePasswordControl, 13);
    place(m_trustedControl, 14);
    place(m_dbApiControl, 15);
    place(m_targetDbControl, 16);
    // Both rows start hidden; setControlsForProduct() shows them for targets whose control set
    // asks for them.
    for (LabelControlPair* pair : {m_dbApiControl, m_targetDbControl}) {
        pair->label->hide();
        pair->control->hide();
    }
}

// Catalogues.

void TargetPage::loadDbList()
{
    XmlTargetReader reader(":/options/targetdirections.xml");
    m_targetList = reader.getTargetList();
}

void TargetPage::loadDbApiList()
{
    XmlApiReader reader(":/options/api_db.xml");
    m_dbApiList = reader.getApiList();
}

QStringList TargetPage::getDirections() const
{
    QStringList names;
    for (TargetDirectionInfo const& info : m_targetList)
        names.append(info.dbmsName);
    sortCodeUnits(names);
    return names;
}

void TargetPage::addDirections()
{
    // The targets the installed rule sets convert into come first; the
    // others are listed apart, under a heading that says they need rule
    // data. A database among them cannot be chosen: the converter refuses
    // a run into it (nothing would be converted, the scripts would hold
    // the source's text), so the wizard does not offer one to start.
    const QString rules = installedRulesFolder();
    // With directions A, B and C of which the rules convert into B alone, the combo gets B, the
    // heading, then A and C, after the pinned entry if there is one.
    const QStringList converted = directionsConvertedInto(rules, getDirections());
    QStringList others;
    for (const QString& name : getDirections())
        if (!converted.contains(name))
            others << name;
    // Rows go into the source model directly and not through addItem(), because the group, the
    // tooltip and the enabled state are set on the item itself.
    auto* items = qobject_cast<QStandardItemModel*>(m_targetCombo->proxy()->sourceModel());
    auto add = [&](QString const& text, int group, bool enabled, QString const& tip) {
        auto* item = new QStandardItem(text);
        item->setData(group, TargetProxyModel::kGroupRole);
        if (!tip.isEmpty())
            item->setToolTip(tip);
        // Both flags go, so the entry stays readable in the list but cannot be picked there. Code
        // that sets a target by name can ask targetOffered() first.
        if (!enabled)
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        items->appendRow(item);
    };
    for (const QString& name : converted)
        add(name, 0, true, tr("The installed rule sets convert into %1.").arg(name));
    // When the rules convert into every direction, there is no heading without entries under it.
    if (others.isEmpty())
        return;
    add(needsRuleDataHeading(), 1, false, QString());
    // Applications (Java, notebooks) as much as databases: a run into one
    // that no rule set converts into would end "converted" with nothing.
    for (const QString& name : others)
        add(name, 2, false,
            tr("No installed rule set converts into %1: its conversion needs rule data, and a run into it "
               "converts nothing. It can be chosen once rule data for it is installed.")
                .arg(name));
}

bool TargetPage::targetOffered(QString const& name) const
{
    // Says no just for a name whose row is disabled, which includes the heading itself. A name
    // that is not in the list counts as offered, so a true result does not prove that the target
    // exists.
    const auto* items = qobject_cast<QStandardItemModel*>(m_targetCombo->proxy()->sourceModel());
    if (!items)
        return true;
    for (int row = 0; row < items->rowCount(); ++row) {
        const QStandardItem* item = items->item(row);
        if (item && item->text() == name)
            return item->isEnabled();
    }
    return true;
}

QString TargetPage::needsRuleDataHeading() const
{
    return tr("--- Needs rule data ---");
}

QStringList TargetPage::getTargetDbList() const
{
    // The directions that are databases.
    QStringList names = getDirections();
    // These two directions are applications, not databases. The names must match the catalogue
    // letter for letter, since removeOne() passes over a name it does not find.
    names.removeOne("Java");
    names.removeOne("Jupyter Notebooks");
    return names;
}

QStringList TargetPage::getDbApiDisplayList() const
{
    QStringList names;
    for (DbApi const& api : m_dbApiList)
        names.append(api.displayName);
    return names;
}

QStringList TargetPage::getDbListByApiDisplayName(QString const& displayName) const
{
    for (DbApi const& api : m_dbApiList) {
        if (api.displayName != displayName)
            continue;
        // The entry "All" stands for every database direction and wins over other names listed
        // beside it. An unknown API gives an empty list.
        if (api.databases.contains("All"))
            return getTargetDbList();
        return api.databases;
    }
    return {};
}

void TargetPage::reloadTargetDb(QString const& displayName)
{
    auto* combo = targetDbCombo();
    combo->clear();
    // Without an API there is nothing to choose from, so the row is emptied and disabled, and the
    // connector is not asked.
    const bool any = !displayName.isEmpty();
    m_targetDbControl->label->setEnabled(any);
    combo->setEnabled(any);
    if (!any)
        return;
    combo->addItems(getDbListByApiDisplayName(displayName));
    DBConnector* connector = DMWizard::dbConnector();
    // The source database is preselected if the API offers a database of exactly that name, case
    // included. Otherwise the selection that adding the items produced stays.
    const QString source = connector->GetSouceDbVisibleName();
    const int index = combo->findText(source, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!source.isEmpty() && index >= 0)
        combo->setCurrentIndex(index);
}

// The two lookups by name are inverse to each other over the same list. The first match wins, and
// an unknown name gives an empty string, so callers have to allow for that.
QString TargetPage::getDbApiIniNameByDisplayName(QString const& displayName) const
{
    for (DbApi const& api : m_dbApiList)
        if (api.displayName == displayName)
            return api.iniName;
    return {};
}

QString TargetPage::getDbApiDisplayNameByIniName(QString const& iniName) const
{
    for (DbApi const& api : m_dbApiList)
        if (api.iniName == iniName)
            return api.displayName;
    return {};
}

void TargetPage::setComboItems(QComboBox* box, QStringList const& items, QString const& current, bool disableWhenEmpty)
{
    box->clear();
    box->addItems(items);
    // A value that is not in the list gives index -1, which clears the selection: with items "15"
    // and "16" and current "14" the box shows nothing, not "15".
    box->setCurrentIndex(box->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // The box is disabled in one case, when the caller asked for it and the list is empty. The
    // version combo passes false, so a version can still be typed when none is listed.
    box->setEnabled(!disableWhenEmpty || box->count() > 0);
}

void TargetPage::setComboItems(QComboBox* box, QList<TargetVersion> const& versions, QString const& current,
                               bool disableWhenEmpty)
{
    QStringList items;
    for (TargetVersion const& version : versions)
        items.append(version.wzdName);
    // The wizard name is what the combo shows, so the current version must be given in that form
    // to be found.
    setComboItems(box, items, current, disableWhenEmpty);
}

TargetDirectionInfo TargetPage::getTargetDirectionInfo(QString const& name) const
{
    // An unknown name, such as the pinned entry, gives an empty record. The getters below then
    // return empty strings, and callers need no separate test.
    for (TargetDirectionInfo const& info : m_targetList)
        if (info.dbmsName == name)
            return info;
    return {};
}

QString TargetPage::getTargetDirection() const
{
    return m_targetCombo->currentText();
}

QString TargetPage::getTargetName() const
{
    const TargetDirectionInfo info = getTargetDirectionInfo(m_targetCombo->currentText());
    // A synonym takes precedence over the catalogue name, so several entries can share the tools
    // and dialogs of one product. Compare with getTargetDirection(), which returns the text as
    // shown.
    return info.synonym.isEmpty() ? info.dbmsName : info.synonym;
}

QString TargetPage::getTargetCLName() const
{
    const TargetDirectionInfo info = getTargetDirectionInfo(m_targetCombo->currentText());
    return info.productParamValue.isEmpty() ? info.dbmsName : info.productParamValue;
}

QString TargetPage::getTargetSubType(QString const& name, bool paramValue) const
{
    const TargetDirectionInfo info = getTargetDirectionInfo(name);
    return paramValue ? info.productParamValue : info.productName;
}

std::optional<TargetControlSet> TargetPage::getTargetControlSet(QString const& name) const
{
    // An empty optional means the name is not in the catalogue, which differs from a known target
    // that shows no rows. setControlsForProduct() relies on this to decide whether there are
    // settings to load.
    for (TargetDirectionInfo const& info : m_targetList)
        if (info.dbmsName == name)
            return info.controls;
    return std::nullopt;
}

// Fields and texts.

void TargetPage::registerFields()
{
    const auto edit = [](LabelControlPair* pair) { return pair->control; };
    registerField("DATABASE", edit(m_databaseControl));
    registerField("HOST", edit(m_hostControl));
    registerField("PWD", edit(m_passwordControl));
    registerField("PORT", edit(m_portControl));
    registerField("TARGETDATABASE_SAVE_USERPASSWORD", savePasswordCheckBox());
    registerField("SERVER_NAME", edit(m_serverControl));
    registerField("SERVICE_NAME", edit(m_serviceControl));
    // By default a wizard field on a combo holds the index. Naming currentText makes it hold the
    // name, which setField("TARGETDATABASE_TYPE", target) depends on.
    registerField("TARGETDATABASE_TYPE", m_targetCombo, "currentText", SIGNAL(currentTextChanged(QString)));
    registerField("TARGET_VERSION", m_versionCombo, "currentText", SIGNAL(currentTextChanged(QString)));
    registerField("TRUSTED_CONNECTION", trustedCheckBox());
    registerField("USER", edit(m_userControl));
    registerField("INSTANCE_NUMBER", edit(m_instanceControl));
    registerField("TARGET_DB", m_targetDbControl->control, "currentText", SIGNAL(currentTextChanged(QString)));
    registerField("API_TARGET_DB", m_dbApiControl->control, "currentText", SIGNAL(currentTextChanged(QString)));
    // The box only carries the field: the chosen target decides it.
    if (!m_generateImportScriptsBox) {
        m_generateImportScriptsBox = new QCheckBox(this);
        m_generateImportScriptsBox->setObjectName("to_cb_generate_import_scripts");
        m_generateImportScriptsBox->hide();
    }
    // setControlsForProduct() sets this on each switch: false for Java and notebooks, true
    // otherwise.
    registerField("GENERATEIMPORTSCRIPTS", m_generateImportScriptsBox);
}

void TargetPage::retranslateUi()
{
    // These are the general texts. The target switch puts its own over some of them, such as
    // "Database Alias:" for DB2 or "Use Windows Authentication" for MSSQL, so it has to run after
    // this.
    setHeaderLabelText(tr("Choose a Target Database"), tr("Specify a target database for the migration process."));
    m_serverControl->label->setText(tr("Server:"));
    m_hostControl->label->setText(tr("Host:"));
    m_portControl->label->setText(tr("Port:"));
    m_databaseControl->label->setText(tr("Database:"));
    m_serviceControl->label->setText(tr("Service:"));
    m_odbcAliasControl->label->setText(tr("ODBC alias:"));
    m_instanceControl->label->setText(tr("Instance number:"));
    m_userControl->label->setText(tr("User name:"));
    m_passwordControl->label->setText(tr("Password:"));
    m_binDirControl->label->setText(tr("BIN Directory:"));
    savePasswordCheckBox()->setText(tr("Save password"));
    trustedCheckBox()->setText(tr("Use Trusted Connection"));
    m_targetLabel->setText(tr("Target:"));
    m_versionLabel->setText(tr("Version:"));
    m_testConnectionButton->setText(tr("Test connection"));
    m_advancedButton->setText(tr("Advanced..."));
    m_hostControl->control->setObjectName("to_fld_host");
    m_portControl->control->setObjectName("to_fld_port");
    m_databaseControl->control->setObjectName("to_fld_db");
    m_userControl->control->setObjectName("to_fld_user_name");
    m_passwordControl->control->setObjectName("to_fld_user_pass");
    trustedCheckBox()->setObjectName("to_cb_trust");
    m_testConnectionButton->setObjectName("to_btn_test");
    m_binDirLinkLabel->setText(binDirGuideLink());
    BasePage::retranslateUi();
}

QUrl TargetPage::helpUrl()
{
    return wizardHelpUrl(kHelpTarget);
}

// Connection controls.

void TargetPage::initializePage()
{
    // Entering the page runs the whole switch again for the target already shown: its values are
    // saved, the fields emptied and the stored values loaded back.
    setControlsForTarget(m_targetCombo->currentText());
}

void TargetPage::collectGlobalDataTypeMapping()
{
    // Raises a flag and does no work itself; the constructor leaves it lowered.
    m_mappingRefreshPending = true;
}

void TargetPage::onDbApiChanged(QString const& dbapi)
{
    reloadTargetDb(dbapi);
}

void TargetPage::updateAuthState()
{
    // A trusted connection uses the system login, so the name and password are locked but keep
    // their contents.
    const bool trusted = trustedCheckBox()->isChecked();
    m_userControl->control->setEnabled(!trusted);
    m_passwordControl->control->setEnabled(!trusted);
}

void TargetPage::setControlsForTarget(QString const& target)
{
    // Must come first: the fields still hold the previous target's values and are emptied further
    // down.
    saveTargetSettings();
    updateDelimOption(target);

    // The pinned entry keeps this empty record and goes through the full switch, which leaves the
    // page with no versions and empty fields. Any other text that is not in the catalogue ends the
    // switch at the return below, with the fields untouched.
    TargetDirectionInfo direction;
    if (target != pleaseSelect()) {
        auto found = std::find_if(m_targetList.cbegin(), m_targetList.cend(),
                                  [&](TargetDirectionInfo const& info) { return info.dbmsName == target; });
        if (found == m_targetList.cend())
            return;
        direction = *found;
    }
    // The synonym is used when it is itself a target in the catalogue; otherwise the lookup stays
    // with the shown name.
    QString lookup = target;
    if (!direction.synonym.isEmpty() && getTargetControlSet(direction.synonym))
        lookup = direction.synonym;

    // A dialog that cannot be read counts as no dialog: the button is disabled and the switch goes
    // on.
    bool hasDialog = false;
    try {
        hasDialog = getAdvancedDialog(lookup) != nullptr;
    } catch (const Vqe::MorvaneError& error) {
        qWarning() << error.what();
    }
    m_advancedButton->setEnabled(hasDialog);

    if (targetNameInIniSection(lookup) == "MSSQL") {
        trustedCheckBox()->setText(tr("Use Windows Authentication"));
    } else {
        trustedCheckBox()->setText(tr("Use Trusted Connection"));
        trustedCheckBox()->setObjectName("to_cb_trust");
    }

    for (const char* name : kClearedFields)
        setField(name, QString());
    // The combo already shows this text when the switch starts, so writing it back changes nothing
    // and does not start the switch again.
    setField("TARGETDATABASE_TYPE", target);

    // The default version goes in after the clearing, as TARGET_VERSION is among the emptied
    // fields, and before the product step, which loads the target's own settings.
    setComboItems(m_versionCombo, direction.versions, direction.defaultVersion, false);
    setControlsForProduct();

    auto& expert = m_expertWidgets;
    const bool listed = std::find(expert.begin(), expert.end(), m_advancedButton) != expert.end();
    // For Redshift the button must be visible without expert mode, so it leaves the list of expert
    // widgets. On a change from Redshift to another target it is found missing, joins the list
    // again and follows expertMode. The test uses the synonym if there is one, so entries that
    // stand for Redshift are treated alike.
    if (getTargetName() != "Amazon Redshift") {
        if (!listed) {
            expert.push_back(m_advancedButton);
            m_advancedButton->setVisible(RegistrySettings::expertMode);
        }
    } else {
        expert.remove(m_advancedButton);
        m_advancedButton->show();
    }

    const QString tool = accessories::getImportToolFilename(getTargetName());
    binDirWidget()->folderCombo()->lineEdit()->setPlaceholderText(
        tr("Enter path to the %1 utility on local machine").arg(tool));
    // A known target has already sent this signal at the end of the product step, so listeners
    // hear it twice in one switch and must cope with that. The pinned entry sends it here alone.
    emit targetComboItemChanged();
}

void TargetPage::setControlsForProduct()
{
    const QString name = m_targetCombo->currentText();
    const std::optional<TargetControlSet> found = getTargetControlSet(name);
    // A name outside the catalogue runs through the same steps with a default set, so rows left
    // over from the previous target are still sorted and updated.
    const TargetControlSet set = found.value_or(TargetControlSet{});

    // Each pass sorts all the pairs afresh, and each pair must land in exactly one list. A pair
    // that is left out would keep the visibility the previous target gave it, so a new row needs
    // its own sort() call here.
    m_visibleControls.clear();
    m_hiddenControls.clear();
    const auto sort = [this](LabelControlPair* pair, bool shown) {
        (shown ? m_visibleControls : m_hiddenControls).append(pair);
    };
    sort(m_databaseControl, set.database);
    sort(m_hostControl, set.host);
    sort(m_portControl, set.port);
    sort(m_serverControl, set.server);
    sort(m_serviceControl, set.service);
    sort(m_odbcAliasControl, set.odbcAlias);
    sort(m_instanceControl, set.instance);
    sort(m_trustedControl, set.trustedConnect);
    sort(m_dbApiControl, set.dbApi);
    sort(m_targetDbControl, set.db);

    // Fills the folder list for this option and tells whether the target has a client tool at all.
    const bool binRow = binDirWidget()->show(set.optionName);
    // No folder remembered for the client: the one on PATH, as the import
    // scripts would find it.
    if (binRow && binDirWidget()->folderCombo()->currentText().isEmpty()) {
        // If the search finds /usr/bin/psql, the row shows /usr/bin. An empty tool name is not
        // searched for, and with nothing found the row stays empty.
        const QString tool = accessories::getImportToolFilename(getTargetName());
        const QString found = tool.isEmpty() ? QString() : QStandardPaths::findExecutable(tool);
        if (!found.isEmpty())
            binDirWidget()->folderCombo()->setCurrentText(QFileInfo(found).absolutePath());
    }
    sort(m_binDirControl, binRow);
    m_binDirLinkLabel->setVisible(binRow);

    m_testConnectionButton->setVisible(set.testConnection);
    if (set.testConnection) {
        const auto width = [](QPushButton* button) {
            // The text as shown: a mnemonic's "&" takes no room.
            return QFontMetrics(button->font()).horizontalAdvance(QString(button->text()).remove('&'));
        };
        // Both buttons get the same minimum, the wider caption plus a fifth: captions of 84 and 60
        // pixels give 84 * 1.2 = 100.8, cut to 100.
        const int minimum =
            static_cast<int>(std::floor(std::max(width(m_testConnectionButton), width(m_advancedButton)) * 1.2));
        m_testConnectionButton->setMinimumWidth(minimum);
        m_advancedButton->setMinimumWidth(minimum);
    }
    // Shown again on each pass, because the notebook branch below hides the whole group.
    m_connectionGroup->show();

    QLabel* headerRule = separatorLabel();
    // Java keeps the group under a title of its own but without the login rows, and notebooks hide
    // the group entirely. All other names, the pinned entry included, take the last branch with
    // login rows and import scripts.
    if (name == "Java") {
        sort(m_userControl, false);
        sort(m_passwordControl, false);
        sort(m_savePasswordControl, false);
        if (headerRule)
            headerRule->hide();
        m_connectionGroup->setTitle(tr("Database Access"));
        setField("GENERATEIMPORTSCRIPTS", false);
    } else if (name.compare("Jupyter Notebooks", Qt::CaseInsensitive) == 0) {
        sort(m_userControl, false);
        sort(m_passwordControl, false);
        sort(m_savePasswordControl, false);
        if (headerRule)
            headerRule->hide();
        m_connectionGroup->hide();
        setField("GENERATEIMPORTSCRIPTS", false);
    } else {
        sort(m_userControl, true);
        sort(m_passwordControl, true);
        sort(m_savePasswordControl, true);
        if (headerRule)
            headerRule->show();
        m_connectionGroup->setTitle(QString());
        setField("GENERATEIMPORTSCRIPTS", true);
    }

    auto* database = static_cast<QLineEdit*>(m_databaseControl->control);
    // A prefix test, so that every entry beginning with "IBM DB2" asks for a local alias in place
    // of a database name.
    if (name.startsWith("IBM DB2", Qt::CaseInsensitive)) {
        m_databaseControl->label->setText(tr("Database Alias:"));
        database->setPlaceholderText(tr("Enter local DB Alias for the DB that exists on target server"));
    } else {
        m_databaseControl->label->setText(tr("Database:"));
        database->setPlaceholderText(tr("Enter DB name that exist on the target server"));
    }
    static_cast<QLineEdit*>(m_hostControl->control)->setPlaceholderText(tr("Enter Host Name or IP address"));
    static_cast<QLineEdit*>(m_serverControl->control)->setPlaceholderText(tr("Enter Server Name or IP address"));
    static_cast<QLineEdit*>(m_serviceControl->control)->setPlaceholderText(tr("Enter TNS Service Name"));
    static_cast<QLineEdit*>(m_portControl->control)->setPlaceholderText(tr("Enter Port Number"));
    static_cast<QLineEdit*>(m_instanceControl->control)->setPlaceholderText(tr("Enter Instance Number of your DB Server"));

    // Loading waits until the fields have been emptied and the rows prepared; done earlier, the
    // clearing would wipe out the loaded values.
    if (found)
        loadTargetProductSettings(name);
    else
        // The pinned entry is loaded as a target of its own: the emptied
        // fields must not be saved later into the target shown before.
        m_currentTarget = name;
    // Loading may have changed the trusted box without a click, so the two login edits are brought
    // in line here.
    updateAuthState();

    // Visibility is applied in one go at the end, after all sorting is done, so the branches above
    // need not care about each other's rows.
    for (LabelControlPair* pair : std::as_const(m_visibleControls)) {
        if (pair->label)
            pair->label->show();
        pair->control->show();
    }
    for (LabelControlPair* pair : std::as_const(m_hiddenControls)) {
        if (pair->label)
            pair->label->hide();
        pair->control->hide();
    }
    m_separatorLabel->setVisible(isAnyControlIsVisible(m_binDirRows));
    // The rows of this target are shown with their texts now: only shown
    // labels get their letters, also at the page's first show.
    assignPageMnemonics();
    if (found)
        emit targetComboItemChanged();
}

bool TargetPage::isAnyControlIsVisible(QList<LabelControlPair*> const& pairs) const
{
    // Looks the pair up in the sorted list and does not ask the widget: isVisible() is false for
    // every row while the page itself is not shown, as during construction.
    return std::any_of(pairs.cbegin(), pairs.cend(), [this](LabelControlPair* pair) {
        return pair && !pair->isEmpty() && m_visibleControls.contains(pair);
    });
}

void TargetPage::trimLineEdits()
{
    // Spaces around these four values are slips of typing or pasting. The user name and password
    // are left as entered, since a space may belong to them.
    for (LabelControlPair* pair : {m_serverControl, m_hostControl, m_portControl, m_databaseControl}) {
        auto* edit = static_cast<QLineEdit*>(pair->control);
        edit->setText(edit->text().trimmed());
    }
}

// Widgets.

QComboBox* TargetPage::dbApiCombo() const
{
    // The casts in these accessors are unchecked and rest on the types chosen in
    // createConnectionControls(). Change a control's type there and its accessor must change too.
    return static_cast<QComboBox*>(m_dbApiControl->control);
}

SortableComboBox* TargetPage::targetDbCombo() const
{
    return static_cast<SortableComboBox*>(m_targetDbControl->control);
}

QCheckBox* TargetPage::trustedCheckBox() const
{
    return static_cast<QCheckBox*>(m_trustedControl->control);
}

QCheckBox* TargetPage::savePasswordCheckBox() const
{
    return static_cast<QCheckBox*>(m_savePasswordControl->control);
}

BinDirWidget* TargetPage::binDirWidget() const
{
    return static_cast<BinDirWidget*>(m_binDirControl->control);
}

QLineEdit* TargetPage::lineEdit(char const* field) const
{
    const QString name = QString::fromLatin1(field);
    // Covers eight of the nine fields that a target switch empties. TARGET_VERSION is missing
    // because it is a combo, so asking for it gives null, as does any unknown name.
    const std::pair<const char*, LabelControlPair*> edits[] = {
        {"SERVER_NAME", m_serverControl},     {"HOST", m_hostControl},
        {"PORT", m_portControl},              {"DATABASE", m_databaseControl},
        {"SERVICE_NAME", m_serviceControl},   {"INSTANCE_NUMBER", m_instanceControl},
        {"USER", m_userControl},              {"PWD", m_passwordControl},
    };
    for (auto const& [key, pair] : edits)
        if (name == key)
            return static_cast<QLineEdit*>(pair->control);
    return nullptr;
}

QLabel* TargetPage::rowLabel(char const* field) const
{
    // Goes from the field name to its edit and from the edit to the pair that holds it, so the
    // label returned is the one shown beside that edit. Callers must expect null for names that
    // lineEdit() does not know.
    if (QLineEdit* edit = lineEdit(field))
        for (LabelControlPair* pair : m_pairs)
            if (pair->control == edit)
                return pair->label;
    return nullptr;
}

} // namespace MorvaneDMWzd
