#pragma once

#include <zel/ParamWgt.h>
#include <zel/ZELGuiApplicationExport.h>

class FixedWidthBox;
class QBoxLayout;
class QHBoxLayout;
class QLabel;

// The labelled row: a label column of fixed character width, the editor taking
// the spare width, and a 25-pixel extension column on the right (for a picking
// or host-parameter button), so the rows of a panel line up.
class ZELGUIAPPLICATION_EXPORT FullParamWgt : public ParamWgt
{
    Q_OBJECT

public:
    explicit FullParamWgt(QWidget* parent = nullptr, const char* name = nullptr, QString objectPath = QString());
    ~FullParamWgt() override;

    QString getValue() const override; // empty; concrete rows override it

    void setLabel(const QString& text);
    QString label() const;
    void setLabelWidth(int chars); // 0 frees the width
    void setLabelWidget(QWidget* widget); // shown in the label column instead of the label
    void setEditor(QWidget* editor);
    void setExtension(QWidget* widget); // null takes the current one out
    void setExtensionWidth(int width);
    void setExtensionHeight(int height);
    void setExtensionOrientation(bool leftToRight);
    void setEditorWidth(int width);
    // Only the editor (and an extension widget, if any) stays; there is no way back.
    void useMinimalGui();

public Q_SLOTS:
    void setEditorEnabled(bool p_isEnabled);
    void setExtensionEnabled(bool p_isEnabled);

Q_SIGNALS:
    void pickToggled(bool on);

protected:
    bool doSetValue(const QString& value) override; // refuses; concrete rows override it
    void changeEvent(QEvent* event) override;

    // The owning object's path: the parent path, or without one the path of the
    // enclosing KSLObjectEditor (empty outside any editor).
    virtual QString getObjectPath() const;
    QString getParameterPath() const; // the object path with the name appended
    QWidget* extension() const { return m_extension; }
    QWidget* editor() const { return m_editor; }

private Q_SLOTS:
    void extDestroyed();

private:
    void enableParts();

    FixedWidthBox* m_labelBox;
    QLabel* m_label;
    QWidget* m_labelWidget = nullptr;
    QHBoxLayout* m_editorLayout;
    QWidget* m_editor = nullptr;
    QWidget* m_extensionArea;
    QBoxLayout* m_extensionLayout;
    QWidget* m_extension = nullptr;
};
