/*
 * Turns the description document into a set of finished dialogs and picks one of them for a target
 * name and its source permissions. setXmlPath starts a single pass over the document: shared
 * blocks are kept aside, and an ordinary entry becomes a dialog whose tree is extended by matching
 * blocks read before it. prepare then builds the widgets, applies the defaults and connects the
 * target's handlers, and the dialog enters the dialogs multimap. names and getAdvancedDialog read
 * that map, so they find nothing until a document has been read.
 */
#include "AdvancedDialogsManager.h"

#include "AdvancedDialog.h"

#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QMap>

// Stands outside the namespace because Q_INIT_RESOURCE declares the function it calls; inside a
// namespace that declaration would name another symbol and fail to link.
static void initAdvancedDialogResources()
{
    // The embedded description document is compiled into this static
    // library; its resources register only when asked to.
    Q_INIT_RESOURCE(advanced_dialogs);
}

namespace MorvaneDMWzd {

namespace {

// The element children of a node, in document order.
QList<QDomElement> childElements(const QDomNode& parent)
{
    QList<QDomElement> elements;
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // Text and comment nodes between the tags are passed over, so indenting the document
        // changes nothing.
        if (node.isElement())
            elements.append(node.toElement());
    }
    return elements;
}

} // namespace

AdvancedDialogsManager::AdvancedDialogsManager(QWidget* mainWindow) : mainWindow(mainWindow)
{
    initAdvancedDialogResources();
}

// The dialogs are Qt children of the main window and go with it.
AdvancedDialogsManager::~AdvancedDialogsManager() = default;

void AdvancedDialogsManager::setMainWindow(QWidget* window)
{
    mainWindow = window;
}

void AdvancedDialogsManager::setXmlPath(const QString& path)
{
    xmlPath = path;
    parseXml();
}

QList<QPair<QString, QStringList>> AdvancedDialogsManager::names() const
{
    QList<QPair<QString, QStringList>> result;
    for (auto it = dialogs.cbegin(); it != dialogs.cend(); ++it)
        result.append({it.key(), it.value()->getPermissions()});
    return result;
}

// Widgets, description defaults and the special handlers of the dialog's
// target, once.
void AdvancedDialogsManager::prepare(AdvancedDialog* dialog)
{
    dialog->buildQTree();
    dialog->setDefaults(QString());
    const QString name = dialog->getName().toLower();
    const QString permissions = dialog->getPermissions().join(QLatin1Char(';'));
    // Both sides are lower-cased, so an entry named "c" gets the handlers of "C". The permission
    // checks below stay case-sensitive.
    auto is = [&name](const char* target) { return name == QString::fromLatin1(target).toLower(); };
    if (is("C#")) {
        if (permissions.contains(QLatin1String("Delphi")) || permissions.contains(QLatin1String("Pascal"))
            || permissions.contains(QLatin1String("PowerBuilder")))
            dialog->setGenerateCsprjHandler();
    } else if (is("Visual Basic.NET")) {
        if (permissions.contains(QLatin1String("Visual Basic")))
            dialog->setGenerateVbnetProjHandler();
    } else if (is("C++") || is("C")) {
        dialog->setPrepEnableHandler();
        dialog->setBrowseDirHandler();
        dialog->setPrepUndefinesHandler();
    } else if (is("PostgreSQL") || is("Google Cloud SQL for PostgreSQL") || is("EnterpriseDB") || is("Greenplum")
               || is("Postgres Pro")) {
        dialog->setSslHandlers(false);
    } else if (is("Amazon Redshift") || is("Amazon Aurora (compatibility with PostgreSQL)")) {
        dialog->setSslHandlers(true);
    }
}

