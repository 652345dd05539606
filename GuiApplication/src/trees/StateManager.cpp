/*
 * Keeps a set of named looks, each with a font, a palette and a colour, that follow the widget's
 * own font and palette. The widget stays hidden and serves to receive Qt's change events: a new
 * palette sends the states through setState again, a new font replaces their fonts. setState makes
 * or updates a state, and getState hands out a pointer to one that the map still owns. The default
 * state takes the widget's font and palette as they are.
 */
#include <zel/StateManager.h>

#include <QEvent>

#include <cstdlib>

namespace {
// Colours this close (sum of the red, green and blue differences) are hard to tell apart.
const int c_contrastTolerance = 300;
} // namespace

// Takes ownership of the font, which must not be null because copying dereferences it.
StateManager::ObjectState::ObjectState(const QString& name, QFont* font, const QPalette& palette, const QColor& colour)
    : m_name(name)
    , m_font(font)
    , m_palette(palette)
    , m_colour(colour)
{
}

StateManager::ObjectState::ObjectState(const ObjectState& other)
    : m_name(other.m_name)
    , m_font(std::make_unique<QFont>(*other.m_font))
    , m_palette(other.m_palette)
    , m_colour(other.m_colour)
{
}

StateManager::ObjectState& StateManager::ObjectState::operator=(const ObjectState& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_font = std::make_unique<QFont>(*other.m_font);
        m_palette = other.m_palette;
        m_colour = other.m_colour;
    }
    return *this;
}

StateManager::ObjectState::~ObjectState() = default;

StateManager::StateManager(QWidget* parent, const char* name, const QString& defaultState)
    : QWidget(parent)
    , m_defaultState(defaultState)
{
    // The name is set before hide(), and the default state is made last because setState compares
    // against m_defaultState. For that state the bold and italic arguments have no effect.
    setObjectName(QString::fromLatin1(name));
    hide();
    setState(m_defaultState, palette().color(QPalette::WindowText), false, false);
}

StateManager::~StateManager() = default;

void StateManager::setState(const QString& name, const QColor& colour, bool bold, bool italic)
{
    auto found = m_states.find(name);
    if (found == m_states.end()) {
        found = m_states
                    .emplace(name, std::make_unique<ObjectState>(name, new QFont(font()), palette(), colour))
                    .first;
    } else {
        // Roles other than the two text ones come from the widget's current palette, so a known
        // state is given that palette afresh before its text brushes are set. Its font object
        // stays and has its weight and style changed in place.
        found->second->m_palette = palette();
    }
    if (name == m_defaultState)
        return;

    ObjectState& state = *found->second;
    state.m_font->setWeight(bold ? QFont::Bold : QFont::Normal);
    state.m_font->setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);

    QColor text = colour;
    QColor highlightedText = colour;
    // Yellow (255, 255, 0) on a white window differs by 0 + 0 + 255 = 255, within 300, so the text
    // is inverted. Dark blue (0, 0, 128) differs by 255 + 255 + 127 = 637 and is kept.
    if (fuzzyColorMatch(palette().color(QPalette::Window), colour, c_contrastTolerance))
        text = invertColor(text);
    if (fuzzyColorMatch(palette().color(QPalette::Highlight), colour, c_contrastTolerance))
        highlightedText = invertColor(text);
    state.m_palette.setBrush(QPalette::Text, QBrush(text));
    state.m_palette.setBrush(QPalette::HighlightedText, QBrush(highlightedText));
}

StateManager::ObjectState* StateManager::getState(const QString& name) const
{
    const auto found = m_states.find(name);
    return found == m_states.end() ? nullptr : found->second.get();
}

// The argument is ignored, so showing the parent or calling show() cannot bring the widget up.
void StateManager::setVisible(bool)
{
    QWidget::setVisible(false);
}

void StateManager::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        recomputeStates();
    else if (event->type() == QEvent::FontChange)
        takeNewFont();
}

// Every state again from the colour of its first definition, against the new palette.
void StateManager::recomputeStates()
{
    // setState finds each of these names in the map and so adds nothing, which keeps this
    // iteration valid.
    for (const auto& [name, state] : m_states)
        setState(name, state->m_colour, state->m_font->weight() > QFont::Normal,
                 state->m_font->style() != QFont::StyleNormal);
}

// The new font for every state; the states other than the default keep their look.
void StateManager::takeNewFont()
{
    for (const auto& [name, state] : m_states) {
        auto newFont = std::make_unique<QFont>(font());
        if (name != m_defaultState) {
            if (state->m_font->style() != QFont::StyleNormal)
                newFont->setStyle(QFont::StyleItalic);
            newFont->setWeight(state->m_font->weight() <= QFont::Normal ? QFont::Normal : QFont::Bold);
        }
        // The old font object is destroyed here, so a pointer to it must not be kept across a font
        // change.
        state->m_font = std::move(newFont);
    }
}

bool StateManager::fuzzyColorMatch(const QColor& a, const QColor& b, int tolerance)
{
    const int distance = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    return distance <= std::abs(tolerance);
}

QColor StateManager::invertColor(const QColor& colour) const
{
    // Alpha is not carried over: the result is opaque.
    return QColor(colour.red() ^ m_inversionMask, colour.green() ^ m_inversionMask, colour.blue() ^ m_inversionMask);
}
