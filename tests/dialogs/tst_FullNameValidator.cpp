/*
 * Checks how a name validator decides whether an object name is valid and still free. Built
 * without a path validator, it takes the names in use from the engine once, at construction, and
 * answers from them afterwards. Built with one, it joins parent, type and name to a full path and
 * leaves both decisions to that validator. ListEngine counts reads and TakenPaths records the
 * paths asked about, so the tests see where an answer came from as well as the answer.
 */
#include "TestMain.h"

#include <zel/EngineInterface.h>
#include <zel/FullNameValidator.h>
#include <zel/KSLPath.h>
#include <zel/NameValidatorIF.h>

#include <QtTest>

#include <map>
#include <set>

namespace {

// An engine whose object lists the test sets, counting how often they are read.
class ListEngine : public EngineInterface
{
public:
    void sendKSL(const QString&) override {}
    bool categoriesEnabled() const override { return categories; }
    std::vector<QString> getAllObjectNames() override
    {
        // Counted here and in getChildList(), so the total covers both ways of reading names.
        ++reads;
        return allNames;
    }
    std::set<QString> getChildList(const QString& path) override
    {
        ++reads;
        const auto found = children.find(path);
        // An unknown parent or type gives an empty set, so no name counts as taken there.
        return found == children.end() ? std::set<QString>() : found->second;
    }

    bool categories = true;
    std::vector<QString> allNames;
    std::map<QString, std::set<QString>> children; // "parent/TYPE" -> "TYPE:name"
    int reads = 0;
};

ListEngine& engine()
{
    // Validators are not handed an engine, yet they read from this object, so it has to exist
    // before the first one is built. init() sees to that by calling engine().
    static ListEngine* instance = new ListEngine; // the engine interface lives as long as the process
    return *instance;
}

// Answers from a set of taken paths and records every path it is asked about.
class TakenPaths : public zel::NameValidatorIF
{
public:
    bool isValidPath(const zel::KSLPath& path) const override
    {
        // Noted before the answer is given, so refused paths appear in the record too.
        asked << QString::fromStdString(path.getFullPath());
        // One fixed name is refused, so a test can get an invalid name without depending on real
        // naming rules.
        return path.getLastName() != "Invalid";
    }
    bool isPathAvailable(const zel::KSLPath& path) const override
    {
        asked << QString::fromStdString(path.getFullPath());
        return !taken.contains(QString::fromStdString(path.getFullPath()));
    }

    QSet<QString> taken;
    // Mutable because the interface's two questions are const and still have to be recorded.
    mutable QStringList asked;
};

const QString c_parent = QStringLiteral("/FLOW:Flow");

} // namespace

