#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QDialog>
#include <QString>
#include <QStringList>

#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zel {
class NameValidatorIF;
}

// Asks for the name and type of a new object under a parent path. A
// validator, when given, must accept the object's path before the dialog
// can be accepted.
class ZELGUIAPPLICATION_EXPORT NameTypeDialog : public QDialog
{
    Q_OBJECT

public:
    NameTypeDialog(const zel::NameValidatorIF* validator, QWidget* parent, const char* objectName,
                   const QString& parentPath, QWidget* extension, const QString& text);

    // Runs the dialog modally; (name, type) when accepted, two empty texts
    // otherwise. nameSignal of nameSource (a QString and a bool) feeds setName.
    static std::pair<QString, QString> getNameType(const QString& caption, const QString& name,
                                                   const QStringList& types, int typeIndex, bool* accepted,
                                                   QWidget* parent, const char* objectName, QString parentPath,
                                                   const zel::NameValidatorIF* validator, QWidget* extension,
                                                   const QString& text, bool keepSelection, QObject* nameSource,
                                                   const char* nameSignal);

    QString name() const;
    QString type() const;

public slots:
    // Puts the name into the name field; with accept, then tries to accept.
    void setName(const QString& name, bool accept);
    void accept() override;

private:
    void setTypes(const QStringList& types, int typeIndex);
    void selectName();
    bool isAcceptable() const;

    const zel::NameValidatorIF* m_validator;
    QString m_parentPath;
    QLineEdit* m_nameEdit;
    QLabel* m_typeLabel;
    QComboBox* m_typeCombo;
    QPushButton* m_okButton;
};
