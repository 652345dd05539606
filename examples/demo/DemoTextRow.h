#pragma once

#include <zel/FullParamWgt.h>

class QLineEdit;

// The demo's own plain text row (the library's text widgets come later): a
// labelled line edit whose typing re-emits the row's state line.
class DemoTextRow : public FullParamWgt
{
    Q_OBJECT

public:
    DemoTextRow(QWidget* parent, const QString& name, const QString& objectPath);

    QString getValue() const override;
    QLineEdit* edit() const { return m_edit; }

protected:
    bool doSetValue(const QString& value) override;

private:
    QLineEdit* m_edit;
};
