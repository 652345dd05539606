#include "DemoMacrosPage.h"

#include "DemoWorkspaces.h"

#include <zel/KSLValueRefusal.h>
#include <zel/MacroCalculator.h>
#include <zel/MacroTable.h>
#include <zel/QUserMsg.h>
#include <zel/RemoteEngineInterface.h>

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const int c_messageMs = 4000;

QString macrosDir()
{
    return QDir(QString::fromUtf8(ZEL_DEMO_DATA_DIR)).filePath(QStringLiteral("macros"));
}

} // namespace

// The runner with the demo's own way of loading: its macros keep their
// reports beside them.
class DemoMacroRunner : public MacroCalculator
{
public:
    DemoMacroRunner(WidgetFactory* factory, QWidget* parent)
        : MacroCalculator(factory, parent, "macroRunner", true, false, true, true)
    {
    }

    void load(const QString& file) { loadMacro(file, true, QFileInfo(file).absolutePath()); }
};

DemoMacrosPage::DemoMacrosPage(RemoteEngineInterface* engine, QStatusBar* statusBar, QWidget* parent)
    : QWidget(parent)
    , m_statusBar(statusBar)
{
    m_runner = new DemoMacroRunner(&m_factory, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_runner);

    // Calculate has just sent the shown form's call: the status bar repeats
    // it. A Calculate that sent nothing (a number in the form was refused)
    // leaves the status bar as it was.
    auto* calculate = m_runner->findChild<QPushButton*>(QStringLiteral("calculateButton"));
    connect(calculate, &QPushButton::pressed, this, [this] { m_callGone = false; });
    connect(engine, &RemoteEngineInterface::kslSent, this, [this] { m_callGone = true; });
    connect(calculate, &QPushButton::clicked, this, [this] {
        if (!m_callGone)
            return;
        m_callGone = false;
        if (MacroTable* form = shownForm()) {
            const auto call = form->makeCall();
            m_sentCall = call ? zel::qText(*call) : QString();
            showCall();
        }
    });
    // Queued: after the window has reported the update.
    connect(engine, &RemoteEngineInterface::updateObjectLists, this, &DemoMacrosPage::callAnswered,
            Qt::QueuedConnection);
    // The report button follows the report file whenever the engine's objects change.
    connect(engine, &EngineInterface::notify, m_runner, &KSLObjectWidget::updateKSL);
}

DemoMacrosPage::~DemoMacrosPage() = default;

MacroCalculator* DemoMacrosPage::runner() const
{
    return m_runner;
}

// The engine reads the bundled macro once the page is first shown, not with
// every start of the demo.
void DemoMacrosPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    m_runner->load(bundledMacro());
    m_runner->updateKSL();
}

void DemoMacrosPage::showCall()
{
    if (m_statusBar && !m_sentCall.isEmpty())
        m_statusBar->showMessage(zel::QUserMsg("Macro call sent: %1").arg(m_sentCall.toStdString()), c_messageMs);
}

void DemoMacrosPage::callAnswered()
{
    showCall();
    m_sentCall.clear();
}

MacroTable* DemoMacrosPage::shownForm() const
{
    for (MacroTable* form : m_runner->findChildren<MacroTable*>())
        if (form->isVisibleTo(m_runner))
            return form;
    return nullptr;
}

DemoMacrosPage* DemoMacrosPage::addTo(DemoWorkspaces* workspaces, RemoteEngineInterface* engine,
                                      QStatusBar* statusBar)
{
    auto* page = new DemoMacrosPage(engine, statusBar);
    workspaces->addPage(QStringLiteral("Macros"), page);
    return page;
}

QString DemoMacrosPage::bundledMacro()
{
    return QDir(macrosDir()).filePath(QStringLiteral("pressure_drop.mcr"));
}
