#pragma once

#include <zel/ObjectWorkspace.h>

// The common two-pane workspace: a selector pane above an editor pane, their
// heights held in text lines (30 and 20 at first) and kept in the preferences
// under the workspace's object name.
class ZELGUIAPPLICATION_EXPORT SelectorEditorWorkspace : public ObjectWorkspace
{
    Q_OBJECT

public:
    explicit SelectorEditorWorkspace(QWidget* parent = nullptr, const char* name = nullptr);
    ~SelectorEditorWorkspace() override;

    void setCharHeights(int selectorLines, int editorLines); // ignored unless both are non-zero
    void setHeights(int selectorPixels, int editorPixels);   // when the splitter holds two panes
    int getSelectorHeight() const;
    int getEditorHeight() const;

    // Keys: the object name followed by " Workspace Selector Height" and " Workspace Editor Height".
    void readPreferences() override;
    void writePreferences() override;

Q_SIGNALS:
    // For the applications to emit; the library never does.
    void objectSelectedForKSL(QString p_path);

protected:
    void updateHeights() override;

private:
    QString selectorKey() const;
    QString editorKey() const;

    int m_selectorLines = 30;
    int m_editorLines = 20;
};
