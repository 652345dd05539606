/*
 * Checks a tree item class against a real tree widget: the label it makes from its key, its flags
 * and column text, the signals it causes, how it compares, and what a copy keeps. Each test builds
 * its own Fixture and makes its items through add(), or with one of those as the parent, so counts
 * and path sets start from an empty tree. The tests with a _data function run once per row and
 * fetch the columns by name. The items are watched from outside as well, through the tree's model,
 * its selected and unselected path sets and its stateChanged signal.
 */
#include "TestMain.h"

#include <zel/KSLObjectTree.h>
#include <zel/KSLTreeItem.h>

#include <QtTest>

#include <memory>

using zel::KSLTreeItem;

namespace {
// A new pixmap has undefined pixels until it is filled. The colour is of no account: the tests
// only need an icon that is not null.
QIcon someIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    return QIcon(pixmap);
}

// A tree with its states, and items made directly under it.
struct Fixture
{
    Fixture() : states(&tree, "states", QStringLiteral("complete")) { tree.resize(300, 200); }

    // The path is built from the key, so {"CASE", "c1"} gives "/CASE:c1", which the tests expect
    // back from the item and in the tree's path sets. The item is put into the tree, which then
    // owns it, so callers must not delete it.
    KSLTreeItem* add(const KSLTreeItem::Key& key, bool checkable = false, const QIcon& icon = QIcon(),
                     KSLTreeItem::SignificantIdentifier significance = KSLTreeItem::TypeAndName)
    {
        return new KSLTreeItem(&tree, key, QLatin1Char('/') + key.first + QLatin1Char(':') + key.second,
                               states.getState(QStringLiteral("complete")), checkable, icon, QLatin1Char(':'),
                               significance);
    }

    // The order of these two members matters: states is constructed with the tree's address, and
    // as members are destroyed in reverse, it goes while the tree still exists.
    zel::KSLObjectTree tree;
    StateManager states;
};
} // namespace

// Lets the enum travel in a QVariant, as a test data column needs. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(KSLTreeItem::SignificantIdentifier)

class tst_KSLTreeItem : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the tests by their slots and pairs them by name: label_data() fills the table,
    // then label() runs for each row. A renamed test needs its _data slot renamed with it.
    void label_data();
    void label();
    void newItemIsSelectableAndUnselected();
    void childItemIsAppended();
    void setTextAdjustsWidthOnlyWhenTheTextChanges();
    void descriptiveTextIsShownInItalics();
    void iconSpacing_data();
    void iconSpacing();
    void stateChangeOnlyForCheckableItems();
    void dataChangesAreQuiet();
    void equality_data();
    void equality();
    void keyIsThePath();
    void stateGivesFontAndBrush();
    void copyBelongsToNoTree();
};

void tst_KSLTreeItem::label_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");

    QTest::newRow("type and name") << "BOUNDARY" << "in" << "BOUNDARY : in";
    // Where type and name are the same, the label leaves the name out but keeps the blank and the
    // separator: "UNIT SYSTEM :".
    QTest::newRow("singleton") << "UNIT SYSTEM" << "UNIT SYSTEM" << "UNIT SYSTEM :";
    QTest::newRow("name with blanks") << "DOMAIN" << "Fluid 1" << "DOMAIN : Fluid 1";
    QTest::newRow("non-ASCII name") << "WALL" << QString::fromUtf8("äußere") << QString::fromUtf8("WALL : äußere");
}

void tst_KSLTreeItem::label()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(QString, label);

    Fixture f;
    KSLTreeItem* item = f.add({type, name});
    QCOMPARE(item->text(), label);
    QCOMPARE(item->text(0), label);
    QCOMPARE(item->getName(), KSLTreeItem::Key(type, name));
    QCOMPARE(item->getState(), QStringLiteral("complete"));
    // The row shows it, a find by text finds it, a clone keeps it, and the
    // find walk's buffer gets it where the item makes it from its key.
    QCOMPARE(f.tree.model()->index(0, 0).data().toString(), label);
    QCOMPARE(f.tree.findItems(label, Qt::MatchExactly), QList<QTreeWidgetItem*>{item});
    // A clone is in no tree, so the caller owns it and has to delete it.
    const std::unique_ptr<QTreeWidgetItem> clone(item->clone());
    QCOMPARE(clone->text(0), label);
    QString buffer = QStringLiteral("left from the row before");
    // Both answers are accepted for a label made from the key. What is fixed is the contract: true
    // means the old content is replaced as a whole, false means the buffer was not touched.
    if (item->writeLabel(buffer))
        QCOMPARE(buffer, label);
    else
        QCOMPARE(buffer, QStringLiteral("left from the row before"));

    // A text set replaces it, in the view and the walk alike.
    item->setText(0, QStringLiteral("other"));
    QCOMPARE(item->text(0), QStringLiteral("other"));
    QCOMPARE(f.tree.model()->index(0, 0).data().toString(), QStringLiteral("other"));
    // The key no longer gives the text, so writeLabel() has to decline from here on, or a find
    // would still match the old label.
    QVERIFY(!item->writeLabel(buffer));
    QCOMPARE(std::unique_ptr<QTreeWidgetItem>(item->clone())->text(0), QStringLiteral("other"));
}

