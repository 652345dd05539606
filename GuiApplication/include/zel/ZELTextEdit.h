#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QTextEdit>

namespace zel {

// A text edit that reports the user's find and import requests instead of
// acting on them: Ctrl+F, F3, Shift+F3 and Escape raise signals (and still
// reach the edit), and the context menu gains "Find" and, when built with
// import on, "Import...". Its owner searches and imports.
class ZELGUIAPPLICATION_EXPORT ZELTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    ZELTextEdit(QWidget* parent, const char* name, bool canImport);

Q_SIGNALS:
    void searchPressed(); // Ctrl+F (whatever other modifiers) or the "Find" entry
    void nextPressed();   // F3
    void prevPressed();   // Shift+F3
    void hidePressed();   // Escape
    void importPressed(); // the "Import..." entry

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool m_canImport;
};

} // namespace zel
