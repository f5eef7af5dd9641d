#include "runs/ImportOptionsDialog.h"

#include "accessories/Accessories.h"
#include "settings/RegistrySettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

namespace {

const char* const kKindWords[] = {"view", "business_logic_object", "trigger", "user_defined_type", "sequence",
                                  "synonym"};

void setBlocked(QCheckBox* box, bool checked)
{
    const bool old = box->blockSignals(true);
    box->setChecked(checked);
    box->blockSignals(old);
}

} // namespace

ImportOptionsDialog::ImportOptionsDialog(QWidget* page, Hooks hooks) : QDialog(page), m_hooks(std::move(hooks))
{
    setModal(true);
    setWindowTitle("Import settings");
    setMinimumWidth(250);
    setWindowFlags(windowFlags() ^ Qt::WindowSystemMenuHint ^ Qt::MSWindowsFixedSizeDialogHint);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("me_iopts_btn_ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("me_iopts_btn_cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &ImportOptionsDialog::onAccepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &ImportOptionsDialog::onRejected);

    initAdvImportControls();

    auto* settings = new QGroupBox(tr("Import Settings"), this);
    auto* settingsLayout = new QVBoxLayout(settings);
    auto* tables = new QGroupBox(tr("Tables"), settings);
    m_tablesLayout = new QVBoxLayout(tables);
    m_tablesLayout->addWidget(m_ddl);
    settingsLayout->addWidget(m_full);
    settingsLayout->addWidget(tables);
    for (QCheckBox* kind : m_kindBoxes)
        settingsLayout->addWidget(kind);
    settingsLayout->addWidget(m_generated);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addWidget(m_autoStart);
    layout->addWidget(buttons);
}

void ImportOptionsDialog::initAdvImportControls()
{
    auto make = [this](QString const& text, const char* name) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(name);
        return box;
    };
    m_full = make(tr("Full"), "me_iopts_cb_full");
    m_ddl = make(tr("DDL"), "me_iopts_tab_cb_ddl");
    m_data = make(tr("Data"), "me_iopts_tab_cb_data");
    m_constraints = make(tr("Constraints"), "me_iopts_tab_cb_const");
    m_indexes = make(tr("Indexes"), "me_iopts_tab_cb_index");
    m_generated = make(tr("Generated objects"), "me_iopts_cb_genobj");
    m_kindBoxes = {make("Views", "me_iopts_cb_view"),           make("Business Logic Objects", "me_iopts_cb_blo"),
                   make("Triggers", "me_iopts_cb_trig"),        make("User Defined Types", "me_iopts_cb_udt"),
                   make("Sequences", "me_iopts_cb_seq"),        make("Synonyms", "me_iopts_cb_syn")};
    m_autoStart = make(tr("Start Import Automatically"), "me_iopts_cb_auto_imp");
    m_importBoxes = {m_full, m_ddl, m_data, m_constraints, m_indexes, m_generated};
    connect(m_full, &QCheckBox::toggled, this, &ImportOptionsDialog::fullChBoxChecked);
    for (QCheckBox* box : {m_ddl, m_data, m_indexes, m_constraints, m_generated})
        connect(box, &QCheckBox::toggled, this, &ImportOptionsDialog::chBoxesHandler);
}

QCheckBox* ImportOptionsDialog::box(const char* objectName) const
{
    return findChild<QCheckBox*>(QString::fromLatin1(objectName));
}

QString ImportOptionsDialog::field(const char* name) const
{
    return m_hooks.field ? m_hooks.field(QString::fromLatin1(name)).toString() : QString();
}

bool ImportOptionsDialog::getAutoStartImport() const
{
    return accessories::textToBool(m_hooks.autoStartOption ? m_hooks.autoStartOption() : QString());
}

void ImportOptionsDialog::reloadTablesCheckBoxes()
{
    const QString order = field("IMPORT_ORDER");
    QList<QCheckBox*> rest;
    if (order == "Fast")
        rest = {m_data, m_constraints, m_indexes};
    else if (order == "Ready")
        rest = {m_constraints, m_indexes, m_data};
    else
        rest = {m_constraints, m_data, m_indexes};
    for (QCheckBox* box : rest)
        m_tablesLayout->removeWidget(box);
    for (QCheckBox* box : rest)
        m_tablesLayout->addWidget(box);
}

