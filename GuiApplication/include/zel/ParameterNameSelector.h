#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QObject>
#include <QPointer>
#include <QString>

class ParameterNameValidator;
class QModelIndex;
class QStringListModel;
class QWidget;

// Asks the user for the name of the host input parameter a row binds to,
// offering the existing input parameters of the row's kind.
class ZELGUIAPPLICATION_EXPORT ParameterNameSelector : public QObject
{
    Q_OBJECT

public:
    explicit ParameterNameSelector(const char* name);
    ~ParameterNameSelector() override;

    // Runs the name dialog; true when the user accepted a name.
    bool selectName(const QString& suggestion, const QString& paramName, const QString& quantityType,
                    const QString& varType, QWidget* parent);
    QString getParameterName() const { return m_parameterName; }

    const QString& floatVarType() const;
    const QString& integerVarType() const;

    // The name offered first for a parameter of the object at the path: the
    // name of the nearest object on it that is no singleton.
    static QString suggestedName(const QString& objectPath);

Q_SIGNALS:
    void itemSelected(const QString& p_name, bool p_accept);

private Q_SLOTS:
    void itemDoubleClicked(const QModelIndex& p_index);
    void itemSelected(const QModelIndex& p_index);

private:
    QStringList listedNames(const QString& quantityType, const QString& varType) const;

    ParameterNameValidator* m_validator;
    QPointer<QWidget> m_extension;
    QPointer<QStringListModel> m_model;
    QString m_parameterName;
};
