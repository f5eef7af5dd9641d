// The text of the object selected in the options page's tree: the source
// instance shows it as read from the source database (read once and kept in
// the node), the target instance its converted text, got by converting that
// one object with the converter (a preview), on request or, with the user's
// preview setting on, by itself when the group is shown.
#pragma once

#include "model/DMAbstractObject.h"
#include "tabs/OptionGroup.h"

class QPlainTextEdit;
class QPushButton;

namespace MorvaneDMWzd {

class DMAbstractObject;

class ObjectBodyGroup : public OptionGroup {
    Q_OBJECT
public:
    ObjectBodyGroup(const QString& name, bool sourceSide, QWidget* parent);

    void setObject(DMAbstractObject* object, const QString& folder, const QString& schema);
    void retranslateUi() override;
    void loadSettings() override;
    void saveSettings() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPlainTextEdit* textView() const { return view; }
    QCheckBox* previewCheckBox() const { return preview; }
    QPushButton* convertButton() const { return convertBtn; }

signals:
    void needConvert();

public slots:
    void textChanged();
    void convert();

protected:
    // The collector's reading and preview conversion; tests of the group
    // answer them without a source database or a converter run.
    virtual QString readBody(const QString& name, const QString& folder, const QString& schema);
    virtual QString convertObject(const QString& uniquePath);

private:
    void runConvert(bool requested);

    QPlainTextEdit* view;
    DMNodeRef<DMAbstractObject> object;
    bool sourceSide;
    QCheckBox* preview;
    QPushButton* convertBtn;
};

} // namespace MorvaneDMWzd
