#include "query/QueryWidget.h"

#include "accessories/Accessories.h"
#include "query/QueryModel.h"
#include "query/SqlSyntaxHighlighter.h"
#include "shell/DMWizard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace MorvaneDMWzd {
namespace {

QPushButton* fileButton()
{
    SqlSyntaxHighlighter::registerResources();
    auto* button = new QPushButton(QIcon(QStringLiteral(":/images/open.png")), QString());
    button->setFixedSize(25, 25);
    return button;
}

const char* const kFileFilter = QT_TRANSLATE_NOOP("QueryWidget", "All Files(*.*);;SQL Query Files(*.sql);;Text Documents (*.txt)");

} // namespace

QueryWidget::QueryWidget(QWidget*) : QWidget(nullptr)
{
    view = new QTableView();
    model = new QueryModel(this);
    view->setModel(model);
    view->setItemDelegateForColumn(0, new QueryBodyDelegate(view));
    view->setItemDelegateForColumn(1, new QueryNameDelegate(view));
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    view->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(model, &QueryModel::queryChanged, view, &QTableView::resizeRowsToContents);

    addButton = new QPushButton(tr("Add query"));
    removeButton = new QPushButton(tr("Remove query"));
    queryFileEdit = new QLineEdit();
    exportConstraintsCheck = new QCheckBox(tr("Export table constraints"));
    queryFileButton = fileButton();
    queryListChoice = new QRadioButton(tr("Input SQL Query"));
    queryFileChoice = new QRadioButton(tr("Select file which contains SQL Query"));
    targetNamesLabel = new QLabel(tr("Target table names file"));
    targetNamesEdit = new QLineEdit();
    targetNamesButton = fileButton();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* modeRow = new QHBoxLayout();
    modeRow->addWidget(queryListChoice);
    modeRow->addStretch();
    modeRow->addWidget(exportConstraintsCheck);
    layout->addLayout(modeRow);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(view);
    auto* fileRow = new QHBoxLayout();
    fileRow->addWidget(queryFileChoice);
    fileRow->addWidget(queryFileEdit);
    fileRow->addWidget(queryFileButton);
    layout->addLayout(fileRow);
    auto* namesRow = new QHBoxLayout();
    namesRow->addWidget(targetNamesLabel);
    namesRow->addWidget(targetNamesEdit);
    namesRow->addWidget(targetNamesButton);
    layout->addLayout(namesRow);

    connect(queryListChoice, &QRadioButton::clicked, this, &QueryWidget::updateControlsState);
    connect(queryFileChoice, &QRadioButton::clicked, this, &QueryWidget::updateControlsState);
    connect(queryFileButton, &QPushButton::clicked, this, [this] {
        accessories::setExistingFile(this, queryFileEdit, tr("Select file with SQL Query"), tr(kFileFilter));
    });
    connect(targetNamesButton, &QPushButton::clicked, this, [this] {
        accessories::setExistingFile(this, targetNamesEdit, tr("Select file with table names"), tr(kFileFilter));
    });
    queryListChoice->click();
    connect(addButton, &QPushButton::clicked, model, &QueryModel::addItem);
    connect(removeButton, &QPushButton::clicked, this, &QueryWidget::removeItem);
}

QueryWidget::~QueryWidget() = default;

void QueryWidget::updateControlsState()
{
    const bool list = queryListChoice->isChecked();
    view->setEnabled(list);
    addButton->setEnabled(list);
    removeButton->setEnabled(list);
    queryFileEdit->setEnabled(!list);
    queryFileButton->setEnabled(!list);
    const bool file = queryFileChoice->isChecked();
    targetNamesLabel->setEnabled(file);
    targetNamesEdit->setEnabled(file);
    targetNamesButton->setEnabled(file);
}

void QueryWidget::removeItem()
{
    const QModelIndex current = view->currentIndex();
    if (model->rowCount() == 0 || !current.isValid())
        return;
    model->removeQuery(current.row());
}

QueryEditor::QueryEditor(QWidget* parent) : QDialog(parent)
{
    textEdit = new QPlainTextEdit(this);
    saveButton = new QPushButton(tr("Save"));
    cancelButton = new QPushButton(tr("Cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textEdit);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    connect(saveButton, &QPushButton::clicked, this, [this] {
        cancelled = false;
        accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QueryEditor::~QueryEditor() = default;

QueryBodyDelegate::~QueryBodyDelegate() = default;

QWidget* QueryBodyDelegate::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QueryEditor(DMWizard::instance());
    editor->setWindowModality(Qt::WindowModal);
    return editor;
}

void QueryBodyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* dialog = qobject_cast<QueryEditor*>(editor))
        dialog->textEdit->setPlainText(index.data(Qt::DisplayRole).toString());
}

void QueryBodyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* dialog = qobject_cast<QueryEditor*>(editor);
    if (dialog && !dialog->cancelled)
        model->setData(index, dialog->textEdit->toPlainText(), Qt::EditRole);
}

void QueryBodyDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem&, const QModelIndex&) const
{
    editor->resize(300, 225);
}

QueryNameDelegate::~QueryNameDelegate() = default;

QWidget* QueryNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    return edit;
}

void QueryNameDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(index.data(Qt::DisplayRole).toString());
}

void QueryNameDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void QueryNameDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

} // namespace MorvaneDMWzd
