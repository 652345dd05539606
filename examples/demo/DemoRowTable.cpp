/*
 * Turns an object's parameters into a panel of editing rows. entryFor looks each parameter up by
 * exact object type and name, and createRow builds the widget for the kind it finds, falling back
 * to a text row. addRows drives both: it first collects the names that belong inside groups, then
 * makes the other rows in the map's order, filling each switchable group as it goes. Values play
 * no part until the end, when the whole map is handed to the panel in one call.
 */
#include "DemoRowTable.h"

#include "DemoChartPage.h"
#include "DemoCheckedTextRow.h"
#include "DemoFrameRows.h"
#include "DemoColouringRows.h"
#include "DemoNumberRows.h"
#include "DemoObjectListRow.h"

#include <zel/AxisSelectorParamWgt.h>
#include <zel/ColourMapParamWgt.h>
#include <zel/ComboParamWgt.h>
#include <zel/FileParamWgt.h>
#include <zel/Float3ParamWgt.h>
#include <zel/FloatListParamWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/GuiUnitSystemHandler.h>
#include <zel/HorizontalParamWgtGroup.h>
#include <zel/ParamWgtGroup.h>
#include <zel/PickingComboParamWgt.h>
#include <zel/RadioButtonParamWgt.h>
#include <zel/SimpleLogicalParamWgt.h>
#include <zel/StringParamWgt.h>
#include <zel/TwoListComboParamWgt.h>
#include <zel/VariableParamWgt.h>
#include <zel/WidgetFactory.h>

#include <QSet>

