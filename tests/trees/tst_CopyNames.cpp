/*
 * Checks how a name for a copied object is searched: candidates are tried in a fixed order until
 * one is free, and that one must then also be valid. RecordingValidator answers from the lists of
 * a row and logs each question, while FullNameValidator stands between it and the search and turns
 * a bare candidate into a full path below /P:p. The tests compare the name, the found flag and the
 * log, so an extra or reordered question fails as well.
 */
#include "TestMain.h"

#include "trees/CopyNames.h"

#include <zel/FullNameValidator.h>
#include <zel/NameValidatorIF.h>

#include <QtTest>

namespace {

// Names taken or refused by their last name; records every question with the
// full path it was asked for.
class RecordingValidator : public zel::NameValidatorIF
{
public:
    // Only the last part of the path is looked up, so the lists hold bare names such as "Copy of
    // x", while the log shows the full path.
    bool isValidPath(const zel::KSLPath& path) const override
    {
        asked << "valid " + QString::fromStdString(path.getFullPath());
        return !invalid.contains(QString::fromStdString(path.getLastName()));
    }
    bool isPathAvailable(const zel::KSLPath& path) const override
    {
        asked << "free " + QString::fromStdString(path.getFullPath());
        // neverFree overrides the list, which lets a test exhaust the search without listing every
        // candidate.
        return !neverFree && !taken.contains(QString::fromStdString(path.getLastName()));
    }

    QStringList taken;
    QStringList invalid;
    bool neverFree = false;
    // Mutable because the interface declares its questions const.
    mutable QStringList asked;
};

} // namespace

class tst_CopyNames : public QObject
{
    Q_OBJECT

private slots:
    void copyName_data();
    void copyName();
    void withoutValidatorTheFirstCandidate();
    void searchGivesUp();
};

void tst_CopyNames::copyName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("orUnnamed");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QStringList>("invalid");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QStringList>("asked"); // below /P:p, the type BOUNDARY

    QTest::newRow("first candidate free")
        << "x" << false << QStringList() << QStringList() << "Copy of x" << true
        << QStringList{"free /P:p/BOUNDARY:Copy of x", "valid /P:p/BOUNDARY:Copy of x"};
    // Two taken names lead to the number 3. Validity is asked once, for the free candidate only.
    QTest::newRow("numbered candidates in order, inner blanks kept")
        << "in 1" << false << QStringList{"Copy of in 1", "Copy 2 of in 1"} << QStringList() << "Copy 3 of in 1"
        << true
        << QStringList{"free /P:p/BOUNDARY:Copy of in 1", "free /P:p/BOUNDARY:Copy 2 of in 1",
                       "free /P:p/BOUNDARY:Copy 3 of in 1", "valid /P:p/BOUNDARY:Copy 3 of in 1"};
    QTest::newRow("empty name") << "" << false << QStringList() << QStringList() << "Unnamed " << true
                                << QStringList{"free /P:p/BOUNDARY:Unnamed ", "valid /P:p/BOUNDARY:Unnamed "};
    // The first candidate ends in a blank, and the numbered ones put their number right after it:
    // "Unnamed ", then "Unnamed 2".
    QTest::newRow("empty name taken: numbers without a trailing blank")
        << "" << false << QStringList{"Unnamed "} << QStringList() << "Unnamed 2" << true
        << QStringList{"free /P:p/BOUNDARY:Unnamed ", "free /P:p/BOUNDARY:Unnamed 2", "valid /P:p/BOUNDARY:Unnamed 2"};
    // An invalid name ends the search at once. Trying "Copy 2 of x" would show up as a further
    // question in the log.
    QTest::newRow("invalid free candidate: no name, no numbered candidate")
        << "x" << false << QStringList() << QStringList{"Copy of x"} << "" << false
        << QStringList{"free /P:p/BOUNDARY:Copy of x", "valid /P:p/BOUNDARY:Copy of x"};
    // The fallback starts a series of its own, with its own numbering: "Unnamed " is taken, so
    // "Unnamed 2" is the result.
    QTest::newRow("unnamed fallback after an invalid copy name")
        << "x" << true << QStringList{"Unnamed "} << QStringList{"Copy of x"} << "Unnamed 2" << true
        << QStringList{"free /P:p/BOUNDARY:Copy of x", "valid /P:p/BOUNDARY:Copy of x", "free /P:p/BOUNDARY:Unnamed ",
                       "free /P:p/BOUNDARY:Unnamed 2", "valid /P:p/BOUNDARY:Unnamed 2"};
    QTest::newRow("no fallback once a copy name is found")
        << "x" << true << QStringList{"Copy of x"} << QStringList() << "Copy 2 of x" << true
        << QStringList{"free /P:p/BOUNDARY:Copy of x", "free /P:p/BOUNDARY:Copy 2 of x",
                       "valid /P:p/BOUNDARY:Copy 2 of x"};
    QTest::newRow("fallback that fails too")
        << "x" << true << QStringList() << QStringList{"Copy of x", "Unnamed "} << "" << false
        << QStringList{"free /P:p/BOUNDARY:Copy of x", "valid /P:p/BOUNDARY:Copy of x", "free /P:p/BOUNDARY:Unnamed ",
                       "valid /P:p/BOUNDARY:Unnamed "};
}

