#include "GeneratedModel.h"

#include <algorithm>

namespace zel::engine {

QString GeneratedModel::ksl(int objects)
{
    const int below = std::max(objects, 1) - 1; // besides the case
    const int domains = (below + c_branchWidth) / (c_branchWidth + 1); // each with its boundaries
    const int boundaries = below - domains;
    QString text;
    text.reserve(64 + domains * 32 + boundaries * 64);
    text += QStringLiteral("CASE:Generated\n");
    for (int d = 0; d < domains; ++d) {
        text += QStringLiteral("  DOMAIN:d%1\n").arg(d);
        const int count = boundaries / domains + (d < boundaries % domains ? 1 : 0);
        for (int b = 0; b < count; ++b) {
            text += QStringLiteral("    BOUNDARY:b%1\n      Visibility = %2\n    END\n")
                        .arg(b)
                        .arg(b % 2 == 0 ? QStringLiteral("On") : QStringLiteral("Off"));
        }
        text += QStringLiteral("  END\n");
    }
    text += QStringLiteral("END\n");
    return text;
}

} // namespace zel::engine
