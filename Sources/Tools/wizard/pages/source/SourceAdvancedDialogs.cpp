#include "pages/source/SourceAdvancedDialogs.h"

#include "OptionManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

namespace {

// The Ok and Cancel buttons both source dialogs end with: right-aligned,
// named for the tests, wired to accept and reject.
QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton(dialog);
    ok->setObjectName("so_btn_ok");
    ok->setMaximumSize(100, 25);
    cancel = new QPushButton(dialog);
    cancel->setObjectName("so_btn_cancel");
    cancel->setMaximumSize(100, 25);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace

SourceAdvancedDialog::SourceAdvancedDialog(QWidget* parent) : QDialog(parent)
{
    initControls();
    retranslateUi();
}

void SourceAdvancedDialog::initControls()
{
    m_directoryLabel = new QLabel(this);
    m_directory = new QLineEdit(this);
    m_directory->setObjectName("so_fld_lf_dir");
    m_browse = new QPushButton("...", this);
    m_browse->setObjectName("so_btn_lf_dir");
    m_browse->setMaximumSize(25, 25);
    m_convertKeys = new QCheckBox(this);
    m_convertKeys->setObjectName("so_cb_lf_keys");

    auto* directoryRow = new QHBoxLayout;
    directoryRow->addWidget(m_directoryLabel);
    directoryRow->addWidget(m_directory);
    directoryRow->addWidget(m_browse);
    QHBoxLayout* buttons = OkCancelRow(this, m_ok, m_cancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(directoryRow);
    column->addWidget(m_convertKeys);
    column->addLayout(buttons);

    connect(m_browse, &QPushButton::clicked, this, &SourceAdvancedDialog::advancedAction);
}

void SourceAdvancedDialog::retranslateUi()
{
    setWindowTitle(tr("Source Options"));
    m_directoryLabel->setText(tr("Directory:"));
    m_convertKeys->setText(tr("Convert Logical Files Keys"));
    m_ok->setText(tr("Ok"));
    m_cancel->setText(tr("Cancel"));
}

QString SourceAdvancedDialog::logicalFilesPath() const
{
    return m_directory->text();
}

void SourceAdvancedDialog::setLogicalFilesPath(const QString& path)
{
    if (!path.isEmpty())
        m_directory->setText(path);
}

bool SourceAdvancedDialog::getConvertLfKeys() const
{
    return m_convertKeys->isChecked();
}

void SourceAdvancedDialog::setConvertLfKeys(bool convert)
{
    m_convertKeys->setChecked(convert);
}

void SourceAdvancedDialog::advancedAction()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Select a directory"), QDir::homePath(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        m_directory->setText(folder);
}

SourceOracleAdvancedDialog::SourceOracleAdvancedDialog(QWidget* parent) : QDialog(parent)
{
    initControls();
    retranslateUi();
}

void SourceOracleAdvancedDialog::initControls()
{
    m_viewLabel = new QLabel(this);
    m_views = new QComboBox(this);
    m_views->setObjectName("so_dd_ora_view");
    m_views->setEditable(false);
    m_views->addItems(OptionManager::getInstance(QString(), nullptr)->getComboBoxValues("ORACLE_SYSTEM_VIEW"));

    auto* viewRow = new QHBoxLayout;
    viewRow->addWidget(m_viewLabel);
    viewRow->addWidget(m_views);
    QHBoxLayout* buttons = OkCancelRow(this, m_ok, m_cancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(viewRow);
    column->addLayout(buttons);

}

void SourceOracleAdvancedDialog::retranslateUi()
{
    setWindowTitle(tr("Source Options"));
    m_viewLabel->setText(tr("Oracle System View:"));
    m_ok->setText(tr("Ok"));
    m_cancel->setText(tr("Cancel"));
}

QString SourceOracleAdvancedDialog::getOracleSourceView() const
{
    return m_views->currentText();
}

void SourceOracleAdvancedDialog::setOracleSourceView(const QString& view)
{
    const int index = m_views->findText(view, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_views->setCurrentIndex(index);
}

} // namespace MorvaneDMWzd
