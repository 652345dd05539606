#pragma once

#include <zel/WorkspaceWindow.h>

#include <QPointer>

class KSLObjectWidget;

// A floating window that holds one KSL object widget, sized in characters of
// the widest reference character and in text lines (kept through font
// changes), and that hides on Escape. It owns its widget from setWidget on.
class ZELGUIAPPLICATION_EXPORT PanelWindow : public WorkspaceWindow
{
    Q_OBJECT

public:
    explicit PanelWindow(QWidget* parent = nullptr, const char* name = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags(), bool fixedWidth = true);
    ~PanelWindow() override;

    // Deletes the widget it replaces.
    void setWidget(KSLObjectWidget* widget);
    KSLObjectWidget* getWidget() const;

    void setCharWidth(int characters); // 0 clears the setting and frees the width
    void setCharHeight(int lines);     // 0 clears the setting
    int getPixelWidthOf(int characters) const;

    QString getHelpId() const override; // the held widget's

Q_SIGNALS:
    void closingPanelWindow();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override; // font changes

private:
    void applyCharWidth();
    void applyCharHeight();

    QPointer<KSLObjectWidget> m_widget;
    int m_charWidth = -1;
    int m_lineCount = -1;
    bool m_fixedWidth;
    bool m_showAfterResize = false;
};
