#pragma once

#include <zel/KSLPath.h>

#include <QString>

#include <optional>

// The values that name an object, as they read once the object is renamed:
// the object's path or a path below it, an axis of a coordinate frame
// ("Frame 1_X"), and a variable's name where a parameter names variables
// (a variable, a list of them, local ranges, an expression). Any other value,
// even one that holds the old name, is kept.
class DemoReferenceRewriter
{
public:
    // variable: the object is a variable, which values name by its name alone.
    DemoReferenceRewriter(const zel::KSLPath& before, const zel::KSLPath& after, bool variable);

    // The value of holder's parameter once the object is renamed; none when
    // the value names the object where the new name cannot be written.
    std::optional<QString> renamedValue(const zel::KSLPath& holder, const QString& parameter,
                                        const QString& value) const;

private:
    QString renamedPathOrAxis(const QString& value) const;
    std::optional<QString> renamedVariable(const zel::KSLPath& holder, const QString& parameter,
                                           const QString& value) const;
    std::optional<QString> renamedInList(const QString& value, bool ranges) const;
    std::optional<QString> renamedInExpression(const QString& value) const;

    QString m_fromPath;
    QString m_toPath;
    QString m_fromName;
    QString m_toName;
    bool m_frame;
    bool m_variable;
};
