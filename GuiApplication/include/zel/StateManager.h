#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>

// The named display states of one object tree: text colour, boldness and
// italics. A hidden child of its tree, so the tree's palette and font changes
// reach it and it recomputes its states from them. A state's text colour is
// inverted where it would be hard to read on the window background or on the
// selection highlight.
class ZELGUIAPPLICATION_EXPORT StateManager : public QWidget
{
public:
    class ZELGUIAPPLICATION_EXPORT ObjectState
    {
    public:
        ObjectState(const QString& name, QFont* font, const QPalette& palette, const QColor& colour); // owns font
        ObjectState(const ObjectState& other); // the copy has a font of its own
        ObjectState& operator=(const ObjectState& other);
        virtual ~ObjectState();

        const QString& name() const { return m_name; }
        const QFont& font() const { return *m_font; }
        const QPalette& palette() const { return m_palette; }
        const QColor& colour() const { return m_colour; } // the colour of the first definition

        bool operator==(const ObjectState& other) const { return m_name == other.m_name; }
        bool operator==(const QString& name) const { return m_name == name; }
        bool operator==(const char* name) const { return m_name == QLatin1String(name); }

    private:
        friend class StateManager;

        QString m_name;
        std::unique_ptr<QFont> m_font;
        QPalette m_palette;
        QColor m_colour;
    };

    StateManager(QWidget* parent, const char* name, const QString& defaultState);
    ~StateManager() override;

    // Defines a state, or redefines one (which keeps the colour of its first
    // definition for later recomputations). The default state keeps the
    // widget's own font and palette.
    void setState(const QString& name, const QColor& colour, bool bold, bool italic);
    // Null for a name never defined. States live as long as the manager.
    ObjectState* getState(const QString& name) const;

    void setVisible(bool visible) override; // never shown

protected:
    void changeEvent(QEvent* event) override;

private:
    static bool fuzzyColorMatch(const QColor& a, const QColor& b, int tolerance);
    QColor invertColor(const QColor& colour) const;
    void recomputeStates();
    void takeNewFont();

    std::map<QString, std::unique_ptr<ObjectState>> m_states;
    int m_inversionMask = 255;
    QString m_defaultState;
};
