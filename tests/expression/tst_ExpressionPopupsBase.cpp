#include "TestMain.h"

#include "ExpressionTestSupport.h"
#include "TestApplication.h"

#include <zel/InsertData.h>
#include <zel/SingleLineExpressionEditor.h>

#include <QPushButton>
#include <QtTest>

#include <memory>

using EP = ExpressionPopupsIF;

// The pop-up provider base: menus created on first use with their titles and
// icons, filled at every show, and insertions into the editor registered last.
class tst_ExpressionPopupsBase : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_store = std::make_unique<TestStore>(); }
    void cleanup() { m_store.reset(); }

    void metaCastAnswersTheInterface();
    void menusAreCreatedOnFirstUse();
    void titlesAndIconsPerType_data();
    void titlesAndIconsPerType();
    void topLevelTypesAreAppended();
    void menuIsFilledAtEveryShow();
    void buttonAndActionInsertIntoTheRegisteredEditor();
    void registrationsNest();
    void destroyedEditorIsNeverCalled();

private:
    std::unique_ptr<TestStore> m_store;
};

void tst_ExpressionPopupsBase::metaCastAnswersTheInterface()
{
    TestPopups popups;
    QObject* object = &popups;
    QCOMPARE(qobject_cast<ExpressionPopupsIF*>(object), static_cast<ExpressionPopupsIF*>(&popups));
    QVERIFY(popups.inherits("ExpressionPopupsIF"));
    QVERIFY(popups.isHidden());
    QCOMPARE(popups.objectName(), QStringLiteral("testPopups"));
}

void tst_ExpressionPopupsBase::menusAreCreatedOnFirstUse()
{
    QWidget menuParent;
    TestPopups popups({EP::EPVariables, EP::EPFunctions}, &menuParent);
    std::vector<EP::EPMenuType> types;
    popups.getTopLevelMenuTypes(types);
    QVERIFY(!popups.getMenuForType(EP::EPVariables)); // neither the types nor the editors create them

    QMenu target;
    popups.addPopupToMenu(EP::EPVariables, &target);
    QMenu* variables = popups.getMenuForType(EP::EPVariables);
    QMenu* functions = popups.getMenuForType(EP::EPFunctions);
    QVERIFY(variables && functions); // all at once
    QCOMPARE(variables->parent(), &menuParent);
    QVERIFY(!popups.getMenuForType(EP::EPConstants)); // not available
    QCOMPARE(entriesOf(&target), QStringList{"Variables"});

    popups.addPopupToMenu(EP::EPFunctions, &target);
    popups.addPopupToMenu(EP::EPConstants, &target); // no menu: nothing added
    QCOMPARE(popups.getMenuForType(EP::EPVariables), variables); // reused
    QCOMPARE(entriesOf(&target), (QStringList{"Variables", "Functions"}));

    // A second explicit initialize replaces the menus in the map.
    popups.initialize(&menuParent);
    QVERIFY(popups.getMenuForType(EP::EPVariables) != variables);
}

void tst_ExpressionPopupsBase::titlesAndIconsPerType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("icon");

    QTest::newRow("variables") << 0 << "Variables" << "scalarvariable.xpm";
    QTest::newRow("expressions") << 1 << "Expressions" << "expression.xpm";
    QTest::newRow("constants") << 2 << "Constants" << "constant.xpm";
    QTest::newRow("locations") << 3 << "Locations" << "object.xpm";
    QTest::newRow("functions") << 17 << "Functions" << "funcedit.xpm";
    QTest::newRow("the language") << 18 << "HXL" << "";
    QTest::newRow("an application's own type") << 7 << "!!!Set Non Common Menu Title!!!" << "";
}

void tst_ExpressionPopupsBase::titlesAndIconsPerType()
{
    QFETCH(int, type);
    QFETCH(QString, title);
    QFETCH(QString, icon);

    const auto menuType = static_cast<EP::EPMenuType>(type);
    TestPopups popups({menuType});
    QCOMPARE(popups.getMenuTitleForTypeImpl(menuType), title);
    QCOMPARE(popups.getMenuIconNameForTypeImpl(menuType), icon);
    QPushButton button;
    popups.assocPopupToButton(menuType, &button);
    QVERIFY(button.menu());
    QCOMPARE(button.menu()->title(), title);
    QCOMPARE(button.menu(), popups.getMenuForType(menuType));
    // Without a menu parent the provider releases its menus (leak detection would tell).
}

void tst_ExpressionPopupsBase::topLevelTypesAreAppended()
{
    TestPopups popups;
    std::vector<EP::EPMenuType> types{EP::EPHxl};
    popups.getTopLevelMenuTypes(types);
    QCOMPARE(types, (std::vector<EP::EPMenuType>{EP::EPHxl, EP::EPFunctions, EP::EPExpressions, EP::EPVariables,
                                                 EP::EPLocations, EP::EPConstants}));
}

