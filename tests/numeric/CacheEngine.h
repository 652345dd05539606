#pragma once

#include <zel/EngineInterface.h>
#include <zel/KSLCache.h>

#include <QtGlobal>

#include <vector>

// An engine interface that answers the model queries of the unit-system service
// from a real object cache filled with an update text, and counts them.
class CacheEngine : public EngineInterface
{
public:
    CacheEngine() : m_cache(KSLCache::TypesByCategory{}) {}

    // Replaces the whole model with the objects of one "[STATE]" section.
    void setModel(const QString& state)
    {
        QString error;
        const QString text = QString::number(++m_updateId) + QStringLiteral("\n[RESET]\n[STATE]\n") + state;
        if (!m_cache.update(text, &error))
            qFatal("Bad model text: %s", qPrintable(error));
        parameterByPathQueries = 0;
    }

    void sendKSL(const QString&) override {}
    bool doesObjectExist(const QString& path) override { return m_cache.doesObjectExist(path); }
    ParamMap getObjectParamsByPath(const QString& path, UnitsType) override
    {
        ParamMap parameters;
        if (m_cache.doesObjectExist(path))
            m_cache.getParameters(path, KSLQueryInterface::ParamStatus{3, 3}, parameters);
        return parameters;
    }
    QString getObjectParamValueByPath(const QString& path, const QString& parameter) override
    {
        ++parameterByPathQueries;
        return m_cache.getParamValue(path, parameter);
    }
    QString getObjectParamValue(const QString& object, const QString& parameter) override
    {
        std::vector<QString> paths;
        m_cache.getObjectPathsByName(object, paths);
        return paths.empty() ? QString() : m_cache.getParamValue(paths.front(), parameter);
    }

    int parameterByPathQueries = 0;

private:
    KSLCache m_cache;
    int m_updateId = 0;
};
