/*
 * A flat button that switches its owner between a plain value and a parameter. Clicks, the context
 * menu and the public setters all end in applyMode, which stores the mode, updates icon and
 * tooltip, then emits selectorChanged. The icon shows the present mode, the tooltip what a click
 * would change it to.
 */
#include <zel/QXParameterSelector.h>

#include <zel/QUserMsg.h>

#include "core/StoreImages.h"
#include "stacks/SelectorFocusOut.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

QXParameterSelector::QXParameterSelector(QWidget* parent, const char* name) : QPushButton(parent)
{
    setObjectName(QString::fromLatin1(name));
    setIcon(zel::StoreImages::icon(QStringLiteral("NotParameter.xpm")));
    setFlat(true);
    connect(this, &QPushButton::clicked, this, &QXParameterSelector::toggleState);
    setToolTip(zel::QUserMsg("Use as QX Parameter"));
}

void QXParameterSelector::applyMode(bool parameter)
{
    // Stored before the signal, so a slot that calls toggleState flips the new mode. The signal
    // goes out even when the mode is unchanged: a directly connected slot that always calls
    // setState would recurse.
    m_parameterMode = parameter;
    if (parameter) {
        setToolTip(zel::QUserMsg("Set to value"));
        setIcon(zel::StoreImages::icon(QStringLiteral("QXParameter.xpm")));
    } else {
        setToolTip(zel::QUserMsg("Set to Quillex input parameter"));
        setIcon(zel::StoreImages::icon(QStringLiteral("NotParameter.xpm")));
    }
    emit selectorChanged(parameter ? QXParameterizationUtils::ParameterMode : QXParameterizationUtils::ValueMode);
}

void QXParameterSelector::toggleState()
{
    applyMode(!m_parameterMode);
}

void QXParameterSelector::setState(QXParameterizationUtils::SelectorMode p_mode)
{
    applyMode(p_mode == QXParameterizationUtils::ParameterMode);
}

void QXParameterSelector::setToValue()
{
    applyMode(false);
}

void QXParameterSelector::setToParameter()
{
    applyMode(true);
}

void QXParameterSelector::focusOutEvent(QFocusEvent* event)
{
    // Shift+Tab has a focus reason of its own, so it takes the ordinary path, without tabbedOut.
    if (announceFocusOut(*this, event))
        QPushButton::focusOutEvent(event);
}

void QXParameterSelector::contextMenuEvent(QContextMenuEvent* event)
{
    // exec blocks until the menu closes, so the menu can be dropped at the end of this scope.
    const std::unique_ptr<QMenu> menu(new QMenu(this));
    menu->setObjectName(QStringLiteral("FloatPopup"));
    menu->addAction(zel::QUserMsg("Value"), this, &QXParameterSelector::setToValue);
    menu->addAction(zel::QUserMsg("Quillex Parameter"), this, &QXParameterSelector::setToParameter);
    menu->exec(event->globalPos());
}
