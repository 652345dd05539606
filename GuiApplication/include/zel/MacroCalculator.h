#pragma once

#include <zel/KSLObjectWidget.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class ComboParamWgt;
class MacroTable;
class ParamPanel;
class QLabel;
class QPushButton;
class WidgetFactory;

// Runs macros: script subroutines of session files. Loading a macro file has
// the engine read it as a session and builds an argument form from the form
// description at the top of the file; Calculate sends the engine one call of
// the macro's subroutine with the form's values. Several macros can be
// loaded; a combo chooses the current one and each keeps its own values.
class ZELGUIAPPLICATION_EXPORT MacroCalculator : public KSLObjectWidget
{
    Q_OBJECT

public:
    // factory: not owned; it makes every argument widget. The flags: show
    // the macro choice, a Close button, a caption line, and put the chosen
    // macro's name into the caption.
    MacroCalculator(WidgetFactory* factory, QWidget* parent = nullptr, const char* name = nullptr,
                    bool showMacroChoice = true, bool showClose = true, bool showCaption = true,
                    bool captionShowsMacro = true);
    ~MacroCalculator() override;

    // Nothing without a caption line.
    void setCaptionText(const QString& text);

public Q_SLOTS:
    // Makes the named macro current; a name without a macro shows no form.
    void setMacro(const QString& p_macro);

protected:
    // readSession: have the engine read the file as a session first (and
    // send its related files); reportDir, when given, holds the report file.
    void loadMacro(const QString& file, bool readSession, const QString& reportDir);
    void doUpdateKSL() override;

protected Q_SLOTS:
    // Asks the application's file dialog for a "Play Session" file and loads it.
    virtual void openMacro();

private Q_SLOTS:
    void evaluate();
    void viewResults();
    void hideDialog();

private:
    void init(bool showMacroChoice, bool showClose, bool showCaption);
    QStringList getMacroHeader(const std::vector<std::string>& lines) const;
    QStringList getMacroSubs(const std::vector<std::string>& lines) const;
    // Fills the table from the header; false when the macro must not be shown.
    bool readHeader(MacroTable* table, const QStringList& header, const QString& file, bool readSession,
                    const QString& reportDir, QString& macroName);
    void sendRelatedFiles(const QString& list, const QString& file, const QString& macroName);
    void registerMacro(const QString& name, MacroTable* table);
    void discardTable(MacroTable* table);
    void reapplyState(MacroTable* table);
    MacroTable* currentTable() const;

    QLabel* m_caption = nullptr;
    QMap<QString, MacroTable*> m_macros; // by name; the tables belong to the panel
    ParamPanel* m_panel = nullptr;
    ComboParamWgt* m_macroChoice = nullptr;
    QPushButton* m_viewReport = nullptr;
    QString m_currentMacro;
    bool m_captionShowsMacro;
    QLabel* m_comment = nullptr;
    WidgetFactory* m_factory;
};
