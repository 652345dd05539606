#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QSet>
#include <QString>

namespace zel {
class KSLPath;
class NameValidatorIF;
} // namespace zel

// Says whether a name proposed for a new object under a parent is valid and
// still free. It asks the caller's zel::NameValidatorIF when given one;
// otherwise it reads the names in use from the engine once, when built, and
// adds the reserved names, so later objects do not change its answers.
class ZELGUIAPPLICATION_EXPORT FullNameValidator
{
public:
    // validator is not owned and may be null; type names the kind of object
    // proposed, which picks the engine's child list when categories are off.
    FullNameValidator(const zel::NameValidatorIF* validator, const QString& parentPath, const QString& type);

    bool isValidObjectName(const QString& name, const QString& type) const;
    // Without a validator the comparison is exact and the type plays no part.
    bool isObjectNameAvailable(const QString& name, const QString& type) const;

    // Whether an object of the type (the engine's name, "CHART") given this
    // name would be known by its type alone, as the type's single object: the
    // name is the type's, blanks around it aside, as the engine reads its
    // lines trimmed. No new name may be that. False for an empty type.
    static bool isTypeName(const QString& name, const QString& type);

private:
    zel::KSLPath fullPath(const QString& name, const QString& type) const;
    void collectNamesInUse(const QString& type);

    const zel::NameValidatorIF* m_validator;
    QString m_parentPath;
    QSet<QString> m_namesInUse; // filled only without a validator
};