void tst_CopyNames::copyName()
{
    QFETCH(QString, name);
    QFETCH(bool, orUnnamed);
    QFETCH(QStringList, taken);
    QFETCH(QStringList, invalid);
    QFETCH(QString, expected);
    QFETCH(bool, found);
    QFETCH(QStringList, asked);

    RecordingValidator names;
    names.taken = taken;
    names.invalid = invalid;
    // names is declared before the validator that takes its address, so it is destroyed after it.
    FullNameValidator validator(&names, "/P:p", QString());
    // Starts as the opposite of the expected value, so a search that never sets the flag fails.
    bool wasFound = !found;
    const std::string result = orUnnamed
                                   ? zel::getUniqueCopyOfNameOrUnnamed(name.toStdString(), "BOUNDARY", &validator, &wasFound)
                                   : zel::getUniqueCopyOfName(name.toStdString(), "BOUNDARY", &validator, &wasFound);
    QCOMPARE(QString::fromStdString(result), expected);
    QCOMPARE(wasFound, found);
    QCOMPARE(names.asked, asked);
}

void tst_CopyNames::withoutValidatorTheFirstCandidate()
{
    // Without a validator the flag is left as the caller set it. Both starting values are tried,
    // because a function that wrote a fixed value would pass with one of them.
    for (const bool given : {true, false}) {
        bool found = given;
        QCOMPARE(zel::getUniqueCopyOfName("x", "BOUNDARY", nullptr, &found), std::string("Copy of x"));
        QCOMPARE(found, given);
        QCOMPARE(zel::getUniqueCopyOfNameOrUnnamed("", "BOUNDARY", nullptr, &found), std::string("Unnamed "));
        QCOMPARE(found, given);
    }
}

// A validator that never finds a name free ends the search after a bounded
// number of questions, without a name.
void tst_CopyNames::searchGivesUp()
{
    RecordingValidator names;
    names.neverFree = true;
    FullNameValidator validator(&names, "/P:p", QString());
    bool found = true;
    QCOMPARE(zel::getUniqueCopyOfName("x", "BOUNDARY", &validator, &found), std::string());
    QVERIFY(!found);
    // The first candidate has no number and the next one has 2, so ending at number N makes N
    // questions. All of them ask whether a name is free, since no candidate gets as far as the
    // validity question.
    QCOMPARE(names.asked.size(), zel::c_maxCopyNumber);
    QCOMPARE(names.asked.last(), QStringLiteral("free /P:p/BOUNDARY:Copy %1 of x").arg(zel::c_maxCopyNumber));
}

ZEL_TEST_MAIN(tst_CopyNames)

#include "tst_CopyNames.moc"
