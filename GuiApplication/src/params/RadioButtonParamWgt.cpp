/*
 * Shows value/text pairs as exclusive radio buttons and reports the value of the chosen one. A
 * button's id in the group equals its index in m_items, and reading, setting and signalling all
 * translate between value and button through that number. A click runs from the group's idClicked
 * to idChange, which announces the value; setting a value from code only checks a button and does
 * not take that path.
 */
#include <zel/RadioButtonParamWgt.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

RadioButtonParamWgt::Items sameTexts(const QStringList& values)
{
    RadioButtonParamWgt::Items items;
    for (const QString& value : values)
        items.append({value, value});
    return items;
}

} // namespace

RadioButtonParamWgt::RadioButtonParamWgt(const QStringList& values, QWidget* parent, const char* name,
                                         QString objectPath, bool vertical, bool grouped)
    : RadioButtonParamWgt(sameTexts(values), parent, name, std::move(objectPath), vertical, grouped)
{
}

RadioButtonParamWgt::RadioButtonParamWgt(const Items& items, QWidget* parent, const char* name, QString objectPath,
                                         bool vertical, bool grouped)
    : ParamWgt(parent, name, std::move(objectPath))
{
    // Must run before setLabel, which writes to the m_label made here.
    initialize(items, vertical, grouped);
    setLabel(QString::fromLatin1(name));
}

RadioButtonParamWgt::~RadioButtonParamWgt()
{
    // The group is a child, destroyed only after this class's part is gone, so its signals are cut
    // off first.
    disconnect(m_buttonGroup, nullptr, this, nullptr);
}

void RadioButtonParamWgt::initialize(const Items& items, bool vertical, bool grouped)
{
    QBoxLayout* layout = paramLayout();
    if (!vertical)
        layout->setDirection(QBoxLayout::LeftToRight);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);

    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(true);
    m_label = new QLabel(this);
    m_label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    layout->addWidget(m_label);

    QWidget* holder = this;
    QBoxLayout* buttonLayout = layout;
    if (grouped) {
        auto* box = new QGroupBox(this);
        layout->addWidget(box);
        buttonLayout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box)) : new QHBoxLayout(box);
        holder = box;
    }

    m_items.clear();
    for (int id = 0; id < items.size(); ++id) {
        auto* button = new QRadioButton(items[id].second, holder);
        // The first item starts as the choice. With an empty list no button is checked and
        // getValue returns an empty string.
        button->setChecked(id == 0);
        m_buttonGroup->addButton(button, id);
        buttonLayout->addWidget(button, 0);
        m_items.append(items[id]);
    }
    connect(m_buttonGroup, &QButtonGroup::idClicked, this, &RadioButtonParamWgt::idChange);
}

QString RadioButtonParamWgt::getValue() const
{
    // checkedId is -1 when no button is checked, hence the range test.
    const int id = m_buttonGroup->checkedId();
    return id >= 0 && id < m_items.size() ? m_items[id].first : QString();
}

bool RadioButtonParamWgt::doSetValue(const QString& value)
{
    for (int id = 0; id < m_items.size(); ++id) {
        // With duplicate values the first match wins. A value that matches no item clears the
        // choice and returns false.
        if (m_items[id].first == value) {
            m_buttonGroup->button(id)->setChecked(true);
            return true;
        }
    }
    checkNone();
    return false;
}

void RadioButtonParamWgt::checkNone()
{
    // An exclusive group keeps its checked button; lift the rule for a moment.
    QAbstractButton* checked = m_buttonGroup->checkedButton();
    if (!checked)
        return;
    m_buttonGroup->setExclusive(false);
    checked->setChecked(false);
    m_buttonGroup->setExclusive(true);
}

void RadioButtonParamWgt::idChange(int p_itemId)
{
    const QString& value = m_items[p_itemId].first;
    emit valueChanged(value);
    valueChange(value);
}

void RadioButtonParamWgt::setLabel(const QString& text)
{
    m_label->setText(text);
    // An empty text hides the label, so it takes no room in the layout.
    m_label->setVisible(!text.isEmpty());
}

// Changes only the text shown; m_items keeps its pair, so getValue still returns the same value.
// An index without a button is ignored.
void RadioButtonParamWgt::setButtonLabel(int index, const QString& text)
{
    if (QAbstractButton* target = m_buttonGroup->button(index))
        target->setText(text);
}

QAbstractButton* RadioButtonParamWgt::button(int index) const
{
    return m_buttonGroup->button(index);
}
