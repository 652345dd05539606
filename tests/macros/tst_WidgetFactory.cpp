/*
 * Turns type keywords and string attributes into parameter rows through a widget factory and
 * checks the class, name, value and range of what comes out. The tests build their rows under a
 * parent on the stack, read them back through the rows' own accessors and let the parent delete
 * them. The initial set-up registers the engine and opens the settings store before a first row
 * exists. One test opens the float editor with a real click and therefore needs an active window.
 * The last one uses a derived factory to show that a new keyword can be added while the built-in
 * ones keep working.
 */
#include "TestMain.h"

#include "HostTestSupport.h"
#include "SilentEngine.h"

#include <zel/ComboParamWgt.h>
#include <zel/FileParamWgt.h>
#include <zel/Float3ParamWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/FloatValueEditorBase.h>
#include <zel/FloatWgtStackBase.h>
#include <zel/IntParamWgt.h>
#include <zel/IntValueEditor.h>
#include <zel/LineDisplayWgt.h>
#include <zel/PositionedSlider.h>
#include <zel/StringParamWgt.h>
#include <zel/WidgetFactory.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

using Attributes = WidgetFactory::Attributes;

// A factory of an application that adds a type of its own and hands every
// other one to the library's factory.
class ColourFactory : public WidgetFactory
{
public:
    // Mutable because the creation hook is const. Keywords are kept in call order, so a test can
    // also see that a call never arrived.
    mutable QStringList typesSeen;

protected:
    ParamWgt* doCreateWidget(QWidget* parent, const QString& name, const QString& type,
                             Attributes attributes) const override
    {
        // Recorded before the branch, so keywords passed on to the base class are listed too.
        typesSeen << type;
        // The keyword arrives in lower case, so a plain comparison is enough. The attributes are
        // not used in this branch, yet the finished row shows its default: createWidget applies it
        // after this hook has returned.
        if (type == QLatin1String("colour"))
            return new StringParamWgt(parent, name.toLatin1().constData());
        return WidgetFactory::doCreateWidget(parent, name, type, std::move(attributes));
    }
};

} // namespace

// Lets QtTest keep the attribute map in a data column. It stands outside the unnamed namespace
// because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Attributes)

class tst_WidgetFactory : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs initTestCase once before the tests, and a slot ending in _data before the slot
    // it supplies with rows.
    void initTestCase();
    void createWidget_data();
    void createWidget();
    void integerRange_data();
    void integerRange();
    void floatRangeReachesTheEditor();
    void tripletRange_data();
    void tripletRange();
    void comboOffersTheList();
    void derivedFactoryAddsTypes();
};

void tst_WidgetFactory::initTestCase()
{
    SilentEngine::ensureRegistered();
    hostTestStore(); // the file row's dialog settings
}

