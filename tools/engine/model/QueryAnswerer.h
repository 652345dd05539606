#pragma once

#include <QString>

namespace zel::engine {

class EngineModel;
struct EngineObject;
struct Scenario;

// Answers "QURY" phrases about objects and parameters from the engine's tree,
// and the rest from the scenario's canned answers.
class QueryAnswerer
{
public:
    struct Answer
    {
        QString text;
        QString error;         // non-empty: the engine status is "ENER" with this text
        bool answered = true;  // false: neither the tree nor the scenario knows the phrase
    };

    QueryAnswerer(const EngineModel& model, const Scenario& scenario);

    Answer query(const QString& phrase) const;
    Answer refreshStatus() const; // "REFQ"

private:
    bool fromTree(const QString& phrase, Answer* answer) const;
    // A number with units answers itself; the name of an expression of
    // "/LIBRARY/HXL/EXPRESSIONS" answers that expression's value.
    bool evaluate(const QString& text, QString* value, QString* error, int depth = 0) const;
    QString categories() const;
    QString parameters(const EngineObject* object, bool external) const;
    QString objectState(const QString& path) const;
    QString typeParameters(const QString& type) const;
    QString colourMapNames() const;
    QString defaultColourMapName() const;
    const EngineObject* findByName(const QString& name) const;

    const EngineModel& m_model;
    const Scenario& m_scenario;
};

} // namespace zel::engine
