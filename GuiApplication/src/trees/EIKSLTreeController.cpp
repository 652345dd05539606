#include <zel/EIKSLTreeController.h>

#include <zel/EngineInterface.h>
#include <zel/ExpectImpl.h>
#include <zel/ZELAssert.h>

#include <algorithm>

namespace zel {

EIKSLTreeController::EIKSLTreeController(EngineInterface* ei)
    : m_ei(ei)
{
}

EIKSLTreeController::~EIKSLTreeController() = default;

void EIKSLTreeController::deleteObjects(const std::vector<KSLPath>& paths)
{
    if (paths.empty())
        ExpectImpl::expectFail("! p_list.empty()", __FILE__, __LINE__);
    // The paths are sorted by reference: copying large lists of paths costs more than ordering them.
    std::vector<const KSLPath*> sorted;
    sorted.reserve(paths.size());
    for (const KSLPath& path : paths)
        sorted.push_back(&path);
    std::stable_sort(sorted.begin(), sorted.end(), [](const KSLPath* a, const KSLPath* b) { return *a < *b; });
    // Sorting puts every object directly before its descendants, so comparing
    // each path with the last one kept finds them all. Equal paths stay.
    std::vector<const KSLPath*> items;
    items.reserve(sorted.size());
    for (const KSLPath* path : sorted) {
        if (items.empty() || !path->isParent(*items.back()))
            items.push_back(path);
    }
    // A bare ">delete " is a malformed request: never send one.
    if (items.empty()) {
        ExpectImpl::expectFail("! items.empty()", __FILE__, __LINE__);
        return;
    }

    std::string text = ">delete ";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += items[i]->getFullPath();
    }
    send(text);
}

void EIKSLTreeController::copyObject(const KSLPath& source, const KSLPath& target)
{
    send(">copy from=" + source.getFullPath() + ", to=" + target.getFullPath());
}

void EIKSLTreeController::send(const std::string& text)
{
    ZEL_ASSERT(m_ei);
    m_ei->sendKSL(QString::fromStdString(text));
}

} // namespace zel