// Keyword and attributes give the widget's class and its value.
void tst_WidgetFactory::createWidget_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<Attributes>("attributes");
    QTest::addColumn<QString>("className"); // empty: no widget
    // Compared with getActualValue for a file row and with getValue for the others; unused where
    // no widget is expected.
    QTest::addColumn<QString>("value");

    QTest::newRow("string") << "Title" << "string" << Attributes{{"default", "Main hall"}} << "StringParamWgt"
                            << "Main hall";
    // Keywords appear in mixed case in this table ("String", "INT", "Triplet"), since their case
    // must not matter.
    QTest::newRow("string without default") << "Title" << "String" << Attributes{} << "StringParamWgt" << "";
    QTest::newRow("integer") << "Count" << "Integer" << Attributes{{"range", "0,10"}, {"default", "5"}}
                             << "IntParamWgt" << "5";
    // Qt's own spin boxes and sliders start with a maximum of 99, which would cut 150 down if it
    // were left in place.
    QTest::newRow("int without range keeps a large default")
        << "Count" << "int" << Attributes{{"default", "150"}} << "IntParamWgt" << "150";
    QTest::newRow("int without default") << "Count" << "INT" << Attributes{} << "IntParamWgt" << "0";
    // The default is a bare 2; the quantity type supplies the metres.
    QTest::newRow("float with quantity type") << "Depth" << "FLOAT"
                                              << Attributes{{"quantity type", "length"}, {"default", "2"}}
                                              << "FloatParamWgt" << "2 [m]";
    // The start value is the lower limit -2, although 0 lies inside -2 to 1.
    QTest::newRow("float with quantity type, empty default starts at the minimum")
        << "Depth" << "float" << Attributes{{"quantity type", "length"}, {"range", "-2,1"}} << "FloatParamWgt"
        << "-2 [m]";
    QTest::newRow("real without quantity type") << "Ratio" << "real" << Attributes{{"default", "0.25"}}
                                                << "FloatParamWgt" << "0.25";
    // A range needs two items. The value 0.0 shows that the first item, 1, is not taken as a
    // minimum.
    QTest::newRow("real with a range of three items ignores it")
        << "Ratio" << "real" << Attributes{{"range", "1,2,3"}} << "FloatParamWgt" << "0.0";
    QTest::newRow("combo") << "Mode" << "combo" << Attributes{{"list", "a,b,c"}, {"default", "b"}}
                           << "ComboParamWgt" << "b";
    QTest::newRow("list") << "Mode" << "List" << Attributes{{"list", "fast, slow"}, {"default", "slow"}}
                          << "ComboParamWgt" << "slow";
    QTest::newRow("file") << "Input" << "file" << Attributes{{"file type", "Text"}, {"default", "/tmp/in.txt"}}
                          << "FileParamWgt" << "/tmp/in.txt";
    QTest::newRow("triplet with quantity type")
        << "Origin" << "Triplet" << Attributes{{"quantity type", "length"}, {"default", "1,2,3"}} << "Float3ParamWgt"
        << "1 [m], 2 [m], 3 [m]";
    // Without a quantity type "1 [mm]" reads as a plain 1. The blank before the units stays in
    // each component, hence "1 , 2 , 3 ".
    QTest::newRow("float3 without quantity type") << "Origin" << "float3" << Attributes{{"default", "1 [mm],2,3"}}
                                                  << "Float3ParamWgt" << "1 , 2 , 3 ";
    QTest::newRow("float3 without default") << "Origin" << "FLOAT3" << Attributes{} << "Float3ParamWgt"
                                            << "0 , 0 , 0 ";
    // ColourFactory knows this keyword, the plain factory does not.
    QTest::newRow("unknown type") << "Tint" << "colour" << Attributes{{"default", "red"}} << "" << "";
    QTest::newRow("empty type") << "Tint" << "" << Attributes{} << "" << "";
    // The keyword is valid here, so the empty name alone prevents the widget.
    QTest::newRow("empty name") << "" << "string" << Attributes{{"default", "x"}} << "" << "";
    // Keywords are not trimmed, unlike the items of a list or a range.
    QTest::newRow("keyword with blanks is unknown") << "Title" << " string" << Attributes{} << "" << "";
    // Names beyond Latin-1, as a UTF-8 macro file gives them.
    QTest::newRow("string named in CJK") << "Länge 日本" << "string" << Attributes{{"default", "ü"}}
                                         << "StringParamWgt" << "ü";
    // The row classes are built separately, so each gets such a name; a detour through Latin-1
    // would lose 日本.
    QTest::newRow("integer named in CJK") << "Anzahl 日本" << "int" << Attributes{{"default", "3"}} << "IntParamWgt"
                                          << "3";
    QTest::newRow("float named in CJK") << "Tiefe 日本" << "float" << Attributes{{"default", "0.5"}}
                                        << "FloatParamWgt" << "0.5";
    QTest::newRow("triplet named in CJK") << "Ursprung 日本" << "triplet" << Attributes{{"default", "1,2,3"}}
                                          << "Float3ParamWgt" << "1 , 2 , 3 ";
    QTest::newRow("combo named in CJK") << "Modus 日本" << "combo" << Attributes{{"list", "a,b"}, {"default", "b"}}
                                        << "ComboParamWgt" << "b";
    QTest::newRow("file named in CJK") << "Datei 日本" << "file" << Attributes{{"default", "/tmp/ü.txt"}}
                                       << "FileParamWgt" << "/tmp/ü.txt";
}

void tst_WidgetFactory::createWidget()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(Attributes, attributes);
    QFETCH(QString, className);
    QFETCH(QString, value);

    QWidget parent;
    const WidgetFactory factory;
    ParamWgt* widget = factory.createWidget(&parent, name, type, attributes);
    if (className.isEmpty()) {
        QVERIFY(!widget);
        // A null result is not enough: a row built and then rejected would still hang under the
        // parent.
        QVERIFY(parent.children().isEmpty());
        return;
    }
    QVERIFY(widget);
    // The exact name is compared because qobject_cast would accept a subclass as well.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    QCOMPARE(widget->parentWidget(), &parent);
    QCOMPARE(widget->getName(), name);
    QCOMPARE(widget->objectName(), name);
    // The cast gives null for a row without this base class, and the label check is then skipped.
    if (auto* row = qobject_cast<FullParamWgt*>(widget))
        QCOMPARE(row->label(), name);
    QCOMPARE(widget->getParentPath(), QString());
    if (auto* file = qobject_cast<FileParamWgt*>(widget)) {
        // A key that was not given yields an empty text, so such a file row must have an empty
        // file type.
        QCOMPARE(file->getFileType(), attributes["file type"]);
        QCOMPARE(file->getActualValue(), value);
    } else {
        QCOMPARE(widget->getValue(), value);
    }
}

void tst_WidgetFactory::integerRange_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");

    QTest::newRow("two integers") << "0,10" << 0 << 10;
    QTest::newRow("blanks around") << " -5 , 5 " << -5 << 5;
    // The attribute is still passed, with an empty text, so this covers an empty range rather than
    // an absent one.
    QTest::newRow("no range keeps the whole int range") << "" << INT_MIN << INT_MAX;
    QTest::newRow("one item is ignored") << "7" << INT_MIN << INT_MAX;
    QTest::newRow("three items are ignored") << "1,2,3" << INT_MIN << INT_MAX;
    // Two items are present, so the range counts; the unreadable one alone becomes 0, giving 0 to
    // 12.
    QTest::newRow("items that are no integers read as 0") << "a,12" << 0 << 12;
}

