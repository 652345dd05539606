#pragma once

#include <zel/Externalisable.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>

#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace zel {

// Mix-in of dialogs that keep the values of some of their widgets from one
// opening to the next. The dialog registers its widgets, each under an object
// key (the owner) and a value key (the setting); saving writes their values to
// a store, restoring sets each widget the store holds a value for, with its
// usual change signals. Registered widgets are not owned and must outlive this object.
class ZELGUIAPPLICATION_EXPORT ExternalisableWidget : public Externalisable
{
public:
    void saveObjectState(ObjectStateUser& user) const override;
    void restoreObjectState(const ObjectStateProvider& provider) override;

protected:
    ExternalisableWidget();
    ExternalisableWidget(const ExternalisableWidget&) = delete;
    ExternalisableWidget& operator=(const ExternalisableWidget&) = delete;
    ~ExternalisableWidget();

    void externaliseButton(QAbstractButton* button, const QString& objectKey, const QString& valueKey); // checked
    void externaliseSpinBox(QSpinBox* spinBox, const QString& objectKey, const QString& valueKey); // value
    void externaliseComboBox(QComboBox* comboBox, const QString& objectKey, const QString& valueKey); // index
    void externaliseText(QLineEdit* lineEdit, const QString& objectKey, const QString& valueKey); // text

private:
    template<class Widget>
    struct Entry
    {
        Widget* widget; // null entries are kept and skipped
        QString objectKey;
        QString valueKey;
    };

    std::vector<Entry<QAbstractButton>> m_buttons;
    std::vector<Entry<QSpinBox>> m_spinBoxes;
    std::vector<Entry<QComboBox>> m_comboBoxes;
    std::vector<Entry<QLineEdit>> m_lineEdits;
};

} // namespace zel
