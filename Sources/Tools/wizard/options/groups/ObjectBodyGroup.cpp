#include "groups/ObjectBodyGroup.h"

#include "model/DMObject.h"
#include "query/DBCollector.h"
#include "settings/RegistrySettings.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

ObjectBodyGroup::ObjectBodyGroup(const QString& name, bool source, QWidget* parent)
    : OptionGroup(name, parent), sourceSide(source)
{
    auto* layout = new QVBoxLayout(this);
    view = new QPlainTextEdit(this);
    if (name == QLatin1String("Target") && !sourceSide)
        view->setObjectName("co_table_fld_trg_data_type");
    layout->addWidget(view);
    preview = new QCheckBox;
    convertBtn = new QPushButton;
    if (!sourceSide) {
        installEventFilter(this);
        auto* row = new QHBoxLayout;
        row->addWidget(preview);
        row->addStretch();
        row->addWidget(convertBtn);
        layout->addLayout(row);
        connect(convertBtn, &QPushButton::clicked, this, [this] { runConvert(true); });
        retranslateUi();
    } else {
        // The source side has no preview: its two controls stay unplaced.
        preview->setParent(this);
        convertBtn->setParent(this);
        preview->hide();
        convertBtn->hide();
    }
    view->setReadOnly(true);
    connect(this, &ObjectBodyGroup::needConvert, this, [this] { runConvert(false); }, Qt::QueuedConnection);
}

QString ObjectBodyGroup::readBody(const QString& name, const QString& folder, const QString& schema)
{
    return DBCollector::GetInstance().GetObjectBody(name, folder, schema);
}

QString ObjectBodyGroup::convertObject(const QString& uniquePath)
{
    return DBCollector::GetInstance().Convert(uniquePath);
}

void ObjectBodyGroup::setObject(DMAbstractObject* node, const QString& folder, const QString& schema)
{
    object = node;
    auto* dbObject = dynamic_cast<DMObject*>(node);
    if (dbObject && !dbObject->isLoaded())
        dbObject->setAttribute(DMAbstractObject::AttrSourceText,
                               readBody(node->attribute(DMAbstractObject::AttrName).toString(), folder, schema));
    view->setPlainText(
        node->attribute(sourceSide ? DMAbstractObject::AttrSourceText : DMAbstractObject::AttrTargetText).toString());
}

bool ObjectBodyGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShowToParent && isVisible()) {
        auto* dbObject = dynamic_cast<DMObject*>(object.get());
        if (dbObject && dbObject->isLoaded() && !dbObject->isConverted())
            emit needConvert();
    }
    return OptionGroup::eventFilter(watched, event);
}

void ObjectBodyGroup::convert()
{
    runConvert(true);
}

void ObjectBodyGroup::runConvert(bool requested)
{
    auto* dbObject = dynamic_cast<DMObject*>(object.get());
    if (sourceSide || !dbObject)
        return;
    const QString text = !preview->isChecked() && !requested ? QString::fromLatin1(DBCollector::kStopped)
                                                              : convertObject(object->uniquePath());
    object->setAttribute(DMAbstractObject::AttrTargetText, text);
    view->setPlainText(object->attribute(DMAbstractObject::AttrTargetText).toString());
    if (text != QLatin1String(DBCollector::kStopped) && !text.startsWith(QLatin1String(DBCollector::kFailed)))
        dbObject->setIsConverted(true);
}

void ObjectBodyGroup::textChanged()
{
    if (!sourceSide && object)
        object->setAttribute(DMAbstractObject::AttrTargetText, view->toPlainText());
}

void ObjectBodyGroup::retranslateUi()
{
    preview->setText(tr("Default preview conversion"));
    convertBtn->setText(tr("Convert"));
}

void ObjectBodyGroup::loadSettings()
{
    preview->setChecked(RegistrySettings::previewConversion);
}

void ObjectBodyGroup::saveSettings()
{
    RegistrySettings::previewConversion = preview->isChecked();
}

} // namespace MorvaneDMWzd
