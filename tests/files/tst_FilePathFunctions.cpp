/*
 * Checks how path strings are split into name, extension and directory, what a file object reports
 * about the disk, and which values a file type carries and copies. The path table feeds each row
 * to a ZELFile and to the free functions of zel, and both must give the same name and extension.
 * Paths enter the library as UTF-8 strings, so the non-ASCII rows also cover the conversion. File
 * types are flattened to string lists, so that one comparison covers a whole type.
 */
#include "TestMain.h"

#include <zel/FilePathFunctions.h>
#include <zel/ZELFile.h>
#include <zel/ZELFileType.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

// The order here is the order of the expected lists below. The mode becomes its number and the
// filters are joined with '|', so two filters read "CSV (*.csv)|All (*)". A field left out here is
// compared by no test of this file.
QStringList fields(const ZELFileType& type)
{
    return {type.name,    type.title, type.message, QString::number(type.mode), type.filters.join(QLatin1Char('|')),
            type.defaultExtension, type.dialogName};
}

} // namespace

class tst_FilePathFunctions : public QObject
{
    Q_OBJECT

private slots:
    void splitsPaths_data();
    void splitsPaths();
    void fileKnowsWhatExists();
    void unrestrictedTypeOpensAnyExistingFile();
    void typeCopiesAllFields();
};

void tst_FilePathFunctions::splitsPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QString>("directory"); // "@" stands for the current directory

    QTest::newRow("relative file") << "sub/run.res" << "run.res" << "res" << true << "@/sub";
    QTest::newRow("bare relative name") << "run" << "run" << "" << true << "@";
    QTest::newRow("relative with parent") << "../x/y.txt" << "y.txt" << "txt" << true << "@/../x";
    // Only the text after the last dot is the extension.
    QTest::newRow("absolute file") << "/data/case.jor.gz" << "case.jor.gz" << "gz" << false << "/data";
    QTest::newRow("file at the root") << "/run.res" << "run.res" << "res" << false << "/";
    QTest::newRow("no extension") << "/data/Makefile" << "Makefile" << "" << false << "/data";
    // The last dot lies before the last slash, so it belongs to the directory and the name has no
    // extension.
    QTest::newRow("dot only in a directory") << "/a.b/name" << "name" << "" << false << "/a.b";
    // The name keeps its final dot although nothing follows it.
    QTest::newRow("trailing dot") << "/a/name." << "name." << "" << false << "/a";
    // A leading dot counts like any other, so the rest of a hidden file's name is its extension.
    QTest::newRow("hidden file") << "/home/u/.bashrc" << ".bashrc" << "bashrc" << false << "/home/u";
    QTest::newRow("hidden file with extension") << "/home/u/.config.ini" << ".config.ini" << "ini" << false
                                                << "/home/u";
    QTest::newRow("non-ASCII names") << "/données/été.csv" << "été.csv" << "csv" << false << "/données";
    // A backslash does not separate, so the whole text is the name, yet the drive letter makes the
    // path absolute. With no slash to cut at, the directory is the drive's root.
    QTest::newRow("drive path, backslash in the name") << "C:\\data\\run.res" << "C:\\data\\run.res" << "res"
                                                      << false << "C:/";
    QTest::newRow("drive with slashes") << "D:/runs/a.dat" << "a.dat" << "dat" << false << "D:/runs";
}

void tst_FilePathFunctions::splitsPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(bool, relative);
    QFETCH(QString, directory);
    // With /w/t as the current directory, "@/../x" becomes /w/t/../x, which cleanPath turns into
    // /w/x. Columns without "@" are compared as written.
    const QString expectedDirectory = directory.startsWith(QLatin1Char('@'))
                                          ? QDir::cleanPath(QDir::currentPath() + directory.mid(1))
                                          : directory;

    const zel::ZELFile file(utf8(path), true);
    QCOMPARE(fromUtf8(file.getFilename()), name);
    QCOMPARE(fromUtf8(file.getExtension()), extension);
    QCOMPARE(zel::fileNamePart(utf8(path)), name);
    QCOMPARE(zel::fileExtension(utf8(path)), extension);
    QCOMPARE(zel::isRelativePath(utf8(path)), relative);
    QCOMPARE(zel::absoluteDirPath(utf8(path)), expectedDirectory);
    QCOMPARE(zel::absoluteDir(utf8(path)).absolutePath(), QDir(expectedDirectory).absolutePath());
}

void tst_FilePathFunctions::fileKnowsWhatExists()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString filePath = dir.filePath(QStringLiteral("été.res"));
    QFile file(filePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An empty file is enough, since only existence is asked about.
    file.close();

    struct Row
    {
        QString path;
        bool exists;
        bool isDirectory;
    };
    // A directory counts as existing too, and an empty path is neither an existing file nor a
    // directory.
    const Row rows[] = {
        {filePath, true, false},
        {dir.path(), true, true},
        {dir.filePath(QStringLiteral("missing.res")), false, false},
        {QString(), false, false},
    };
    for (const Row& row : rows) {
        const zel::ZELFile entry(utf8(row.path), true);
        QVERIFY2(entry.exists() == row.exists, qPrintable(row.path));
        QVERIFY2(entry.isDirectory() == row.isDirectory, qPrintable(row.path));
        QVERIFY2(zel::ZELFile::exists(utf8(row.path)) == row.exists, qPrintable(row.path));
    }
}

void tst_FilePathFunctions::unrestrictedTypeOpensAnyExistingFile()
{
    QCOMPARE(fields(ZELFileType::unrestricted()),
             QStringList({"Unrestricted", "Select File", "Selected file does not exist.\nChoose new file.", "0",
                          "All Files (*)", "", "Unrestricted Dialog"}));
}

void tst_FilePathFunctions::typeCopiesAllFields()
{
    // A default-constructed type must have a definite mode, 0, and not an indeterminate value.
    const ZELFileType empty;
    QCOMPARE(fields(empty), QStringList({"", "", "", "0", "", "", ""}));

    // A mode outside the four known ones is kept as it is.
    const ZELFileType original(QStringLiteral("Export"), QStringLiteral("Export"), QStringLiteral("Exists: "),
                               ZELFileType::OpenModes(7), {QStringLiteral("CSV (*.csv)"), QStringLiteral("All (*)")},
                               QStringLiteral("csv"), QStringLiteral("Export Dialog"));
    const QStringList expected = {"Export", "Export", "Exists: ", "7", "CSV (*.csv)|All (*)", "csv", "Export Dialog"};
    ZELFileType copy(original);
    QCOMPARE(fields(copy), expected);
    ZELFileType assigned;
    assigned = original;
    QCOMPARE(fields(assigned), expected);
    // The copies must be independent: emptying the filters of one may not reach the type it was
    // made from.
    copy.filters.clear();
    QCOMPARE(fields(original), expected);
}

// The .moc include after this line is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
ZEL_TEST_GUILESS_MAIN(tst_FilePathFunctions)
#include "tst_FilePathFunctions.moc"