void tst_ExpressionPopupsBase::menuIsFilledAtEveryShow()
{
    QWidget menuParent;
    TestPopups popups({EP::EPConstants}, &menuParent);
    QPushButton button;
    popups.assocPopupToButton(EP::EPConstants, &button);
    QMenu* menu = button.menu();
    QCOMPARE(popups.fills[EP::EPConstants], 0); // not before it shows

    popups.items[EP::EPConstants] = {{"pi = 3.14", "pi", 0}};
    menu->popup(QPoint());
    QTRY_VERIFY(menu->isVisible());
    menu->close();
    QCOMPARE(entriesOf(menu), QStringList{"pi = 3.14"});

    popups.items[EP::EPConstants] = {{"e = 2.72", "e", 0}, {"g = 9.81", "g", 0}};
    menu->popup(QPoint());
    QTRY_VERIFY(menu->isVisible());
    menu->close();
    QCOMPARE(popups.fills[EP::EPConstants], 2);
    QCOMPARE(entriesOf(menu), (QStringList{"e = 2.72", "g = 9.81"}));
    const auto data = menu->actions().first()->data();
    QCOMPARE(data.typeName(), "InsertData");
    QCOMPARE(data.value<InsertData>().text, QStringLiteral("e"));
}

// The first editor registered stays the target after its registration ends,
// so a button's menu inserts into it; before any registration nothing is.
void tst_ExpressionPopupsBase::buttonAndActionInsertIntoTheRegisteredEditor()
{
    QWidget window;
    auto* editor = new SingleLineExpressionEditor(&window, "editor");
    auto* other = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&window));
    TestPopups popups({EP::EPFunctions}, &window);

    popups.insertTextIntoEditor(QStringLiteral("lost "), 0); // the DummyEditor takes it
    QCOMPARE(editor->text(), QString());

    editor->setText(QStringLiteral("x = "));
    popups.registerEditor(editor);
    popups.unregisterLastEditor(); // the first registration stays
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());

    popups.items[EP::EPFunctions] = {{"sin", "sin() ", -2}};
    QPushButton button(&window);
    popups.assocPopupToButton(EP::EPFunctions, &button);
    button.menu()->popup(QPoint());
    QTRY_VERIFY(button.menu()->isVisible());
    button.menu()->actions().first()->trigger();
    button.menu()->close();

    QCOMPARE(editor->text(), QStringLiteral("x = sin() "));
    QCOMPARE(editor->cursorPosition(), 8); // between the parentheses
    QTRY_VERIFY(editor->hasFocus());
}

namespace {
// An editor that only records what it is given.
struct RecordingEditor final : IExpressionPopupEditor
{
    void insertText(const QString& text, int) override { inserted << text; }
    void setFocus() override { ++focused; }
    QStringList inserted;
    int focused = 0;
};
} // namespace

void tst_ExpressionPopupsBase::registrationsNest()
{
    TestPopups popups;
    RecordingEditor first, second, third;
    popups.registerEditor(&first);
    popups.registerEditor(&second);
    popups.registerEditor(&third);
    popups.insertTextIntoEditor(QStringLiteral("a"), 0);
    popups.unregisterLastEditor();
    popups.insertTextIntoEditor(QStringLiteral("b"), 0);
    popups.unregisterLastEditor();
    popups.insertTextIntoEditor(QStringLiteral("c"), 0);
    popups.unregisterLastEditor(); // two entries left: nothing happens
    popups.insertTextIntoEditor(QStringLiteral("d"), 0);

    QCOMPARE(third.inserted, QStringList{"a"});
    QCOMPARE(second.inserted, QStringList{"b"});
    QCOMPARE(first.inserted, (QStringList{"c", "d"}));
    QCOMPARE(first.focused, 2); // the focus first, then the text
}

// The first editor would stay the target for good: once destroyed, the
// provider falls back to the DummyEditor, and the next editor takes its place.
void tst_ExpressionPopupsBase::destroyedEditorIsNeverCalled()
{
    TestPopups popups;
    auto* gone = new SingleLineExpressionEditor;
    popups.registerEditor(gone);
    popups.unregisterLastEditor();
    delete gone;
    popups.insertTextIntoEditor(QStringLiteral("x"), 0); // no call into freed memory (ASan would tell)

    SingleLineExpressionEditor next;
    popups.registerEditor(&next);
    popups.unregisterLastEditor();
    popups.insertTextIntoEditor(QStringLiteral("y"), 0);
    QCOMPARE(next.text(), QStringLiteral("y"));

    RecordingEditor later;
    popups.registerEditor(&later);
    popups.unregisterLastEditor(); // pops it: the survivor stays the bottom registration
    popups.insertTextIntoEditor(QStringLiteral("z"), 0);
    QCOMPARE(next.text(), QStringLiteral("yz"));
    QVERIFY(later.inserted.isEmpty());
}

ZEL_TEST_MAIN(tst_ExpressionPopupsBase)
#include "tst_ExpressionPopupsBase.moc"
