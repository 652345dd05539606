#pragma once

#include <zel/KSLObjectEditor.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QMap>
#include <QPointer>
#include <QString>

class ComboParamWgt;
class FileParamWgt;
class FloatParamWgt;
class HorizontalParamWgtGroup;
class IntParamWgt;
class QLabel;
class SimpleLogicalParamWgt;

// The hardcopy editor: the "HARDCOPY" object, applied with ">print", on which
// the engine writes a picture of its viewer. It keeps the form consistent:
// each format enables only the settings that apply to it, the file name
// follows the format's extension, a typed extension chooses the format, and
// the file name is tested for writing before the picture is saved.
class ZELGUIAPPLICATION_EXPORT PrintEditor : public KSLObjectEditor
{
    Q_OBJECT

public:
    explicit PrintEditor(QWidget* parent = nullptr, const char* name = nullptr);
    ~PrintEditor() override;

    bool isReadyToApply() override;

private Q_SLOTS:
    void updateFormatSelection(const QString& p_format); // a keyword or a description
    void setCurrentFormat();
    void setFileExtension(const QString& p_extension);
    void updateHardcopyFormat(); // Enter in the file name
    void setScreenCapture(bool on);
    void setScreenSize(bool on);

private:
    void enableRasterSettings();

    QMap<QString, QString> m_formatDescriptions; // keyword -> description
    QPointer<FileParamWgt> m_fileName;
    QPointer<ComboParamWgt> m_format;
    QPointer<IntParamWgt> m_imageQuality;
    QPointer<FloatParamWgt> m_tolerance;
    QPointer<SimpleLogicalParamWgt> m_whiteBackground;
    QPointer<SimpleLogicalParamWgt> m_smoothing;
    HorizontalParamWgtGroup* m_imageSize = nullptr;
    SimpleLogicalParamWgt* m_useScreenSize = nullptr;
    QPointer<IntParamWgt> m_scale;
    QPointer<SimpleLogicalParamWgt> m_screenCapture;
    QPointer<QLabel> m_formatNote;
};
