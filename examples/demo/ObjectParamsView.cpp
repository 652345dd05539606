#include "ObjectParamsView.h"

#include "DemoRowTable.h"

#include <zel/ParamPanel.h>

#include <QPlainTextEdit>
#include <QVBoxLayout>

ObjectParamsView::ObjectParamsView(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_state(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("objectParams"));
    m_state->setObjectName(QStringLiteral("stateLines"));
    m_state->setReadOnly(true);
    m_state->setMaximumHeight(180);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_state);
}

void ObjectParamsView::showObject(const QString& path, const ParamMap& parameters)
{
    delete m_panel;
    m_panel = new ParamPanel(this, "objectPanel", path);
    DemoRows::addRows(m_panel, path, parameters);
    connect(m_panel, &ParamWgt::stateChanged, this, &ObjectParamsView::updateStateText);
    m_layout->insertWidget(0, m_panel, 1);
    updateStateText();
}

void ObjectParamsView::updateStateText()
{
    m_state->setPlainText(m_panel ? m_panel->getState() : QString());
}

QString ObjectParamsView::stateText() const
{
    return m_state->toPlainText();
}
