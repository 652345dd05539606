// The stand-in engine's KSL: a command text applied to a model with a type
// catalogue, then the engine's update text read by the library's object cache.
// The same text is also evaluated as an expression, as the engine's expression
// query does.
#include "FuzzCheck.h"

#include "EngineModel.h"
#include "ExpressionEvaluator.h"
#include "KslCommandParser.h"
#include "ModelFile.h"
#include "UpdateTextWriter.h"

#include <zel/KSLCache.h>

#include <cmath>

using namespace zel::engine;

namespace {

const ModelDefinition& definition()
{
    static const ModelDefinition model =
        ModelFileParser::parse(QStringLiteral("[CATEGORIES]\nvariable;VARIABLE,VECTOR\n"
                                              "[TYPE VECTOR]\nLength=NX;1\nId=SI;0\n"))
            .model;
    return model;
}

// Every object the tree indexes is reachable from the root under its own path.
void checkTree(const EngineTree& tree)
{
    for (const auto& [path, object] : tree.objectsByPath()) {
        FUZZ_CHECK(object->path == path);
        if (object == tree.root())
            continue;
        FUZZ_CHECK(object->parent && object->parent->children.count(path) == 1);
        FUZZ_CHECK(object->parent == tree.root() || tree.find(object->parent->path) == object->parent);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = fuzzText(data, size);

    const KslCommandParser::Result parsed = KslCommandParser::parse(text);
    for (const KslStatement& statement : parsed.statements)
        FUZZ_CHECK(statement.line >= 1);

    EngineModel model(definition());
    model.applyKsl(text);
    checkTree(model.tree());
    const int id = model.tree().commit();

    KSLCache cache(KSLCache::TypesByCategory{{"variable", {"VARIABLE", "VECTOR"}}});
    QString error;
    const QString full = UpdateTextWriter::fullState(model.tree());
    FUZZ_CHECK(cache.update(full, &error));
    FUZZ_CHECK(cache.getLastUpdateID() == QString::number(id));

    double value = 0.0;
    QString problem;
    if (ExpressionEvaluator::evaluate(text, &value, &problem))
        FUZZ_CHECK(std::isfinite(value) && problem.isEmpty());
    else
        FUZZ_CHECK(!problem.isEmpty());
    return 0;
}
