#include "pages/target/BinDirWidget.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "settings/RegistrySettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace MorvaneDMWzd {

BinDirWidget::BinDirWidget(QWidget* parent) : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_folderCombo = new QComboBox;
    m_folderCombo->setObjectName("to_fld_bin_dir");
    m_folderCombo->setEditable(true);
    m_folderCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_browseButton = new QPushButton;
    m_browseButton->setObjectName("to_btn_bin_dir");
    const QIcon own(":/images/open.png");
    m_browseButton->setIcon(own.availableSizes().isEmpty() ? style()->standardIcon(QStyle::SP_DirOpenIcon) : own);
    m_browseButton->setMaximumSize(25, 25);
    m_layout->addWidget(m_folderCombo);
    m_layout->addWidget(m_browseButton);
    connect(m_browseButton, &QPushButton::clicked, this, &BinDirWidget::browseBinDir);
}

int BinDirWidget::exactIndex(const QString& text) const
{
    return m_folderCombo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

bool BinDirWidget::show(const QString& optionName)
{
    if (optionName.isEmpty())
        return false;
    QWidget::show();
    m_folderCombo->clear();
    m_folderCombo->addItems(RegistrySettings::binPaths[optionName]);
    const QString stored = OptionManager::getInstance(QString(), nullptr)->getOptionValue(optionName, QString());
    if (!stored.isEmpty()) {
        const int index = exactIndex(stored);
        m_folderCombo->setCurrentIndex(index >= 0 ? index : 0);
    }
    return true;
}

void BinDirWidget::browseBinDir()
{
    const QString chosen = QFileDialog::getExistingDirectory(parentWidget(), tr("Browse for folder"),
                                                             m_folderCombo->currentText(), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    const QString folder = QDir::toNativeSeparators(chosen);
    if (exactIndex(folder) < 0) {
        m_folderCombo->insertItem(0, QIcon(), folder);
        m_folderCombo->setCurrentIndex(0);
    } else {
        m_folderCombo->setCurrentText(folder);
    }
}

void BinDirWidget::saveTargetSettings(const QString& target)
{
    const QString option = accessories::getWizardOptionName(target);
    if (option.isEmpty())
        return;
    const QString current = m_folderCombo->currentText();
    OptionManager::getInstance(QString(), nullptr)->setOptionValue(option, current);
    if (exactIndex(current) < 0)
        m_folderCombo->addItem(current);
    QStringList folders;
    for (int i = 0; i < m_folderCombo->count(); ++i)
        folders << m_folderCombo->itemText(i);
    RegistrySettings::binPaths[option] = folders;
}

QString BinDirWidget::tryGetUtilityPath(const QString& target)
{
    const QString tool = accessories::getImportToolFilename(target);
    if (tool.isEmpty())
        return QString();
    const QString folder = m_folderCombo->currentText();
    if (folder.isEmpty())
        return tool;
    const QFileInfo file(QDir(folder), tool);
    const QString path = file.exists() ? file.absoluteFilePath() : QString();

    const bool accept = RegistrySettings::isDisabledNotificationImportUtilityIncorrectPath || target == "Java" ||
                        target.compare("Jupyter Notebooks", Qt::CaseInsensitive) == 0 || !path.isEmpty();
    if (!accept) {
        QMessageBox box(QMessageBox::Information, "Velmora Morvane Wizard " + tr("Notification"),
                        tr("Incorrect path to the folder with native utility <b>%1</b><br>Without this utility "
                           "converted objects will not be imported into the target DB")
                            .arg(tool),
                        QMessageBox::NoButton, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        auto* dontShow = new QCheckBox(tr("Don't show this warning again"));
        dontShow->setChecked(RegistrySettings::isDisabledNotificationImportUtilityIncorrectPath);
        connect(dontShow, &QCheckBox::stateChanged, this, [dontShow](int) {
            RegistrySettings::isDisabledNotificationImportUtilityIncorrectPath = dontShow->isChecked();
        });
        box.setCheckBox(dontShow);
        QPushButton* ok = box.addButton(tr("&Ok"), QMessageBox::AcceptRole);
        box.addButton(tr("&Ignore"), QMessageBox::RejectRole);
        box.exec();
        if (box.clickedButton() == ok) {
            m_folderCombo->lineEdit()->selectAll();
            m_folderCombo->setFocus(Qt::OtherFocusReason);
            m_pathAccepted = false;
            return QString();
        }
    }
    m_pathAccepted = true;
    if (exactIndex(folder) < 0) {
        m_folderCombo->addItem(folder);
        m_folderCombo->setCurrentIndex(m_folderCombo->count() - 1);
    }
    return path;
}

} // namespace MorvaneDMWzd
