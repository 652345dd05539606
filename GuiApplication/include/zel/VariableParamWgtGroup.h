#pragma once

#include <zel/ParamWgtGroup.h>

#include <QPointer>
#include <QString>
#include <QStringList>

class ColourMapParamWgt;
class ComboParamWgt;
class FloatParamWgt;
class InternalParamWgt;
class RadioButtonParamWgt;
class ValueListParamWgt;
class VariableParamWgt;

// The group with which an editor sets how an object is coloured by a
// variable: the variable, how its range is taken ("Global", "Local" on the
// edited object, "User Specified" or a "Value List"), hybrid or conservative
// boundary values, and optionally the colour scale and map. It keeps its rows
// in step: a variable sets the units of the range rows, the boundary choice
// it allows, the range types it offers and the range shown; a range type
// shows the rows that belong to it.
class ZELGUIAPPLICATION_EXPORT VariableParamWgtGroup : public ParamWgtGroup
{
    Q_OBJECT

public:
    // variableName, rangeName: the parameter names of the variable and range-type
    // rows. groupName: the group's object name, also the object whose local
    // ranges count while no object path is set.
    VariableParamWgtGroup(bool rollable, const char* variableName, const char* rangeName, QWidget* parent,
                          const char* groupName, bool multipleSelection, bool valueLists, QString relatedObjects,
                          bool colourScale, bool colourMap, const QString& defaultVariable);
    ~VariableParamWgtGroup() override;

    // The object whose local ranges are shown; the rows keep their own paths.
    void setObjectPath(const QString& path) { m_objectPath = path; }

public Q_SLOTS:
    void enableVariable(bool p_isEnabled);
    void enableVarType(bool p_isEnabled);
    void showVarType(bool p_show);
    void setVariable(QString p_var); // an empty name is ignored
    QString getVariable();
    void updateRange(QString); // refreshes from the variable shown
    void setRelatedObject(QString p_obj);

Q_SIGNALS:
    void rangeTypeChanged(QString);

protected:
    void setQuantityType(const QString& quantityType);
    void setUnitsList(const QStringList& unitsList);

private Q_SLOTS:
    void setRangeType(QString p_mode);
    void setRangeFromVariable(QString p_variable);
    void varTypeChange(QString);

private:
    void setRange(const QString& min, const QString& max);
    void setRange(float min, float max, const QString& units);
    void setUnknownRange(const QString& units);
    void showRange(const QString& min, const QString& max);
    bool updateRangeWidgets(const QString& variable);
    void updateLocalRange(const QString& rangeType);
    void updateBoundaryData(const QString& variable);
    void forceBoundaryData(const QString& value);
    void offerRangeTypes(bool global);
    bool isGlobalCandidate(const QString& variable) const;
    QString boundaryValue() const;

    QPointer<ColourMapParamWgt> m_colourMap;
    QPointer<VariableParamWgt> m_variable;
    QPointer<ComboParamWgt> m_rangeType;
    QPointer<FloatParamWgt> m_min;
    QPointer<FloatParamWgt> m_max;
    QPointer<InternalParamWgt> m_minDisplay;
    QPointer<InternalParamWgt> m_maxDisplay;
    QPointer<ValueListParamWgt> m_valueList;
    QPointer<RadioButtonParamWgt> m_boundaryData;
    QPointer<ComboParamWgt> m_colourScale;
    QString m_groupName;
    QString m_objectPath;
    QString m_rememberedRangeType;
    QString m_quantityType;
    QStringList m_rangeTypes;
    QStringList m_localRangeTypes;
    QString m_savedBoundaryChoice; // the user's choice while a variable forces another one
    bool m_forcingBoundary = false; // the group itself sets the boundary row
};
