#pragma once

#include <QObject>
#include <QString>

#include <vector>

class IExpressionPopupEditor;
class QMenu;
class QPushButton;

// The provider of the vocabulary pop-up menus of the expression editors. The
// application registers one in the configuration store.
class ExpressionPopupsIF
{
public:
    // The kinds of vocabulary menu; an application may add values of its own.
    enum EPMenuType : int {
        EPVariables = 0,
        EPExpressions = 1,
        EPConstants = 2,
        EPLocations = 3,
        EPFunctions = 17,
        EPHxl = 18,
    };

    virtual ~ExpressionPopupsIF() = default;

    // The editor becomes the target of every insertion; registrations nest.
    virtual void registerEditor(IExpressionPopupEditor* editor) = 0;
    virtual void unregisterLastEditor() = 0;
    // Appends, in display order, the types an editor's context menu shows.
    virtual void getTopLevelMenuTypes(std::vector<EPMenuType>& types) = 0;
    virtual void assocPopupToButton(const EPMenuType& type, QPushButton* button) = 0;
    virtual void addPopupToMenu(const EPMenuType& type, QMenu* menu) = 0;
    // Titles the other menu and adds it to the menu as a sub-menu.
    virtual void addOtherMenu(const QString& title, QMenu* menu, QMenu* other) = 0;

protected:
    ExpressionPopupsIF() = default;
    ExpressionPopupsIF(const ExpressionPopupsIF&) = default;
    ExpressionPopupsIF& operator=(const ExpressionPopupsIF&) = default;
};

Q_DECLARE_INTERFACE(ExpressionPopupsIF, "ExpressionPopupsIF")
