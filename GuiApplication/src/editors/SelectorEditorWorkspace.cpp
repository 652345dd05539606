/*
 * Splits a workspace into a selector pane above an editor pane and controls how the height is
 * shared. Heights can be given in text lines, which updateHeights turns into pixels with the
 * current font, or directly in pixels through setHeights. writePreferences and readPreferences
 * keep the split under keys built from the object name.
 */
#include <zel/SelectorEditorWorkspace.h>

#include <zel/PreferencesIF.h>

#include <QFontMetrics>
#include <QSplitter>

SelectorEditorWorkspace::SelectorEditorWorkspace(QWidget* parent, const char* name)
    : ObjectWorkspace(parent, name)
{
}

SelectorEditorWorkspace::~SelectorEditorWorkspace() = default;

void SelectorEditorWorkspace::setCharHeights(int selectorLines, int editorLines)
{
    // Zero for either pane leaves the earlier line counts and the split untouched.
    if (selectorLines == 0 || editorLines == 0)
        return;
    m_selectorLines = selectorLines;
    m_editorLines = editorLines;
    updateHeights();
}

void SelectorEditorWorkspace::setHeights(int selectorPixels, int editorPixels)
{
    if (getSplitter()->count() == 2)
        getSplitter()->setSizes({selectorPixels, editorPixels});
}

int SelectorEditorWorkspace::getSelectorHeight() const
{
    const QList<int> sizes = getSplitter()->sizes();
    return sizes.isEmpty() ? 0 : sizes.at(0);
}

int SelectorEditorWorkspace::getEditorHeight() const
{
    const QList<int> sizes = getSplitter()->sizes();
    // Without exactly two panes the height is 0, which also keeps writePreferences from storing
    // anything.
    return sizes.size() == 2 ? sizes.at(1) : 0;
}

// Only a selector pane out of step moves the panes; the editor takes what is left.
void SelectorEditorWorkspace::updateHeights()
{
    const int lineHeight = QFontMetrics(font()).height();
    // With a line height of 16, 10 selector and 30 editor lines ask for 160 and 480 pixels.
    if (getSplitter()->count() == 2 && getSelectorHeight() != lineHeight * m_selectorLines)
        getSplitter()->setSizes({lineHeight * m_selectorLines, lineHeight * m_editorLines});
}

QString SelectorEditorWorkspace::selectorKey() const
{
    // The object name is part of the stored key, so renaming a workspace loses its saved split.
    return objectName() + QStringLiteral(" Workspace Selector Height");
}

QString SelectorEditorWorkspace::editorKey() const
{
    return objectName() + QStringLiteral(" Workspace Editor Height");
}

void SelectorEditorWorkspace::writePreferences()
{
    const int editor = getEditorHeight();
    const int selector = getSelectorHeight();
    // A missing or collapsed editor pane is not stored, so the last usable split survives.
    if (editor <= 1)
        return;
    PreferencesIF* preferences = PreferencesIF::instance();
    preferences->setPrefValue(editorKey(), editor);
    preferences->setPrefValue(selectorKey(), selector);
}

// The stored pixel heights are taken as line counts: the splitter shares out
// the oversized sizes in proportion, so the stored ratio comes back.
void SelectorEditorWorkspace::readPreferences()
{
    PreferencesIF* preferences = PreferencesIF::instance();
    const int selector = preferences->getIntValue(selectorKey(), false);
    const int editor = preferences->getIntValue(editorKey(), false);
    if (selector == 0 || editor == 0)
        return;
    // Stored heights 200 and 600 at a line height of 16 request 3200 and 9600 pixels; a splitter
    // with 800 to share gives 200 and 600 again.
    m_selectorLines = selector;
    m_editorLines = editor;
    updateHeights();
}
