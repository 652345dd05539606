#pragma once

#include <QMetaType>
#include <QString>

// What a vocabulary pop-up action inserts: the decoded form of an insert
// string, carried as the action's data.
struct InsertData
{
    QString text;
    int offset = 0; // negative: the cursor ends that many characters before the text's end
};

Q_DECLARE_METATYPE(InsertData)
