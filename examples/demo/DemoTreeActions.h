#pragma once

#include <zel/ToggleablePathContextAction.h>

#include <functional>
#include <utility>

// The demo tree's context actions, each made of the functions that say when
// it applies and what it does.
class DemoPathAction : public zel::PathContextAction
{
public:
    using Paths = std::vector<zel::KSLPath>;
    using Test = std::function<bool(const Paths&)>;
    using Run = std::function<void(const Paths&, QWidget*)>;

    DemoPathAction(Test applicable, Run run)
        : m_applicable(std::move(applicable))
        , m_run(std::move(run))
    {
    }

    bool isApplicable(const Paths& selection) override { return m_applicable(selection); }
    void run(const Paths& selection, QWidget* parent) override { m_run(selection, parent); }

private:
    Test m_applicable;
    Run m_run;
};

// An action with a check mark: isOn tells whether it is on for the selection.
class DemoToggleAction : public zel::ToggleablePathContextAction
{
public:
    using Paths = DemoPathAction::Paths;

    DemoToggleAction(DemoPathAction::Test applicable, DemoPathAction::Test isOn, DemoPathAction::Run run)
        : m_applicable(std::move(applicable))
        , m_isOn(std::move(isOn))
        , m_run(std::move(run))
    {
    }

    bool isApplicable(const Paths& selection) override { return m_applicable(selection); }
    bool isOn(const Paths& selection) override { return m_isOn(selection); }
    void run(const Paths& selection, QWidget* parent) override { m_run(selection, parent); }

private:
    DemoPathAction::Test m_applicable;
    DemoPathAction::Test m_isOn;
    DemoPathAction::Run m_run;
};
