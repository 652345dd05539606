#pragma once

#include <zel/ParamWgt.h>
#include <zel/ZELGuiApplicationExport.h>

// The compact row: one editor that carries its own text (a check box, say),
// whose width can be fixed in characters of the row's font.
class ZELGUIAPPLICATION_EXPORT SimpleParamWgt : public ParamWgt
{
    Q_OBJECT

public:
    explicit SimpleParamWgt(QWidget* parent = nullptr, const char* name = nullptr,
                            QString objectPath = QString());
    ~SimpleParamWgt() override;

    void setEditor(QWidget* editor);
    void setLabelWidth(int chars); // the editor's width in characters

protected:
    void changeEvent(QEvent* event) override;
    QWidget* editor() const { return m_editor; }

private:
    void applyEditorWidth();

    int m_labelWidth = 0; // 0: no width set yet, the editor's width is left alone
    QWidget* m_editorHolder;
    QWidget* m_editor = nullptr;
};
