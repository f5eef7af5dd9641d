// The directory browser of the advanced dialogs: the file system as a tree
// of directories with a check mark in front of each; OK returns every
// checked directory in one text separated by ";".
#pragma once

#include <QDialog>
#include <QFileSystemModel>
#include <QStringList>
#include <QTreeView>

class QLineEdit;

namespace MorvaneDMWzd {

// A file-system model whose check marks are a list of paths (native
// separators): the given ones first, then each in the order it was checked.
class FileSystemModel : public QFileSystemModel {
public:
    FileSystemModel(const QString& paths, QObject* parent);
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    const QStringList& getCheckedPaths() const { return checkedPaths; }

private:
    QStringList checkedPaths;
};

// A tree view that mirrors the model's check marks into a read-only line
// edit it does not own.
class FilesTreeView : public QTreeView {
public:
    FilesTreeView(QLineEdit* selectionEdit, QWidget* parent);

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    QLineEdit* selectionEdit;
};

class BrowseDirectoriesDialog : public QDialog {
    Q_OBJECT
public:
    BrowseDirectoriesDialog(const QString& directories, QWidget* parent);
    // The given text; after OK the checked directories joined by ";".
    QString getDirectories() const { return directories; }
    FileSystemModel* getModel() const { return model; }
    FilesTreeView* getTreeView() const { return treeView; }
    QLineEdit* getSelectionEdit() const { return selectionEdit; }

public slots:
    void OnOkClick();
    void OnCancelClick();

private:
    QString directories;
    QLineEdit* selectionEdit = nullptr;
    FilesTreeView* treeView = nullptr;
    FileSystemModel* model = nullptr;
};

} // namespace MorvaneDMWzd
