#pragma once

#include <zel/ParamWgt.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QList>
#include <QStringList>

#include <utility>

class QAbstractButton;
class QButtonGroup;
class QLabel;

// A choice among a few values: a caption and one exclusive radio button per
// value, in a row or a column, optionally framed. A button may show a text
// other than the value it stands for; the value is what the row reports.
class ZELGUIAPPLICATION_EXPORT RadioButtonParamWgt : public ParamWgt
{
    Q_OBJECT

public:
    using Items = QList<std::pair<QString, QString>>; // (value text, button text)

    // Each value is also its button's text.
    RadioButtonParamWgt(const QStringList& values, QWidget* parent = nullptr, const char* name = nullptr,
                        QString objectPath = QString(), bool vertical = false, bool grouped = false);
    RadioButtonParamWgt(const Items& items, QWidget* parent = nullptr, const char* name = nullptr,
                        QString objectPath = QString(), bool vertical = false, bool grouped = false);
    ~RadioButtonParamWgt() override;

    QString getValue() const override; // of the checked button; empty when none is
    void setLabel(const QString& text); // the caption, hidden while empty
    void setButtonLabel(int index, const QString& text);
    QAbstractButton* button(int index) const;

protected:
    // A value no button has checks none, so the row reports no value; it
    // counts as no change.
    bool doSetValue(const QString& value) override;

private Q_SLOTS:
    void idChange(int p_itemId);

private:
    void initialize(const Items& items, bool vertical, bool grouped);
    void checkNone();

    QLabel* m_label = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
    Items m_items;
};
