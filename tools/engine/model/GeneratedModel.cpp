#include "GeneratedModel.h"

#include "EngineModel.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace zel::engine {

namespace {

// 0 to count - 1 in the order of their decimal texts ("10" before "2"): the
// objects are then made in path order, which the tree's indexes take fastest.
std::vector<int> inTextOrder(int count)
{
    std::vector<int> numbers(std::size_t(std::max(count, 0)));
    std::iota(numbers.begin(), numbers.end(), 0);
    std::sort(numbers.begin(), numbers.end(),
              [](int a, int b) { return QString::number(a) < QString::number(b); });
    return numbers;
}

} // namespace

void GeneratedModel::build(EngineModel& model, int objects)
{
    const int below = std::max(objects, 1) - 1; // besides the case
    const int domains = (below + c_branchWidth) / (c_branchWidth + 1); // each with its boundaries
    const int boundaries = below - domains;
    EngineObject* generated = model.addObject(model.tree().root(), QStringLiteral("CASE"), QStringLiteral("Generated"));
    const QString on = QStringLiteral("On");
    const QString off = QStringLiteral("Off");
    const QString visibility = QStringLiteral("Visibility");
    std::vector<int> order;
    for (const int d : inTextOrder(domains)) {
        EngineObject* domain = model.addObject(generated, QStringLiteral("DOMAIN"), QLatin1Char('d') + QString::number(d));
        const int count = boundaries / domains + (d < boundaries % domains ? 1 : 0);
        if (order.size() != std::size_t(count))
            order = inTextOrder(count);
        for (const int b : order) {
            EngineObject* boundary = model.addObject(domain, QStringLiteral("BOUNDARY"), QLatin1Char('b') + QString::number(b));
            model.setParameter(boundary, visibility, b % 2 == 0 ? on : off);
        }
    }
}

} // namespace zel::engine
