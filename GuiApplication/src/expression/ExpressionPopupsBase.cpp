/*
 * Keeps one popup menu per expression vocabulary type and routes a chosen entry's text to the
 * editor registered last. Menus are created at first use and filled through populateMenu whenever
 * they are about to show. The actions in them carry their text and cursor offset as data;
 * triggering one leads through actionSelected and insertTextIntoEditor to target(), which searches
 * the editor stack from the top. The widget hides itself and serves as the receiver of the menus'
 * and actions' signals.
 */
#include <zel/ExpressionPopupsBase.h>

#include "core/StoreImages.h"

#include <zel/InsertData.h>
#include <zel/QUserMsg.h>

#include <QAction>
#include <QPushButton>

ExpressionPopupMenu::ExpressionPopupMenu(ExpressionPopupsIF::EPMenuType type, QWidget* parent)
    : QMenu(parent), m_type(type)
{
}

ExpressionPopupsBase::ExpressionPopupsBase(QWidget* parent, const char* name)
    : QWidget(parent), m_menuParent(parent)
{
    setObjectName(QString::fromLatin1(name));
    hide();
    // Bottom of the editor stack, marked like an editor that is no QObject: null object and false.
    // unregisterLastEditor counts on this entry being there.
    m_editors.push_back({&m_dummyEditor, nullptr, false});
}

ExpressionPopupsBase::ExpressionPopupsBase(QMenu* menuParent, QWidget* parent, const char* name)
    : QWidget(parent), m_menuParent(menuParent)
{
    setObjectName(QString::fromLatin1(name));
    hide();
    m_editors.push_back({&m_dummyEditor, nullptr, false});
}

ExpressionPopupsBase::~ExpressionPopupsBase()
{
    m_menus.clear();
    m_editors.clear();
    // Menus with a parent are deleted by that parent. The QPointer is null for a menu already
    // gone, and deleting null does nothing.
    for (const QPointer<QMenu>& menu : m_parentlessMenus)
        delete menu.data();
}

void ExpressionPopupsBase::registerEditor(IExpressionPopupEditor* editor)
{
    dropDestroyedEditors();
    // Casts across from the interface to the QObject side of the same editor; the result is null
    // for an editor that is no QObject, and the flag stored below keeps that case apart.
    QObject* object = dynamic_cast<QObject*>(editor);
    m_editors.push_back({editor, object, object != nullptr});
}

// The DummyEditor and the first editor registered on top of it stay.
void ExpressionPopupsBase::unregisterLastEditor()
{
    // Purging first keeps dead entries out of the count: with the dummy, a destroyed A and a
    // living B, the purge leaves two entries and B stays the target.
    dropDestroyedEditors();
    if (m_editors.size() > 2)
        m_editors.pop_back();
}

void ExpressionPopupsBase::dropDestroyedEditors()
{
    for (auto it = m_editors.begin(); it != m_editors.end();) {
        if (it->alive())
            ++it;
        else
            it = m_editors.erase(it);
    }
}

IExpressionPopupEditor* ExpressionPopupsBase::target() const
{
    for (auto it = m_editors.rbegin(); it != m_editors.rend(); ++it) {
        if (it->alive())
            return it->editor;
    }
    return nullptr;
}

// Appends without clearing, in the order the menus are to appear; EPHxl is not offered at the top
// level.
void ExpressionPopupsBase::getTopLevelMenuTypes(std::vector<EPMenuType>& types)
{
    types.insert(types.end(), {EPFunctions, EPExpressions, EPVariables, EPLocations, EPConstants});
}

void ExpressionPopupsBase::assocPopupToButton(const EPMenuType& type, QPushButton* button)
{
    initializeOnce();
    if (QMenu* menu = getMenuForType(type))
        button->setMenu(menu);
}

void ExpressionPopupsBase::addPopupToMenu(const EPMenuType& type, QMenu* menu)
{
    initializeOnce();
    // QMenu::addMenu takes no ownership, so the same popup can hang in several menus.
    if (QMenu* popup = getMenuForType(type))
        menu->addMenu(popup);
}

void ExpressionPopupsBase::addOtherMenu(const QString& title, QMenu* menu, QMenu* other)
{
    initializeOnce();
    other->setTitle(title);
    menu->addMenu(other);
}

