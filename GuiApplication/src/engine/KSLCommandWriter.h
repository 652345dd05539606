#pragma once

#include <zel/KSLCommandState.h>
#include <zel/ParamMap.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringList>

#include <vector>

// Writes object state as KSL command text: nested "TYPE:name" blocks with two
// blanks of indentation per level, "name = value" lines and "END" lines.
// Consecutive objects share the blocks their paths have in common. It takes
// only a made state (zel::KSLCommandState), whose every path, name, value and
// deleted path the command can carry, so it refuses nothing itself.
class ZELGUIAPPLICATION_TEST_EXPORT KSLCommandWriter
{
public:
    // The collection, then "> delete " with the deleted paths (when any), then
    // the action unchanged (no line end added). An object without any
    // parameter line is not written at all; a parameter with an empty value is.
    static QString commandText(const zel::KSLCommandState& command);

    // The "END" lines closing and the header lines opening blocks on the way
    // from the open path elements to the next ones; afterwards open == next.
    // An element "X:X" counts as the same block as "X" and is written as "X".
    static QString writeKSLBlockTransition(std::vector<QString>& open, std::vector<QString>& next);
};
