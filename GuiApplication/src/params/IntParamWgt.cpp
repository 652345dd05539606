#include <zel/IntParamWgt.h>

#include "core/StoreImages.h"

#include <zel/DirectQXParameterizationManager.h>
#include <zel/IntValueEditor.h>
#include <zel/KSLValueRefusal.h>
#include <zel/ParameterNameSelector.h>
#include <zel/PositionedSlider.h>
#include <zel/QXParameterSelector.h>
#include <zel/StringConversions.h>

#include <QIcon>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The text as a decimal integer, when it is one as a whole.
bool readInt(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok;
}

} // namespace

IntParamWgt::IntParamWgt(bool withPick, QWidget* parent, const char* name, QString objectPath, bool withSlider)
    : FullParamWgt(parent, name, std::move(objectPath))
    , m_editor(new IntValueEditor(this, "IntParamWgt Editor"))
{
    PositionedSlider* slider = nullptr;
    if (withSlider) {
        slider = new PositionedSlider(this, nullptr);
        slider->setOrientation(Qt::Horizontal);
        // A click on the slider must leave the focus in the spin box: losing it hides the slider.
        slider->setFocusPolicy(Qt::NoFocus);
        slider->hide();
        slider->setAnchorWidget(m_editor);
        m_editor->setSliderWidget(slider);
    }

    // The strict change follows the end of an edit, not every value set.
    disconnect(this, SIGNAL(valueChanged(QString)), this, SLOT(emitStrictValueChanged()));
    connect(m_editor, &IntValueEditor::editComplete, this, &IntParamWgt::emitStrictValueChanged);
    connect(m_editor, QOverload<int>::of(&QSpinBox::valueChanged), this, QOverload<int>::of(&IntParamWgt::valueChange));
    setEditor(m_editor);

    if (withPick) {
        auto* pick = new QPushButton(this);
        pick->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        pick->setIcon(QIcon(*zel::StoreImages::pixmap(QStringLiteral("pick.xpm"))));
        setExtension(pick);
    }
    if (slider)
        setFixedHeight(sizeHint().height() + slider->minimumSizeHint().height());
}

IntParamWgt::~IntParamWgt()
{
    // The editor dies with the QWidget part: its last signals must not reach this row.
    disconnect(m_editor, nullptr, this, nullptr);
}

void IntParamWgt::setParamManager(DirectQXParameterizationManager* manager)
{
    m_paramManager = manager;
    if (!manager || !manager->isParameterizationEnabled())
        return;
    if (!m_paramSelector) {
        m_paramDisplay = new QLineEdit(this);
        m_paramDisplay->setObjectName(QStringLiteral("Int Wgt Display"));
        m_paramDisplay->setReadOnly(true);
        m_paramDisplay->hide();

        m_paramSelector = new QXParameterSelector(this, "QX param selector");
        setExtension(m_paramSelector);
        connect(m_paramSelector, &QXParameterSelector::selectorChanged, this, &IntParamWgt::setParameterization);
    }
    manager->addManagedIntegerParameter(parameterPath());
}

void IntParamWgt::setRange(int minimum, int maximum)
{
    m_editor->setRange(minimum, maximum);
}

void IntParamWgt::setLineStep(int step)
{
    m_editor->setSingleStep(step);
}

void IntParamWgt::setSliderVisibility(bool visible)
{
    m_editor->setSliderEnabled(visible);
}

void IntParamWgt::setLeaveEventSignificant(bool significant)
{
    m_editor->setLeaveEventSignificant(significant);
}

QString IntParamWgt::getValue() const
{
    return QString::number(m_editor->value(), 10);
}

std::string IntParamWgt::parameterPath() const
{
    return zel::MakeStdString(getParameterPath());
}

bool IntParamWgt::doSetValue(const QString& value)
{
    int number = 0;
    const bool read = readInt(value, number);
    if (read) {
        // The row shows what it is given: a set range grows to hold the value.
        if (number < m_editor->minimum())
            m_editor->setMinimum(number);
        if (number > m_editor->maximum())
            m_editor->setMaximum(number);
        m_editor->followValue(number);
    }
    if (!m_paramDisplay || !m_paramManager)
        return read;

    // The selector's state follows the stored binding without calling back.
    disconnect(m_paramSelector, &QXParameterSelector::selectorChanged, this, &IntParamWgt::setParameterization);
    m_parameterized = m_paramManager->getParameterMode(parameterPath()) == QXParameterizationUtils::ParameterMode;
    if (m_parameterized)
        showParameterDisplay();
    else
        showEditor();
    connect(m_paramSelector, &QXParameterSelector::selectorChanged, this, &IntParamWgt::setParameterization);
    return read;
}

void IntParamWgt::showParameterDisplay()
{
    if (!m_paramDisplay || !m_paramManager)
        return;
    m_paramDisplay->setText(zel::MakeQString(m_paramManager->getDisplayText(parameterPath())));
    m_paramDisplay->show();
    m_editor->hide();
    setEditor(m_paramDisplay);
    m_paramSelector->setToParameter();
}

void IntParamWgt::showEditor()
{
    if (m_paramDisplay)
        m_paramDisplay->hide();
    m_editor->show();
    setEditor(m_editor);
    if (m_paramSelector)
        m_paramSelector->setToValue();
}

void IntParamWgt::setParameterization(int mode)
{
    // The selector announces every setting, its own after a change included:
    // only a change of the binding does something.
    const bool bind = mode == QXParameterizationUtils::ParameterMode;
    if (m_parameterized && !bind)
        unbindHostParameter();
    else if (!m_parameterized && bind)
        bindToHostParameter();
}

void IntParamWgt::unbindHostParameter()
{
    if (m_paramManager)
        m_paramManager->setParameterData(parameterPath(), QXParameterizationUtils::ValueMode, std::string());
    m_parameterized = false;
    showEditor();
}

void IntParamWgt::bindToHostParameter()
{
    if (!m_paramSelector || !m_paramManager)
        return;
    ParameterNameSelector selector(nullptr);
    const QString suggestion = ParameterNameSelector::suggestedName(getObjectPath());
    if (!selector.selectName(suggestion, getName(), QString(), selector.integerVarType(), nullptr)) {
        m_parameterized = false;
        m_paramSelector->setToValue();
        return;
    }
    const std::string path = parameterPath();
    const QString name = selector.getParameterName();
    // The name and the row's path go into the host parameter's field, the
    // path as an item of its list: one they cannot carry binds nothing.
    if (zel::refuseKSL(zel::makeKSLValue(name, QStringLiteral("host parameter name")),
                       zel::makeKSLList({zel::MakeQString(path)}, QStringLiteral("parameter path")))) {
        m_parameterized = false;
        m_paramSelector->setToValue();
        return;
    }
    m_paramManager->setParameterValue(path, zel::MakeStdString(m_editor->text()));
    m_paramManager->setParameterData(path, QXParameterizationUtils::ParameterMode, zel::MakeStdString(name));
    // An existing host parameter brings its own value.
    m_paramManager->refreshParameterValues();
    m_parameterized = true;
    showParameterDisplay();
    int hostValue = 0;
    if (readInt(zel::MakeQString(m_paramManager->getParameterValue(path)), hostValue))
        m_editor->setValue(hostValue);
}
