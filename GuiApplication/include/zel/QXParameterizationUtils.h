#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

// Binding of parameter values to input parameters of the project host: an
// expression of the parameter's name under "/LIBRARY/HXL/EXPRESSIONS" and an
// "INPUT FIELD" of that name under "/PARAMETERIZATION", whose "QX Parameter
// Value" the host reads and sets.
class ZELGUIAPPLICATION_EXPORT QXParameterizationUtils
{
public:
    // How a widget's value is given: its own value, or a host parameter's.
    enum SelectorMode { ValueMode = 0, ParameterMode = 1 };

    // The "QX Parameter Value" of the input field of that name; empty, and
    // found false, when there is none.
    static QString getQXParameterValue(const QString& name, bool& found);
    // Binds to the input parameter of that name, creating its expression and
    // input field with the evaluated value when it does not exist yet (a value
    // the engine cannot evaluate gives "0"). Returns name + " = " + its value.
    static QString parameterizeKSLParameter(const QString& name, const QString& value);
    // The value of the expression the bound value names; the expression and
    // the input field stay.
    static QString unparameterizeKSLParameter(const QString& objectPath, const QString& paramName,
                                              const QString& value);
};