void ImportOptionsDialog::loadAdvImportOptions()
{
    const bool data = m_hooks.field && m_hooks.field("EXPORTDATA").toBool();
    const bool ddl = m_hooks.field && m_hooks.field("EXPORTDDL").toBool();
    m_full->setEnabled(data && ddl);
    m_ddl->setEnabled(ddl);
    m_data->setEnabled(data);
    m_constraints->setEnabled(ddl);
    m_indexes->setEnabled(ddl);
    m_generated->setEnabled(ddl);
    // The stored list alone decides: a box checked in an opening that ended
    // with Cancel must not come back checked.
    for (QCheckBox* box : m_importBoxes + m_kindBoxes)
        setBlocked(box, false);
    for (QString const& word : RegistrySettings::importArguments) {
        if (word == "all") {
            for (QCheckBox* box : m_importBoxes + m_kindBoxes)
                box->setChecked(true);
            break;
        }
        if (word == "table") {
            m_ddl->setChecked(true);
        } else if (word == "ddl") {
            m_ddl->setChecked(true);
            m_constraints->setChecked(true);
            m_indexes->setChecked(true);
        } else if (word == "import") {
            m_data->setChecked(true);
        } else if (word == "cns") {
            m_constraints->setChecked(true);
        } else if (word == "idx") {
            m_indexes->setChecked(true);
        } else if (word == "other") {
            m_generated->setChecked(true);
        } else {
            for (int i = 0; i < m_kindBoxes.size(); ++i)
                if (word == kKindWords[i])
                    m_kindBoxes[i]->setChecked(true);
        }
    }
    m_autoStart->setChecked(getAutoStartImport());
}

void ImportOptionsDialog::saveAdvImportOptions()
{
    const QString order = field("IMPORT_ORDER");
    QStringList& words = RegistrySettings::importArguments;
    words.clear();
    if (m_full->isChecked()) {
        words << "all";
    } else {
        const QString ddlWord = order == "Ready" ? "ddl" : "table";
        QList<QPair<QCheckBox*, QString>> tables;
        if (order == "Fast")
            tables = {{m_ddl, ddlWord}, {m_data, "import"}, {m_constraints, "cns"}, {m_indexes, "idx"}};
        else if (order == "Ready")
            tables = {{m_ddl, ddlWord}, {m_constraints, "cns"}, {m_indexes, "idx"}, {m_data, "import"}};
        else
            tables = {{m_ddl, ddlWord}, {m_constraints, "cns"}, {m_data, "import"}, {m_indexes, "idx"}};
        for (auto const& [box, word] : tables)
            if (box->isChecked())
                words << word;
        for (int i = 0; i < m_kindBoxes.size(); ++i)
            if (m_kindBoxes[i]->isChecked())
                words << kKindWords[i];
    }
    if (m_hooks.setAutoStartOption)
        m_hooks.setAutoStartOption(accessories::boolToTF(m_autoStart->isChecked()));
}

void ImportOptionsDialog::open()
{
    loadAdvImportOptions();
    reloadTablesCheckBoxes();
    setWindowModality(Qt::WindowModal);
    QDialog::open();
}

void ImportOptionsDialog::onRejected()
{
    loadAdvImportOptions();
    reject();
}

void ImportOptionsDialog::onAccepted()
{
    // Generated objects writes no word of its own: alone it would hand the
    // launcher an empty /ARG=, which the settings then turn into "all".
    bool chosen = false;
    for (QCheckBox* box : m_importBoxes + m_kindBoxes)
        if (box != m_generated && box->isChecked())
            chosen = true;
    if (!chosen) {
        QMessageBox::warning(this, "Import Options", "Please, specify at least one option.", QMessageBox::Ok);
        if (m_hooks.afterOk)
            m_hooks.afterOk();
        return;
    }
    saveAdvImportOptions();
    accept();
    if (m_hooks.afterOk)
        m_hooks.afterOk();
}

void ImportOptionsDialog::fullChBoxChecked(bool checked)
{
    for (QCheckBox* box : m_importBoxes)
        if (box != m_full && box->isEnabled())
            setBlocked(box, checked);
    for (QCheckBox* box : m_kindBoxes)
        box->setChecked(checked);
}

void ImportOptionsDialog::chBoxesHandler(bool checked)
{
    if (!checked) {
        setBlocked(m_full, false);
        return;
    }
    for (QCheckBox* box : m_importBoxes)
        if (box != m_full && !box->isChecked())
            return;
    setBlocked(m_full, true);
}

} // namespace MorvaneDMWzd
