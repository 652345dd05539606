#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

// The help context of a widget: the topic that F1 or a help button opens.
// Inherit it once per class, so a cast from QWidget finds it.
class ZELGUIAPPLICATION_EXPORT HelpLink
{
public:
    explicit HelpLink(const QString& helpId = QString());
    HelpLink(const HelpLink&) = default;
    HelpLink& operator=(const HelpLink&) = default;

    void setHelpId(const QString& helpId);
    virtual QString getHelpId() const;

protected:
    ~HelpLink() = default; // never deleted through a HelpLink pointer

private:
    QString m_helpId;
};
