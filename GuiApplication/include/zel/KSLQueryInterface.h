#pragma once

#include <zel/ParamMap.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

// Read access to a client-side copy of the engine's object tree. Every list
// comes out in ascending path order; absent objects, types, categories and
// parameters give empty answers. References stay valid until the copy changes.
class ZELGUIAPPLICATION_EXPORT KSLQueryInterface
{
public:
    // A parameter's status. As a filter each field is a bit mask: {3, 2} takes
    // the external parameters whether set or not. {0, 0} answers an absent parameter.
    struct ParamStatus
    {
        std::int32_t setState = 0; // 1 set, 2 not set
        std::int32_t kind = 0;     // 1 internal, 2 external

        bool operator==(const ParamStatus& other) const
        {
            return setState == other.setState && kind == other.kind;
        }
        bool operator!=(const ParamStatus& other) const { return !(*this == other); }
    };

    // Kinds of parameters written by getObjectState (a bit mask).
    enum IntExt { Internal = 1, External = 2, InternalAndExternal = 3 };

    virtual ~KSLQueryInterface() = default;

    virtual const std::set<QString>& getCategories() const = 0;
    virtual const std::set<QString>& getTypesByCategory(const QString& category) const = 0;
    virtual const std::set<QString>& getCategoriesByType(const QString& type) const = 0;
    virtual bool doesObjectExist(const QString& path) const = 0;
    virtual bool doesObjectExistByName(const QString& parentPath, const QString& name) const = 0;
    virtual bool isParamInObject(const QString& path, const QString& parameter) const = 0;
    virtual ParamStatus getParamStatus(const QString& path, const QString& parameter) = 0;
    // The object's header lines, its set parameters of the given kinds, its
    // children and the "END" lines; empty for an absent object.
    virtual void getObjectState(const QString& path, IntExt kinds, QString& out) const = 0;
    virtual const QString& getObjectName(const QString& path) const = 0;
    virtual const QString& getObjectType(const QString& path) const = 0;
    virtual void getObjectPathsByCategory(const QString& category, std::vector<QString>& out) const = 0;
    virtual void getObjectPathsByType(const QString& type, std::vector<QString>& out) const = 0;
    // Appends (out is not emptied) the paths of the objects with that name or that path.
    virtual void getObjectPathsByName(const QString& name, std::vector<QString>& out) const = 0;
    virtual void getChildObjectPaths(const QString& path, std::vector<QString>& out) const = 0;
    // Whether the object has any child object, without listing them.
    virtual bool hasChildObjects(const QString& path) const = 0;
    virtual void getChildObjectPathsByType(const QString& path, const QString& type,
                                           std::vector<QString>& out) const = 0;
    virtual void getChildObjectPathsByName(const QString& path, const QString& name,
                                           std::vector<QString>& out) const = 0;
    virtual void getChildObjectNamesByType(const QString& path, const QString& type,
                                           std::vector<QString>& out) const = 0;
    virtual const QString& getParamValue(const QString& path, const QString& parameter) const = 0;
    virtual void getParameters(const QString& path, ParamStatus filter, ParamMap& out) const = 0;
    // Object path -> value for every object holding the parameter.
    virtual void getParamForAllObjects(const QString& parameter, std::map<QString, QString>& out) const = 0;
    virtual bool isObjectInCategory(const QString& path, const QString& category) const = 0;
};
