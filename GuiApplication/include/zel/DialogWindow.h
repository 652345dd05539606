#pragma once

#include <zel/HelpLink.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QDialog>
#include <QPointer>

class QPushButton;
class QVBoxLayout;

// The standard OK/Cancel dialog around one content widget, sized in
// characters and lines; OK asks the content whether it is ready, F1 opens help.
class ZELGUIAPPLICATION_EXPORT DialogWindow : public QDialog, public HelpLink
{
    Q_OBJECT

public:
    // The window flags are always Dialog, WindowTitleHint and WindowSystemMenuHint.
    explicit DialogWindow(QWidget* parent = nullptr, const QString& caption = QString(), bool modal = false,
                          Qt::WindowFlags flags = Qt::WindowFlags());

    void setWidget(QWidget* widget); // owned; the previous content is deleted
    QWidget* getWidget() const { return m_content; }
    void setOkText(const QString& text);

    // Width in characters of the dialog font (plus 70 pixels of frame); 0 frees it.
    void setCharWidth(int characters);
    // Height in text lines of the dialog font; 0 forgets it.
    void setCharHeight(int lines);

    QString getHelpId() const override; // the content's help id when the content is a help link

Q_SIGNALS:
    void dialogAccepted(); // after OK accepted the dialog

public Q_SLOTS:
    void enableOkButton(bool p_value);
    void reject() override; // drops a text being typed, without a message

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    virtual bool isReadyToApply();

private Q_SLOTS:
    void showHelp();
    void okClicked();

private:
    void fontChanged();
    void applyCharWidth();
    void applyCharHeight();

    QVBoxLayout* m_contentLayout;
    QPointer<QWidget> m_content;
    int m_charWidth = -1;
    int m_charHeight = -1;
    QPushButton* m_okButton;
    bool m_reshow = false;
};
