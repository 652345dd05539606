#pragma once

#include <zel/FullParamWgt.h>

#include <QString>

class ColourButton;
class QFrame;
class QPushButton;

// The labelled row of a colour parameter: a swatch that cycles through common
// colours and a button that opens the colour dialog for any other. The value
// is red, green and blue from 0 to 1 joined with ", ". While the row is
// disabled the swatch shows grey; values set meanwhile are kept and shown once
// it is enabled again.
class ZELGUIAPPLICATION_EXPORT ColourParamWgt : public FullParamWgt
{
    Q_OBJECT

public:
    explicit ColourParamWgt(QWidget* parent = nullptr, const char* name = nullptr, QString objectPath = QString());
    ~ColourParamWgt() override;

    QString getValue() const override;

    void goNext();
    void goPrevious();
    QFrame* getEditor() const;
    QPushButton* getExtension() const { return m_extensionButton; }
    void setMaximumHeight(int height); // the extension button one pixel less

public Q_SLOTS:
    virtual void setEnabled(bool enabled);

protected:
    bool doSetValue(const QString& value) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void setColour(const QString& p_rgb);
    void selectFromDialog();

private:
    ColourButton* m_swatch;
    QPushButton* m_extensionButton;
    QString m_value;
};