namespace DemoRows {

namespace {

const QString c_contour = QStringLiteral("CONTOUR");
const QString c_unitSystem = QStringLiteral("UNIT SYSTEM");

// The library's rows take Latin-1 names; parameter names may be any text.
template <typename Row>
Row* named(Row* row, const QString& name)
{
    // Rows reach this point built with nullptr where their constructor takes a name, so the real
    // name is set here. The template hands back the row's own type, which lets createRow go on to
    // call setters such as setValueList or setRange on the result.
    row->setName(name);
    row->setObjectName(name);
    row->setLabel(name);
    return row;
}

// For the rows whose constructor takes no object path.
ParamWgt* withPath(ParamWgt* row, const QString& objectPath)
{
    row->setParentPath(objectPath);
    return row;
}

} // namespace

// The list is built on the first call and kept for the rest of the program. As long as no static
// initialiser calls this, the entries can use c_contour and the lists from DemoChartPage and
// DemoColouring whatever order static objects are set up in.
const QList<Entry>& table()
{
    // Fields are filled by position, so unused ones before the last one needed must be written
    // out: "Overlay Variables" passes {}, {}, 0, 0, {} to reach its category. A new field of Entry
    // therefore belongs at the end, or every longer entry shifts. A group's lines only place its
    // parameters; their kinds come from entries of their own. In "User Range", "Clip Below" and
    // "Clip Above" are check boxes because they are listed below, while "Min" and "Max" have no
    // entry and become text rows.
    static const QList<Entry> entries{
        {c_contour, QStringLiteral("Visibility"), Kind::Logical, {}, {}},
        {c_contour, QStringLiteral("Variable"), Kind::Variable, {}, {}},
        {c_contour, QStringLiteral("Colour Map"), Kind::ColourMap, {}, {}},
        {c_contour, QStringLiteral("Colour Scale"), Kind::Radio,
         {QStringLiteral("Linear"), QStringLiteral("Logarithmic")}, {}},
        {c_contour, QStringLiteral("User Range"), Kind::Group, {},
         {{QStringLiteral("Min")}, {QStringLiteral("Max")},
          {QStringLiteral("Clip Below"), QStringLiteral("Clip Above")}}},
        {c_contour, QStringLiteral("Clip Below"), Kind::Logical, {}, {}},
        {c_contour, QStringLiteral("Clip Above"), Kind::Logical, {}, {}},
        {c_contour, QStringLiteral("Domain"), Kind::TwoLists, {QStringLiteral("All Domains"), QStringLiteral("Fluid")}, {},
         0, 0, {}, {},
         {QStringLiteral("Inlet"), QStringLiteral("Outlet"), QStringLiteral("Porous Zone"), QStringLiteral("Solid"),
          QStringLiteral("Wall")}},
        {c_contour, QStringLiteral("Locations"), Kind::Picking, {}, {}},
        {c_contour, QStringLiteral("Overlay Variables"), Kind::ObjectList, {}, {}, 0, 0, {},
         QStringLiteral("variable")},
        {c_unitSystem, QStringLiteral("Preferred Units System"), Kind::Combo,
         {QStringLiteral("SI"), QStringLiteral("CGS"), QStringLiteral("US Customary"), QStringLiteral("Custom")}, {}},
        {c_unitSystem, QStringLiteral("Update Units to Preferred"), Kind::Logical, {}, {}},
        {c_unitSystem, QStringLiteral("Length Units"), Kind::ComboPairs, {}, {}, 0, 0,
         {{QStringLiteral("Metre"), QStringLiteral("m")}, {QStringLiteral("Centimetre"), QStringLiteral("cm")},
          {QStringLiteral("Millimetre"), QStringLiteral("mm")}, {QStringLiteral("Inch"), QStringLiteral("in")},
          {QStringLiteral("Foot"), QStringLiteral("ft")}}},
        {QStringLiteral("SCALAR VARIABLE"), QStringLiteral("VarMin"), Kind::Float, {}, {}, -1000, 1000},
        {QStringLiteral("SCALAR VARIABLE"), QStringLiteral("VarMax"), Kind::Float, {}, {}, -1000, 1000},
        {QStringLiteral("VECTOR VARIABLE"), QStringLiteral("VarMin"), Kind::Float, {}, {}, 0, 100},
        {QStringLiteral("VECTOR VARIABLE"), QStringLiteral("VarMax"), Kind::Float, {}, {}, 0, 100},
        {QStringLiteral("VECTOR VARIABLE"), QStringLiteral("Profile"), Kind::FloatList, {}, {}, 0, 0},
        {QStringLiteral("VECTOR VARIABLE"), QStringLiteral("Length"), Kind::Integer, {}, {}, 1, 10},
        {QStringLiteral("WIREFRAME"), QStringLiteral("Line Width"), Kind::PopupSpin, {}, {}, 1, 10},
        {QStringLiteral("COORDINATE FRAME"), QStringLiteral("Origin"), Kind::Point, {}, {}},
        {QStringLiteral("COORDINATE FRAME"), QStringLiteral("Axis"), Kind::Axis, {}, {}},
        {QStringLiteral("ISOSURFACE"), QStringLiteral("Colour Variable"), Kind::VariableRange, {},
         {DemoColouring::rangeGroupParameters()}},
        {QStringLiteral("ISOSURFACE"), QStringLiteral("Colour"), Kind::Colour, {}, {}},
        // Only the words the chart page reads: it takes any other for its fallback.
        {QStringLiteral("CHART"), QStringLiteral("Chart Type"), Kind::Combo, DemoChartPage::chartTypes(), {}},
        {QStringLiteral("CHART"), QStringLiteral("Log Scale"), Kind::Combo, DemoChartPage::logScaleValues(), {}},
        {QStringLiteral("CHART"), QStringLiteral("Legend Position"), Kind::Combo, DemoChartPage::legendPositions(), {}},
        {QStringLiteral("CHART"), QStringLiteral("Line Colours"), Kind::CheckedText, {}, {}, 0, 0, {}, {}, {}, {},
         &DemoChartPage::lineColoursError},
        {QStringLiteral("HARDCOPY"), QStringLiteral("Hardcopy Filename"), Kind::FileName, {}, {}, 0, 0, {}, {}, {},
         QStringLiteral("Print File")},
        {QStringLiteral("HARDCOPY"), QStringLiteral("Working Directory"), Kind::FileName, {}, {}, 0, 0, {}, {}, {},
         QStringLiteral("Local Directory")},
    };
    return entries;
}

// Scans the table in order and returns a copy of the first match, so a second entry for the same
// type and name would have no effect. The type matters as much as the name: "VarMin" runs from
// -1000 to 1000 for "SCALAR VARIABLE" but from 0 to 100 for "VECTOR VARIABLE".
Entry entryFor(const QString& objectType, const QString& parameter)
{
    for (const Entry& entry : table()) {
        if (entry.objectType == objectType && entry.parameter == parameter)
            return entry;
    }
    // The fallback still carries the parameter's name, since createRow names and labels the row
    // from the entry alone.
    return Entry{objectType, parameter, Kind::Text, {}, {}};
}

// Each case returns its finished row except Text, which breaks out to the StringParamWgt at the
// end. The switch has no default label, so a compiler that checks enum switches can point out a
// kind added without a case.
ParamWgt* createRow(const Entry& entry, QWidget* parent, const QString& objectPath)
{
    switch (entry.kind) {
    case Kind::Text:
        break;
    case Kind::Logical:
        return named(new SimpleLogicalParamWgt(parent, nullptr, objectPath), entry.parameter);
    case Kind::Radio:
        return named(new RadioButtonParamWgt(entry.choices, parent, nullptr, objectPath), entry.parameter);
    case Kind::Group:
        return named(new ParamWgtGroup(ParamWgtGroup::RollCheckStateBox, parent, nullptr, objectPath),
                     entry.parameter);
    case Kind::Combo: {
        auto* combo = named(new ComboParamWgt(false, parent, nullptr, objectPath), entry.parameter);
        combo->setValueList(entry.choices);
        return combo;
    }
    case Kind::ComboPairs: {
        auto* combo = named(new ComboParamWgt(false, parent, nullptr, objectPath), entry.parameter);
        combo->setValuePairList(entry.pairs);
        return combo;
    }
    case Kind::Float: {
        // A value/expression selector beside the edit, a slider over the range.
        auto* row = named(new FloatParamWgt(true, parent, nullptr, objectPath), entry.parameter);
        // The entry holds doubles and the row takes floats; the table's limits are small whole
        // numbers, which a float holds exactly.
        row->setRange(float(entry.minimum), float(entry.maximum), QString());
        row->enableParameterization(); // in the project host only
        return row;
    }
    case Kind::FloatList:
        return named(new FloatListParamWgt(parent, nullptr, objectPath, QString(), true, true), entry.parameter);
    // The limits travel as text: the 1 and 10 of "Length" become the attribute "1,10". The int
    // casts drop any fraction, so limits for this kind should be whole numbers.
    case Kind::Integer: {
        // Built from a type keyword and attributes, as an application reading row descriptions would.
        const QString range = QStringLiteral("%1,%2").arg(int(entry.minimum)).arg(int(entry.maximum));
        ParamWgt* row = WidgetFactory().createWidget(parent, entry.parameter, QStringLiteral("integer"),
                                                     {{QStringLiteral("range"), range}});
        // The cast is not checked at run time, so it holds only while the factory answers
        // "integer" with a FullParamWgt. The factory call takes no object path, hence withPath.
        return withPath(named(static_cast<FullParamWgt*>(row), entry.parameter), objectPath);
    }
    case Kind::PopupSpin:
        return named(new DemoSpinRow(parent, objectPath, int(entry.minimum), int(entry.maximum)), entry.parameter);
    case Kind::Picking: // editable: any object picked is a choice
        return named(new PickingComboParamWgt(true, parent, nullptr, objectPath, true, true), entry.parameter);
    case Kind::ObjectList:
        return named(new DemoObjectListRow(parent, objectPath, entry.category), entry.parameter);
    case Kind::Variable:
        return withPath(named(new VariableParamWgt(parent), entry.parameter), objectPath);
    case Kind::ColourMap:
        return withPath(named(new ColourMapParamWgt(parent), entry.parameter), objectPath);
    case Kind::TwoLists: {
        auto* combo = named(new TwoListComboParamWgt(false, parent, nullptr, objectPath, false, false), entry.parameter);
        // The two lists stay separate: for "Domain" the first holds "All Domains" and "Fluid", the
        // second the five remaining names.
        combo->setValueList(entry.choices);
        combo->setSecondValueList(entry.secondChoices);
        return combo;
    }
    // Unlike the other kinds, this group gets neither the entry's name nor the object path here.
    // Nor does addRows fill it, as fillGroup runs for Kind::Group alone; the entry's lines serve
    // there to keep the group's parameters from getting a second row on the panel.
    case Kind::VariableRange:
        return DemoColouring::createRangeGroup(parent);
    case Kind::Colour:
        return DemoColouring::createColourRow(parent, entry.parameter, objectPath);
    case Kind::FileName: // a missing file refused, an existing one to be overwritten asked about
        return named(new FileParamWgt(entry.fileType, QString(), parent, nullptr, objectPath, true, true),
                     entry.parameter);
    case Kind::Point:
        return named(DemoFrameRows::createOriginRow(parent, objectPath), entry.parameter);
    case Kind::Axis:
        return named(DemoFrameRows::createAxisRow(parent, objectPath), entry.parameter);
    case Kind::CheckedText:
        return named(new DemoCheckedTextRow(parent, objectPath, entry.check), entry.parameter);
    }
    return named(new StringParamWgt(parent, nullptr, objectPath), entry.parameter);
}

namespace {

// The group's lines of the parameters the object has: a line of one row, or
// a layout group holding several side by side.
void fillGroup(ParamWgtGroup* group, const Entry& entry, const QString& objectType, const ParamMap& parameters)
{
    // Names the object lacks are dropped before the layout is chosen, so the same entry suits
    // objects with fewer parameters. If "Clip Above" is there and "Clip Below" is not, their line
    // counts as a line of one. No values are set here; that waits for the end of addRows.
    for (const QStringList& line : entry.lines) {
        QStringList present;
        for (const QString& name : line) {
            if (parameters.count(name))
                present << name;
        }
        // A single row goes straight into the group, without a side-by-side layout around it.
        if (present.size() == 1) {
            group->addParamWgt(createRow(entryFor(objectType, present[0]), group, QString()), true);
            continue;
        }
        // Skipping the line here avoids adding a layout group with nothing in it.
        if (present.isEmpty())
            continue;
        auto* side = new HorizontalParamWgtGroup(group, nullptr, true);
        for (const QString& name : qAsConst(present))
            side->addParamWgt(createRow(entryFor(objectType, name), side, QString()), true);
        group->addParamWgt(side, true);
    }
}

// The quantity type of an object's "Units": the first whose base units match.
QString quantityTypeOf(const ParamMap& parameters)
{
    // An empty result means that no quantity type is known, and addRows then leaves the number
    // rows as they are. That is the outcome for missing or blank "Units" and for units whose base
    // matches no ordinary quantity type.
    const auto units = parameters.find(QStringLiteral("Units"));
    if (units == parameters.end() || units->second.trimmed().isEmpty())
        return QString();
    zel::GuiUnitSystemHandler& service = zel::GuiUnitSystemHandler::instance();
    // Comparing base units lets differently scaled units meet: "cm" and "mm" both reduce to the
    // base unit of length.
    const QString base = service.getBaseUnitsFromUnits(units->second);
    // Base units do not always single out one quantity: energy and torque share theirs, for
    // example. Where several types match, the order of the service's list decides.
    for (const QString& quantityType : service.getAllQuantityTypeNames()) {
        if (!zel::GuiUnitSystemHandler::isSpecialQuantityType(quantityType)
            && service.getBaseUnitsFromQuantity(quantityType) == base)
            return quantityType;
    }
    return QString();
}

} // namespace

void addRows(ParamWgtContainer* panel, const QString& type, const ParamMap& parameters)
{
    // This needs a pass of its own because a group may come after its members in the map. If "Clip
    // Below" came before "User Range", a single pass would already have given it a row on the
    // panel before learning that it belongs in the group.
    QSet<QString> inGroups;
    for (const auto& parameter : parameters) {
        const Entry entry = entryFor(type, parameter.first);
        // Only groups the object really has claim their members. Without a "User Range" parameter,
        // "Clip Below" is not collected and gets an ordinary row.
        if (entry.kind != Kind::Group && entry.kind != Kind::VariableRange)
            continue;
        for (const QStringList& line : entry.lines) {
            for (const QString& name : line)
                inGroups.insert(name);
        }
    }
    // Worked out once, as it depends on the object's "Units" and not on the row.
    const QString quantityType = quantityTypeOf(parameters);
    for (const auto& parameter : parameters) {
        if (inGroups.contains(parameter.first))
            continue;
        const Entry entry = entryFor(type, parameter.first);
        ParamWgt* row = createRow(entry, panel, QString());
        // A number row takes the units of the object it belongs to.
        if (auto* number = qobject_cast<FloatParamWgtBase*>(row); number && !quantityType.isEmpty())
            number->setQuantityType(quantityType);
        // The cast relies on createRow making a ParamWgtGroup for Kind::Group. The kind is tested
        // rather than the widget, so a VariableRange group is not filled a second time.
        if (entry.kind == Kind::Group)
            fillGroup(static_cast<ParamWgtGroup*>(row), entry, type, parameters);
        panel->addParamWgt(row, true);
    }
    // This comes last because the rows, including those inside groups, must exist to receive their
    // values, and the number rows must already have their quantity type. A row added after this
    // call would not be covered by it.
    panel->setState(parameters);
}

} // namespace DemoRows
