/*
 * Checks how a TreeAndLeafReadModel tells its observers about changes and about its own end, and
 * how its path-based parameter calls reach the ones that take object and name. A minimal model
 * with fixed content supplies what the base class leaves to its subclasses. Observers append to a
 * log shared within one test, so a single comparison covers who was told, how often and in which
 * order. The model is given plain pointers, so declaration order and detaching matter in each
 * test.
 */
#include "TestMain.h"

#include <zel/TreeAndLeafReadModel.h>
#include <zel/TreeModelChange.h>
#include <zel/TreeModelObserver.h>

#include <QtTest>

#include <functional>
#include <map>
#include <memory>

namespace {

// One object, /A:a, with the parameter "List" = "x,,y".
class OneObjectModel final : public zel::TreeAndLeafReadModel
{
public:
    bool hasObject(const zel::KSLPath& path) const override { return path == zel::KSLPath("/A:a"); }
    void getChildObjectPaths(const zel::KSLPath&, PathVector&) const override {}
    void getChildObjectNamesByType(const zel::KSLPath&, const std::string&, std::vector<std::string>&) const override {}
    void getChildObjectPathsByType(const zel::KSLPath&, const std::string&, PathVector&) const override {}
    // Overriding the two-argument forms hides the base's other overloads of the same names; the
    // using-declarations at the end of the class make them callable on this type again.
    bool hasParameter(const zel::KSLPath& objectPath, const std::string& name) const override
    {
        // Presence is derived from the value, so in this model a parameter with an empty value
        // would count as absent.
        return !getParameterValue(objectPath, name).empty();
    }
    std::string getParameterValue(const zel::KSLPath& objectPath, const std::string& name) const override
    {
        return hasObject(objectPath) && name == "List" ? "x,,y" : "";
    }
    void getParameterNames(const zel::KSLPath&, std::vector<std::string>&) const override {}
    using zel::TreeAndLeafReadModel::getParameterValue;
    using zel::TreeAndLeafReadModel::hasParameter;
};

// Writes what it is told into a shared log, then runs its reaction.
class Observer final : public zel::TreeModelObserver
{
public:
    // The log is kept by reference and has to outlive the observer.
    Observer(QString name, QStringList& log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }
    void onTreeModelUpdate(const zel::TreeAndLeafReadModel* source, const zel::TreeModelChange&) override
    {
        m_log << m_name + QStringLiteral(" update");
        lastSource = source;
        // Calling an empty std::function throws, and most observers here have no reaction.
        if (reaction)
            reaction();
    }
    void onTreeModelDestroyed(const zel::TreeAndLeafReadModel* source) override
    {
        m_log << m_name + QStringLiteral(" destroyed");
        lastSource = source;
    }
    std::function<void()> reaction;
    const zel::TreeAndLeafReadModel* lastSource = nullptr;

private:
    QString m_name;
    QStringList& m_log;
};

} // namespace

class tst_TreeAndLeafReadModel : public QObject
{
    Q_OBJECT

private slots:
    void notifyTellsInAttachOrder();
    void observersChangingDuringNotify();
    void destructorTellsTheObservers();
    void parameterPathForms();
};

void tst_TreeAndLeafReadModel::notifyTellsInAttachOrder()
{
    QStringList log;
    // Declared before the model and thus destroyed after it: the model's destructor tells whoever
    // is still attached, so they must exist until then.
    Observer a("a", log), b("b", log), c("c", log);
    OneObjectModel model;
    model.attach(&a);
    model.attach(&b);
    // A second attach is not ignored: the observer gets another place in the order and is told
    // twice in one round.
    model.attach(&a);
    model.attach(&c);
    model.detach(&c);
    model.notify(zel::TreeModelChange());
    QCOMPARE(log, (QStringList{"a update", "b update", "a update"}));
    QCOMPARE(a.lastSource, &model);

    log.clear();
    model.detach(&a); // every occurrence
    model.notify(zel::TreeModelChange());
    QCOMPARE(log, QStringList{"b update"});
    model.detach(&b);
}

// An observer told first detaches itself and the one after it (which is then
// destroyed) and attaches a new one: the round goes on safely, the new one
// waits for the next round.
void tst_TreeAndLeafReadModel::observersChangingDuringNotify()
{
    QStringList log;
    OneObjectModel model;
    Observer first("first", log), added("added", log);
    auto doomed = std::make_unique<Observer>("doomed", log);
    // Runs in the middle of a notify round and captures by reference. The doomed observer is
    // detached before it is destroyed, because the model would otherwise keep a pointer to a dead
    // object.
    first.reaction = [&] {
        model.detach(&first);
        model.detach(doomed.get());
        doomed.reset();
        model.attach(&added);
    };
    model.attach(&first);
    // Attached behind the first, so its turn would come in the very round in which it is
    // destroyed.
    model.attach(doomed.get());
    model.notify(zel::TreeModelChange());
    QCOMPARE(log, QStringList{"first update"});

    log.clear();
    model.notify(zel::TreeModelChange());
    QCOMPARE(log, QStringList{"added update"});
    // Here the observers are declared after the model and are destroyed before it, so the last one
    // attached must leave first; the model's destructor would otherwise call a dead object.
    model.detach(&added);
}

void tst_TreeAndLeafReadModel::destructorTellsTheObservers()
{
    QStringList log;
    Observer a("a", log), b("b", log), gone("gone", log);
    quintptr address = 0; // kept as a number: the model is gone when it is compared
    {
        auto model = std::make_unique<OneObjectModel>();
        // Converted to the base pointer first, because observers receive that type and its address
        // need not equal that of the derived object.
        address = reinterpret_cast<quintptr>(static_cast<zel::TreeAndLeafReadModel*>(model.get()));
        model->attach(&a);
        model->attach(&gone);
        model->attach(&b);
        model->detach(&gone);
    }
    // Leaving the block destroyed the model: the remaining observers were told in attach order,
    // and the detached one heard nothing.
    QCOMPARE(log, (QStringList{"a destroyed", "b destroyed"}));
    QCOMPARE(reinterpret_cast<quintptr>(b.lastSource), address);
}

// The one-argument forms take the parameter's own path.
void tst_TreeAndLeafReadModel::parameterPathForms()
{
    const OneObjectModel model;
    const zel::KSLPath list("/A:a/List");
    QVERIFY(model.hasParameter(list));
    QVERIFY(!model.hasParameter(zel::KSLPath("/A:a/Other")));
    QCOMPARE(model.getParameterValue(list), std::string("x,,y"));

    std::vector<std::string> pieces{"kept"};
    // The pieces are appended, so what the vector held before stays in front, and the empty piece
    // between the two commas is kept.
    model.getParamValueAsList(list, pieces);
    QCOMPARE(pieces, (std::vector<std::string>{"kept", "x", "", "y"}));
    model.getParamValueAsList(zel::KSLPath("/A:a"), "Other", pieces);
    // A parameter without a value adds nothing, not even an empty piece: the four entries from
    // before remain.
    QCOMPARE(pieces.size(), std::size_t(4));
}

ZEL_TEST_APPLESS_MAIN(tst_TreeAndLeafReadModel)
#include "tst_TreeAndLeafReadModel.moc"
