#pragma once

#include <zel/HelpLink.h>
#include <zel/QStringPair.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class FullNameValidator;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zel {
class NameValidatorIF;
}

// The modal dialog in which the user names a new object and, when several are
// possible, picks its type. It proposes a free name ("Type n"), repairs typed
// or pasted text to fit a name pattern, dropping control characters (line
// breaks, tabs) whatever the pattern, and accepts only a name that is still
// free and is not the type's own name.
class ZELGUIAPPLICATION_EXPORT NameTypeDialog : public QDialog, public HelpLink
{
    Q_OBJECT

public:
    ~NameTypeDialog() override;

    // Runs the dialog and answers (name, type), or two null texts when
    // cancelled. objectName is also the type the names in use are read for;
    // an empty pattern means the default one (a letter, then letters, digits,
    // blanks or "|"). nameSignal of nameSource (a QString and a bool) feeds
    // setName. Without types, the default list of types is offered.
    static QStringPair getNameType(const QString& title, const QString& name, const QStringList& types, int typeIndex,
                                   bool* accepted, QWidget* parent, const char* objectName, QString parentPath,
                                   const zel::NameValidatorIF* validator, QWidget* extraWidget,
                                   const QString& namePattern, bool keepName, QObject* nameSource,
                                   const char* nameSignal);

    static const QStringList& defaultTypes();
    // A letter, then letters, digits, blanks (U+0020) or "|".
    static QString defaultNamePattern();

    // When name is the type's own name (FullNameValidator::isTypeName), tells
    // the user so in a box over parent and answers true; otherwise false.
    static bool refuseTypeName(const QString& name, const QString& type, QWidget* parent);

public Q_SLOTS:
    // Proposes the first free "type n" unless the user has typed a name of their own.
    void typeChanged(const QString& type);
    // Puts the name into the field (repaired as if typed); with accept, then tries to accept.
    void setName(const QString& name, bool accept);

private Q_SLOTS:
    void textChanged(const QString& text);
    void tryAccept();

private:
    NameTypeDialog(const zel::NameValidatorIF* validator, QWidget* parent, const char* objectName,
                   const QString& parentPath, bool modal, QWidget* extraWidget, const QString& namePattern);

    void hideTypeData();
    void setRepairedText(const QString& text, int cursorPosition);
    bool isObjectNameAvailable(const QString& name) const;
    QLineEdit* getEditor() const { return m_nameEdit; }
    void placeNearCursor();

    QLineEdit* m_nameEdit;
    QComboBox* m_typeCombo;
    QLabel* m_typeLabel;
    QGroupBox* m_typeBox;
    QPushButton* m_okButton;
    std::unique_ptr<FullNameValidator> m_validator;
    QPointer<QWidget> m_extraWidget; // the caller's; handed back without a parent
    QString m_namePattern;
    QStringList m_types; // the engine's names of the combo's types, in its order
    QString m_lastDefaultName;
    bool m_repairing = false;
};
