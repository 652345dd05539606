#pragma once

#include <zel/ListParamWgt.h>

// A list row over the objects of an engine category: every object a row, those
// the value names selected. New creates an object of the category's first
// type, Edit shows the selected object in the tree (and so its editor), Delete
// deletes the selected objects; the engine's update then refreshes the rows.
class DemoObjectListRow : public ListParamWgt
{
    Q_OBJECT

public:
    DemoObjectListRow(QWidget* parent, const QString& objectPath, const QString& category);

protected:
    bool doSetValue(const QString& value) override;

private:
    QString pathOf(const QString& name) const; // the first object of the category with that name
    void createObject();
    void editObject();
    void deleteObjects();

    QString m_category;
};
