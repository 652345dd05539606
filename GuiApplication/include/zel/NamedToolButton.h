#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QToolButton>

#include <string>

namespace zel {

// A tool button that reports its clicks with its own name.
class ZELGUIAPPLICATION_EXPORT NamedToolButton : public QToolButton
{
    Q_OBJECT

public:
    NamedToolButton(const std::string& name, QWidget* parent, const char* objectName);

Q_SIGNALS:
    void clicked(std::string name);

private Q_SLOTS:
    void handleClicked();

private:
    std::string m_name;
};

} // namespace zel
