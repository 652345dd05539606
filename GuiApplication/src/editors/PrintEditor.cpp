/*
 * Edits the settings of a hardcopy: file name, format and the options that format supports. File
 * extension and format are kept in step both ways: updateHardcopyFormat derives the format from a
 * typed name, and updateFormatSelection puts the chosen format's extension on the name. The same
 * format choice, together with the screen capture and screen size switches, decides which option
 * widgets are enabled. After each updatedKSL signal setCurrentFormat brings the widgets back in
 * line with the current values.
 */
#include <zel/PrintEditor.h>

#include "core/HardcopyDefaults.h"

#include <zel/ComboParamWgt.h>
#include <zel/FileChecker.h>
#include <zel/FileParamWgt.h>
#include <zel/FilePathFunctions.h>
#include <zel/FloatParamWgt.h>
#include <zel/HorizontalParamWgtGroup.h>
#include <zel/IntParamWgt.h>
#include <zel/ParamPanel.h>
#include <zel/ParamWgtGroup.h>
#include <zel/QUserMsg.h>
#include <zel/SimpleLogicalParamWgt.h>
#include <zel/StringConversions.h>
#include <zel/ZELFile.h>

#include <QLabel>

#include <array>

namespace {

// The formats in the order of the format combo.
const std::array<const char*, 8> c_extensions = {"png", "plv", "jpg", "bmp", "ppm", "ps", "eps", "wrl"};
// VRML is the one format whose keyword differs from its file extension "wrl"; keywordOf and
// extensionOf translate between them and pass other values through.
const QString c_vrmlKeyword = QStringLiteral("vrml");

// The match is exact, letter case included, and an empty extension is not a format.
bool isFormatExtension(const QString& extension)
{
    for (const char* known : c_extensions)
        if (extension == QLatin1String(known))
            return true;
    return false;
}

QString keywordOf(const QString& extension)
{
    return extension == QLatin1String("wrl") ? c_vrmlKeyword : extension;
}

QString extensionOf(const QString& keyword)
{
    return keyword == c_vrmlKeyword ? QStringLiteral("wrl") : keyword;
}

// Any value other than "Off" counts as switched on, an empty one included.
bool isOff(const SimpleLogicalParamWgt* flag)
{
    return flag->getValue() == QLatin1String("Off");
}

} // namespace