void tst_KSLTreeItem::newItemIsSelectableAndUnselected()
{
    Fixture f;
    KSLTreeItem* item = f.add({QStringLiteral("CASE"), QStringLiteral("c1")});
    // Compared as a whole, since a plain QTreeWidgetItem starts out checkable and enabled for drag
    // and drop too, and none of that may come through.
    QCOMPARE(item->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(f.tree.getUnselected(), std::set<QString>{QStringLiteral("/CASE:c1")});
    QVERIFY(f.tree.getSelected().empty());

    KSLTreeItem* checkable = f.add({QStringLiteral("CASE"), QStringLiteral("c2")}, true);
    QCOMPARE(checkable->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    QVERIFY(checkable->isCheckable());

    item->setSelectable(false);
    QVERIFY(!(item->flags() & Qt::ItemIsSelectable));
    // An item that can't be selected is not counted as unselected either: its path leaves the set
    // and only c2 stays.
    QCOMPARE(f.tree.getUnselected(), std::set<QString>{QStringLiteral("/CASE:c2")});
}

void tst_KSLTreeItem::childItemIsAppended()
{
    Fixture f;
    KSLTreeItem* parent = f.add({QStringLiteral("CASE"), QStringLiteral("c1")});
    auto* first = new KSLTreeItem(parent, {QStringLiteral("DOMAIN"), QStringLiteral("d1")},
                                  QStringLiteral("/CASE:c1/DOMAIN:d1"), nullptr, false, QIcon(), QLatin1Char(':'),
                                  KSLTreeItem::TypeAndName);
    auto* second = new KSLTreeItem(parent, {QStringLiteral("DOMAIN"), QStringLiteral("d2")},
                                   QStringLiteral("/CASE:c1/DOMAIN:d2"), nullptr, false, QIcon(), QLatin1Char(':'),
                                   KSLTreeItem::TypeAndName);
    QCOMPARE(parent->childCount(), 2);
    QCOMPARE(parent->child(0), first);
    QCOMPARE(parent->child(1), second);
    // The set can hold a path only once, so this asks whether an item made under another item is
    // known to the tree as well.
    QCOMPARE(f.tree.getUnselected().count(QStringLiteral("/CASE:c1/DOMAIN:d2")), 1u);
}

void tst_KSLTreeItem::setTextAdjustsWidthOnlyWhenTheTextChanges()
{
    Fixture f;
    KSLTreeItem* item = f.add({QStringLiteral("CASE"), QStringLiteral("c1")});
    QVERIFY(f.tree.isColumnHidden(1));
    item->setText(1, QString()); // the same (empty) text still shows the column
    QVERIFY(!f.tree.isColumnHidden(1));

    f.tree.setColumnWidth(0, 400); // far wider than the text
    // The width of 400 is the marker: setting the same text must leave it alone, while the new
    // text below has to fit the column again and make it narrower.
    item->setText(0, item->text(0));
    QCOMPARE(f.tree.columnWidth(0), 400);
    item->setText(0, QStringLiteral("x"));
    QVERIFY(f.tree.columnWidth(0) < 400);
}

void tst_KSLTreeItem::descriptiveTextIsShownInItalics()
{
    Fixture f;
    KSLTreeItem* item = f.add({QStringLiteral("CASE"), QStringLiteral("c1")});
    QVERIFY(f.tree.isColumnHidden(1));
    item->setDescriptiveText(QStringLiteral("steady"));
    QVERIFY(!f.tree.isColumnHidden(1));
    QCOMPARE(item->text(1), QStringLiteral("steady"));
    QCOMPARE(item->font(1).style(), QFont::StyleItalic);
    QCOMPARE(item->font(0).style(), QFont::StyleNormal);
}

// "shown" is the text handed to setText(), "columnText" what column 0 then holds, and "text" what
// text() gives back. With an icon, "Inlet" is stored as " Inlet" to keep it off the icon, and
// text() takes the blank away again. A text that already starts with a blank gets no second one,
// and an empty text gets none. Without an icon a leading blank is the caller's own and stays.
void tst_KSLTreeItem::iconSpacing_data()
{
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("columnText");
    QTest::addColumn<QString>("text");

    QTest::newRow("icon, letter first") << true << "Inlet" << " Inlet" << "Inlet";
    QTest::newRow("icon, blank first") << true << " Inlet" << " Inlet" << "Inlet";
    QTest::newRow("icon, empty") << true << "" << "" << "";
    QTest::newRow("no icon, letter first") << false << "Inlet" << "Inlet" << "Inlet";
    QTest::newRow("no icon, blank first") << false << " Inlet" << " Inlet" << " Inlet";
}

void tst_KSLTreeItem::iconSpacing()
{
    QFETCH(bool, withIcon);
    QFETCH(QString, shown);
    QFETCH(QString, columnText);
    QFETCH(QString, text);

    Fixture f;
    KSLTreeItem* item = f.add({QStringLiteral("CASE"), QStringLiteral("c1")}, false, withIcon ? someIcon() : QIcon());
    QCOMPARE(item->icon().isNull(), !withIcon);
    item->setText(shown);
    QCOMPARE(item->text(0), columnText);
    QCOMPARE(item->text(), text);
}

void tst_KSLTreeItem::stateChangeOnlyForCheckableItems()
{
    Fixture f;
    QSignalSpy changes(&f.tree, &zel::KSLObjectTree::stateChanged);
    KSLTreeItem* plain = f.add({QStringLiteral("CASE"), QStringLiteral("c1")});
    KSLTreeItem* checkable = f.add({QStringLiteral("CASE"), QStringLiteral("c2")}, true);
    plain->stateChange(true);
    // The spy was there before the items, so this also shows that making them, the checkable one
    // included, reports nothing.
    QCOMPARE(changes.count(), 0);
    checkable->stateChange(false);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).value<KSLTreeItem*>(), checkable);

    plain->setCheckable(true);
    QVERIFY(plain->flags() & Qt::ItemIsUserCheckable);
    plain->stateChange(true);
    QCOMPARE(changes.count(), 2);
    plain->setCheckable(false);
    QVERIFY(!(plain->flags() & Qt::ItemIsUserCheckable));
}

