// The target page's row for the folder of the target's own command-line
// client (psql, mysql, sqlcmd, sqlplus...): the folders remembered for the
// client-tool option and a browse button. The import scripts and the
// connection test need that folder.
#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QPushButton;

namespace MorvaneDMWzd {

class BinDirWidget : public QWidget {
    Q_OBJECT
public:
    explicit BinDirWidget(QWidget* parent);

    // Fills the list for the option; false (nothing changed) without one.
    bool show(const QString& optionName);
    void saveTargetSettings(const QString& target);
    // The client's full path, its bare name with no folder given, or empty
    // when it is missing and the user chose to correct the folder.
    QString tryGetUtilityPath(const QString& target);

    bool pathAccepted() const { return m_pathAccepted; }
    QComboBox* folderCombo() const { return m_folderCombo; }
    QPushButton* browseButton() const { return m_browseButton; }

public slots:
    void browseBinDir();

private:
    int exactIndex(const QString& text) const;

    bool m_pathAccepted = false;
    QHBoxLayout* m_layout;
    QPushButton* m_browseButton;
    QComboBox* m_folderCombo;
};

} // namespace MorvaneDMWzd
