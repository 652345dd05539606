#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace zel::engine {

// A parameter every new object of a catalogued type starts with.
struct ParamTemplate
{
    QString name;
    QString value;
    bool set = false;
    bool external = true;

    bool operator==(const ParamTemplate& o) const
    {
        return name == o.name && value == o.value && set == o.set && external == o.external;
    }
};

// What a model file gives the engine at start: the object types by category,
// the type catalogue and KSL text to load.
struct ModelDefinition
{
    std::map<QString, QStringList> typesByCategory; // in file order per category
    // By type, and by object path for the templates of one object, which come
    // after its type's and win over them.
    std::map<QString, std::vector<ParamTemplate>> catalogue;
    QString ksl;
    // The expression language's constants (name, value) and built-in
    // functions (name, argument count), in file order.
    std::vector<std::pair<QString, QString>> expressionConstants;
    std::vector<std::pair<QString, QString>> expressionFunctions;

    const ParamTemplate* findTemplate(const QString& type, const QString& param) const;
};

// Reads a model file:
//   [CATEGORIES]  lines "category;TYPE1,TYPE2"
//   [TYPE NAME]   lines "param=FLAGS;default" with FLAGS S|N then X|I
//   [EXPRESSION CONSTANTS]  lines "name = value"
//   [EXPRESSION FUNCTIONS]  lines "name = argument count"
//   [KSL]         KSL command text, to the end of the file or the next section
// Blank lines and lines starting with "#" are skipped outside [KSL].
class ModelFileParser
{
public:
    struct Result
    {
        ModelDefinition model;
        QStringList errors;
    };

    static Result parse(const QString& text);
    static bool parseTemplate(const QString& line, ParamTemplate* out);
};

} // namespace zel::engine
