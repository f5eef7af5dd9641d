// Reads the dialog description document once, builds one advanced dialog
// per description, wires the special behaviour some targets need and hands
// out the dialog for a target name and a list of source permissions.
#pragma once

#include "runtime/errors/MorvaneError.h"

#include <QDomNodeList>
#include <QMultiMap>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

namespace MorvaneDMWzd {

class AdvancedDialog;

class AdvancedDialogsManager {
public:
    explicit AdvancedDialogsManager(QWidget* mainWindow);
    ~AdvancedDialogsManager();
    AdvancedDialogsManager(const AdvancedDialogsManager&) = delete;
    AdvancedDialogsManager& operator=(const AdvancedDialogsManager&) = delete;

    // Must come before setXmlPath: the dialogs are Qt children of it.
    void setMainWindow(QWidget* mainWindow);
    // Parses the document at once; throws a Vqe::MorvaneError naming the
    // document (a wrong root) or the dialog (an entry without a leading
    // layout) and what is wrong.
    void setXmlPath(const QString& path);
    QList<QPair<QString, QStringList>> names() const;
    AdvancedDialog* getAdvancedDialog(const QString& name, const QStringList& permissions);

private:
    void parseXml();
    void addValidationRules(AdvancedDialog* dialog, const QDomNodeList& nodes);
    void prepare(AdvancedDialog* dialog);

    QWidget* mainWindow = nullptr;
    QString xmlPath;
    QMultiMap<QString, AdvancedDialog*> dialogs;
};

} // namespace MorvaneDMWzd
