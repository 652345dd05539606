/*
 * The common base of the message dialogs: an icon beside a read-only text, with room below for
 * additional content and a centred row of buttons that derived classes fill. Each change of text
 * or type ends in updateSize(), which makes the layout ask the text view for a new size hint. That
 * hint lays the text out at trial widths to find a pleasing shape, so it is the costly part of a
 * change.
 */
#include <zel/ZELMessageDialog.h>

#include <zel/ExpectImpl.h>
#include <zel/StringConversions.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

// A read-only text view whose size hint is a well-proportioned box around its
// text: close to a golden rectangle, within two thirds of the desktop.
class WellProprtionedTextView : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

    QSize sizeHint() const override;

private:
    static constexpr double c_phi = 1.6180339887499;

    double laidOutHeight(double width) const;
    int widestWordWidth() const;
};

double WellProprtionedTextView::laidOutHeight(double width) const
{
    // Works on a copy, so that trying out widths does not disturb the layout on display.
    std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setTextWidth(static_cast<int>(width));
    return copy->size().height();
}

int WellProprtionedTextView::widestWordWidth() const
{
    const QFontMetrics metrics(font());
    const int charWidth = metrics.horizontalAdvance(QLatin1Char('W'));
    int widest = 0;
    const QStringList words = toPlainText().split(QLatin1Char(' '));
    for (const QString& word : words) {
        // Skips the costly measuring of words that cannot win even if each character were a W:
        // with a W of 10 pixels and a widest word of 40, three letters are passed over.
        if (word.size() * charWidth > widest)
            widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    return widest;
}

QSize WellProprtionedTextView::sizeHint() const
{
    QRect desktop(0, 0, 1024, 768);
    // The whole virtual desktop, which may span several screens.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualGeometry();
    const double availableWidth = 0.667 * desktop.width();
    const double availableHeight = 0.667 * desktop.height();

    int largestWidth = 0;
    int largestHeight = 0;
    // Fits the largest golden rectangle into the space available: 1024 by 768 leaves about 683 by
    // 512, and as 683 / 1.618 = 422 is less than 512, the limit is 683 by 422.
    if (availableHeight > availableWidth / c_phi) {
        largestWidth = static_cast<int>(availableWidth);
        largestHeight = static_cast<int>(availableWidth / c_phi);
    } else {
        largestWidth = static_cast<int>(availableHeight * c_phi);
        largestHeight = static_cast<int>(availableHeight);
    }

    const QFontMetrics metrics(font());
    const int charWidth = metrics.maxWidth();

    int length = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        length += block.length();
    // First guess from the number of characters: 1000 of them give a line of 40, which is 400
    // pixels at 10 each.
    const int ideal = static_cast<int>(std::sqrt(length * c_phi)) * charWidth;
    // A text this long would exceed the limit anyway, so the layout trials are skipped.
    if (ideal / 5 > largestWidth)
        return QSize(largestWidth, largestHeight);

    int longest = 0;
    // Stops once a line reaches the ideal width, since a greater length would not change the
    // outcome much.
    for (QTextBlock block = document()->begin(); block.isValid() && longest < ideal; block = block.next())
        longest = std::max(longest, metrics.horizontalAdvance(block.text()));

    double width = longest;
    // If the longest line takes at most half the permitted width, it sets the width itself and
    // nothing needs wrapping.
    if (longest > largestWidth / 2) {
        width = ideal;
        // Each pass keeps the area and moves towards the golden ratio: 400 by 100 gives a width of
        // 254, at which the same area is about 157 high. Wrapping changes the height in steps,
        // hence the repetition.
        for (int i = 0; i < 5 && width >= 1; ++i)
            width *= std::sqrt(laidOutHeight(width) * c_phi / width);
        if (width > longest) {
            width = longest;
        } else if (width < largestWidth) {
            // Widens the view to its widest word, which would otherwise be broken or cut off.
            width = std::max<double>(width, widestWordWidth());
        }
    }
    width = std::min<double>(width, largestWidth);

    // A headless platform may report a desktop without height: never divide by zero.
    const int height = std::max(1, std::min(static_cast<int>(laidOutHeight(width)), largestHeight));
    // Adds a margin of one character to the height and a proportional one to the width: 300 by 150
    // with a character of 10 becomes 320 by 160.
    return QSize(static_cast<int>(width / height * charWidth + width), height + charWidth);
}

namespace zel {

// A parent that is not visible is dropped, leaving the dialog a top-level window; the other
// constructor keeps it. Both ignore the flags passed in, as build() sets its own.
ZELMessageDialog::ZELMessageDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags)
    : QDialog(parent && parent->isVisible() ? parent : nullptr)
{
    build(name, modal);
}

ZELMessageDialog::ZELMessageDialog(QWidget* parent, const char* name, const QString& text, bool modal,
                                   Qt::WindowFlags)
    : QDialog(parent)
{
    build(name, modal);
    if (!text.isEmpty())
        setText(text);
}

void ZELMessageDialog::build(const char* name, bool modal)
{
    setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(10);
    outer->setContentsMargins(10, 10, 10, 10);

    auto* textRow = new QHBoxLayout;
    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("icon"));
    // The warning icon stays until setType() chooses another.
    m_iconLabel->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    textRow->addWidget(m_iconLabel, 0, Qt::AlignTop);
    m_textView = new WellProprtionedTextView(this);
    m_textView->setObjectName(QStringLiteral("label"));
    m_textView->setReadOnly(true);
    m_textView->viewport()->setBackgroundRole(QPalette::Window);
    m_textView->viewport()->setAutoFillBackground(true);
    m_textView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_textView->setFrameShape(QFrame::NoFrame);
    textRow->addWidget(m_textView);
    outer->addLayout(textRow, 1);

    m_extraLayout = new QVBoxLayout;
    outer->addLayout(m_extraLayout);

    auto* buttonRow = new QHBoxLayout;
    // Equal stretches on both sides keep the buttons centred.
    buttonRow->addStretch(2);
    m_buttonLayout = new QHBoxLayout;
    m_buttonLayout->setSpacing(10);
    buttonRow->addLayout(m_buttonLayout);
    buttonRow->addStretch(2);
    outer->addLayout(buttonRow, 0);
}

