#pragma once

#include <zel/FullParamWgt.h>

#include <QPointer>

class FloatListEditor;
class FloatValueEditorBase;
class FloatValueEditor;
class PositionedSlider;
class SpinBoxSlider;

// The demo's rows for plain numbers (the library's float rows come later).

// A row around a float editor, whose lines follow the typing, the slider and
// each completed edit.
class DemoEditorRow : public FullParamWgt
{
    Q_OBJECT

public:
    DemoEditorRow(QWidget* parent, const QString& objectPath);

protected:
    void followEdits(FloatValueEditorBase* editor);
};

// A float value with the slider that shows under the editor while it has the focus.
class DemoFloatRow : public DemoEditorRow
{
    Q_OBJECT

public:
    DemoFloatRow(QWidget* parent, const QString& objectPath, float minimum, float maximum);
    ~DemoFloatRow() override;

    QString getValue() const override;
    FloatValueEditor* editor() const { return m_editor; }

protected:
    bool doSetValue(const QString& value) override;

private:
    void liftSlider();

    FloatValueEditor* m_editor;
    // Shown in the row's window, so that it lies over the editor's lower edge
    // without being clipped by the row; the row deletes it.
    QPointer<PositionedSlider> m_slider;
};

// A list of floats, shown with runs of equal values compacted ("3*1.5").
class DemoListRow : public DemoEditorRow
{
    Q_OBJECT

public:
    DemoListRow(QWidget* parent, const QString& objectPath);

    QString getValue() const override; // every run written out
    FloatListEditor* editor() const { return m_editor; }

protected:
    bool doSetValue(const QString& value) override;

private:
    FloatListEditor* m_editor;
};

// An integer in a spin box whose slider button pops up a slider.
class DemoSpinRow : public FullParamWgt
{
    Q_OBJECT

public:
    DemoSpinRow(QWidget* parent, const QString& objectPath, int minimum, int maximum);

    QString getValue() const override;
    SpinBoxSlider* spinBox() const { return m_spin; }

protected:
    bool doSetValue(const QString& value) override;

private:
    SpinBoxSlider* m_spin;
};
