#pragma once

#include <zel/KSLValue.h>
#include <zel/QXParameterizationUtils.h>
#include <zel/ZELGuiApplicationExport.h>

#include <map>
#include <string>

class EngineInterface;
class MainWindowServices;
namespace zel {
class KSLBuilder;
}

// Binds KSL parameters directly to input parameters of the project host and
// writes the KSL that brings the engine's "/PARAMETERIZATION/INPUT FIELD:name"
// objects in line with the bindings. Nothing reaches the engine until the
// application submits the text of getParameterizationKSL().
class ZELGUIAPPLICATION_EXPORT DirectQXParameterizationManager
{
public:
    struct ManagedParameter
    {
        enum ParameterType { Float = 0, Integer = 1 };

        std::string writtenName;
        std::string currentName;
        std::string value;
        QXParameterizationUtils::SelectorMode writtenMode = QXParameterizationUtils::ValueMode;
        QXParameterizationUtils::SelectorMode currentMode = QXParameterizationUtils::ValueMode;
        ParameterType type = Float;
    };

    DirectQXParameterizationManager(MainWindowServices* mainWindow, EngineInterface* engine); // neither owned
    ~DirectQXParameterizationManager();

    bool isParameterizationEnabled() const; // in host mode

    // Parameter paths are full KSL parameter paths: object path, "/", name.
    void addManagedIntegerParameter(const std::string& parameterPath);
    void addManagedFloatParameter(const std::string& parameterPath);

    QXParameterizationUtils::SelectorMode getParameterMode(const std::string& parameterPath) const;
    // These four require a managed path (a fatal assertion otherwise).
    void setParameterData(const std::string& parameterPath, QXParameterizationUtils::SelectorMode mode,
                          const std::string& name);
    std::string getDisplayText(const std::string& parameterPath) const; // "name=value"
    void setParameterValue(const std::string& parameterPath, const std::string& value);
    std::string getParameterValue(const std::string& parameterPath) const;

    void refreshParameterValues(); // the host's values, from the engine
    // The KSL that writes the changed bindings; they count as written from now on.
    std::string getParameterizationKSL();

private:
    using Map = std::map<std::string, ManagedParameter>;
    using PathTexts = std::map<std::string, std::string>; // INPUT FIELD path -> "Parameter Path"
    using FieldNames = std::map<std::string, zel::KSLValue>; // INPUT FIELD path -> its name


    void addManagedParameter(const std::string& parameterPath, ManagedParameter::ParameterType type);
    std::string getParameterPath(const std::string& objectPath, const PathTexts& working) const;
    bool inputFieldExists(const std::string& objectPath) const;
    void writeUnbinding(zel::KSLBuilder& builder, const std::string& path, const zel::KSLValue& field,
                        PathTexts& working, FieldNames& emptied) const;
    bool writeBinding(zel::KSLBuilder& builder, const std::string& path, const ManagedParameter& parameter,
                      const zel::KSLValue& field, PathTexts& working) const;
    void forgetWrittenFieldsTheEngineShows();
    Map::iterator find(const std::string& parameterPath);
    Map::const_iterator find(const std::string& parameterPath) const;

    MainWindowServices* m_qxInterface;
    EngineInterface* m_objectDB;
    Map m_parameterMap;
    // What this manager last wrote to each INPUT FIELD ("" for one it deleted),
    // kept until the engine's cache shows the same: a binding made before the
    // engine has processed the previous text must build on that text, not on
    // the engine's older state.
    PathTexts m_writtenPaths;
};