QString ExpressionPopupsBase::getMenuTitleForTypeImpl(EPMenuType type)
{
    switch (type) {
    case EPVariables:
        return zel::QUserMsg("Variables");
    case EPExpressions:
        return zel::QUserMsg("Expressions");
    case EPConstants:
        return zel::QUserMsg("Constants");
    case EPLocations:
        return zel::QUserMsg("Locations");
    case EPFunctions:
        return zel::QUserMsg("Functions");
    case EPHxl:
        return zel::QUserMsg("HXL");
    }
    // Reached only by a value without a case above; the conspicuous text shows up as the menu's
    // title.
    return QStringLiteral("!!!Set Non Common Menu Title!!!");
}

QString ExpressionPopupsBase::getMenuIconNameForTypeImpl(EPMenuType type)
{
    switch (type) {
    case EPVariables:
        return QStringLiteral("scalarvariable.xpm");
    case EPExpressions:
        return QStringLiteral("expression.xpm");
    case EPConstants:
        return QStringLiteral("constant.xpm");
    case EPLocations:
        return QStringLiteral("object.xpm");
    case EPFunctions:
        return QStringLiteral("funcedit.xpm");
    case EPHxl:
        break;
    }
    return QString();
}

void ExpressionPopupsBase::initialize(QWidget* menuParent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    std::vector<EPMenuType> types;
    getAvailableMenus(types);
    for (const EPMenuType type : types) {
        auto* menu = new ExpressionPopupMenu(type, menuParent);
        // No Qt parent will delete this menu, so the destructor has to.
        if (!menuParent)
            m_parentlessMenus.emplace_back(menu);
        menu->setTitle(getMenuTitleForType(type));
        menu->setIcon(getMenuIconForType(type));
        connect(menu, &QMenu::aboutToShow, this, &ExpressionPopupsBase::aboutToShowMenu);
        setMenuForType(type, menu);
    }
    m_initialised = true;
}

void ExpressionPopupsBase::initializeOnce()
{
    // initialize sets the flag; a second run would create another set of menus and replace the
    // entries of the first.
    if (!m_initialised)
        createAvailableMenus();
}

void ExpressionPopupsBase::createAvailableMenus()
{
    initialize(m_menuParent);
}

void ExpressionPopupsBase::getAvailableMenus(std::vector<EPMenuType>& types)
{
    getAvailableMenusImpl(types);
}

QString ExpressionPopupsBase::getMenuTitleForType(EPMenuType type)
{
    return getMenuTitleForTypeImpl(type);
}

QIcon ExpressionPopupsBase::getMenuIconForType(EPMenuType type)
{
    const QString name = getMenuIconNameForTypeImpl(type);
    return name.isEmpty() ? QIcon() : zel::StoreImages::icon(name);
}

QAction* ExpressionPopupsBase::createExpressionPopupAction(QWidget* parent, const QString& label,
                                                            const QString& text, int offset)
{
    qRegisterMetaType<InsertData>("InsertData");
    auto* action = new QAction(label, parent);
    // The offset travels with the text, so actionSelected needs nothing but the sender.
    action->setData(QVariant::fromValue(InsertData{text, offset}));
    connect(action, &QAction::triggered, this, &ExpressionPopupsBase::actionSelected);
    return action;
}

void ExpressionPopupsBase::insertTextIntoEditor(const QString& text, int offset)
{
    IExpressionPopupEditor* editor = target();
    if (!editor)
        return;
    editor->setFocus();
    editor->insertText(text, offset);
}

QMenu* ExpressionPopupsBase::getMenuForType(EPMenuType type) const
{
    const auto it = m_menus.find(type);
    return it == m_menus.end() ? nullptr : it->second.data();
}

void ExpressionPopupsBase::setMenuForType(EPMenuType type, QMenu* menu)
{
    m_menus[type] = menu;
}

void ExpressionPopupsBase::aboutToShowMenu()
{
    // sender() is null outside signal delivery, and then nothing is populated.
    if (const auto* menu = dynamic_cast<ExpressionPopupMenu*>(sender()))
        populateMenu(menu->type());
}

void ExpressionPopupsBase::actionSelected()
{
    const auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const auto data = action->data().value<InsertData>();
    insertTextIntoEditor(data.text, data.offset);
}
