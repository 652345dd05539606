#include <zel/SliderPopup.h>

#include <zel/TransparentSlider.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 150;
constexpr int kMovesOfADrag = 5; // more moves than this before the release make a drag

void sendMouseEvent(QWidget* receiver, QEvent::Type type, const QPoint& position, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, position, receiver->mapToGlobal(position), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &event);
}

} // namespace

SliderPopup::SliderPopup(QWidget* parent, const char* name)
    : QFrame(parent, Qt::Popup)
    , m_slider(new TransparentSlider(Qt::Vertical, this))
{
    setObjectName(QString::fromLatin1(name));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    resize(kWidth, kHeight);
    m_slider->setGeometry(1, 1, width() - 2, height() - 2);
    connect(m_slider, &QSlider::valueChanged, this, &SliderPopup::valueChange);
    connect(m_slider, &QSlider::sliderPressed, this, &SliderPopup::sliderPressed);
    connect(m_slider, &QSlider::sliderReleased, this, &SliderPopup::sliderReleased);
    setMouseTracking(true);
}

SliderPopup::~SliderPopup() = default;

void SliderPopup::popup(QWidget* owner, int minimum, int maximum, int value)
{
    m_owner = owner;
    value = std::clamp(value, minimum, std::max(minimum, maximum));
    setSliderRange(minimum, maximum, value);
    ensurePolished(); // the style sizes the handle when it polishes the slider

    const QPoint handle = handleCentre();
    if (m_owner) {
        const QRect ownerRect = m_owner->rect();
        const QPoint ownerCentre((ownerRect.left() + ownerRect.right()) / 2,
                                 (ownerRect.top() + ownerRect.bottom()) / 2);
        // The client area itself is placed, whatever frame the platform adds.
        setGeometry(QRect(m_owner->mapToGlobal(ownerCentre) - handle, size()));
    }
    show();
    // The press lands on the handle itself, with the button held, so that the
    // user drags the handle at once.
    sendMouseEvent(m_slider, QEvent::MouseButtonPress, m_slider->mapFrom(this, handle), Qt::LeftButton);
}

void SliderPopup::setSliderRange(int minimum, int maximum, int value)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    // The slider runs upwards, the values downwards: it holds max + min - v.
    // An empty range is widened around its one value so the handle sits in the middle.
    const int slack = m_minimum == m_maximum ? 1 : 0;
    const QSignalBlocker blocker(m_slider);
    m_slider->setRange(m_minimum - slack, m_maximum + slack);
    m_slider->setValue(m_maximum + m_minimum - value);
}

QPoint SliderPopup::handleCentre() const
{
    return m_slider->mapTo(this, m_slider->handleRect().center());
}

void SliderPopup::valueChange(int sliderValue)
{
    emit valueChanged(std::clamp(m_maximum + m_minimum - sliderValue, m_minimum, m_maximum));
}

void SliderPopup::mouseMoveEvent(QMouseEvent*)
{
    if (m_countMoves)
        ++m_moveCount;
}

void SliderPopup::mouseReleaseEvent(QMouseEvent*)
{
    if (m_moveCount > kMovesOfADrag)
        close();
    else
        m_countMoves = false;
}

void SliderPopup::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_moveCount = 0;
    m_countMoves = true;
    if (m_owner)
        sendMouseEvent(m_owner, QEvent::MouseButtonRelease, QPoint(0, 0), Qt::NoButton);
}
