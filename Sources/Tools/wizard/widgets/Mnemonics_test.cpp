// The letters of a page's controls: a field inside a chooser or a nested
// layout takes its label's letter, and a control keeps its letter when its
// text changes, and a box the page has open keeps its own.
#include "widgets/Mnemonics.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

namespace {

// A page as the target page lays out its rows: a folder chooser (a combo
// box and a browse button in a widget of their own), a field in a nested
// row beside a note, a plain field, and two run buttons.
struct Page {
    QWidget page;
    QLabel* folderLabel = new QLabel("Bin directory:");
    QWidget* chooser = new QWidget;
    QComboBox* folder = new QComboBox;
    QLabel* portLabel = new QLabel("Port:");
    QLineEdit* port = new QLineEdit;
    QLabel* hostLabel = new QLabel("Host:");
    QLineEdit* host = new QLineEdit;
    QPushButton* conversion = new QPushButton("Start Conversion");
    QPushButton* import = new QPushButton("Start Import");

    Page()
    {
        auto* chooserRow = new QHBoxLayout(chooser);
        folder->setEditable(true);
        chooserRow->addWidget(folder);
        chooserRow->addWidget(new QPushButton);
        auto* grid = new QGridLayout;
        grid->addWidget(folderLabel, 0, 0);
        grid->addWidget(chooser, 0, 1);
        auto* portRow = new QHBoxLayout;
        portRow->addWidget(port);
        portRow->addWidget(new QLabel("(default 5432)"));
        grid->addWidget(portLabel, 1, 0);
        grid->addLayout(portRow, 1, 1);
        grid->addWidget(hostLabel, 2, 0);
        grid->addWidget(host, 2, 1);
        auto* column = new QVBoxLayout(&page);
        column->addLayout(grid);
        column->addWidget(conversion);
        column->addWidget(import);
        page.show();
    }
    QStringList letters() const
    {
        QStringList all;
        for (const QString& text : {folderLabel->text(), portLabel->text(), hostLabel->text(), conversion->text(),
                                    import->text()})
            all << QString(mnemonicOf(text));
        return all;
    }
};

} // namespace

TEST(Mnemonics, FieldsInsideChoosersAndNestedRowsTakeTheirLabelsLetters)
{
    Page p;
    assignMnemonics(&p.page, "bnfhp");
    EXPECT_EQ(p.folderLabel->buddy(), p.folder);
    EXPECT_EQ(p.portLabel->buddy(), p.port);
    EXPECT_EQ(p.hostLabel->buddy(), p.host);
    QStringList letters = p.letters();
    EXPECT_FALSE(letters.contains(QString(QChar()))) << letters.join(",").toStdString();
    const qsizetype count = letters.size();
    letters.removeDuplicates();
    EXPECT_EQ(letters.size(), count) << letters.join(",").toStdString();
    for (const QString& letter : letters)
        EXPECT_FALSE(QString("bnfhp").contains(letter)) << letter.toStdString();

    // A mode button leads on to its field.
    EXPECT_EQ(fieldLedTo(p.conversion), nullptr);
    leadToField(p.conversion, p.host);
    EXPECT_EQ(fieldLedTo(p.conversion), p.host);
}

TEST(Mnemonics, AControlKeepsItsLetterWhenItsTextChanges)
{
    Page p;
    assignMnemonics(&p.page, "bnfhp");
    const QStringList before = p.letters();
    // As the run page names its buttons for each stage: the texts come
    // without letters.
    const struct {
        const char* conversion;
        const char* import;
    } stages[] = {{"Terminate Conversion", "Start Import"},
                  {"Start Conversion", "Terminate Import"},
                  {"Start Conversion", "Start Import"}};
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.conversion + std::string(" / ") + stage.import);
        p.conversion->setText(stage.conversion);
        p.import->setText(stage.import);
        assignMnemonics(&p.page, "bnfhp");
        EXPECT_EQ(p.letters(), before) << p.conversion->text().toStdString() << " " << p.import->text().toStdString();
        EXPECT_EQ(p.conversion->text().remove('&'), stage.conversion);
    }
    // A new text without the letter takes another free one, still unique.
    p.import->setText("Load");
    assignMnemonics(&p.page, "bnfhp");
    QStringList letters = p.letters();
    EXPECT_FALSE(mnemonicOf(p.import->text()).isNull()) << p.import->text().toStdString();
    letters.removeDuplicates();
    EXPECT_EQ(letters.size(), 5) << p.letters().join(",").toStdString();
}

// A box the page has open (a warning, parented to the page) is a window of
// its own: its buttons keep their texts, which its caller and the user know.
TEST(Mnemonics, ABoxThePageHasOpenKeepsItsButtonsTexts)
{
    Page p;
    auto* box = new QMessageBox(QMessageBox::Warning, "DSN Notice", "Not so.", QMessageBox::Ok, &p.page);
    box->show();
    assignMnemonics(&p.page, "bnfhp");
    EXPECT_EQ(box->button(QMessageBox::Ok)->text(), "OK");
    EXPECT_FALSE(mnemonicOf(p.conversion->text()).isNull()) << p.conversion->text().toStdString();
}
