/*
 * Checks how zel::IconProvider finds an image by name in a directory, caches the icon it makes and
 * maps type names to icon names. init() gives each test a new temporary directory; the test writes
 * images there, builds a provider on that path and compares one pixel of the returned icon. Each
 * image has one flat colour, so a wrong choice of file shows as a wrong colour. Messages are read
 * through CerrCapture, which has to exist before get() is called.
 */
#include "TestMain.h"

#include "CerrCapture.h"

#include <zel/IconProvider.h>

#include <QtTest>

#include <QImage>
#include <QTemporaryDir>

namespace {

// Writes a square image of the given colour and edge length.
void writeImage(const QString& path, Qt::GlobalColor colour, int edge = 16)
{
    QImage image(edge, edge, QImage::Format_ARGB32);
    image.fill(colour);
    // On a failed save the macro marks the test as failed, but it returns from this helper only;
    // the calling test goes on.
    QVERIFY2(image.save(path), qPrintable(path));
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QColor colourOf(const QIcon& icon, QIcon::Mode mode)
{
    // (8, 8) is the middle of the 16x16 pixmap. A null icon gives a null image, whose pixelColor()
    // is an invalid colour, so the comparison fails instead of crashing.
    return icon.pixmap(QSize(16, 16), mode, QIcon::Off).toImage().pixelColor(8, 8);
}

class StaticTypeMap final : public zel::TypeIconMapInitialiser
{
public:
    void initialise(std::map<std::string, std::string>& typeToIcon) const override
    {
        // The key has no colon, though the mapped request in the test is "VARIABLE:".
        typeToIcon["VARIABLE"] = "var";
    }
};

} // namespace

class tst_IconProvider : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void buildsNormalAndActiveImages();
    void takesXpmWhenThereIsNoPng();
    void cachedIconOutlivesItsFiles();
    void missingPrimaryImageIsReportedOnce();
    void emptyNameGivesEmptyIcon();
    void typeNamesWithColonAreMapped();
    void directoryEndingInBackslashGetsNoSlash();
    void readsNonAsciiDirectory();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_IconProvider::init()
{
    // Assigning a new directory destroys the one before, which removes its files, so no test finds
    // the images of another.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_IconProvider::buildsNormalAndActiveImages()
{
    writeImage(m_dir->filePath("stop.png"), Qt::red);
    writeImage(m_dir->filePath("stopA.png"), Qt::green);
    writeImage(m_dir->filePath("stop32x32.png"), Qt::red, 32);

    zel::IconProvider provider(utf8(m_dir->path()));
    const QIcon icon = provider.get("stop");
    QVERIFY(!icon.isNull());
    QCOMPARE(colourOf(icon, QIcon::Normal), QColor(Qt::red));
    QCOMPARE(colourOf(icon, QIcon::Active), QColor(Qt::green));
    // The other two images are 16x16, so this size can come only from stop32x32.png.
    QVERIFY(icon.availableSizes(QIcon::Normal).contains(QSize(32, 32)));
}

void tst_IconProvider::takesXpmWhenThereIsNoPng()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(m_dir->filePath("open.xpm"), "XPM"));

    zel::IconProvider provider(utf8(m_dir->path()));
    QCOMPARE(colourOf(provider.get("open"), QIcon::Normal), QColor(Qt::blue));
}

void tst_IconProvider::cachedIconOutlivesItsFiles()
{
    writeImage(m_dir->filePath("stop.png"), Qt::red);
    zel::IconProvider provider(utf8(m_dir->path()));
    const QIcon first = provider.get("stop");
    // With the file gone, the second get() can succeed only from the cache.
    QVERIFY(QFile::remove(m_dir->filePath("stop.png")));

    CerrCapture errors;
    const QIcon second = provider.get("stop");
    // Copies of one QIcon share their cache key, while an icon built anew from the same image
    // would have another key.
    QCOMPARE(second.cacheKey(), first.cacheKey());
    QCOMPARE(errors.text(), std::string());
}

