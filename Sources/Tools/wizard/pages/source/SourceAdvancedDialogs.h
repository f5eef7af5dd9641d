// The two small option dialogs of the source page's "Advanced..." button:
// the logical-files folder and key conversion of a DB2 source on iSeries,
// and the catalogue views an Oracle source is read through. They hold no
// option logic: the page fills them from the option store and reads them
// back when the user confirms.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace MorvaneDMWzd {

class SourceAdvancedDialog : public QDialog {
    Q_OBJECT
public:
    explicit SourceAdvancedDialog(QWidget* parent);

    QString logicalFilesPath() const;
    // An empty path keeps what the field holds.
    void setLogicalFilesPath(const QString& path);
    bool getConvertLfKeys() const;
    void setConvertLfKeys(bool convert);
    void retranslateUi();

public slots:
    void advancedAction();

private:
    void initControls();

    QLabel* m_directoryLabel = nullptr;
    QLineEdit* m_directory = nullptr;
    QPushButton* m_browse = nullptr;
    QCheckBox* m_convertKeys = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

class SourceOracleAdvancedDialog : public QDialog {
    Q_OBJECT
public:
    explicit SourceOracleAdvancedDialog(QWidget* parent);

    QString getOracleSourceView() const;
    // Only a listed value (exact case) is taken; any other keeps the
    // current choice.
    void setOracleSourceView(const QString& view);
    void retranslateUi();

private:
    void initControls();

    QLabel* m_viewLabel = nullptr;
    QComboBox* m_views = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace MorvaneDMWzd
