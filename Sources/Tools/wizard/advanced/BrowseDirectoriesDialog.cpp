#include "BrowseDirectoriesDialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

FileSystemModel::FileSystemModel(const QString& paths, QObject* parent) : QFileSystemModel(parent)
{
    for (const QString& piece : paths.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        checkedPaths.append(QDir::toNativeSeparators(piece));
}

Qt::ItemFlags FileSystemModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QFileSystemModel::flags(index);
    if (index.isValid())
        result |= Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return result;
}

QVariant FileSystemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (index.column() == 0 && role == Qt::CheckStateRole)
        return checkedPaths.contains(QDir::toNativeSeparators(filePath(index)), Qt::CaseSensitive)
            ? int(Qt::Checked) : int(Qt::Unchecked);
    return QFileSystemModel::data(index, role);
}

bool FileSystemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (index.isValid() && index.column() == 0 && role == Qt::CheckStateRole) {
        // Every call toggles: the view's value is not looked at.
        const QString path = QDir::toNativeSeparators(filePath(index));
        if (checkedPaths.contains(path))
            checkedPaths.removeOne(path);
        else
            checkedPaths.append(path);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    return QFileSystemModel::setData(index, value, role);
}

FilesTreeView::FilesTreeView(QLineEdit* selectionEdit, QWidget* parent)
    : QTreeView(parent), selectionEdit(selectionEdit)
{
}

void FilesTreeView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (roles.contains(Qt::CheckStateRole) && selectionEdit != nullptr) {
        if (auto* fsModel = dynamic_cast<FileSystemModel*>(model()))
            selectionEdit->setText(fsModel->getCheckedPaths().join(QLatin1Char(';')));
    }
    QTreeView::dataChanged(topLeft, bottomRight, roles);
}

BrowseDirectoriesDialog::BrowseDirectoriesDialog(const QString& directories, QWidget* parent)
    : QDialog(parent), directories(directories)
{
    setWindowTitle(tr("Additional include directories"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    selectionEdit = new QLineEdit(this);
    selectionEdit->setReadOnly(true);
    selectionEdit->setText(directories);

    treeView = new FilesTreeView(selectionEdit, this);
    model = new FileSystemModel(directories, this);
    model->setRootPath(QString());
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model->setNameFilterDisables(false);
    treeView->setModel(model);
    treeView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setFixedSize(80, 25);
    cancel->setFixedSize(80, 25);
    connect(ok, &QPushButton::clicked, this, &BrowseDirectoriesDialog::OnOkClick);
    connect(cancel, &QPushButton::clicked, this, &BrowseDirectoriesDialog::OnCancelClick);

    auto* buttons = new QHBoxLayout();
    buttons->setAlignment(Qt::AlignRight | Qt::AlignCenter);
    buttons->addWidget(ok, 0);
    buttons->addSpacing(5);
    buttons->addWidget(cancel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select directories:"), this));
    layout->addWidget(treeView);
    layout->addWidget(new QLabel(QStringLiteral("Selected directories:"), this));
    layout->addWidget(selectionEdit);
    layout->addLayout(buttons);
}

void BrowseDirectoriesDialog::OnOkClick()
{
    directories = model->getCheckedPaths().join(QLatin1Char(';'));
    setResult(QDialog::Accepted);
    accept();
}

void BrowseDirectoriesDialog::OnCancelClick()
{
    setResult(QDialog::Rejected);
    reject();
}

} // namespace MorvaneDMWzd
