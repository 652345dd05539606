/*
 * Checks what TreePresentation gives a tree for an object: its icon, its caption and the stickers
 * drawn over the icon. initTestCase writes one-colour pictures into a temporary directory, points
 * a store at it and fills the model that the later tests read. Since each picture has a colour of
 * its own, the tests read single pixels back to tell which picture was drawn and where. The
 * sticker rows set the update mode of the same domain again each time, so no row depends on what
 * the one before left.
 */
#include "TestMain.h"

#include <zel/TreePresentation.h>

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "MemoryTreeModel.h"
#include "TestApplication.h"

using zel::KSLPath;
using zel::TreePresentation;

namespace {

const QColor c_iconColour(Qt::red);
const QColor c_suspendColour(Qt::blue);
const QColor c_parentSuspendColour(Qt::green);
const QColor c_normalColour(Qt::yellow);
const int c_stickerSize = 4;

// A store whose pixmap directory holds a red 16 by 16 "domain" icon, for the
// type DOMAIN only, and 4 by 4 stickers in their own colours.
class PictureStore : public TestStore
{
public:
    explicit PictureStore(const QString& dir)
    {
        setPixmapPath(dir);
        // Leads from the object type to the base name of a picture, so DOMAIN ends at domain.png.
        // CASE has no entry, which is why a null icon is expected for /CASE:c1.
        setTypeToIconMap({{QStringLiteral("DOMAIN"), QStringLiteral("domain")}});
    }
};

bool writePicture(const QString& file, const QColor& colour, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image.save(file);
}

QImage pictureOf(const QIcon& icon)
{
    // Asks for the size the icon was written in, so a pixel of the file is a pixel of the result
    // and the tests can name exact coordinates.
    return icon.pixmap(16, 16).toImage();
}

} // namespace

class tst_TreePresentation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void iconFollowsTheType();
    void captions_data();
    void captions();
    void stickers_data();
    void stickers();
    void combinedIconsAreKeptPerIconAndSticker();
    void defaultInstanceIsShared();

private:
    // Declared before the store, so the directory is removed only after the store that points at
    // it is gone.
    QTemporaryDir m_dir;
    std::unique_ptr<PictureStore> m_store;
    MemoryTreeModel m_model;
};

void tst_TreePresentation::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writePicture(m_dir.filePath("domain.png"), c_iconColour, 16));
    QVERIFY(writePicture(m_dir.filePath("sticker-suspend.png"), c_suspendColour, c_stickerSize));
    QVERIFY(writePicture(m_dir.filePath("sticker-parentSuspend.png"), c_parentSuspendColour, c_stickerSize));
    // Does not go through writePicture, because this sticker is an XPM file and is written without
    // an alpha channel.
    QImage normal(c_stickerSize, c_stickerSize, QImage::Format_RGB32);
    normal.fill(c_normalColour);
    QVERIFY(normal.save(m_dir.filePath("normal.xpm"), "XPM"));
    m_store = std::make_unique<PictureStore>(m_dir.path());
    m_model.addAll({"/CASE:c1", "/CASE:c1/DOMAIN:d1"});
}

void tst_TreePresentation::cleanupTestCase()
{
    m_store.reset();
}

void tst_TreePresentation::iconFollowsTheType()
{
    TreePresentation presentation;
    QVERIFY(presentation.icon(KSLPath("/"), &m_model).isNull());
    QVERIFY(presentation.icon(KSLPath("/CASE:c1"), &m_model).isNull()); // no icon for the type
    const QIcon domain = presentation.icon(KSLPath("/CASE:c1/DOMAIN:d1"), &m_model);
    QVERIFY(!domain.isNull());
    QCOMPARE(pictureOf(domain).pixelColor(8, 8), c_iconColour);
}

void tst_TreePresentation::captions_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("nameOnly");
    QTest::addColumn<QString>("caption");

    QTest::newRow("name only") << "/CASE:c1/DOMAIN:d1" << true << "d1";
    QTest::newRow("type and name") << "/CASE:c1/DOMAIN:d1" << false << "DOMAIN: d1";
    // A path component without a name has its type stand in for the name, so the full caption
    // shows it twice.
    QTest::newRow("singleton") << "/UNIT SYSTEM" << false << "UNIT SYSTEM: UNIT SYSTEM";
    QTest::newRow("blanks in the name") << "/CASE:my case" << true << "my case";
}

void tst_TreePresentation::captions()
{
    QFETCH(QString, path);
    QFETCH(bool, nameOnly);
    QFETCH(QString, caption);
    TreePresentation presentation;
    const KSLPath object(path.toStdString());
    QCOMPARE(QString::fromStdString(presentation.renderObjName(object, nameOnly, &m_model)), caption);
}

