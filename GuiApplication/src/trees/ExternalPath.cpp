/*
 * Translates one internal path to its external form through the view's model, reporting a failed
 * expectation unless exactly one path results.
 */
#include "trees/ExternalPath.h"

#include <zel/ExpectImpl.h>
#include <zel/TreeAndLeafReadModel.h>
#include <zel/TreeView.h>

#include <iterator>
#include <vector>

namespace zel {

KSLPath externalPathOf(const ::TreeView* view, const KSLPath& path)
{
    std::vector<KSLPath> vext;
    const refcnt_ptr<const TreeAndLeafReadModel> model = view ? view->model() : nullptr;
    if (model) {
        const std::vector<KSLPath> internal{path};
        model->intToExtObjectPaths(internal.begin(), internal.end(), std::back_inserter(vext));
    }
    if (vext.size() != 1)
        ExpectImpl::expectFail("vext.size() == 1", __FILE__, __LINE__);
    // No view, model or result gives a default-constructed path; several results give the first.
    return vext.empty() ? KSLPath() : vext.front();
}

} // namespace zel
