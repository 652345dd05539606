// The object list outside category mode, over an engine that names the
// allowed child types and the children of the list path.
#include "ModalAnswerer.h"
#include "TestMain.h"

#include <zel/EngineInterface.h>
#include <zel/KSLObjectSelector.h>
#include <zel/ListParamWgt.h>
#include <zel/ListWidget.h>

#include <QComboBox>
#include <QHeaderView>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

class ChildrenEngine : public EngineInterface
{
public:
    void sendKSL(const QString&) override {}
    std::set<QString> getAllowedChildTypes(const QString& path) override
    {
        asked << path;
        if (path != QLatin1String("/FLOW:F/BOUNDARY"))
            return {}; // the category list's fixed types, with their Visibility boxes
        return {QStringLiteral("BOUNDARY"), QStringLiteral("CLIP PLANE")};
    }
    bool categoriesEnabled() const override { return true; }
    std::vector<QString> getObjectPathsByCategory(const QString&) override
    {
        return {QStringLiteral("/CONTOUR:none"), QStringLiteral("/CONTOUR:off"), QStringLiteral("/CONTOUR:on 1"),
                QStringLiteral("/CONTOUR:on true")};
    }
    std::set<QString> getChildList(const QString& path) override
    {
        asked << path;
        return {QStringLiteral("BOUNDARY:wall"), QStringLiteral("CLIP PLANE:cut"), QStringLiteral("OTHER:x")};
    }
    // The map of every object's value is all this engine answers: it knows no value by path.
    ParamMap getParamForAllObjects(const QString& parameter) override
    {
        askedForAll << parameter;
        return {{QStringLiteral("/BOUNDARY:wall"), QStringLiteral("true")},
                {QStringLiteral("/CONTOUR:off"), QStringLiteral("0")},
                {QStringLiteral("/CONTOUR:on 1"), QStringLiteral("1")},
                {QStringLiteral("/CONTOUR:on true"), QStringLiteral("true")}};
    }

    QStringList asked;
    QStringList askedForAll;
};

} // namespace

class tst_KSLObjectSelectorChildren : public QObject
{
    Q_OBJECT

private slots:
    void allowedTypesAndChildrenOfTheListPath()
    {
        ChildrenEngine& engine = this->engine();
        QWidget window;
        auto* selector = new KSLObjectSelector(&window, "BOUNDARY", QStringLiteral("/FLOW:F"), false);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(selector);
        window.show();
        QCOMPARE(selector->getPath(), QStringLiteral("/FLOW:F/BOUNDARY"));
        QCOMPARE(engine.asked, QStringList({QStringLiteral("/FLOW:F/BOUNDARY")}));

        auto* combo = selector->findChild<QComboBox*>();
        QStringList types;
        for (int i = 0; i < combo->count(); ++i)
            types << combo->itemText(i);
        QCOMPARE(types, QStringList({"All", "Boundary", "Clip Plane"}));

        selector->updateKSL();
        ListParamWgt* list = selector->findChild<ListParamWgt*>(QStringLiteral("Object List"));
        ListWidget* view = list->getListView();
        QStringList rows;
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = view->topLevelItem(i);
            rows << item->text(1) + QLatin1Char('|') + item->text(2) + QLatin1Char('|')
                        + (item->data(0, Qt::CheckStateRole).isValid() ? QStringLiteral("box") : QStringLiteral("-"));
        }
        // No type check outside category mode, and no Visibility box for types the engine names.
        QCOMPARE(rows, QStringList({"cut|Clip Plane|-", "wall|Boundary|-", "x|Other|-"}));

        // Any selected row may be deleted outside category mode.
        QTreeWidgetItem* wall = view->topLevelItem(1);
        view->scrollToItem(wall);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(view->header()->sectionViewportPosition(1) + 5, view->visualItemRect(wall).center().y()));
        QVERIFY(list->getDeleteButton()->isEnabled());
        QSignalSpy deleted(selector, &KSLObjectSelector::objectDeleted);
        QTest::mouseClick(list->getDeleteButton(), Qt::LeftButton);
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.at(0).at(0).toString(), QStringLiteral("/BOUNDARY:wall"));

        // New offers the allowed types, in title case.
        QStringList offered;
        ModalAnswerer answer(QStringLiteral("BOUNDARY"), [&](QWidget* dialog) {
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("type combo"));
            for (int i = 0; i < types->count(); ++i)
                offered << types->itemText(i);
            ModalAnswerer::clickButton(QStringLiteral("cancel button"))(dialog);
        });
        selector->setNewObjectTitle(QStringLiteral("New Boundary"));
        QTest::mouseClick(list->getNewButton(), Qt::LeftButton);
        QVERIFY(answer.answered());
        QCOMPARE(answer.windowTitle(), QStringLiteral("New Boundary"));
        QCOMPARE(offered, QStringList({"Boundary", "Clip Plane"}));
    }

    // The boxes come from one map of every object's Visibility per update,
    // read by QStringUtils::isTrue: an engine interface that answers only
    // that call shows them checked.
    void visibilityBoxesFromTheMapOfAllObjects()
    {
        ChildrenEngine& engine = this->engine();
        QWidget window;
        auto* selector = new KSLObjectSelector(&window, "Objects");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(selector);
        window.show();
        engine.askedForAll.clear();
        selector->updateKSL();
        QCOMPARE(engine.askedForAll, QStringList{QStringLiteral("Visibility")});
        ListWidget* view = selector->findChild<ListParamWgt*>(QStringLiteral("Object List"))->getListView();
        QStringList rows;
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = view->topLevelItem(i);
            const QVariant box = item->data(0, Qt::CheckStateRole);
            rows << item->text(1) + QLatin1Char('|')
                        + (!box.isValid() ? QStringLiteral("-")
                                          : box.toInt() == Qt::Checked ? QStringLiteral("on") : QStringLiteral("off"));
        }
        QCOMPARE(rows, QStringList({"none|off", "off|off", "on 1|on", "on true|on"}));
        selector->updateKSL(); // nothing changed: asked again, the rows stay
        QCOMPARE(engine.askedForAll.size(), 2);
    }

private:
    static ChildrenEngine& engine()
    {
        static ChildrenEngine* engine = new ChildrenEngine; // the engine interface lives as long as the process
        return *engine;
    }
};

ZEL_TEST_MAIN(tst_KSLObjectSelectorChildren)
#include "tst_KSLObjectSelectorChildren.moc"