// Changing a checkable item through its own operations reports no state change.
void tst_KSLTreeItem::dataChangesAreQuiet()
{
    Fixture f;
    KSLTreeItem* item = f.add({QStringLiteral("CASE"), QStringLiteral("c1")}, true);
    item->QTreeWidgetItem::setCheckState(0, Qt::Checked); // what the user's click does
    // Started only after the box is checked, so that change is not counted.
    QSignalSpy changes(&f.tree, &zel::KSLObjectTree::stateChanged);

    // QTreeWidget emits itemChanged for a new text, font or icon just as for a new check state, so
    // none of the calls below may be taken for a toggle.
    item->setText(QStringLiteral("renamed"));
    item->setText(1, QStringLiteral("value"));
    item->setDescriptiveText(QStringLiteral("other"));
    item->setIcon(someIcon());
    item->setSelectable(false);
    item->setSelectable(true);
    item->setCheckable(true);
    f.tree.setStateFormat(QStringLiteral("bold"), Qt::red, true, false);
    // add() makes the item directly, so the tree can't look it up by path and answers false; the
    // state is therefore set on the item itself next.
    QVERIFY(f.tree.setObjectState(QStringLiteral("/CASE:c1"), QStringLiteral("complete")) == false); // not in the map
    item->setState(f.states.getState(QStringLiteral("complete")));
    QCOMPARE(changes.count(), 0);

    // Shows that the zero above was no dead connection: a real change from checked to unchecked
    // still gets through, once.
    item->QTreeWidgetItem::setCheckState(0, Qt::Unchecked);
    QCOMPARE(changes.count(), 1);
}

