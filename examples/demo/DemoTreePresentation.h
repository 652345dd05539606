#pragma once

#include <zel/TreePresentation.h>

#include <QSet>
#include <QString>

// How the demo's object tree shows an object: the icon of its type (from the
// configuration store) and its name, its "Variable Description" (or its type
// and name) as tip, singletons
// in the "nonEdit" state, and the objects the last update changed in the
// "changed" state.
class DemoTreePresentation : public zel::TreePresentation
{
public:
    static const std::string c_changed; // "changed"

    // The objects the tree shows in the "changed" state from now on.
    void setChanged(QSet<QString> paths) { m_changed = std::move(paths); }
    bool isChanged(const QString& path) const { return m_changed.contains(path); }

    std::string formatCode(const zel::KSLPath& path, const zel::TreeAndLeafReadModel* model) override;
    std::string tip(const zel::KSLPath& path, const zel::TreeAndLeafReadModel* model) override;

private:
    QSet<QString> m_changed;
};
