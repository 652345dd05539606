#pragma once

#include <zel/ErrorType.h>
#include <zel/TextLogIntf.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class WellProprtionedTextView;

namespace zel {

// The family's message window: a type icon, a read-only text view that sizes
// itself from its text, room for extra widgets, and a centred row of buttons.
class ZELGUIAPPLICATION_EXPORT ZELMessageDialog : public QDialog, public TextLogIntf
{
    Q_OBJECT

public:
    // An invisible or null parent gives a dialog without parent.
    ZELMessageDialog(QWidget* parent, const char* name, bool modal = false, Qt::WindowFlags flags = {});
    ZELMessageDialog(QWidget* parent, const char* name, const QString& text, bool modal = false,
                     Qt::WindowFlags flags = {});

    // Trailing white space is dropped; the view scrolls back to the start.
    virtual void setText(const QString& text);
    // Appends the text as a new paragraph.
    void addText(const QString& text);
    void addText(const std::string& utf8Text) override;

    void setType(errorType type);
    void addButtonWidget(QWidget* widget);
    QVBoxLayout* getExtraWgtLayout() const { return m_extraLayout; }

private:
    void build(const char* name, bool modal);
    void updateSize();

    WellProprtionedTextView* m_textView = nullptr;
    QLabel* m_iconLabel = nullptr;
    QHBoxLayout* m_buttonLayout = nullptr;
    QVBoxLayout* m_extraLayout = nullptr;
};

} // namespace zel
