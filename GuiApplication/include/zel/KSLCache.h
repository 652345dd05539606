#pragma once

#include <zel/KSLQueryInterface.h>
#include <zel/NonCopyable.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class KSLObjectStore;
class KSLUpdateText;
struct KSLUpdateSection;

// The client-side mirror of the engine's object tree: typed, named objects
// with parameters, kept up to date from the engine's update texts and indexed
// by path, type and category so that queries need not ask the engine.
// It serves one thread, its reads included: its lists are put in order when first read.
class ZELGUIAPPLICATION_EXPORT KSLCache : public KSLQueryInterface, private zel::NonCopyable
{
public:
    using TypesByCategory = std::map<QString, std::set<QString>>;

    explicit KSLCache(const TypesByCategory& typesByCategory);
    ~KSLCache() override;

    // Applies one update text whole, or, when it is malformed, not at all:
    // then returns false and sets errorText to the offending line and why.
    [[nodiscard]] bool update(const QString& text, QString* errorText = nullptr);
    QString getLastUpdateID() const; // "0" before the first update
    // The paths of the objects that gained or lost children since the last
    // call (the root's is the empty text), with true; false when they are not
    // known, as the first time and after a reset.
    bool takeObjectsWithNewChildren(std::vector<QString>& out);

    const std::set<QString>& getCategories() const override;
    const std::set<QString>& getTypesByCategory(const QString& category) const override;
    const std::set<QString>& getCategoriesByType(const QString& type) const override;
    bool doesObjectExist(const QString& path) const override;
    bool doesObjectExistByName(const QString& parentPath, const QString& name) const override;
    bool isParamInObject(const QString& path, const QString& parameter) const override;
    ParamStatus getParamStatus(const QString& path, const QString& parameter) override;
    void getObjectState(const QString& path, IntExt kinds, QString& out) const override;
    const QString& getObjectName(const QString& path) const override;
    const QString& getObjectType(const QString& path) const override;
    void getObjectPathsByCategory(const QString& category, std::vector<QString>& out) const override;
    void getObjectPathsByType(const QString& type, std::vector<QString>& out) const override;
    void getObjectPathsByName(const QString& name, std::vector<QString>& out) const override;
    void getChildObjectPaths(const QString& path, std::vector<QString>& out) const override;
    bool hasChildObjects(const QString& path) const override;
    // Each direct child's path and whether it has children itself, in
    // getChildObjectPaths' order, without a text made or a look-up per child.
    void forEachChildObject(const QString& path, const std::function<void(QStringView, bool)>& visit) const;
    void getChildObjectPathsByType(const QString& path, const QString& type,
                                   std::vector<QString>& out) const override;
    void getChildObjectPathsByName(const QString& path, const QString& name,
                                   std::vector<QString>& out) const override;
    void getChildObjectNamesByType(const QString& path, const QString& type,
                                   std::vector<QString>& out) const override;
    const QString& getParamValue(const QString& path, const QString& parameter) const override;
    void getParameters(const QString& path, ParamStatus filter, ParamMap& out) const override;
    void getParamForAllObjects(const QString& parameter, std::map<QString, QString>& out) const override;
    bool isObjectInCategory(const QString& path, const QString& category) const override;

private:
    using Section = KSLUpdateSection;

    void initCategoryData(const TypesByCategory& typesByCategory);
    void parseState(const KSLUpdateText& text, const Section& section);
    void parseDelObjs(const KSLUpdateText& text, const Section& section);
    void parseDelParams(const KSLUpdateText& text, const Section& section);
    void parseReset();
    bool isTypeInCategory(const QString& type, const QString& category) const;

    int m_lastUpdateId = 0;
    const QString m_emptyText;
    const std::set<QString> m_emptySet;
    std::set<QString> m_categories;
    std::map<QString, std::set<QString>> m_categoriesByType;
    TypesByCategory m_typesByCategory;
    std::unique_ptr<KSLObjectStore> m_objects; // the tree and its indexes
};