void tst_KSLTreeItem::equality_data()
{
    QTest::addColumn<KSLTreeItem::SignificantIdentifier>("significance");
    QTest::addColumn<QString>("otherType");
    QTest::addColumn<QString>("otherName");
    QTest::addColumn<bool>("equal");

    QTest::newRow("type decides, same type") << KSLTreeItem::Type << "CASE" << "other" << true;
    QTest::newRow("type decides, other type") << KSLTreeItem::Type << "DOMAIN" << "c1" << false;
    QTest::newRow("name decides, same name") << KSLTreeItem::Name << "DOMAIN" << "c1" << true;
    QTest::newRow("name decides, other name") << KSLTreeItem::Name << "CASE" << "c2" << false;
    QTest::newRow("both decide, both same") << KSLTreeItem::TypeAndName << "CASE" << "c1" << true;
    QTest::newRow("both decide, other name") << KSLTreeItem::TypeAndName << "CASE" << "c2" << false;
    QTest::newRow("both decide, other type") << KSLTreeItem::TypeAndName << "DOMAIN" << "c1" << false;
    // The types are the same here, so falling back to the type alone would give true; the false
    // comes from the differing name.
    QTest::newRow("out of range value means both") << KSLTreeItem::SignificantIdentifier(7) << "CASE" << "c2"
                                                   << false;
}

void tst_KSLTreeItem::equality()
{
    QFETCH(KSLTreeItem::SignificantIdentifier, significance);
    QFETCH(QString, otherType);
    QFETCH(QString, otherName);
    QFETCH(bool, equal);

    Fixture f;
    KSLTreeItem* item = f.add({QStringLiteral("CASE"), QStringLiteral("c1")}, false, QIcon(), significance);
    KSLTreeItem* other = f.add({otherType, otherName});
    QCOMPARE(*item == KSLTreeItem::Key(otherType, otherName), equal);
    // The left item's significance decides. The other item is made with the default, type and
    // name, yet the row "type decides, same type" expects CASE:c1 to equal CASE:other. Swapping
    // the operands can therefore change the result.
    QCOMPARE(*item == *other, equal);
}

void tst_KSLTreeItem::keyIsThePath()
{
    Fixture f;
    KSLTreeItem* item = f.add({QStringLiteral("CASE"), QStringLiteral("c1")});
    // Neither the column nor the flag has a say in the key: both calls give the path.
    QCOMPARE(item->key(0, true), QStringLiteral("/CASE:c1"));
    QCOMPARE(item->key(1, false), QStringLiteral("/CASE:c1"));
    QCOMPARE(item->getPath(), QStringLiteral("/CASE:c1"));
}

void tst_KSLTreeItem::stateGivesFontAndBrush()
{
    Fixture f;
    KSLTreeItem* item = f.add({QStringLiteral("CASE"), QStringLiteral("c1")});
    // The state has to be defined before getState() can be asked for it by name.
    f.states.setState(QStringLiteral("changed"), QColor(255, 0, 0), true, true);
    StateManager::ObjectState* changed = f.states.getState(QStringLiteral("changed"));
    item->setState(changed);
    QCOMPARE(item->getState(), QStringLiteral("changed"));
    QCOMPARE(item->font(0), changed->font());
    QCOMPARE(item->foreground(0).color(), QColor(255, 0, 0));

    item->setState(nullptr); // ignored: the item keeps its look
    QCOMPARE(item->getState(), QStringLiteral("changed"));
    // The cast gives both sides the same type, which QCOMPARE needs where weight() returns an int.
    QCOMPARE(item->font(0).weight(), int(QFont::Bold));
}

void tst_KSLTreeItem::copyBelongsToNoTree()
{
    Fixture f;
    KSLTreeItem* item = f.add({QStringLiteral("CASE"), QStringLiteral("c1")}, true);
    item->setToolTipMsg(QStringLiteral("tip"));
    // The copy may live on the stack because no tree owns it. It compares equal and keeps path,
    // name, tool tip, text and checkability without a tree to ask.
    const KSLTreeItem copy(*item);
    QVERIFY(!copy.treeWidget());
    QCOMPARE(copy.getPath(), item->getPath());
    QCOMPARE(copy.getName(), item->getName());
    QCOMPARE(copy.getToolTipMsg(), QStringLiteral("tip"));
    QCOMPARE(copy.text(), item->text());
    QVERIFY(copy.isCheckable());
    QVERIFY(copy == *item);
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated .moc has to be included
// after it, or the meta-object code is missing at link time.
ZEL_TEST_MAIN(tst_KSLTreeItem)
#include "tst_KSLTreeItem.moc"
