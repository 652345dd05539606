// The stand-in computation engine: serves one library connection on loopback.
#include "EngineModel.h"
#include "EngineOptions.h"
#include "EngineSession.h"
#include "FrameTracer.h"
#include "GeneratedModel.h"
#include "LoopbackListener.h"
#include "ModelFile.h"
#include "Scenario.h"

#include <zel/Socket.h>
#include <zel/ZELProtocol.h>

#include <QCoreApplication>
#include <QFile>

#include <iostream>

using namespace zel::engine;

namespace {

constexpr int usageError = 2;

bool readFile(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::cerr << "engine: cannot read " << path.toStdString() << std::endl;
        return false;
    }
    *text = QString::fromUtf8(file.readAll());
    return true;
}

bool reportErrors(const QString& path, const QStringList& errors)
{
    for (const QString& e : errors)
        std::cerr << "engine: " << path.toStdString() << ": " << e.toStdString() << std::endl;
    return errors.isEmpty();
}

bool loadModel(const QString& path, ModelDefinition* model)
{
    QString text;
    if (path.isEmpty())
        return true;
    if (!readFile(path, &text))
        return false;
    ModelFileParser::Result r = ModelFileParser::parse(text);
    *model = r.model;
    return reportErrors(path, r.errors);
}

bool loadScenario(const QString& path, Scenario* scenario)
{
    QString text;
    if (path.isEmpty())
        return true;
    if (!readFile(path, &text))
        return false;
    ScenarioParser::Result r = ScenarioParser::parse(text);
    *scenario = r.scenario;
    return reportErrors(path, r.errors);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    EngineOptions options;
    QString error;
    if (!EngineOptions::parse(arguments, &options, &error)) {
        std::cerr << "engine: " << error.toStdString() << '\n' << EngineOptions::usage().toStdString();
        return usageError;
    }
    if (!options.takeFilesFromEnvironment(QProcessEnvironment::systemEnvironment(), &error)) {
        std::cerr << "engine: " << error.toStdString() << std::endl;
        return usageError;
    }
    if (options.help) {
        std::cout << EngineOptions::usage().toStdString();
        return 0;
    }
    ModelDefinition definition;
    Scenario scenario;
    if (!loadModel(options.modelFile, &definition) || !loadScenario(options.scenarioFile, &scenario))
        return usageError;
    EngineModel model(definition);
    if (!reportErrors(options.modelFile, model.applyKsl(definition.ksl)))
        return usageError;
    if (options.generatedObjects > 0)
        model.applyKsl(GeneratedModel::ksl(options.generatedObjects));
    model.tree().commit();

    LoopbackListener listener;
    if (!listener.listen(options.port, options.host, &error)) {
        std::cerr << "engine: " << error.toStdString() << std::endl;
        return usageError;
    }
    if (options.announcesPort())
        std::cout << "PORT " << listener.port() << std::endl;

    zel::ZELProtocol protocol(listener.accept());
    FrameTracer tracer;
    if (options.trace)
        protocol.registerTracer(&tracer);
    EngineSession session(model, scenario, protocol);
    session.setRecordFile(options.recordFile);
    return session.run();
}
