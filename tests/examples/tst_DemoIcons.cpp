#include "TestMain.h"

// Every image that the library and the demo ask the image store for is in the
// demo's icon folder. The names are gathered from the sources, so a new
// request without its image fails here.
#include "DemoConfigStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {

const QString c_iconDir = QStringLiteral(ZEL_DEMO_DATA_DIR "/icons");

// The store's own splash picture, which the demo replaces with its own.
const QString c_defaultSplash = QStringLiteral("qx_splash.png");

// Literals that look like image names but are not asked of the store, each
// with the one file that holds it.
const std::pair<const char*, const char*> c_notStoreImages[] = {
    {"examples/demo/DemoChartPage.cpp", "chart.png"}, // the file name a chart export proposes
};

struct Requests
{
    QStringList names; // image names, with or without an extension
    QStringList types; // object types whose icons come from the store's type map
};

// The image-store requests in one source text:
// - every literal that is an image file name (the tables of actions and
//   buttons hold them, as well as the store's calls);
// - every literal passed straight to a store call, extensions or not;
// - the icon names of a table row such as {"csvfile", {"CSV"}}, in a source
//   that asks the store for a table entry's icon;
// - the types of a type-to-icon map, whose icons the store names itself.
Requests gatherRequests(const QString& text)
{
    static const QRegularExpression fileName(QStringLiteral("\"([A-Za-z0-9_-]+\\.(?:xpm|png))\""));
    static const QRegularExpression storeCall(
        QStringLiteral("\\b(?:icon|pixmap|getIcon|getPixmap)\\(\\s*(?:QStringLiteral|QLatin1String|QString::"
                       "fromLatin1)?\\(?\\s*\"([^\"]+)\""));
    static const QRegularExpression tableRow(QStringLiteral("\\{\\s*\"([A-Za-z0-9_-]+)\",\\s*\\{"));
    static const QRegularExpression tableIconCall(
        QStringLiteral("\\b(?:icon|pixmap)\\((?:QString::fromLatin1\\()?\\w+\\.icon\\b"));
    static const QRegularExpression typeEntry(QStringLiteral("\\{QStringLiteral\\(\"([^\"]+)\"\\),\\s*\\w+\\}"));

    Requests requests;
    for (const QRegularExpression* pattern : {&fileName, &storeCall, &tableRow}) {
        if (pattern == &tableRow && !text.contains(tableIconCall))
            continue;
        for (auto match = pattern->globalMatch(text); match.hasNext();) {
            const QString name = match.next().captured(1);
            if (!requests.names.contains(name))
                requests.names << name;
        }
    }
    const int typeMap = text.indexOf(QLatin1String("setTypeToIconMap("));
    if (typeMap >= 0) {
        for (auto match = typeEntry.globalMatch(text, typeMap); match.hasNext();)
            requests.types << match.next().captured(1);
    }
    return requests;
}

// The names that find no image in the folder: a name with an extension must be
// that very file (the store loads pictures by their file name); one without
// may be a PNG or an XPM picture, as icons are.
QStringList missingImages(const QStringList& names, const QString& dir)
{
    QStringList missing;
    for (const QString& name : names) {
        const bool withExtension = name.endsWith(QLatin1String(".xpm")) || name.endsWith(QLatin1String(".png"));
        const QStringList candidates = withExtension ? QStringList{name}
                                                     : QStringList{name + QLatin1String(".png"),
                                                                   name + QLatin1String(".xpm")};
        const bool found = std::any_of(candidates.begin(), candidates.end(), [&](const QString& file) {
            return !QImage(dir + QLatin1Char('/') + file).isNull();
        });
        if (!found)
            missing << name;
    }
    return missing;
}

QString relativeSourcePath(const QString& path)
{
    return QDir(QStringLiteral(ZEL_SOURCE_DIR)).relativeFilePath(path);
}

