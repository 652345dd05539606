// The stand-in computation engine: serves one library connection on loopback.
#include "EngineModel.h"
#include "EngineOptions.h"
#include "EngineSession.h"
#include "FrameTracer.h"
#include "GeneratedModel.h"
#include "LoopbackListener.h"
#include "ModelFile.h"
#include "Scenario.h"

#include <zel/MemoryPages.h>
#include <zel/Socket.h>
#include <zel/ZELProtocol.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

#include <malloc.h>

using namespace zel::engine;

namespace {

// Exit codes of main() itself; the session's own are 0 and 3.
constexpr int usageError = 2;
constexpr int noConnection = 4;

// Room on the heap for a large model, asked of the system at once and kept:
// faulting the memory of hundreds of thousands of objects in page by page
// costs more than making them, most of all on a virtual machine.
void reserveHeap(std::size_t bytes)
{
#if defined(M_TRIM_THRESHOLD) && defined(M_MMAP_THRESHOLD)
    constexpr std::size_t block = std::size_t(16) << 20; // below the size that malloc maps apart
    constexpr std::size_t most = std::size_t(1) << 30;
    // At most 1 GiB is reserved, which also keeps the casts to int further down within range; for
    // less than 16 MiB nothing is done.
    bytes = std::min(bytes, most);
    if (bytes < block)
        return;
    // Raised to 32 MiB so that the 16 MiB blocks come from the heap, whose room can be used again,
    // and not from separate mappings that free() returns to the system.
    mallopt(M_MMAP_THRESHOLD, int(2 * block));
    mallopt(M_TRIM_THRESHOLD, int(bytes + block)); // freed, the room stays
    std::vector<void*> blocks;
    // The blocks are all held until the loop ends, or malloc could hand out the same one again. A
    // request for 40 MiB takes three blocks, 48 MiB, and the trim threshold of 56 MiB keeps them
    // after they are freed.
    for (std::size_t reserved = 0; reserved < bytes; reserved += block) {
        void* memory = std::malloc(block);
        if (!memory)
            break;
        zel::fillInPages(memory, block);
        blocks.push_back(memory);
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        std::free(*it);
#else
    (void)bytes;
#endif
}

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

// True when there was nothing to report, so that callers can return it as their own success.
bool reportErrors(const QString& path, const QStringList& errors)
{
    for (const QString& e : errors)
        std::cerr << "engine: " << path.toStdString() << ": " << e.toStdString() << std::endl;
    return errors.isEmpty();
}

// An empty path is a success that leaves the model as it was. On a parse error the caller still
// gets the parser's model, along with false.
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
    // A large model takes about this much memory, with its answer to the first change request.
    constexpr std::size_t bytesPerGeneratedObject = 1024;
    constexpr std::size_t bytesPerModelByte = 16;
    const std::size_t modelBytes = options.modelFile.isEmpty() ? 0 : std::size_t(QFileInfo(options.modelFile).size());
    // For 100000 generated objects and no model file this is 102400000 bytes, about 98 MiB, which
    // reserveHeap() rounds up to seven blocks. It must come before the model is made, or the
    // objects would fault in their own pages.
    reserveHeap(std::size_t(options.generatedObjects) * bytesPerGeneratedObject + modelBytes * bytesPerModelByte);
    EngineModel model(definition);
    if (!reportErrors(options.modelFile, model.applyKsl(definition.ksl)))
        return usageError;
    if (options.generatedObjects > 0)
        GeneratedModel::build(model, options.generatedObjects);
    // writeStateFile() needs a tree without an open change set. The file is written before the
    // port opens, so a client that connects finds it there.
    model.tree().commit();
    if (!options.stateFile.isEmpty() && !EngineSession::writeStateFile(options.stateFile, model.tree())) {
        std::cerr << "engine: cannot write the state file " << options.stateFile.toStdString() << std::endl;
        return usageError;
    }

    LoopbackListener listener;
    if (!listener.listen(options.port, options.host, &error)) {
        std::cerr << "engine: " << error.toStdString() << std::endl;
        return usageError;
    }
    // Flushed at once, so that a process reading the port through a pipe gets it before accept()
    // starts to wait.
    if (options.announcesPort())
        std::cout << "PORT " << listener.port() << std::endl;

    // A limit of 0 or less waits for ever, so a null connection means that a positive limit ran
    // out.
    std::unique_ptr<zel::Socket> connection = listener.accept(options.acceptLimitSeconds > 0 ? options.acceptLimitSeconds * 1000 : -1);
    if (!connection) {
        std::cerr << "engine: no connection within " << options.acceptLimitSeconds << " s; giving up" << std::endl;
        return noConnection;
    }
    // The protocol takes over the connection. The tracer is registered by address and must live
    // until run() returns.
    zel::ZELProtocol protocol(std::move(connection));
    FrameTracer tracer;
    if (options.trace)
        protocol.registerTracer(&tracer);
    EngineSession session(model, scenario, protocol);
    session.setRecordFile(options.recordFile);
    session.setStateFile(options.stateFile);
    return session.run();
}
