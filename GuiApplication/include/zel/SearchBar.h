#pragma once

#include <zel/DynamicToolTipSource.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QFrame>
#include <QSet>
#include <QString>

class QCheckBox;
class QComboBox;
class QTimer;
class QToolButton;

namespace zel {

class Pattern;

// The find bar a widget shows below its content: it turns the user's typing,
// clicks and keys into signals, and its owner searches and shows the result.
// It starts hidden and hides itself on Escape, on its close button, or after
// the auto-hide time without use.
class ZELGUIAPPLICATION_EXPORT SearchBar : public QFrame, public DynamicToolTipSource
{
    Q_OBJECT

public:
    // autoHideMs 0: the bar never hides by itself. In pattern mode every search
    // arrives as a pattern matching the names that contain the text.
    SearchBar(QWidget* parent, const char* name, bool caseSensitive, int autoHideMs, bool patternMode,
              bool showCaseCheckBox);

    QString getToolTip(const QPoint& position, QRect& validArea) override;

Q_SIGNALS:
    void next();
    void prev();
    void search(const zel::Pattern& pattern); // pattern mode only
    void search(const QString& text); // plain mode only
    void search(bool caseSensitive); // plain mode only
    void searchBarHidden();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private Q_SLOTS:
    void restartTimer();
    void doNext();
    void doPrev();
    void doSearch(QString p_str);
    void doSensitivityChange(int p_state);

private:
    void buildLayout();
    void emitPattern(bool caseSensitive);
    void recordInHistory();

    int m_autoHideMs;
    QComboBox* m_searchText;
    QTimer* m_autoHideTimer;
    QCheckBox* m_caseCheckBox;
    QToolButton* m_nextButton;
    QToolButton* m_prevButton;
    QToolButton* m_closeButton;
    QSet<QString> m_addedTexts; // the texts the bar itself put into the history
    bool m_patternMode;
};

} // namespace zel
