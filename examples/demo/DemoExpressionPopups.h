#pragma once

#include <zel/ExpressionPopupsBase.h>

// The demo's vocabulary menus, filled from the registered vocabulary source
// each time one opens.
class DemoExpressionPopups : public ExpressionPopupsBase
{
    Q_OBJECT

public:
    explicit DemoExpressionPopups(QWidget* parent);

    void populateMenu(EPMenuType type) override;
    void getAvailableMenusImpl(std::vector<EPMenuType>& types) override;
};
