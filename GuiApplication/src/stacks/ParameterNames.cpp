/*
 * Lets the user name an input parameter, by typing a new name or picking an existing input field.
 * selectName builds a list panel, hands it to NameTypeDialog and keeps the accepted name, while
 * ParameterNameValidator judges whether a name is free. The list and the validator follow the same
 * rule: for float variables, fields whose Method is Parameter are not offered.
 */
#include <zel/ParameterNameSelector.h>
#include <zel/ParameterNameValidator.h>

#include <zel/EngineInterface.h>
#include <zel/GuiUnitSystemHandler.h>
#include <zel/KSLPath.h>
#include <zel/NameTypeDialog.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>

#include <QLabel>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString c_parameterization = QStringLiteral("/PARAMETERIZATION");
const QString c_expressions = QStringLiteral("/LIBRARY/HXL/EXPRESSIONS");
const QString c_floatVar = QStringLiteral("FloatVar");
const QString c_integerVar = QStringLiteral("IntegerVar");

QString inputFieldPath(const QString& name)
{
    zel::KSLPath path(zel::MakeStdString(c_parameterization));
    path.push_back("INPUT FIELD", zel::MakeStdString(name));
    return zel::MakeQString(path.getFullPath());
}

// Input fields of the host-parameter manager hold a value, not an expression.
bool isManagedField(EngineInterface& engine, const QString& name)
{
    return engine.getObjectParamValueByPath(inputFieldPath(name), QStringLiteral("Method"))
           == QLatin1String("Parameter");
}

} // namespace

bool ParameterNameValidator::isValidPath(const zel::KSLPath&) const
{
    return true;
}

// Response fields block their names outright. An existing input field may be chosen again, unless
// only expressions are wanted and the field is a managed one.
bool ParameterNameValidator::isPathAvailable(const zel::KSLPath& path) const
{
    EngineInterface& engine = *EngineInterface::instance();
    const QString name = zel::MakeQString(path.getLastName());
    const std::vector<QString> outputs = engine.getObjectsByTypeAndPath(QStringLiteral("RESPONSE FIELD"), c_parameterization);
    if (std::find(outputs.begin(), outputs.end(), name) != outputs.end())
        return false;
    const bool inputExists = engine.doesObjectExist(inputFieldPath(name));
    // An expression name counts as taken only when no input field has that name.
    if (!inputExists && engine.isParameterKnown(c_expressions, name))
        return false;
    return !(inputExists && m_expressionsOnly && isManagedField(engine, name));
}

ParameterNameSelector::ParameterNameSelector(const char* name) : m_validator(new ParameterNameValidator)
{
    setObjectName(QString::fromLatin1(name));
}

ParameterNameSelector::~ParameterNameSelector()
{
    // delete does nothing on null, which covers a selector whose selectName never ran.
    delete m_extension.data();
    delete m_model.data();
    delete m_validator;
}

const QString& ParameterNameSelector::floatVarType() const
{
    return c_floatVar;
}

const QString& ParameterNameSelector::integerVarType() const
{
    return c_integerVar;
}

QString ParameterNameSelector::suggestedName(const QString& objectPath)
{
    QString suggestion = QStringUtils::getNameFromPath(objectPath);
    zel::KSLPath path(zel::MakeStdString(objectPath));
    // Climbs past singletons, so a setting inside a named object suggests that object's name. If
    // the climb reaches the root, the name taken from the full path stays.
    while (!path.isRoot() && path.isSingleton())
        path.pop_back();
    if (!path.isRoot())
        suggestion = zel::MakeQString(path.getLastName());
    return suggestion;
}

QStringList ParameterNameSelector::listedNames(const QString& quantityType, const QString& varType) const
{
    EngineInterface& engine = *EngineInterface::instance();
    const bool floatRow = varType == c_floatVar;
    QStringList names;
    for (const QString& name : engine.getObjectsByTypeAndPath(QStringLiteral("INPUT FIELD"), c_parameterization)) {
        const QString path = inputFieldPath(name);
        QString type = engine.getObjectParamValueByPath(path, QStringLiteral("QX Parameter Variable Type"));
        // A field that states no type is treated as a float variable, so it is listed for float
        // rows and left out of integer ones.
        if (type.isEmpty())
            type = c_floatVar;
        if (type != varType || (floatRow && isManagedField(engine, name)))
            continue;
        const QString value = engine.getObjectParamValueByPath(path, QStringLiteral("QX Parameter Value"));
        // An empty quantity type accepts every value; otherwise the field's present value must be
        // valid for that type.
        if (quantityType.isEmpty() || zel::GuiUnitSystemHandler::instance().isValidValue(value, quantityType))
            names << name;
    }
    return names;
}

bool ParameterNameSelector::selectName(const QString& suggestion, const QString& paramName,
                                       const QString& quantityType, const QString& varType, QWidget* parent)
{
    // Set before the dialog opens, since isPathAvailable reads it while judging names.
    m_validator->setExpressionsOnly(varType == c_floatVar);
    // Drops the panel of the previous call together with its view and connections, so only one
    // list can emit selections.
    delete m_extension.data();
    m_extension = new QWidget(parent);
    auto* layout = new QVBoxLayout(m_extension);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(zel::QUserMsg("Or select from existing input parameters"), m_extension));
    auto* view = new QListView(m_extension);
    view->setObjectName(QStringLiteral("Parameter namelist"));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(view);
    // The slots are matched by signature text at run time, because itemSelected is both a slot
    // taking an index and a signal taking a name and a flag. Changing either parameter list breaks
    // these strings without a compile error.
    connect(view, SIGNAL(clicked(QModelIndex)), this, SLOT(itemSelected(QModelIndex)));
    connect(view, SIGNAL(activated(QModelIndex)), this, SLOT(itemSelected(QModelIndex)));
    connect(view, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(itemDoubleClicked(QModelIndex)));

    // The old view went with the old panel, so no view still uses this model.
    delete m_model.data();
    m_model = new QStringListModel(listedNames(quantityType, varType), this);
    view->setModel(m_model);

    bool accepted = false;
    // The proposed name joins both texts with a blank: "Inlet" and "Speed" give "Inlet Speed". The
    // signal passed last carries list selections into the dialog.
    const auto chosen = NameTypeDialog::getNameType(
        zel::QUserMsg("Enter Parameter Name"), suggestion + QLatin1Char(' ') + paramName,
        QStringList{QStringLiteral("INPUT FIELD")}, 0, &accepted, parent, nullptr, c_parameterization, m_validator,
        m_extension, QString(), false, this, SIGNAL(itemSelected(QString, bool)));
    // A cancelled dialog leaves the name from an earlier call in place, so callers must check the
    // returned flag first.
    if (accepted)
        m_parameterName = chosen.first;
    return accepted;
}

void ParameterNameSelector::itemSelected(const QModelIndex& p_index)
{
    emit itemSelected(p_index.data().toString(), false);
}

void ParameterNameSelector::itemDoubleClicked(const QModelIndex& p_index)
{
    // True marks a double click, whereas itemSelected sends false for a click or activation.
    emit itemSelected(p_index.data().toString(), true);
}