// The requests of every source file of the library and the demo, by name, with
// the exceptions taken out.
QMap<QString, QString> gatherFromSources(QStringList& types)
{
    QMap<QString, QString> whereAsked;
    for (const char* folder : {"GuiApplication/src", "GuiApplication/include", "examples/demo"}) {
        QDirIterator files(QStringLiteral(ZEL_SOURCE_DIR "/") + QLatin1String(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString source = relativeSourcePath(path);
            const Requests requests = gatherRequests(QString::fromUtf8(file.readAll()));
            for (const QString& name : requests.names) {
                const bool excepted = std::any_of(std::begin(c_notStoreImages), std::end(c_notStoreImages),
                                                  [&](const auto& entry) {
                                                      return source == QLatin1String(entry.first)
                                                             && name == QLatin1String(entry.second);
                                                  });
                if (!excepted && name != c_defaultSplash)
                    whereAsked.insert(name, source);
            }
            types << requests.types;
        }
    }
    return whereAsked;
}

} // namespace

class tst_DemoIcons : public QObject
{
    Q_OBJECT

private slots:
    void gatheringFindsEveryKindOfRequest();
    void everyRequestedImageIsInTheDemo();
};

// The gathering on a made-up source: a new name in any of the forms the
// library uses is found, and reported missing while it has no image.
void tst_DemoIcons::gatheringFindsEveryKindOfRequest()
{
    const QString source = QStringLiteral(R"(
        button->setIcon(zel::StoreImages::icon(QStringLiteral("brand-new.xpm")));
        label->setPixmap(*ConfigStoreBase::baseInstance()->getPixmap(QStringLiteral("fresh.png")));
        const Action actions[] = {{Action::Go, "go-ahead.xpm", "Go"}};
        const QIcon plain = zel::StoreImages::icon(QStringLiteral("plainname"));
        const IconKeys table[] = {{"tablefile", {"TBL"}}, {"otherfile",
             {"OTH"}}};
        const QIcon icon = zel::StoreImages::icon(QString::fromLatin1(entry.icon));
        setTypeToIconMap({{QStringLiteral("NEW TYPE"), variable}});
        const QString unrelated = QStringLiteral("not an image");
    )");
    const Requests requests = gatherRequests(source);
    QCOMPARE(requests.names, (QStringList{"brand-new.xpm", "fresh.png", "go-ahead.xpm", "plainname", "tablefile",
                                          "otherfile"}));
    QCOMPARE(requests.types, QStringList{"NEW TYPE"});
    // Rows of other tables are no requests.
    QCOMPARE(gatherRequests(QStringLiteral(R"(const Styles s[] = {{"Windows", {"WindowsXP"}}};)")).names,
             QStringList());
    QCOMPARE(missingImages(requests.names, c_iconDir), requests.names);
    QCOMPARE(missingImages({"close.xpm", "info.png", "csvfile", "info.xpm", "close.png"}, c_iconDir),
             (QStringList{"info.xpm", "close.png"}));
}

void tst_DemoIcons::everyRequestedImageIsInTheDemo()
{
    QStringList types;
    const QMap<QString, QString> whereAsked = gatherFromSources(types);
    // The sources were read: the known requests of the library and the demo are there.
    for (const char* known : {"close.xpm", "warn.png", "sticker-suspend.png", "expression.xpm", "brisafile", "copy.xpm"})
        QVERIFY2(whereAsked.contains(QLatin1String(known)), known);

    QStringList report;
    for (const QString& name : missingImages(whereAsked.keys(), c_iconDir))
        report << name + QLatin1String(" (asked for in ") + whereAsked.value(name) + QLatin1Char(')');
    QVERIFY2(report.isEmpty(), qPrintable(QLatin1String("no image in the demo for: ") + report.join(", ")));

    // Through the demo's store, as the widgets ask: the splash picture that
    // replaces the store's own, every image by name, and the type icons.
    DemoConfigStore* store = new DemoConfigStore; // one per process, like the application's
    QVERIFY(store->getSplashFile() != c_defaultSplash);
    QVERIFY(!store->getPixmap(store->getSplashFile())->isNull());
    for (const QString& name : whereAsked.keys()) {
        QVERIFY2(!store->getIcon(name).isNull(), qPrintable(name));
        if (name.contains(QLatin1Char('.')))
            QVERIFY2(!store->getPixmap(name)->isNull(), qPrintable(name));
    }
    QVERIFY(types.contains(QStringLiteral("SCALAR VARIABLE")));
    for (const QString& type : qAsConst(types)) {
        const QString name = store->getIconForType(type);
        QVERIFY2(!name.isEmpty() && !store->getPixmap(name)->isNull(), qPrintable(type));
    }
    delete store;
}

ZEL_TEST_MAIN(tst_DemoIcons)
#include "tst_DemoIcons.moc"
