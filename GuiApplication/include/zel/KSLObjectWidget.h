#pragma once

#include <zel/HelpLink.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QWidget>

// Base of every widget that shows or edits objects of the engine's object tree.
// It gives them one road for command text to the engine (sendKSL), a refresh
// request (updateKSL) that waits while the widget is hidden or not yet built,
// a lazily building entry point (editObject) and explicit hiding (close).
class ZELGUIAPPLICATION_EXPORT KSLObjectWidget : public QWidget, public HelpLink
{
    Q_OBJECT

public:
    explicit KSLObjectWidget(QWidget* parent = nullptr, const char* name = nullptr,
                             Qt::WindowFlags flags = Qt::WindowFlags());
    ~KSLObjectWidget() override;

    // Re-reads at once when visible and built; otherwise when next shown.
    void updateKSL();

    // Asked by a dialog before it accepts; false keeps the dialog open.
    virtual bool isReadyToApply();
    virtual void updateHighlightSelection();
    virtual bool isReadyToShow(); // false from close() until the next editObject()
    virtual void setExplicitlyHidden(bool hidden);

public Q_SLOTS:
    void disableNextUpdate(); // the next updateKSL() is dropped
    void editObject(QString p_path);
    // Marks the widget closed by the user and hides the window that holds it.
    virtual void close();

Q_SIGNALS:
    // For subclasses that let the user close them; the library emits nothing here.
    void editorClosed();

protected:
    // Reads again from the engine what the widget shows; runs only while built.
    virtual void doUpdateKSL() = 0;
    virtual void doEditObject(const QString& path);
    // A subclass that builds its content lazily calls setInitialized(false) in its
    // constructor and builds in deferredInit, which the first editObject() runs.
    virtual void setInitialized(bool initialized);
    virtual void deferredInit();
    bool isInitialized() const { return m_initialized; }

    void sendKSL(const QString& text);

    void showEvent(QShowEvent* event) override;

private:
    bool m_updatePending = false;
    bool m_skipNextUpdate = false;
    bool m_initialized = true;
    bool m_editing = false;
    bool m_explicitlyHidden = false;
};
