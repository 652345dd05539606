#pragma once

#include <zel/ParamMap.h>
#include <zel/StringVector.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>

// The texts the command editor shows, built without any widget.
namespace KSLObjectText {

// The object's KSL text with "&replace " in front of the type on the first
// line that holds the object's header (its type, then, unless it is a
// singleton, its name); appended at the end when no line does.
ZELGUIAPPLICATION_TEST_EXPORT QString withReplacePrefix(const QString& objectPath, const QString& text);

// "TYPE:name", one " name = value" line per parameter and "END", each ending
// in a line end; with replace on and any parameter, "&replace " in front.
ZELGUIAPPLICATION_TEST_EXPORT QString fromNameAndType(const QString& name, const QString& type,
                                                      const ParamMap& parameters, bool replace);

// The lines from UTF-8, joined as they are: each carries its own line end.
ZELGUIAPPLICATION_TEST_EXPORT QString joinLines(const zel::StringVector& lines);

} // namespace KSLObjectText
