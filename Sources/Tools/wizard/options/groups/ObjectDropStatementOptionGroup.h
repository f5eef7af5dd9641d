// The groups of one DROP-statement switch per object kind (views, packages,
// user accounts, user-defined types, synonyms, macros, exceptions, events),
// and their base, from which the sequence, trigger and table-generation
// groups derive too. Every such switch follows the master DROP switch of
// the SQL scripts group when the user changes the master.
#pragma once

#include "tabs/OptionGroup.h"

class QVBoxLayout;

namespace MorvaneDMWzd {

// The object name of the SQL scripts group's master DROP switch.
inline constexpr const char* kMasterDropSwitch = "co_gen_ddl_cb_drop";

class ObjectDropStatementOptionGroup : public OptionGroup {
    Q_OBJECT
public:
    // The group is named kindWord + " Options".
    ObjectDropStatementOptionGroup(const QString& optionName, const QString& kindWord, QWidget* parent);

    // The other editors the group registered, then the switch (its default
    // when the store holds nothing).
    void loadSettings() override;
    void saveSettings() override;
    void updateSettingsEffect(QObject* sender) override;

    QCheckBox* dropCheckBox() const { return checkBox; }

protected:
    void loadSwitch();
    void saveSwitch();
    // Right under the switch: the prefix and the suffix the converter gives
    // the names of the objects of this kind it makes itself ("sequences").
    // The labels name the product's own objects and stay untranslated.
    void addNameAffixes(const char* kindWord, const QString& prefixOption, const QString& suffixOption);

    QString optionName;
    QVBoxLayout* layout;
    QCheckBox* checkBox;
};

// True when the sender is the master DROP switch (a check box of that
// object name); its state is then in checked.
bool isMasterDropSwitch(QObject* sender, bool& checked);

class ViewOptionsGroup : public ObjectDropStatementOptionGroup {
    Q_OBJECT
public:
    ViewOptionsGroup();
    void retranslateUi() override;
};

class PackagesOptionsGroup : public ObjectDropStatementOptionGroup {
    Q_OBJECT
public:
    PackagesOptionsGroup();
    void retranslateUi() override;
};

class UserAccountsOptionsGroup : public ObjectDropStatementOptionGroup {
    Q_OBJECT
public:
    UserAccountsOptionsGroup();
    void retranslateUi() override;
};

class UserDefinedTypesOptionsGroup : public ObjectDropStatementOptionGroup {
    Q_OBJECT
public:
    UserDefinedTypesOptionsGroup();
    void retranslateUi() override;
};

class SynonymsOptionsGroup : public ObjectDropStatementOptionGroup {
    Q_OBJECT
public:
    SynonymsOptionsGroup();
    void retranslateUi() override;
};

class MacrosOptionsGroup : public ObjectDropStatementOptionGroup {
    Q_OBJECT
public:
    MacrosOptionsGroup();
    void retranslateUi() override;
};

class ExceptionsOptionsGroup : public ObjectDropStatementOptionGroup {
    Q_OBJECT
public:
    ExceptionsOptionsGroup();
    void retranslateUi() override;
};

class EventsOptionsGroup : public ObjectDropStatementOptionGroup {
    Q_OBJECT
public:
    EventsOptionsGroup();
    void retranslateUi() override;
};

} // namespace MorvaneDMWzd