void tst_WidgetFactory::integerRange()
{
    QFETCH(QString, range);
    QWidget parent;
    // The temporary factory is gone after this statement; the row lives on under its parent.
    auto* row = qobject_cast<IntParamWgt*>(
        WidgetFactory().createWidget(&parent, QStringLiteral("Count"), QStringLiteral("integer"), {{"range", range}}));
    QVERIFY(row);
    QTEST(row->valueEditor()->getMinValue(), "minimum");
    QTEST(row->valueEditor()->getMaxValue(), "maximum");
    // The slider must exist even for the whole int range, whose width does not fit into an int.
    QVERIFY(row->findChild<PositionedSlider*>());
}

// The float row's range is its edit's: the editor opened by a click has it.
void tst_WidgetFactory::floatRangeReachesTheEditor()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* row = qobject_cast<FloatParamWgt*>(WidgetFactory().createWidget(
        &window, QStringLiteral("Depth"), QStringLiteral("float"),
        {{"quantity type", "LENGTH"}, {"range", "-1,4"}, {"default", "3"}}));
    QVERIFY(row);
    layout->addWidget(row);
    layout->addWidget(new QLineEdit(&window));
    window.show();
    window.activateWindow();
    // Click and focus depend on the window system, so the test waits until the window is active.
    QVERIFY(zel::test::waitForWindowActive(&window));
    QCOMPARE(row->display()->text(), QStringLiteral("3 [m]"));

    QTest::mouseClick(row->display(), Qt::LeftButton, Qt::NoModifier, row->display()->rect().center());
    // The editor may appear only after further events, hence the repeated look.
    QTRY_VERIFY(row->findChild<FloatWgtStackBase*>());
    auto* editor = row->findChild<FloatWgtStackBase*>()->findChild<FloatValueEditorBase*>();
    QVERIFY(editor);
    QCOMPARE(editor->getMinValue(), -1.0f);
    QCOMPARE(editor->getMaxValue(), 4.0f);
    // The limits are known to the editor, but clipping to them stays off.
    QVERIFY(!editor->clipToRange());
    QCOMPARE(row->getValue(), QStringLiteral("3 [m]")); // ends the edit
}

// One range for all three components of a triplet.
void tst_WidgetFactory::tripletRange_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");

    QTest::newRow("two numbers") << "-1,1" << -1.0f << 1.0f;
    QTest::newRow("with units") << "0 [mm], 2 [m]" << 0.0f << 2.0f;
    // Ignoring the range leaves 0 to 1 here, not an unlimited range as for integers.
    QTest::newRow("three items are ignored") << "1,2,3" << 0.0f << 1.0f;
}

void tst_WidgetFactory::tripletRange()
{
    QFETCH(QString, range);
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    QWidget parent;
    auto* row = qobject_cast<Float3ParamWgt*>(WidgetFactory().createWidget(
        &parent, QStringLiteral("Origin"), QStringLiteral("triplet"), {{"quantity type", "length"}, {"range", range}}));
    QVERIFY(row);
    const QList<FloatValueEditorBase*> editors = row->findChildren<FloatValueEditorBase*>();
    // Checked first, because the loop below would pass on an empty list.
    QCOMPARE(editors.size(), 3);
    for (FloatValueEditorBase* editor : editors) {
        QCOMPARE(editor->getMinValue(), minimum);
        QCOMPARE(editor->getMaxValue(), maximum);
    }
}

void tst_WidgetFactory::comboOffersTheList()
{
    QWidget parent;
    auto* row = qobject_cast<ComboParamWgt*>(WidgetFactory().createWidget(
        &parent, QStringLiteral("Mode"), QStringLiteral("combo"), {{"list", "a, b,c"}, {"default", "c"}}));
    QVERIFY(row);
    // Blanks around the items are removed and their order is kept.
    QCOMPARE(row->getValueList(), (QStringList{"a", "b", "c"}));
    QCOMPARE(row->getValue(), QStringLiteral("c"));
}

void tst_WidgetFactory::derivedFactoryAddsTypes()
{
    QWidget parent;
    const ColourFactory factory;
    ParamWgt* colour = factory.createWidget(&parent, QStringLiteral("Tint"), QStringLiteral("Colour"),
                                            {{"default", "red"}});
    QVERIFY(colour);
    QCOMPARE(colour->getValue(), QStringLiteral("red"));
    QVERIFY(qobject_cast<IntParamWgt*>(
        factory.createWidget(&parent, QStringLiteral("Count"), QStringLiteral("Int"), {})));
    // Refused before the hook is reached, so this "Int" leaves no second entry in typesSeen.
    QVERIFY(!factory.createWidget(&parent, QString(), QStringLiteral("Int"), {}));
    QCOMPARE(factory.typesSeen, (QStringList{"colour", "int"})); // lower case; an empty name never gets there
}

// The .moc file is included below because the Q_OBJECT class is defined in a .cpp file.
ZEL_TEST_MAIN(tst_WidgetFactory)
#include "tst_WidgetFactory.moc"
