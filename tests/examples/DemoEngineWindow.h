#pragma once

#include "DemoConfigStore.h"
#include "DemoEngineInterface.h"
#include "DemoMainWindow.h"
#include "EngineProcess.h"
#include "ObjectParamsView.h"
#include "ObjectTreeView.h"
#include "TestWaits.h"

#include <zel/KSLObjectEditor.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <QFile>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QStringList>
#include <QtTest>

#include <memory>

// The demo's store and window with the engine API connected to a stand-in
// engine started with the given arguments; once connected, the window is
// shown and the demo's objects are sent. The test programs that use it
// define ZEL_DEMO_DATA_DIR.
struct DemoEngineWindow
{
    explicit DemoEngineWindow(const QStringList& engineArguments = modelArguments(), int externalPort = 0)
        : window(externalPort)
    {
        started = engineProcess.start(engineArguments);
        if (!started)
            return;
        engine = new DemoEngineInterface(store);
        ownedEngine.reset(engine);
        engine->initialize(new RemoteEngineProtocol(
            std::make_unique<zel::ZELProtocol>("127.0.0.1", engineProcess.port(), 10)));
        window.attachEngine(engine);
        window.show();
        engine->sendKSL(demoModel());
    }

    // The demo's model, without and with the scenario of slow commands.
    static QStringList modelArguments() { return {"--model", QStringLiteral(ZEL_DEMO_DATA_DIR "/demo.model")}; }
    static QStringList scenarioArguments()
    {
        return QStringList{"--scenario", QStringLiteral(ZEL_DEMO_DATA_DIR "/demo.scenario")} + modelArguments();
    }

    // The demo's objects as the application sends them at start-up.
    static QString demoModel()
    {
        QFile file(QStringLiteral(ZEL_DEMO_DATA_DIR "/demo.ksl"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The edit area shows the editor of the object at path.
    bool editing(const QString& path) const
    {
        const ObjectParamsView* params = window.objectParams();
        return params && params->panel() && params->editor()->getPath() == path;
    }

    // Selects the object once the tree shows it; true when its editor opens.
    bool openEditor(const QString& path)
    {
        window.objectTree()->selectWhenShown(path);
        return zel::test::waitFor([&] { return editing(path); }, 10000);
    }

    EngineProcess engineProcess;
    bool started = false;
    // One store and one engine API at a time in a process, like the
    // application's: they end after the window, so that tests, and the rows
    // of a table, run one after another in one process.
    std::unique_ptr<DemoConfigStore> ownedStore{new DemoConfigStore};
    DemoConfigStore* store = ownedStore.get();
    std::unique_ptr<DemoEngineInterface> ownedEngine;
    DemoMainWindow window;
    DemoEngineInterface* engine = nullptr;
};

// A click on the box of the item's first column, as the user aims it.
inline void clickFirstColumnBox(QTreeWidget* view, QTreeWidgetItem* item)
{
    view->scrollToItem(item);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualItemRect(item);
    option.rect.setRight(view->header()->sectionViewportPosition(0) + view->header()->sectionSize(0) - 1);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}
