/*
 * Gives the expression tests a pop-up provider and a vocabulary source whose contents they set
 * directly, plus helpers for looking into a menu while it is open. A test fills `items`, showing a
 * menu leads to populateMenu, and `fills` tells how often that happened. A menu that blocks its
 * caller can be examined only from within its own event loop, so whenMenuShows starts a timer
 * beforehand, and entriesOf and subMenu read the menu it finds.
 */
#pragma once

#include <zel/ExpressionPopupsBase.h>
#include <zel/ExpressionPopupsDataIF.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <map>
#include <tuple>
#include <vector>

// A provider whose menus hold the entries each test gives it, refilled (and
// counted) every time a menu is about to show.
class TestPopups : public ExpressionPopupsBase
{
public:
    using Item = std::tuple<QString, QString, int>; // label, text, offset

    explicit TestPopups(std::vector<EPMenuType> available = {EPVariables, EPExpressions, EPConstants, EPLocations,
                                                              EPFunctions, EPHxl},
                        QWidget* parent = nullptr)
        : ExpressionPopupsBase(parent, "testPopups"), m_available(std::move(available))
    {
    }

    // The type must already have a menu. A type the test never put into `items` gets an empty list
    // from the lookup, so its menu simply ends up without entries.
    void populateMenu(EPMenuType type) override
    {
        ++fills[type];
        QMenu* menu = getMenuForType(type);
        // Without this, the entries of the previous show would stay above the new ones.
        menu->clear();
        for (const auto& [label, text, offset] : items[type])
            menu->addAction(createExpressionPopupAction(menu, label, text, offset));
    }
    void getAvailableMenusImpl(std::vector<EPMenuType>& types) override
    {
        types.insert(types.end(), m_available.begin(), m_available.end());
    }

    using ExpressionPopupsBase::getMenuForType;
    using ExpressionPopupsBase::getMenuIconNameForTypeImpl;
    using ExpressionPopupsBase::getMenuTitleForTypeImpl;
    using ExpressionPopupsBase::getTopLevelMenuTypes;
    using ExpressionPopupsBase::initialize;
    using ExpressionPopupsBase::insertTextIntoEditor;

    std::map<EPMenuType, std::vector<Item>> items;
    std::map<EPMenuType, int> fills;

private:
    std::vector<EPMenuType> m_available;
};

// A vocabulary source with fixed lists.
class FakeVocabulary : public ExpressionPopupsDataIF
{
public:
    void invalidateCache() override {}
    std::vector<QString> getAllLocationTypes() const override { return {}; }
    std::vector<int> getAllVariableLevels() const override
    {
        // The map keeps its keys sorted, so the levels come out ascending, including one whose set
        // is empty.
        std::vector<int> levels;
        for (const auto& [level, entries] : variablesByLevel)
            levels.push_back(level);
        return levels;
    }
    int getLocationsCount(const QString&) const override { return 0; }
    const NameSet& getCases() const override { return names; }
    const NameSet& getCommonlyUsedVariables() const override { return names; }
    const EntrySet& getAvailableVariables(bool which) const override { return which ? available : availableOther; }
    const EntrySet& getVariables(int level) const override
    {
        // operator[] would add the level and is not available on a const map. An unknown level
        // yields the member `empty`, a reference that stays valid as long as this object.
        const auto it = variablesByLevel.find(level);
        return it == variablesByLevel.end() ? empty : it->second;
    }
    const EntrySet& getExpressionNames(int) const override { return expressions; }
    const EntrySet& getLocations(const QString&) const override { return empty; }
    const EntrySet& getLocatorFuncNames() const override { return locatorFunctions; }
    const EntrySet& getHxlFuncNames() const override { return functions; }
    const EntrySet& getConstants() const override { return constants; }
    const EntrySet& getUserFunctions() const override { return userFunctions; }

    NameSet names;
    EntrySet available, availableOther, expressions, locatorFunctions, functions, constants, userFunctions, empty;
    std::map<int, EntrySet> variablesByLevel;
};

// The pop-up menu that opens next, handed to `inside` once it shows and
// closed after it; the test fails when none shows. Call before the event
// that opens the menu.
inline void whenMenuShows(std::function<void(QMenu*)> inside, bool* seen)
{
    // Timer events still arrive while a menu runs its own event loop. `seen` is written from
    // there, so it must outlive the wait.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, inside, seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before `inside` runs, which may process events and would otherwise be entered
        // again. Deletion is deferred because the lambda now running belongs to this timer's
        // connection.
        poll->stop();
        poll->deleteLater();
        *seen = true;
        inside(menu);
        // Closes the innermost pop-up first and then those beneath it, so a sub-menu opened by
        // `inside` is not left over.
        while (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            open->close();
    });
    poll->start(5);
}

// The texts of a menu's entries, "-" for a separator, sub-menus by title.
inline QStringList entriesOf(const QMenu* menu)
{
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return entries;
}

// Searches direct entries only and needs the exact title; null when there is no match.
inline QMenu* subMenu(const QMenu* menu, const QString& title)
{
    for (const QAction* action : menu->actions()) {
        if (action->menu() && action->text() == title)
            return action->menu();
    }
    return nullptr;
}