namespace {
QString withoutTrailingWhiteSpace(QString text)
{
    static const QRegularExpression s_trailing(QStringLiteral("\\s*$"));
    return text.remove(s_trailing);
}
} // namespace

void ZELMessageDialog::setText(const QString& text)
{
    // Plain text, so markup in a message is shown literally.
    m_textView->setPlainText(withoutTrailingWhiteSpace(text));
    updateSize();
    // Makes a long message start at its first line.
    m_textView->moveCursor(QTextCursor::Start);
}

void ZELMessageDialog::addText(const QString& text)
{
    // append() starts a new paragraph by itself; a line break left at the end would add an empty
    // line.
    m_textView->append(withoutTrailingWhiteSpace(text));
    updateSize();
}

void ZELMessageDialog::addText(const std::string& utf8Text)
{
    addText(MakeQString(utf8Text));
}

void ZELMessageDialog::setType(errorType type)
{
    // Stands for "no change", so ErrorTypeNone leaves the current icon in place.
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    switch (type) {
    case ErrorTypeNone: break;
    case ErrorTypeFatal:
    case ErrorTypeError:
    case ErrorTypeCritical: icon = QStyle::SP_MessageBoxCritical; break;
    case ErrorTypeWarning: icon = QStyle::SP_MessageBoxWarning; break;
    case ErrorTypeInformation: icon = QStyle::SP_MessageBoxInformation; break;
    default: ExpectImpl::expectFail("Unrecognised type", "GuiApplication/src/ZELMessageDialog", 383); break;
    }
    if (icon != QStyle::SP_CustomBase)
        m_iconLabel->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
    updateSize();
}

void ZELMessageDialog::addButtonWidget(QWidget* widget)
{
    m_buttonLayout->addWidget(widget);
}

void ZELMessageDialog::updateSize()
{
    // Tells the layout that the size hint is out of date; without this, adjustSize() could work
    // with the old one.
    m_textView->updateGeometry();
    adjustSize();
}

} // namespace zel
