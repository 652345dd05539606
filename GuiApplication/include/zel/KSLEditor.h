#pragma once

#include <zel/KSLObjectWidget.h>
#include <zel/QStringPair.h>
#include <zel/StringVector.h>

#include <QStringList>

class QPushButton;

namespace zel {
class KSLImportInterface;
class SearchBar;
class ZELTextEdit;
} // namespace zel

// The raw KSL command editor: shows the KSL text of engine objects, or any
// text handed to it, lets the user edit it freely and sends the whole text as
// one command on Process. It finds text through its find bar and, given an
// importer, imports text. In replace mode every object text it fetches
// carries "&replace " in front of its header. The text belongs to the user:
// engine updates never touch it.
class ZELGUIAPPLICATION_EXPORT KSLEditor : public KSLObjectWidget
{
    Q_OBJECT

public:
    // The importer is not owned; without one the editor offers no import.
    explicit KSLEditor(QWidget* parent = nullptr, const char* name = nullptr, bool replaceMode = false,
                       zel::KSLImportInterface* importer = nullptr);
    ~KSLEditor() override;

public Q_SLOTS:
    void clear();
    void process(); // sends the text unchanged, also when empty; the text stays
    void printState(QStringPair nameAndType); // the object's parameters asked of the engine in base units
    void printState(QString path);
    void printState(QStringList paths); // shows only when any object has a text
    void setProcessEnabled(bool enabled);
    void setProcessEnabled();
    void setText(zel::StringVector lines);
    void setText(QString text);

protected:
    void doUpdateKSL() override;
    void doEditObject(const QString& path) override;

private Q_SLOTS:
    void search(QString text);
    void searchPressed();
    void import();
    void next();
    void prev();
    void hideSearchBar();

private:
    void buildLayout();
    QString fetchObjectText(const QString& path) const;
    void showText(const QString& text); // replaces the text and shows the parent
    void showParent();
    bool findFromCursor(bool backward);
    void reportNoMatch();

    zel::ZELTextEdit* m_edit;
    zel::SearchBar* m_searchBar;
    QPushButton* m_processButton;
    QPushButton* m_clearButton;
    QPushButton* m_closeButton;
    QString m_lastSearch;
    bool m_replaceMode;
    zel::KSLImportInterface* m_importer;
};
