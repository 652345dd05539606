/*
 * Checks which path createRelatedObjectName returns for a new object beside an existing one. A
 * data table gives a source path, the paths in use, the paths refused and the path expected; the
 * test function turns each row into a validator of its own, so no state passes from row to row.
 * The validator answers purely from two sets of texts, which lets a row decide exactly which
 * candidates fail and for which reason. Paths are compared by their full text, at the validator as
 * well as in the final check.
 */
#include "TestMain.h"

#include <zel/NameParseUtilities.h>
#include <zel/NameValidatorIF.h>

#include <QStringList>
#include <QtTest>

#include <set>
#include <string>

namespace {

// Paths taken or refused as texts; "*" refuses every path.
class SetValidator : public zel::NameValidatorIF
{
public:
    SetValidator(const QStringList& taken, const QStringList& invalid)
    {
        // Stored as std::string because the lookups compare with getFullPath(); a path listed
        // twice has no further effect in a set.
        for (const QString& path : taken)
            m_taken.insert(path.toStdString());
        for (const QString& path : invalid)
            m_invalid.insert(path.toStdString());
    }
    bool isValidPath(const zel::KSLPath& path) const override
    {
        // The star is looked up as an entry of its own, not matched as a pattern: "/A*" in the
        // list would refuse just that text.
        return !m_invalid.count("*") && !m_invalid.count(path.getFullPath());
    }
    bool isPathAvailable(const zel::KSLPath& path) const override { return !m_taken.count(path.getFullPath()); }

private:
    std::set<std::string> m_taken;
    std::set<std::string> m_invalid;
};

} // namespace

class tst_NameParseUtilities : public QObject
{
    Q_OBJECT

private slots:
    void relatedNameIsTheFirstFreeNumber_data();
    void relatedNameIsTheFirstFreeNumber();
};

void tst_NameParseUtilities::relatedNameIsTheFirstFreeNumber_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("withValidator");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QStringList>("invalid");
    QTest::addColumn<QString>("related");

    // With false the function is handed a null validator, so the two lists of such a row have no
    // influence.
    QTest::newRow("no validator takes 2") << "/CASE:c/VARIABLE:v" << false << QStringList() << QStringList()
                                          << "/CASE:c/VARIABLE:v 2";
    QTest::newRow("nothing taken") << "/VARIABLE:v" << true << QStringList() << QStringList() << "/VARIABLE:v 2";
    QTest::newRow("the source itself is not a candidate")
        << "/VARIABLE:v" << true << QStringList{"/VARIABLE:v"} << QStringList() << "/VARIABLE:v 2";
    QTest::newRow("taken numbers are skipped")
        << "/CASE:c/VARIABLE:v" << true << QStringList{"/CASE:c/VARIABLE:v 2", "/CASE:c/VARIABLE:v 3"}
        << QStringList() << "/CASE:c/VARIABLE:v 4";
    // Counting starts at 2 and not behind the highest number in use: with only 3 taken, the answer
    // is 2.
    QTest::newRow("a gap is filled first")
        << "/VARIABLE:v" << true << QStringList{"/VARIABLE:v 3"} << QStringList() << "/VARIABLE:v 2";
    QTest::newRow("names under another parent do not count")
        << "/CASE:c/VARIABLE:v" << true << QStringList{"/CASE:d/VARIABLE:v 2", "/VARIABLE:v 2"} << QStringList()
        << "/CASE:c/VARIABLE:v 2";
    QTest::newRow("names of another type do not count")
        << "/CASE:c/VARIABLE:v" << true << QStringList{"/CASE:c/CHART:v 2"} << QStringList()
        << "/CASE:c/VARIABLE:v 2";
    QTest::newRow("invalid names are skipped")
        << "/VARIABLE:v" << true << QStringList() << QStringList{"/VARIABLE:v 2"} << "/VARIABLE:v 3";
    // The number is appended to the whole name rather than raised within it: "Var 2" tries "Var 2
    // 2", which is taken, and then "Var 2 3".
    QTest::newRow("blanks and digits in the name stay")
        << "/VARIABLE:Var 2" << true << QStringList{"/VARIABLE:Var 2 2"} << QStringList() << "/VARIABLE:Var 2 3";
    QTest::newRow("UTF-8 name") << QString::fromUtf8("/VARIABLE:w\xc3\xa4rme") << true << QStringList()
                                << QStringList() << QString::fromUtf8("/VARIABLE:w\xc3\xa4rme 2");
    // This source has a type but no name after a colon, so the type also serves as the base of the
    // new name.
    QTest::newRow("a singleton gets a name of its own")
        << "/UNIT SYSTEM" << true << QStringList() << QStringList() << "/UNIT SYSTEM:UNIT SYSTEM 2";
    QTest::newRow("the root has no relative") << "/" << true << QStringList() << QStringList() << "/";
    // Since no number can ever pass here, the row also needs the search to come to an end.
    QTest::newRow("no free name gives the root") << "/VARIABLE:v" << true << QStringList() << QStringList{"*"}
                                                  << "/";
}

void tst_NameParseUtilities::relatedNameIsTheFirstFreeNumber()
{
    QFETCH(QString, source);
    QFETCH(bool, withValidator);
    QFETCH(QStringList, taken);
    QFETCH(QStringList, invalid);
    QFETCH(QString, related);

    const SetValidator validator(taken, invalid);
    const zel::KSLPath result = zel::NameParseUtilities::createRelatedObjectName(
        zel::KSLPath(source.toStdString()), withValidator ? &validator : nullptr);
    QCOMPARE(QString::fromStdString(result.getFullPath()), related);
}

ZEL_TEST_MAIN(tst_NameParseUtilities)
#include "tst_NameParseUtilities.moc"
