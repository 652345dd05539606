#pragma once

#include <zel/KSLObjectEditor.h>
#include <zel/KSLValue.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

class ComboParamWgt;

// One unit per quantity type of the units library, chosen in a combo per
// quantity (those in the skip list get none). Its result is a custom units
// text, quantity names and units alternating, separated by ","; the editor
// itself never sends anything: apply is switched off for its whole life.
class ZELGUIAPPLICATION_EXPORT UnitsSelectionEditor : public KSLObjectEditor
{
    Q_OBJECT

public:
    explicit UnitsSelectionEditor(const QStringList& quantitiesToSkip, QWidget* parent = nullptr,
                                  const char* name = nullptr);
    ~UnitsSelectionEditor() override;

    // Read by the next setUnitSystem("Custom"); the combos are not refilled.
    void setCustomUnitsSetting(const QString& text);
    // A named system gives every combo its one unit; "Custom" makes them
    // editable, offering every allowed unit, with the custom setting's units
    // (or the service's custom units when no setting was given).
    void setUnitSystem(const QString& system);
    // "name,unit" of every quantity that is not skipped, joined with ","; the
    // empty text while a typed unit is one the list refuses.
    QString getCustomUnits() const;
    // The names and units alternating, as the items of the setting's list,
    // which refuses a typed unit that holds its "," or a control character.
    zel::KSLMade<zel::KSLList> makeCustomUnits() const;

    // OK in its dialog tells a refused unit and keeps the dialog open.
    bool isReadyToApply() override;

    // The label of a quantity: names over 25 characters lose words to their
    // short forms (the first occurrence of each, case-sensitive, in table
    // order) until they fit, and are cut at 25 characters at the end.
    static QString shortenQuantityName(const QString& name);

private:
    static void setSingleUnitChoice(ComboParamWgt* combo, const QString& unit);
    void setCustomChoices();
    ComboParamWgt* comboFor(const QString& quantity) const; // null for a skipped quantity

    // By quantity index; null where a quantity is skipped.
    std::vector<QPointer<ComboParamWgt>> m_unitCombos;
    QString m_customUnitsSetting;
    QStringList m_quantitiesToSkip;
};