class tst_FullNameValidator : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before each data row, so changes a test makes to the names do not reach the next.
        // The categories switch is not reset here; a test that depends on it sets it itself.
        ListEngine& e = engine();
        // "Outlet Plane" stands in this list but in none of the child lists below. It tells the
        // two sources apart: taken with categories on, free with them off.
        e.allNames = {QStringLiteral("Inlet"), QStringLiteral("Wall"), QStringLiteral("Fluid"),
                      QStringLiteral("Outlet Plane")};
        e.children = {{c_parent + QStringLiteral("/BOUNDARY"), {QStringLiteral("BOUNDARY:Inlet"), QStringLiteral("BOUNDARY:Wall")}},
                      {c_parent + QStringLiteral("/DOMAIN"), {QStringLiteral("DOMAIN:Fluid")}}};
        e.reads = 0;
    }

    void availabilityFromTheEngine_data()
    {
        QTest::addColumn<bool>("categories");
        QTest::addColumn<QString>("builtForType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("available");

        const QString boundary = QStringLiteral("BOUNDARY");
        QTest::newRow("categories on: a name borne anywhere is taken") << true << boundary << "Outlet Plane" << false;
        QTest::newRow("categories on: a name under another type is taken") << true << boundary << "Fluid" << false;
        QTest::newRow("categories on: a free name") << true << boundary << "Inlet 2" << true;
        QTest::newRow("categories off: a sibling of the type") << false << boundary << "Wall" << false;
        QTest::newRow("categories off: a name under another type is free") << false << boundary << "Fluid" << true;
        QTest::newRow("categories off: a name elsewhere is free") << false << boundary << "Outlet Plane" << true;
        // "Fluid" is free for a validator built for BOUNDARY but taken here, because the list read
        // is "/FLOW:Flow/DOMAIN".
        QTest::newRow("categories off: the type built for picks the list") << false << "DOMAIN" << "Fluid" << false;
        QTest::newRow("case counts") << true << boundary << "inlet" << true;
        QTest::newRow("blanks count") << true << boundary << "Inlet " << true;
        // Available means no more than "not in use"; that a name is empty is not caught by this
        // question.
        QTest::newRow("the empty name is not in use") << true << boundary << "" << true;
        QTest::newRow("non-ASCII name") << true << boundary << "Ström" << true;
        for (const char* reserved : {"Minimum Face Angle", "Maximum Face Angle", "Edge Length Ratio",
                                     "Connectivity Number", "Element Volume Ratio"}) {
            // None of these names is in the engine's lists, so the refusal has to come from the
            // validator itself, in both modes.
            QTest::addRow("reserved, categories on: %s", reserved) << true << boundary << reserved << false;
            QTest::addRow("reserved, categories off: %s", reserved) << false << boundary << reserved << false;
        }
    }

    void availabilityFromTheEngine()
    {
        QFETCH(bool, categories);
        QFETCH(QString, builtForType);
        QFETCH(QString, name);
        engine().categories = categories;

        const FullNameValidator validator(nullptr, c_parent, builtForType);
        QTEST(validator.isObjectNameAvailable(name, builtForType), "available");
        // The type asked about plays no part once the names are read.
        QTEST(validator.isObjectNameAvailable(name, QStringLiteral("CONTOUR")), "available");
        // Without a path validator each name in the table passes as valid, even the empty and the
        // reserved ones.
        QVERIFY(validator.isValidObjectName(name, builtForType));
    }

    void namesAreReadOnceWhenBuilt_data()
    {
        QTest::addColumn<bool>("categories");
        QTest::newRow("categories on") << true;
        QTest::newRow("categories off") << false;
    }

    void namesAreReadOnceWhenBuilt()
    {
        QFETCH(bool, categories);
        ListEngine& e = engine();
        e.categories = categories;
        const FullNameValidator validator(nullptr, c_parent, QStringLiteral("BOUNDARY"));
        // The copy takes over the names already read, so the count stays at 1 instead of going to
        // 2.
        const FullNameValidator copy = validator;
        QCOMPARE(e.reads, 1);

        // An object created later stays unknown to validators built before it.
        e.allNames.push_back(QStringLiteral("Late"));
        // "Late" is added to both sources, so the test holds whichever of them the mode reads.
        e.children[c_parent + QStringLiteral("/BOUNDARY")].insert(QStringLiteral("BOUNDARY:Late"));
        QVERIFY(validator.isObjectNameAvailable(QStringLiteral("Late"), QStringLiteral("BOUNDARY")));
        QVERIFY(copy.isObjectNameAvailable(QStringLiteral("Late"), QStringLiteral("BOUNDARY")));
        QVERIFY(!copy.isObjectNameAvailable(QStringLiteral("Wall"), QStringLiteral("BOUNDARY")));
        // The three questions above were answered without going back to the engine.
        QCOMPARE(e.reads, 1);

        // Building a new validator is the way to see new names: this one reads again and finds
        // "Late".
        const FullNameValidator later(nullptr, c_parent, QStringLiteral("BOUNDARY"));
        QVERIFY(!later.isObjectNameAvailable(QStringLiteral("Late"), QStringLiteral("BOUNDARY")));
    }

    void aValidatorDecidesOnTheFullPath_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("available");

        QTest::newRow("free") << c_parent << "BOUNDARY" << "Inlet 2" << "/FLOW:Flow/BOUNDARY:Inlet 2" << true << true;
        QTest::newRow("taken") << c_parent << "BOUNDARY" << "Inlet" << "/FLOW:Flow/BOUNDARY:Inlet" << true << false;
        // Only the BOUNDARY path is in the taken set. The type is part of the path, so the same
        // name under DOMAIN is free.
        QTest::newRow("same name, other type") << c_parent << "DOMAIN" << "Inlet" << "/FLOW:Flow/DOMAIN:Inlet" << true
                                               << true;
        // The reserved names that are refused with the engine's lists are free here, because the
        // path validator alone decides.
        QTest::newRow("reserved names play no part") << c_parent << "BOUNDARY" << "Minimum Face Angle"
                                                     << "/FLOW:Flow/BOUNDARY:Minimum Face Angle" << true << true;
        // Valid and available are separate answers: the path is refused as a name but nobody has
        // taken it.
        QTest::newRow("refused as invalid") << c_parent << "BOUNDARY" << "Invalid" << "/FLOW:Flow/BOUNDARY:Invalid"
                                            << false << true;
        // The root already ends in a slash, so joining must not give "//EXPRESSION:e1".
        QTest::newRow("under the root") << "/" << "EXPRESSION" << "e1" << "/EXPRESSION:e1" << true << true;
        QTest::newRow("empty parent is the root") << "" << "EXPRESSION" << "e1" << "/EXPRESSION:e1" << true << true;
        QTest::newRow("non-ASCII name") << c_parent << "BOUNDARY" << "Ström" << "/FLOW:Flow/BOUNDARY:Ström" << true
                                        << true;
    }

    void aValidatorDecidesOnTheFullPath()
    {
        QFETCH(QString, parent);
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, path);
        TakenPaths paths;
        paths.taken = {QStringLiteral("/FLOW:Flow/BOUNDARY:Inlet")};

        // Built for BOUNDARY in each row, though some rows ask about DOMAIN or EXPRESSION. The
        // type in the question goes into the path, unlike with the engine's lists, where the type
        // built for counts.
        const FullNameValidator validator(&paths, parent, QStringLiteral("BOUNDARY"));
        QTEST(validator.isValidObjectName(name, type), "valid");
        QTEST(validator.isObjectNameAvailable(name, type), "available");
        // One entry from each question, both with the same full path.
        QCOMPARE(paths.asked, QStringList({path, path}));
        QCOMPARE(engine().reads, 0); // the validator knows better than the engine's lists
    }
};

ZEL_TEST_MAIN(tst_FullNameValidator)
#include "tst_FullNameValidator.moc"
