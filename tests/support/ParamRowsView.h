#pragma once

#include <zel/KSLObjectTree.h>
#include <zel/KSLPath.h>
#include <zel/KSLTreeItem.h>
#include <zel/TreeAndLeafReadModel.h>
#include <zel/TreeView.h>

#include <string>

// A tree view that shows each object's Visibility parameter as a row below
// it, added with the object as the demo adds its parameter rows. Give it its
// model after construction: the base would fill the tree before this class's
// addObject is there.
class ParamRowsView : public TreeView
{
public:
    explicit ParamRowsView(QWidget* parent, zel::TreePresentation* presentation = nullptr)
        : TreeView(nullptr, presentation, nullptr, parent)
    {
    }

protected:
    bool addObject(const zel::KSLPath& path, const zel::KSLPath& after, bool hasChildren) override
    {
        if (!TreeView::addObject(path, after, hasChildren))
            return false;
        // One look-up for an object whose row shows a value, as nearly every one does.
        const std::string value = model()->getParameterValue(path, "Visibility");
        if (!value.empty() || model()->hasParameter(path, "Visibility")) {
            zel::KSLTreeItem* row = tree()->addParam(QString::fromStdString(path.getFullPath() + "/Visibility"),
                                                     QString::fromStdString(value));
            if (row)
                row->setSelectable(false); // the selection holds objects only
        }
        return true;
    }
};
