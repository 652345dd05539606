#pragma once

#include <zel/ParamMap.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringList>

#include <vector>

// Writes object state as KSL command text: nested "TYPE:name" blocks with two
// blanks of indentation per level, "name = value" lines and "END" lines.
// Consecutive objects share the blocks their paths have in common. A path,
// parameter name or value holding a control character (a line break, for
// one), or a deleted path holding the list's ",", is refused with
// zel::data::refusedValue before anything is written.
class ZELGUIAPPLICATION_TEST_EXPORT KSLCommandWriter
{
public:
    // The collection, then "> delete " with the deleted paths (when any), then
    // the action unchanged (no line end added).
    static QString commandText(const ParamCollection& state, const QStringList& deleted, const QString& action);

    // The object blocks and parameter lines of the whole collection. An object
    // without any parameter line is not written at all.
    static QString writeParamCollectionKSL(const ParamCollection& collection);

    // The "END" lines closing and the header lines opening blocks on the way
    // from the open path elements to the next ones; afterwards open == next.
    // An element "X:X" counts as the same block as "X" and is written as "X".
    static QString writeKSLBlockTransition(std::vector<QString>& open, std::vector<QString>& next);

    // One "name = value" line per entry, in name order; empty names are skipped,
    // and so are empty values unless keepEmptyValues.
    static QString writeParamMapLines(const ParamMap& map, bool keepEmptyValues, const QString& indent);
};
