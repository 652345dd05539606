#pragma once
#include "DemoEngineWindow.h"

#include "DemoConfigStore.h"
#include "CommandEditorPage.h"
#include "DemoMainWindow.h"
#include "DemoPickHandler.h"
#include "DemoToolRunner.h"
#include "DemoWorkspaces.h"
#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "ModalAnswerer.h"
#include "ObjectParamsView.h"

#include <zel/KSLObjectEditor.h>
#include "ObjectTreeView.h"
#include "PopupChooser.h"
#include "TestWaits.h"

#include <zel/ColourMapParamWgt.h>
#include <zel/ComboParamWgt.h>
#include <zel/ComboBoxWgt.h>
#include <zel/FileParamWgt.h>
#include <zel/FloatListEditor.h>
#include <zel/FloatListParamWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/FloatValueEditor.h>
#include <zel/FloatValueEditorBase.h>
#include <zel/FloatWgtStackBase.h>
#include <zel/LineDisplayWgt.h>
#include <zel/QXParameterSelector.h>
#include <zel/ValexSelector.h>
#include <zel/GroupCheck.h>
#include <zel/GroupRoller.h>
#include <zel/KSLEditor.h>
#include <zel/KSLTreeItem.h>
#include <zel/ListParamWgt.h>
#include <zel/ListWidget.h>
#include <zel/ParamPanel.h>
#include <zel/ParamWgtGroup.h>
#include <zel/PickingComboParamWgt.h>
#include <zel/Float3ParamWgt.h>
#include <zel/AxisSelectorParamWgt.h>
#include <zel/PositionedSlider.h>
#include <zel/ProgressWgt.h>
#include <zel/RadioButtonParamWgt.h>
#include <zel/SearchBar.h>
#include <zel/SimpleLogicalParamWgt.h>
#include <zel/SpinBoxSlider.h>
#include <zel/IntParamWgt.h>
#include <zel/IntValueEditor.h>
#include <zel/TextView.h>
#include <zel/TwoListComboParamWgt.h>
#include <zel/VariableParamWgt.h>
#include <zel/VariableSelectionDialog.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFileDialog>
#include <QMenuBar>
#include <QSettings>
#include <QTableWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMenu>
#include <QStatusBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <csignal>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

// What the tests of the demo window share.

inline QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0) + '|' + item->child(i)->text(1);
    return texts;
}

// The demo's store and window with the engine API connected to a stand-in
// engine that plays the demo's scenario, and the demo model loaded.
struct DemoFixture : DemoEngineWindow
{
    // An external port above 0 runs the window in host mode; the engine gets any extra arguments.
    explicit DemoFixture(int externalPort = 0, const QStringList& engineArguments = {})
        : DemoEngineWindow(scenarioArguments() + engineArguments, externalPort)
    {
    }
};

// The demo is up: its window active, the model's 19 objects in the tree and
// the engine idle.
inline bool demoIsReady(DemoFixture& f)
{
    return f.started && zel::test::waitForWindowActive(&f.window)
        && zel::test::waitFor([&f] { return f.window.objectTree()->view()->topLevelItemCount() == 19; })
        && zel::test::waitFor([&f] { return f.engine->isIdle(); });
}

// A click on an item of a tree or list, scrolled into view first.
inline void clickTreeItem(QTreeWidget* view, QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers = {})
{
    view->scrollToItem(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualItemRect(item).center());
}

// Clicks the main window's page tab of this name; false when there is none or
// the page does not come.
inline bool clickWorkspacePage(DemoFixture& f, const QString& page)
{
    auto* tabs = f.window.findChild<QTabWidget*>(QStringLiteral("Workspace Tabs"));
    if (!tabs)
        return false;
    int index = 0;
    while (index < tabs->count() && tabs->tabText(index) != page)
        ++index;
    if (index == tabs->count())
        return false;
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(index).center());
    return zel::test::waitFor([tabs, index] { return tabs->currentIndex() == index; });
}

// A click on another page of the main window and one back to the objects' page,
// with the events of each switch handled.
inline bool visitAnotherPageAndBack(DemoFixture& f)
{
    for (const QString& page : {DemoWorkspaces::c_commandEditor, DemoWorkspaces::c_objects}) {
        if (!clickWorkspacePage(f, page))
            return false;
        QCoreApplication::processEvents(); // what the switch sets off comes now
    }
    return true;
}

// The entries of the next pop-up menu, read and closed as soon as it shows:
// "text", with " [x]" or " [ ]" for a check mark and " (off)" when disabled.
class PopupReader
{
public:
    PopupReader()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            m_poll.stop();
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                QString entry = action->text();
                if (action->isCheckable())
                    entry += action->isChecked() ? " [x]" : " [ ]";
                if (!action->isEnabled())
                    entry += " (off)";
                entries << entry;
            }
            menu->close();
        });
        m_poll.start(10);
    }

    QStringList entries;

private:
    QTimer m_poll;
};

// Right click on the object's row, the row shown first.
inline void rightClick(ObjectTreeView* tree, const QString& path)
{
    QTreeWidgetItem* item = tree->itemForPath(path);
    tree->view()->scrollToItem(item);
    const QPoint centre = tree->view()->visualItemRect(item).center();
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseClick(tree->view()->viewport(), Qt::RightButton, {}, centre);
}

inline QStringList selectedTexts(const TreeView* tree)
{
    QStringList texts;
    for (const zel::KSLPath& path : tree->getSelected())
        texts << QString::fromStdString(path.getFullPath());
    return texts;
}

// Picks the entry with this text from the pop-up menu once it is open.
inline void chooseFromMenu(const QString& text, int polls = 500)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) {
        if (polls > 0)
            QTimer::singleShot(10, [text, polls] { chooseFromMenu(text, polls - 1); });
        return;
    }
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            return;
        }
    }
    QTest::keyClick(menu, Qt::Key_Escape);
}