PrintEditor::PrintEditor(QWidget* parent, const char* name)
    : KSLObjectEditor(parent, name, QString(), false, QStringLiteral(">print"), false, true)
{
    setType(QStringLiteral("HARDCOPY"));
    setName(QStringLiteral("HARDCOPY"));

    auto* panel = new ParamPanel(this, name, QString(), false);
    panel->setHelpId(QStringLiteral("Hardcopy Editor:Options"));
    addPanel(panel, zel::QUserMsg("Options"), true);

    m_fileName = new FileParamWgt(QStringLiteral("Print File"), QString(), panel, "Hardcopy Filename", QString());
    m_fileName->setLabel(zel::QUserMsg("File"));
    panel->addParamWgt(m_fileName, true);

    auto* group = new ParamWgtGroup(false, panel, "Formatting Parameters", QString());
    group->setTitle(QString());
    panel->addParamWgt(group, true);

    // Keyed by keyword and read in both directions: the combo is filled from keyword to
    // description, and updateFormatSelection looks up the keyword of a description. The
    // descriptions must therefore stay distinct.
    m_formatDescriptions.insert(QStringLiteral("png"), zel::QUserMsg("PNG"));
    m_formatDescriptions.insert(QStringLiteral("plv"), zel::QUserMsg("Pellar-Viewer State (3D)"));
    m_formatDescriptions.insert(QStringLiteral("jpg"), zel::QUserMsg("JPEG"));
    m_formatDescriptions.insert(QStringLiteral("bmp"), zel::QUserMsg("Windows Bitmap"));
    m_formatDescriptions.insert(QStringLiteral("ppm"), zel::QUserMsg("PPM"));
    // The "*" in this and the next description refers to m_formatNote, which is shown for these
    // two formats.
    m_formatDescriptions.insert(QStringLiteral("ps"), zel::QUserMsg("PostScript *"));
    m_formatDescriptions.insert(QStringLiteral("eps"), zel::QUserMsg("Encapsulated PS *"));
    m_formatDescriptions.insert(c_vrmlKeyword, zel::QUserMsg("VRML (3D)"));

    m_format = new ComboParamWgt(false, group, "Hardcopy Format", QString());
    m_format->setLabel(zel::QUserMsg("Format"));
    QList<std::pair<QString, QString>> formats;
    // Each pair holds the shown description first and the keyword second. A new extension also
    // needs a description above, or its entry would have an empty text.
    for (const char* extension : c_extensions) {
        const QString keyword = keywordOf(QLatin1String(extension));
        formats.append({m_formatDescriptions.value(keyword), keyword});
    }
    m_format->setValuePairList(formats);
    group->addParamWgt(m_format, true);

    const auto addSwitch = [group](const char* parameter, const char* label) {
        auto* flag = new SimpleLogicalParamWgt(group, parameter, QString());
        flag->setLabel(zel::QUserMsg(label));
        group->addParamWgt(flag, true);
        return flag;
    };
    m_screenCapture = addSwitch("Screen Capture", "Use Screen Capture");
    m_whiteBackground = addSwitch("White Background", "White Background");
    m_smoothing = addSwitch("Antialiasing", "Enhanced Output (Smooth Edges)");
    m_useScreenSize = addSwitch("Use Screen Size", "Use Screen Size");

    // Width and height share one group widget, so enabling or disabling m_imageSize switches both
    // fields at once.
    m_imageSize = new HorizontalParamWgtGroup(group, "Image Size");
    const auto addSize = [this](const char* parameter, const char* label) {
        auto* size = new IntParamWgt(false, m_imageSize, parameter, QString(), false);
        size->setLabel(zel::QUserMsg(label));
        size->setLabelWidth(3);
        size->setRange(10, 10000);
        m_imageSize->addParamWgt(size, true);
    };
    addSize("Image Width", "Width");
    addSize("Image Height", "Height");
    group->addParamWgt(m_imageSize, true);
    group->addSpacing(5);

    m_scale = new IntParamWgt(false, group, "Image Scale", QString(), false);
    m_scale->setLabel(zel::QUserMsg("Scale (%)"));
    m_scale->setRange(1, 100000);
    group->addParamWgt(m_scale, true);

    m_imageQuality = new IntParamWgt(false, group, "JPEG Image Quality", QString(), true);
    m_imageQuality->setLabel(zel::QUserMsg("Image Quality"));
    m_imageQuality->setRange(1, 100);
    group->addParamWgt(m_imageQuality, true);

    m_tolerance = new FloatParamWgt(false, group, "Hardcopy Tolerance", QString(), false, false, false, QString(),
                                    false, false, nullptr);
    m_tolerance->setLabel(zel::QUserMsg("Tolerance"));
    m_tolerance->setRange(0.0F, 1.0F, QString());
    group->addParamWgt(m_tolerance, true);

    m_formatNote = new QLabel(
        zel::QUserMsg("<i>* Limitations in PS and EPS output mean that scenes with<br/>features like transparency, "
                      "legends, textures, and text<br/>will be output as a bitmap, not a vector image. PNG is<br/>"
                      "then recommended as a more efficient alternative.</i>"),
        group);
    m_formatNote->setObjectName(QStringLiteral("formatNote"));
    m_formatNote->setTextFormat(Qt::RichText);
    group->addWidgetToLayout(m_formatNote);
    m_formatNote->hide();

    // Connected last, so values set while the widgets are built do not run these slots.
    connect(m_fileName, &FileParamWgt::returnPressed, this, &PrintEditor::updateHardcopyFormat);
    connect(m_format, qOverload<const QString&>(&ParamWgt::valueChanged), this, &PrintEditor::updateFormatSelection);
    connect(m_screenCapture, &SimpleLogicalParamWgt::valueChanged, this, &PrintEditor::setScreenCapture);
    connect(m_useScreenSize, &SimpleLogicalParamWgt::valueChanged, this, &PrintEditor::setScreenSize);
    connect(this, &KSLObjectEditor::updatedKSL, this, &PrintEditor::setCurrentFormat);
}

PrintEditor::~PrintEditor() = default;

// Checks that the chosen file can be written, with this editor as the parent for the check.
bool PrintEditor::isReadyToApply()
{
    return FileChecker::isGoodForWriting(m_fileName->getActualValue(), zel::QUserMsg("Print file"), this);
}

void PrintEditor::updateFormatSelection(const QString& p_format)
{
    // Start with everything disabled, so settings of the previous format cannot stay enabled. For
    // "plv" and "wrl" nothing is enabled again below.
    for (QWidget* setting : std::initializer_list<QWidget*>{m_screenCapture, m_whiteBackground, m_smoothing,
                                                            m_useScreenSize, m_imageSize, m_scale, m_imageQuality,
                                                            m_tolerance})
        setting->setEnabled(false);
    m_formatNote->hide();

    // Takes a description or a keyword: "VRML (3D)" is found and gives "vrml", while a keyword
    // such as "png" is no description and comes back as the fallback. setCurrentFormat relies on
    // this when it passes the combo's value.
    const QString keyword = m_formatDescriptions.key(p_format, p_format);
    const QString extension = extensionOf(keyword);
    // Quality is separate from the raster settings below, because JPEG needs both.
    if (extension == QLatin1String("jpg"))
        m_imageQuality->setEnabled(true);
    if (extension == QLatin1String("ps") || extension == QLatin1String("eps")) {
        m_whiteBackground->setEnabled(true);
        m_tolerance->setEnabled(true);
        m_formatNote->show();
    } else if (extension == QLatin1String("bmp") || extension == QLatin1String("jpg") ||
               extension == QLatin1String("png") || extension == QLatin1String("ppm")) {
        enableRasterSettings();
    }

    // The field may hold " " or blanks: only a trimmed empty name gets the default.
    if (m_fileName->isValueEmpty(true))
        m_fileName->setValue(zel::HardcopyDefaults::defaultBaseName() + QLatin1Char('.') + extension);
    setFileExtension(extension);
}

