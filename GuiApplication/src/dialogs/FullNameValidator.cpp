/*
 * Decides whether an object name may be used below a parent path. With a validator, each question
 * is turned into a full path and passed on to it. Without one, the constructor collects the names
 * in use from the engine, and availability is a lookup in that set.
 */
#include <zel/FullNameValidator.h>

#include <zel/EngineInterface.h>
#include <zel/KSLPath.h>
#include <zel/NameValidatorIF.h>
#include <zel/QStringUtils.h>
#include <zel/StringConversions.h>

#include <QStringList>

namespace {

// Names that count as taken whenever there is no validator.
const QStringList& reservedNames()
{
    static const QStringList names{QStringLiteral("Minimum Face Angle"), QStringLiteral("Maximum Face Angle"),
                                   QStringLiteral("Edge Length Ratio"), QStringLiteral("Connectivity Number"),
                                   QStringLiteral("Element Volume Ratio")};
    return names;
}

} // namespace

FullNameValidator::FullNameValidator(const zel::NameValidatorIF* validator, const QString& parentPath,
                                     const QString& type)
    : m_validator(validator), m_parentPath(parentPath)
{
    // The set is filled once: objects created later are not noticed by this instance.
    if (!m_validator)
        collectNamesInUse(type);
}

void FullNameValidator::collectNamesInUse(const QString& type)
{
    EngineInterface* engine = EngineInterface::instance();
    if (engine->categoriesEnabled()) {
        // Names are unique across the whole engine.
        const std::vector<QString> names = engine->getAllObjectNames();
        // Leaves room for the reserved names too, which are added at the end in either case.
        m_namesInUse.reserve(static_cast<int>(names.size()) + reservedNames().size());
        for (const QString& name : names)
            m_namesInUse.insert(name);
    } else {
        // Only the children of the one type count here: parent "/A" and type "Chart" ask for the
        // list of "/A/Chart".
        const std::set<QString> children = engine->getChildList(m_parentPath + QLatin1Char('/') + type);
        m_namesInUse.reserve(static_cast<int>(children.size()) + reservedNames().size());
        QString childType;
        QString childName;
        for (const QString& child : children) {
            QStringUtils::splitObjectTypeAndName(child, childType, childName);
            m_namesInUse.insert(childName);
        }
    }
    for (const QString& name : reservedNames())
        m_namesInUse.insert(name);
}

// The path of the parent, extended by one component made of type and name.
zel::KSLPath FullNameValidator::fullPath(const QString& name, const QString& type) const
{
    zel::KSLPath path(zel::MakeStdString(m_parentPath));
    path.push_back(zel::MakeStdString(type), zel::MakeStdString(name));
    return path;
}

bool FullNameValidator::isValidObjectName(const QString& name, const QString& type) const
{
    // Without a validator there is no rule to check, so every name passes.
    return !m_validator || m_validator->isValidPath(fullPath(name, type));
}

bool FullNameValidator::isObjectNameAvailable(const QString& name, const QString& type) const
{
    if (m_validator)
        return m_validator->isPathAvailable(fullPath(name, type));
    // The type plays no part here: the set was collected for the type given to the constructor.
    return !m_namesInUse.contains(name);
}

bool FullNameValidator::isTypeName(const QString& name, const QString& type)
{
    // Both parts are trimmed, so blanks around them do not affect the comparison. An empty type is
    // never reported as a match.
    const zel::KSLPath::Component component{type.trimmed().toStdString(), name.trimmed().toStdString()};
    return !component.type.empty() && component.isSingleton();
}