void tst_IconProvider::missingPrimaryImageIsReportedOnce()
{
    zel::IconProvider provider(utf8(m_dir->path()));
    QIcon first;
    {
        // The inner scope ends this capture before the second one starts, so the second holds only
        // what the second get() writes.
        CerrCapture errors;
        first = provider.get("nothing");
        const std::string expected = "No primary pixmap exists for nothing in " + utf8(m_dir->path());
        QVERIFY2(errors.text().find(expected) != std::string::npos, errors.text().c_str());
        QVERIFY(errors.text().find("GuiApplication/src/IconProvider(157)") != std::string::npos);
    }
    QVERIFY(first.isNull());

    writeImage(m_dir->filePath("nothing.png"), Qt::red); // too late: the empty icon is cached
    CerrCapture errors;
    const QIcon second = provider.get("nothing");
    QCOMPARE(errors.text(), std::string());
    QCOMPARE(second.cacheKey(), first.cacheKey());
}

void tst_IconProvider::emptyNameGivesEmptyIcon()
{
    zel::IconProvider provider(utf8(m_dir->path()));
    CerrCapture errors;
    QVERIFY(provider.get("").isNull());
    // An empty name is no error: unlike a missing image, it gives a null icon without a message.
    QCOMPARE(errors.text(), std::string());
}

void tst_IconProvider::typeNamesWithColonAreMapped()
{
    writeImage(m_dir->filePath("var.png"), Qt::red);
    writeImage(m_dir->filePath("VARIABLE.png"), Qt::blue);
    writeImage(m_dir->filePath("CURVE.png"), Qt::green);
    const StaticTypeMap map;
    zel::IconProvider provider(utf8(m_dir->path()), &map);

    // "VARIABLE:" is mapped to "var" and gives the red var.png; "VARIABLE" without the colon is
    // not looked up in the map and gives the blue VARIABLE.png.
    QCOMPARE(colourOf(provider.get("VARIABLE:"), QIcon::Normal), QColor(Qt::red));
    QCOMPARE(colourOf(provider.get("VARIABLE"), QIcon::Normal), QColor(Qt::blue));
    QCOMPARE(colourOf(provider.get("CURVE:"), QIcon::Normal), QColor(Qt::green)); // unmapped: colon cut

    zel::IconProvider withoutMap(utf8(m_dir->path()));
    CerrCapture errors;
    QVERIFY(withoutMap.get("CURVE:").isNull()); // the colon is kept without a map
    QVERIFY(errors.text().find("No primary pixmap exists for CURVE:") != std::string::npos);
}

void tst_IconProvider::directoryEndingInBackslashGetsNoSlash()
{
    // On this platform a backslash is part of a file name, so the name shows the joint.
    writeImage(m_dir->filePath("set\\stop.png"), Qt::red);
    // The directory ends in "set\" and the name is "stop", so joining them directly gives the file
    // "set\stop.png". An added slash would look for stop.png in a folder "set\", which does not
    // exist.
    zel::IconProvider provider(utf8(m_dir->filePath("set\\")));
    QCOMPARE(colourOf(provider.get("stop"), QIcon::Normal), QColor(Qt::red));
}

void tst_IconProvider::readsNonAsciiDirectory()
{
    const QString directory = m_dir->filePath(QString::fromUtf8("Sym\xc3\xb6ole \xe2\x9c\x93"));
    QVERIFY(QDir().mkpath(directory));
    writeImage(directory + "/stop.png", Qt::red);

    // The path goes in as UTF-8 bytes, so the provider has to decode its directory argument as
    // UTF-8 to find the image.
    zel::IconProvider provider(utf8(directory));
    QCOMPARE(colourOf(provider.get("stop"), QIcon::Normal), QColor(Qt::red));
}

ZEL_TEST_MAIN(tst_IconProvider)
#include "tst_IconProvider.moc"
