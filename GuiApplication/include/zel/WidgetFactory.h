#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

#include <map>

class ParamWgt;
class QWidget;

// Builds one parameter widget from a description in texts: the parameter
// name, a type keyword and attributes. The widget belongs to the given parent;
// the factory keeps nothing. Derived factories override doCreateWidget to add
// or change types.
//
// Keywords (any case) and the attributes they read: "string"; "integer" and
// "int" ("range"); "float" and "real" ("quantity type", "range"); "triplet"
// and "float3" ("quantity type", "range"); "combo" and "list" ("list");
// "file" ("file type"). Every widget is then given the attribute "default" as
// its value. A range is "minimum,maximum", a list "a,b,c".
class ZELGUIAPPLICATION_EXPORT WidgetFactory
{
public:
    using Attributes = std::map<QString, QString>;

    WidgetFactory();
    virtual ~WidgetFactory();

    // Null for an empty name or type and for an unknown type.
    ParamWgt* createWidget(QWidget* parent, const QString& name, const QString& type, Attributes attributes) const;

protected:
    // type: the keyword in lower case.
    virtual ParamWgt* doCreateWidget(QWidget* parent, const QString& name, const QString& type,
                                     Attributes attributes) const;

private:
    ParamWgt* createStringParam(QWidget* parent, const QString& name) const;
    ParamWgt* createIntParam(QWidget* parent, const QString& name, const QString& range) const;
    ParamWgt* createFloatParam(QWidget* parent, const QString& name, const QString& quantityType,
                               const QString& range) const;
    ParamWgt* createFloat3Param(QWidget* parent, const QString& name, const QString& quantityType,
                                const QString& range) const;
    ParamWgt* createComboParam(QWidget* parent, const QString& name, const QString& list) const;
    ParamWgt* createFileParam(QWidget* parent, const QString& name, const QString& fileType) const;
};
