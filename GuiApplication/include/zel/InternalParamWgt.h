#pragma once

#include <zel/FullParamWgt.h>
#include <zel/ZELGuiApplicationExport.h>

class QLabel;

// A labelled row that only shows a value: it never contributes to the state.
class ZELGUIAPPLICATION_EXPORT InternalParamWgt : public FullParamWgt
{
    Q_OBJECT

public:
    explicit InternalParamWgt(QWidget* parent = nullptr, const char* name = nullptr, QString objectPath = QString());
    ~InternalParamWgt() override;

    QString getValue() const override; // always empty
    void setIndent(int indent);
    void setAlignment(Qt::Alignment alignment);
    QString shownText() const;

protected:
    bool doSetValue(const QString& value) override;

private:
    QLabel* m_label;
};