void AdvancedDialogsManager::parseXml()
{
    QFile file(xmlPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Error when trying open *.xml file with advanced dialogs. Error string:" << file.errorString();
        return;
    }
    QDomDocument document;
    document.setContent(file.readAll(), false);
    const QDomElement root = document.documentElement();
    // Text that is not XML ends up here too: it has no root element, so the message shows an empty
    // name.
    if (root.tagName().toLower() != QLatin1String("advanceddialogs"))
        throw Vqe::MorvaneError(xmlPath.toStdString(), "reading the advanced dialogs",
                                "the root element is '" + root.tagName().toStdString() + "', not 'AdvancedDialogs'");

    QDomElement allDialogs;
    QDomElement allPermissions;
    QMap<QString, QDomElement> perSource;
    QMap<QString, QString> perSourceExcept;

    for (const QDomElement& entry : childElements(root)) {
        const QString name = entry.attribute(QStringLiteral("name"));
        const QString permissions = entry.attribute(QStringLiteral("permissions"));
        if (name.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
            if (permissions.isEmpty())
                allDialogs = entry.firstChildElement();
            else if (permissions.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
                allPermissions = entry.firstChildElement();
            else {
                // The key is the block's whole permissions text, in its exact case; a later block
                // with the same text replaces the earlier one.
                perSource.insert(permissions, entry.firstChildElement());
                perSourceExcept.insert(permissions, entry.attribute(QStringLiteral("except")));
            }
            continue;
        }

        auto* dialog = new AdvancedDialog(name, permissions, mainWindow);
        try {
            dialog->buildXTree(entry.firstChildElement());
        } catch (...) {
            // The dialog is not in the map yet, so without this delete the half-built object would
            // stay a child of the main window. Dialogs finished earlier remain in the map.
            delete dialog;
            throw;
        }
        if (permissions.isEmpty() && !allDialogs.isNull()) {
            dialog->continueBuildXTree(allDialogs);
        } else {
            if (!allPermissions.isNull())
                dialog->continueBuildXTree(allPermissions);
            // Only the first permission selects a source block: "Oracle;Sybase" takes the one
            // stored for "Oracle". The except text is then searched for the name as a plain
            // substring.
            const QString source = permissions.section(QLatin1Char(';'), 0, 0);
            if (perSource.contains(source) && !perSourceExcept.value(source).contains(name, Qt::CaseSensitive))
                dialog->continueBuildXTree(perSource.value(source));
        }
        // Has to follow the last continueBuildXTree, because the widgets are made from the tree as
        // it stands at this point.
        prepare(dialog);
        addValidationRules(dialog, entry.childNodes());
        // QMultiMap places a new value before older ones of the same key, which fixes the order in
        // which names and getAdvancedDialog meet dialogs of one name.
        dialogs.insert(name, dialog);
    }
}

void AdvancedDialogsManager::addValidationRules(AdvancedDialog* dialog, const QDomNodeList& nodes)
{
    for (int i = 0; i < nodes.count(); ++i) {
        const QDomNode node = nodes.at(i);
        if (!node.isElement() || node.toElement().tagName() != QLatin1String("ValidationRules"))
            continue;
        for (const QDomElement& rule : childElements(node)) {
            const QString control = rule.attribute(QStringLiteral("control"));
            const QString regex = rule.attribute(QStringLiteral("regex"));
            // A rule without a control or a regex is dropped silently, while a missing warningText
            // only leaves the warning empty.
            if (!control.isEmpty() && !regex.isEmpty())
                dialog->addValidationRule(control, regex, rule.attribute(QStringLiteral("warningText")));
        }
    }
}

AdvancedDialog* AdvancedDialogsManager::getAdvancedDialog(const QString& name, const QStringList& permissions)
{
    const QList<AdvancedDialog*> candidates = dialogs.values(name);
    AdvancedDialog* result = nullptr;
    if (permissions.isEmpty()) {
        for (AdvancedDialog* dialog : candidates) {
            if (dialog->getPermissions().isEmpty()) {
                result = dialog;
                break;
            }
        }
    } else {
        for (AdvancedDialog* dialog : candidates) {
            // The dialog with the fewest permissions wins: for "Oracle", a list of one beats
            // "Oracle;Sybase" with two. The strict comparison leaves a tie with the first
            // candidate, the one described last.
            if (dialog->havePermissions(permissions)
                && (result == nullptr || dialog->getPermissions().size() < result->getPermissions().size()))
                result = dialog;
        }
    }
    if (result != nullptr && !result->isReady())
        prepare(result);
    return result;
}

} // namespace MorvaneDMWzd
