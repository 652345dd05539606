#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QDialog>
#include <QSize>

class QTextBrowser;

// A modal browser window with one OK button, for a rich text or an HTML file.
class ZELGUIAPPLICATION_EXPORT BrowserDialog : public QDialog
{
public:
    // A size with a negative width or height opens a 600 x 600 window.
    static void viewText(const QString& text, const QString& title, QWidget* parent = nullptr,
                         const char* name = nullptr, QSize size = QSize());
    static void viewSource(const QString& fileName, const QString& title, QWidget* parent = nullptr,
                           const char* name = nullptr, QSize size = QSize());

protected:
    BrowserDialog(QWidget* parent, const char* name, bool modal, QSize size);

private:
    QTextBrowser* m_browser;
};
