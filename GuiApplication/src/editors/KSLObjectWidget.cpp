/*
 * Decides when a KSL widget takes new values from the engine: at once while visible and
 * initialized, otherwise at a later show. Derived classes supply the work in doUpdateKSL and
 * doEditObject, and the first editObject runs deferredInit before it.
 */
#include <zel/KSLObjectWidget.h>

#include <zel/EngineInterface.h>

#include "numeric/RefusedNumber.h"

KSLObjectWidget::KSLObjectWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(QString::fromLatin1(name));
}

KSLObjectWidget::~KSLObjectWidget() = default;

void KSLObjectWidget::updateKSL()
{
    // The skipped update is used up, not kept: nothing is marked pending, and the next call counts
    // again.
    if (m_skipNextUpdate) {
        m_skipNextUpdate = false;
        return;
    }
    if (isVisible() && m_initialized) {
        const zel::FollowingEngine following; // the engine's values go behind the texts being typed
        doUpdateKSL();
    } else {
        m_updatePending = true;
    }
}

bool KSLObjectWidget::isReadyToApply()
{
    return true;
}

void KSLObjectWidget::updateHighlightSelection() {}

bool KSLObjectWidget::isReadyToShow()
{
    return !m_explicitlyHidden;
}

void KSLObjectWidget::setExplicitlyHidden(bool hidden)
{
    m_explicitlyHidden = hidden;
}

void KSLObjectWidget::disableNextUpdate()
{
    m_skipNextUpdate = true;
}

void KSLObjectWidget::editObject(QString p_path)
{
    // Lifts the hiding that close() set, so isReadyToShow answers true again.
    setExplicitlyHidden(false);
    if (!m_editing) {
        m_editing = true;
        if (!m_initialized) {
            deferredInit();
            m_initialized = true;
        }
        doEditObject(p_path);
    }
    m_editing = false;
}

void KSLObjectWidget::close()
{
    setExplicitlyHidden(true);
    // Without a holding window there is nothing to hide.
    if (QWidget* holder = parentWidget())
        holder->hide();
}

void KSLObjectWidget::doEditObject(const QString&) {}

void KSLObjectWidget::setInitialized(bool initialized)
{
    m_initialized = initialized;
}

void KSLObjectWidget::deferredInit()
{
    m_initialized = true;
}

void KSLObjectWidget::sendKSL(const QString& text)
{
    EngineInterface::instance()->sendKSL(text);
}

// Makes up for updates that came while hidden. The flag holds no count, so several missed updates
// lead to one doUpdateKSL; before initialization it stays set for a later show.
void KSLObjectWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_updatePending && m_initialized) {
        doUpdateKSL();
        m_updatePending = false;
    }
}