// Screen capture overrides the other raster settings. Without it, the screen size switch chooses
// between explicit width and height (off) and a scale in percent (on), so those two are not
// enabled together.
void PrintEditor::enableRasterSettings()
{
    const bool capture = !isOff(m_screenCapture);
    const bool screenSize = !isOff(m_useScreenSize);
    m_screenCapture->setEnabled(true);
    m_whiteBackground->setEnabled(!capture);
    m_smoothing->setEnabled(!capture);
    m_useScreenSize->setEnabled(!capture);
    m_tolerance->setEnabled(!capture);
    m_imageSize->setEnabled(!capture && !screenSize);
    m_scale->setEnabled(!capture && screenSize);
}

void PrintEditor::setCurrentFormat()
{
    // Must come first: it may fill in a default name and correct the extension, and the file name
    // part is taken from that result below.
    updateFormatSelection(m_format->getValue());
    const QString saveDir = zel::HardcopyDefaults::saveFileDefaultDir(m_fileName->getFileType());
    // With no default directory the name keeps the directory it has.
    if (saveDir.isEmpty())
        return;
    // The directory is replaced and the file name kept: "/tmp/a.png" with the directory "/data"
    // becomes "/data/a.png" before getFilePath is applied.
    const QString fileName = zel::fileNamePart(zel::MakeStdString(m_fileName->getActualValue()));
    const std::string path = zel::MakeStdString(QDir(saveDir).absolutePath() + QLatin1Char('/') + fileName);
    m_fileName->setValue(zel::MakeQString(zel::ZELFile::getFilePath(path)));
}

void PrintEditor::setFileExtension(const QString& p_extension)
{
    const QString name = m_fileName->getActualValue();
    if (name.isEmpty())
        return;
    const std::string path = zel::MakeStdString(name);
    const QString last = zel::fileExtension(path);
    // Leaving a matching name alone avoids setting the field again and keeps a relative name as it
    // was typed.
    if (last == p_extension)
        return;
    QString renamed;
    // A known format extension is replaced, any other ending is treated as part of the name. For
    // "png", "/d/plot.jpg" is cut to 8 - 3 - 1 = 4 characters and gives "/d/plot.png", while
    // "run.v2" gives "run.v2.png". The replacing branch also makes the path absolute.
    if (isFormatExtension(last)) {
        const QString file = zel::fileNamePart(path);
        renamed = zel::absoluteDirPath(path) + QLatin1Char('/') + file.left(file.size() - last.size() - 1) +
                  QLatin1Char('.') + p_extension;
    } else {
        renamed = name + QLatin1Char('.') + p_extension;
    }
    m_fileName->setValue(renamed);
}

void PrintEditor::updateHardcopyFormat()
{
    const QString name = m_fileName->getActualValue();
    // A blank name says nothing about the format; updateFormatSelection fills in the default name
    // later.
    if (name.trimmed().isEmpty())
        return;
    const QString last = zel::fileExtension(zel::MakeStdString(name));
    // A known extension decides the format, so "scene.wrl" selects "vrml". Otherwise the format
    // stays and setCurrentFormat appends its extension to the name.
    if (isFormatExtension(last))
        m_format->setValue(keywordOf(last));
    else
        setCurrentFormat();
}

void PrintEditor::setScreenCapture(bool on)
{
    m_whiteBackground->setEnabled(!on);
    m_smoothing->setEnabled(!on);
    m_useScreenSize->setEnabled(!on);
    // Even while disabled, the screen size switch keeps its value, so turning capture off brings
    // back the matching one of size and scale.
    const bool screenSize = !isOff(m_useScreenSize);
    m_imageSize->setEnabled(!on && !screenSize);
    m_scale->setEnabled(!on && screenSize);
    // Capture has no influence on the quality field; it depends on the format alone.
    m_imageQuality->setEnabled(m_format->getValue() == QLatin1String("jpg"));
    m_tolerance->setEnabled(!on);
}

void PrintEditor::setScreenSize(bool on)
{
    m_imageSize->setEnabled(!on);
    m_scale->setEnabled(on);
}
