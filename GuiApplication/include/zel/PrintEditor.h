#pragma once

#include <zel/KSLObjectEditor.h>
#include <zel/ZELGuiApplicationExport.h>

// The hardcopy editor: the "HARDCOPY" object, applied with ">print".
class ZELGUIAPPLICATION_EXPORT PrintEditor : public KSLObjectEditor
{
    Q_OBJECT

public:
    explicit PrintEditor(QWidget* parent = nullptr, const char* name = nullptr);
    ~PrintEditor() override;
};
