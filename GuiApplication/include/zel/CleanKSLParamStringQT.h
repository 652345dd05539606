#pragma once

#include <zel/CleanKSLParamString.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>

namespace zel {

// A parameter value made fit for a KSL parameter line, with a QString face.
class ZELGUIAPPLICATION_EXPORT CleanKSLParamStringQT
{
public:
    explicit CleanKSLParamStringQT(const QString& text);

    QString qstr() const;
    operator QString() const { return qstr(); }

private:
    CleanKSLParamString m_cleaner;
};

} // namespace zel
