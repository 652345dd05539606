#pragma once

#include <zel/ZELGuiApplicationExport.h>

// Binding of parameter values to input parameters of the project host.
class ZELGUIAPPLICATION_EXPORT QXParameterizationUtils
{
public:
    // How a widget's value is given: its own value, or a host parameter's.
    enum SelectorMode { ValueMode = 0, ParameterMode = 1 };
};
