#pragma once

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"

#include <zel/EITreeAndLeafModel.h>
#include <zel/KSLPath.h>
#include <zel/NameValidatorIF.h>
#include <zel/ObjectRenamerIF.h>
#include <zel/PathContextAction.h>

#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <vector>

// The stand-in engine with a small object tree, the engine API and its tree
// model, for the tree actions (one engine API per process).
class TreeActionsFixture
{
public:
    // Singletons under F and at the top; "Copy of D2" takes the first copy name of D2.
    static constexpr const char* c_objects = "FLOW:F\n"
                                             "  DOMAIN:D\n"
                                             "    Temperature = 320\n"
                                             "    BOUNDARY:in\n"
                                             "      Location = left\n"
                                             "    END\n"
                                             "  END\n"
                                             "  DOMAIN:D2\n"
                                             "    Temperature = 280\n"
                                             "  END\n"
                                             "  DOMAIN:Copy of D2\n"
                                             "    Temperature = 280\n"
                                             "  END\n"
                                             "  UNIT SYSTEM:\n"
                                             "    Length = m\n"
                                             "  END\n"
                                             "END\n"
                                             "FLOW:G\n"
                                             "  DOMAIN:E\n"
                                             "    Temperature = 300\n"
                                             "  END\n"
                                             "END\n"
                                             "CHART:ch\n"
                                             "  Visibility = On\n"
                                             "END\n";

    TreeActionsFixture()
        : engine(QByteArray("[KSL]\n") + c_objects, QByteArray())
    {
        if (!engine.started)
            return;
        api = std::make_unique<EngineInterfaceFixture>(engine.process.port());
        model = zel::EITreeAndLeafModel::create(api->engine);
    }

    // Whether the engine answered with an update after send().
    template<class Send>
    bool waitForUpdate(Send send)
    {
        QSignalSpy updated(api->engine, &RemoteEngineInterface::updateObjectLists);
        send();
        return updated.wait(5000);
    }

    // Puts the engine's tree back as it started: everything at the top is
    // deleted and written again, in one command.
    bool reset()
    {
        zel::TreeAndLeafReadModel::PathVector top;
        model->getChildObjectPaths(zel::KSLPath(), top);
        QString text;
        for (const zel::KSLPath& path : top)
            text += QStringLiteral("> delete ") + QString::fromStdString(path.getFullPath()) + QLatin1Char('\n');
        return waitForUpdate([&] { api->engine->sendKSL(text + QString::fromLatin1(c_objects)); });
    }

    int requestCount() { return requestsBeforeSentinel(engine, api->engine, 0).size() + 1; }

    // The KSL commands the engine received after the first `from` requests.
    QStringList commandsSince(int from)
    {
        return commandsBeforeSentinel(engine, api->engine, from);
    }

    bool exists(const QString& path) { return api->engine->doesObjectExist(path); }

    TracedEngine engine;
    std::unique_ptr<EngineInterfaceFixture> api;
    zel::refcnt_ptr<zel::EITreeAndLeafModel> model;
};

// A name is free when no object under the same parent bears it, whatever
// its type: the name dialog asks with the type as it shows it ("Domain").
class SiblingNames : public zel::NameValidatorIF
{
public:
    explicit SiblingNames(const zel::TreeAndLeafReadModel* model) : m_model(model) {}
    bool isValidPath(const zel::KSLPath&) const override { return true; }
    bool isPathAvailable(const zel::KSLPath& path) const override
    {
        asked << QString::fromStdString(path.getFullPath());
        zel::TreeAndLeafReadModel::PathVector siblings;
        m_model->getChildObjectPaths(path.getParentObject(), siblings);
        for (const zel::KSLPath& sibling : siblings) {
            if (sibling.getLastName() == path.getLastName())
                return false;
        }
        return true;
    }

    mutable QStringList asked;

private:
    const zel::TreeAndLeafReadModel* m_model;
};

// Records each rename; sends nothing.
class RecordingRenamer : public ObjectRenamerIF
{
public:
    void rename(const zel::KSLPath& path, const QString& newName) override
    {
        calls << QString::fromStdString(path.getFullPath()) + " -> " + newName;
    }
    QStringList calls;
};

inline std::vector<zel::KSLPath> pathsOf(const QStringList& texts)
{
    std::vector<zel::KSLPath> paths;
    for (const QString& text : texts)
        paths.emplace_back(text.toStdString());
    return paths;
}

#include <zel/EIKSLTreeController.h>
#include <zel/StandardTreeActionFactory.h>

// A factory whose validator and format are the same for every type; it
// records for which types they were asked, and what reached the
// application's insert and edit actions.
class TestFactory : public zel::StandardTreeActionFactory
{
public:
    // Without a controller of its own, a new one over the fixture's engine.
    TestFactory(TreeActionsFixture& fixture, zel::NameValidatorIF* validator, ObjectRenamerIF* renamer = nullptr,
                zel::TreeBranchController* branches = nullptr,
                std::unique_ptr<zel::EIKSLTreeController> controller = nullptr)
        : StandardTreeActionFactory(fixture.model,
                                    controller ? std::move(controller)
                                               : std::make_unique<zel::EIKSLTreeController>(fixture.api->engine),
                                    renamer, branches)
        , m_validator(validator)
    {
    }

    QStringList asked;

protected:
    zel::NameValidatorIF* getNameValidatorForType(const std::string& type) override
    {
        asked << "validator " + QString::fromStdString(type);
        return m_validator;
    }
    std::string getFormatREForType(const std::string& type) override
    {
        asked << "format " + QString::fromStdString(type);
        return "[A-Za-z][A-Za-z0-9 ]*";
    }
    zel::refcnt_ptr<zel::PathContextAction> insertActionImpl(const zel::KSLPath& path, bool a, bool b,
                                                             zel::NameValidatorIF* validator,
                                                             const std::string& formatRE, const std::string& type,
                                                             const std::string& further) override
    {
        asked << QStringLiteral("insert %1 %2 %3 %4 %5 %6 '%7'")
                     .arg(QString::fromStdString(path.getFullPath()))
                     .arg(a)
                     .arg(b)
                     .arg(validator == m_validator)
                     .arg(QString::fromStdString(formatRE), QString::fromStdString(type),
                          QString::fromStdString(further));
        return nullptr;
    }
    zel::refcnt_ptr<zel::PathContextAction> editActionImpl(bool hasPath, const zel::KSLPath& path, bool flag) override
    {
        asked << QStringLiteral("edit %1 %2 %3").arg(hasPath).arg(QString::fromStdString(path.getFullPath())).arg(flag);
        return nullptr;
    }

private:
    zel::NameValidatorIF* m_validator;
};