void tst_TreePresentation::stickers_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("corner"); // the lower-left pixel afterwards

    QTest::newRow("suspended") << "Suspended" << true << "Suspended" << c_suspendColour;
    QTest::newRow("parent suspended") << "Parent Suspended" << true << "Parent suspended" << c_parentSuspendColour;
    // The mode is compared with its case: "suspended" gives no sticker, so both the text and the
    // corner pixel stay as they were.
    QTest::newRow("lower case is no mode") << "suspended" << false << "before" << c_iconColour;
    QTest::newRow("no mode") << "" << false << "before" << c_iconColour;
}

// The sticker covers exactly its own size in the lower-left corner.
void tst_TreePresentation::stickers()
{
    QFETCH(QString, mode);
    QFETCH(bool, added);
    QFETCH(QString, text);
    QFETCH(QColor, corner);

    m_model.setParameter("/CASE:c1/DOMAIN:d1", "Scheduler Update Mode", mode.toStdString());
    TreePresentation presentation;
    const KSLPath domain("/CASE:c1/DOMAIN:d1");
    QIcon icon = presentation.icon(domain, &m_model);
    // A marker text: it must survive when no sticker is added and be replaced when one is.
    std::string stickerText = "before";
    QCOMPARE(presentation.addItemSticker(icon, stickerText, domain, &m_model), added);
    QCOMPARE(QString::fromStdString(stickerText), text);

    const QImage picture = pictureOf(icon);
    QCOMPARE(picture.size(), QSize(16, 16));
    QCOMPARE(picture.pixelColor(0, 15), corner);
    // With a sticker of 4 on an icon of 16 this is pixel (3, 12), the upper-right corner of the
    // sticker, which covers x 0 to 3 and y 12 to 15. The two checks below take (4, 15) and (0,
    // 11), the first pixels outside it to the right and above, where the icon must show through.
    QCOMPARE(picture.pixelColor(c_stickerSize - 1, 16 - c_stickerSize), corner);
    QCOMPARE(picture.pixelColor(c_stickerSize, 15), c_iconColour);
    QCOMPARE(picture.pixelColor(0, 15 - c_stickerSize), c_iconColour);
}

void tst_TreePresentation::combinedIconsAreKeptPerIconAndSticker()
{
    TreePresentation presentation;
    const QIcon domain = presentation.icon(KSLPath("/CASE:c1/DOMAIN:d1"), &m_model);
    QIcon normal = domain;
    std::string text = "unchanged";
    presentation.addNormalSticker(normal, text);
    QCOMPARE(text, std::string("unchanged"));
    QCOMPARE(pictureOf(normal).pixelColor(0, 15), c_normalColour);

    QIcon again = domain;
    presentation.addNormalSticker(again, text);
    QCOMPARE(again.cacheKey(), normal.cacheKey()); // the same icon, not drawn twice

    QPixmap other(c_stickerSize, c_stickerSize);
    other.fill(Qt::black);
    // Same icon but another sticker: a store of combined icons keyed by the icon alone would hand
    // back the yellow one here.
    const QIcon otherSticker = presentation.combineIcons(domain, other);
    QVERIFY(otherSticker.cacheKey() != normal.cacheKey());
    QCOMPARE(pictureOf(otherSticker).pixelColor(0, 15), QColor(Qt::black));
    QCOMPARE(pictureOf(domain).pixelColor(0, 15), c_iconColour); // the source icon is left alone
}

void tst_TreePresentation::defaultInstanceIsShared()
{
    QVERIFY(TreePresentation::defaultInstance());
    // Compares the two pointers, so a new instance for each call would fail.
    QCOMPARE(TreePresentation::defaultInstance(), TreePresentation::defaultInstance());
    const KSLPath domain("/CASE:c1/DOMAIN:d1");
    TreePresentation* presentation = TreePresentation::defaultInstance();
    // From here on the plain defaults are checked: no texts, closed at first, selectable. The
    // model is passed along, but the domain's parameters have no part in these answers.
    QVERIFY(presentation->descriptiveText(domain, &m_model).empty());
    QVERIFY(presentation->formatCode(domain, &m_model).empty());
    QVERIFY(presentation->tip(domain, &m_model).empty());
    QVERIFY(!presentation->openByDefault(domain, &m_model));
    QVERIFY(presentation->isSelectable(domain, &m_model));
}

ZEL_TEST_MAIN(tst_TreePresentation)
#include "tst_TreePresentation.moc"
