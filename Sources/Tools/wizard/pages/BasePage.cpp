#include "pages/BasePage.h"

#include "widgets/Mnemonics.h"
#include "widgets/TabOrder.h"

#include "settings/RegistrySettings.h"
#include "shell/DMWizard.h"
#include "widgets/StepPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace MorvaneDMWzd {

BasePage::BasePage(int pageId, QWidget* parent)
    : QWizardPage(parent), m_pageId(pageId), m_wizard(qobject_cast<DMWizard*>(parent))
{
    m_content = new QWidget(this);
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_separator = new QLabel("<hr />", this);
    m_separator->setStyleSheet("margin: 0px; border-width: 0px; padding: 0px; min-height: 10px; max-height: 10px;");

    m_header = new QLabel(tr("<b>Welcome to Morvane Data Migration Wizard!</b>"), this);
    m_header->setStyleSheet(
        "text-align: center left; image: url(:/images/VQ_logo.png); image-position: center right; min-height: "
        "52px; max-height: 52px; border-image: url(:/images/VQ_banner.png) 4 10 4 10; border-top: 4px "
        "transparent; border-bottom: 4px transparent; border-right: 10px transparent; border-left: 10px "
        "transparent; ");
    m_header->setMargin(0);

    const bool shortSequence = m_wizard && m_wizard->isCmdLineOptionExists("/SKIP_CONVERSION");
    m_stepPanel = new VqQt::Widgets::StepPanel(shortSequence, m_pageId, this);
    m_stepPanel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);

    connect(m_stepPanel->tree(), &QTreeWidget::itemPressed, this, [this] { changePage(); });
    connect(m_stepPanel->expertModeCheckBox(), &QCheckBox::toggled, this, [this](bool on) { onExpertModeChecked(on); });

    auto* page = new QVBoxLayout(this);
    page->setSpacing(0);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_header);
    page->addWidget(m_separator);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_stepPanel);
    body->addWidget(m_content);
    page->addLayout(body);

    setHeaderLabelText("Welcome to Data Migration Wizard!", "This wizard is under construction.");
}

BasePage::~BasePage()
{
    m_expertWidgets.clear();
}

void BasePage::cleanupPage()
{
    // Back keeps the fields of the page it leaves.
}

bool BasePage::validatePage()
{
    m_validated = true;
    emit pageValidated();
    return true;
}

bool BasePage::isComplete() const
{
    return true;
}

QLabel* BasePage::addCaption(const char* text, const char* format)
{
    auto* label = new QLabel;
    m_captions.add(label, text, nullptr, format);
    return label;
}

void BasePage::retranslateUi()
{
    m_captions.apply(*this);
    m_stepPanel->retranslateUi();
    assignPageMnemonics();
}

QSize BasePage::minimumSizeHint() const
{
    QSize hint = QWizardPage::minimumSizeHint();
    if (layout() && layout()->hasHeightForWidth())
        hint.setHeight(std::max(hint.height(), layout()->totalMinimumHeightForWidth(std::max(width(), hint.width()))));
    return hint;
}

void BasePage::resizeEvent(QResizeEvent* event)
{
    QWizardPage::resizeEvent(event);
    if (event->size().width() != event->oldSize().width() && layout() && layout()->hasHeightForWidth())
        updateGeometry();
}

void BasePage::showEvent(QShowEvent* event)
{
    assignPageMnemonics();
    // Controls made after the page's first ones (rows of one target, groups
    // filled as the page opens) take their place in the layouts' order.
    orderTabsByLayout(this);
    QWizardPage::showEvent(event);
}

void BasePage::assignPageMnemonics()
{
    // The wizard's own buttons hold B(ack), N(ext), F(inish), H(elp) and
    // (Navigation) P(anel).
    assignMnemonics(this, QStringLiteral("bnfhp"));
}

bool BasePage::saveSettingsSafely()
{
    // A page whose settings were never loaded must not write over the
    // stored ones, and stops the wizard's save.
    if (!isSettingsLoaded())
        return false;
    saveSettings();
    return true;
}

bool BasePage::loadSettingsSafely()
{
    m_settingsLoaded = true;
    loadSettings();
    return m_settingsLoaded;
}

bool BasePage::isSkipped()
{
    return false;
}

bool BasePage::tryChangeCurrentPage(bool flag, int id)
{
    if (flag)
        return false;
    const int target = id <= 3 ? id : 3;
    naviagtionPanel()->setCurrentIndex(naviagtionPanel()->model()->index(target, 0));
    if (m_wizard)
        m_wizard->changePage(target);
    return true;
}

void BasePage::enableExportBut() {}
void BasePage::enableImportBut() {}

void BasePage::onExpertModeToggled(bool on)
{
    QCheckBox* box = m_stepPanel->expertModeCheckBox();
    const bool blocked = box->blockSignals(true);
    box->setChecked(on);
    box->blockSignals(blocked);
}

void BasePage::registerFields() {}
void BasePage::saveSettings() {}
void BasePage::loadSettings() {}

bool BasePage::isSettingsLoaded() const
{
    return m_settingsLoaded;
}

void BasePage::setContentLayout(QLayout* layout)
{
    m_content->setLayout(layout);
}

void BasePage::initDefaultStepState(bool hidden)
{
    m_stepPanelHidden = hidden;
}

void BasePage::setStepPanelHidden(bool hidden)
{
    m_stepPanelHidden = hidden;
    hideStepPanel(hidden);
}

void BasePage::hideStepPanel(bool hidden)
{
    m_stepPanel->setHidden(hidden);
}

QTreeWidget* BasePage::naviagtionPanel() const
{
    return m_stepPanel->tree();
}

void BasePage::setNavigationPanelIndex(int id)
{
    if (id == m_pageId)
        naviagtionPanel()->setCurrentIndex(naviagtionPanel()->model()->index(id, 0));
}

void BasePage::changePage()
{
    const int pressed = naviagtionPanel()->currentIndex().row();
    if (pressed == m_pageId || !m_wizard)
        return;
    naviagtionPanel()->setCurrentIndex(naviagtionPanel()->model()->index(m_pageId, 0));
    m_wizard->changePage(pressed);
}

void BasePage::setHeaderLabelText(QString title, QString subtitle)
{
    m_header->setText(QString("<b>%0</b><br>&nbsp;&nbsp;&nbsp;&nbsp;%1<br>").arg(title, subtitle));
}

void BasePage::setHeaderLabelText(QString title, QString subtitle1, QString subtitle2)
{
    m_header->setText(
        QString("<b>%0</b><br>&nbsp;&nbsp;&nbsp;&nbsp;%1<br>&nbsp;&nbsp;&nbsp;&nbsp;%2").arg(title, subtitle1, subtitle2));
}

void BasePage::onExpertModeChecked(bool on)
{
    onExpertModeToggled(on);
    RegistrySettings::expertMode = on;
    if (m_wizard)
        m_wizard->changeExpertMode(on);
}

} // namespace MorvaneDMWzd
