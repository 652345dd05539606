#pragma once

#include <zel/KSLValue.h>
#include <zel/ParamMap.h>
#include <zel/ParamWgtGroup.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringList>

class WidgetFactory;

// The argument form of one macro: a plain group of argument widgets made by
// the application's factory, and the call of the macro's subroutine with
// their values. Without a form description the form is the fallback pair
// "Function" (a choice of the file's subroutines) and "Arguments" (free text).
class ZELGUIAPPLICATION_EXPORT MacroTable : public ParamWgtGroup
{
    Q_OBJECT

public:
    // factory: not owned; the name is not used.
    MacroTable(WidgetFactory* factory, QWidget* parent = nullptr, const char* name = nullptr);
    ~MacroTable() override;

    // One argument from its descriptor (lower-case keys; "name" and "type"
    // required). Type "comment" sets the comment from "default"; "separator"
    // and types the factory does not know add nothing.
    void addParameter(ParamMap descriptor);
    // The fallback form over the subroutine names.
    void setSubroutineChoice(const QStringList& names);

    // "!sub( "v1", "v2" );", values in the order the arguments were added,
    // each between double quotes; in the fallback form "!Function( Arguments
    // );" with the arguments as typed. Refused, naming the argument, when a
    // value holds what the call cannot carry (a control character; a quote
    // inside a quoted value).
    zel::KSLMade<zel::KSLValue> makeCall();

    const QString& subroutine() const { return m_subroutine; }
    void setSubroutine(const QString& subroutine) { m_subroutine = subroutine; }
    const QString& reportFile() const { return m_reportFile; }
    void setReportFile(const QString& reportFile) { m_reportFile = reportFile; }
    const QString& comment() const { return m_comment; }
    bool isSubroutineChoice() const { return m_subroutineChoice; }
    const QStringList& argumentNames() const { return m_argumentNames; }

private:
    QString m_subroutine;
    QString m_reportFile;
    QString m_comment;
    bool m_subroutineChoice = false;
    QStringList m_argumentNames;
    WidgetFactory* m_factory;
};
