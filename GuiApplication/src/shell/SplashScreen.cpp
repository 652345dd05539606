#include "shell/SplashScreen.h"

#include "core/BuildInfo.h"

#include <zel/ConfigStoreBase.h>
#include <zel/QUserMsg.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int c_lineHeight = 18;

QLabel* lineLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The fixed height keeps the row steady while the comment is still empty.
    label->setFixedHeight(c_lineHeight);
    return label;
}

} // namespace

SplashScreen::SplashScreen()
    : QFrame(nullptr, Qt::SplashScreen)
{
    QFont smallFont = font();
    smallFont.setPointSize(8);
    // The child labels inherit this font and the palette below.
    setFont(smallFont);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);

    m_pictureLabel = new QLabel(this);
    m_versionLabel = lineLabel(
        zel::QUserMsg(" Version %1 %2").arg(buildInfoString(3)).arg(buildInfoString(4)), this);
    m_copyrightLabel = lineLabel(
        ConfigStoreBase::baseInstance()->getCopyrightMsg() + zel::QUserMsg(" All rights reserved.").str(), this);
    m_commentLabel = lineLabel(QString(), this);
    m_commentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(m_versionLabel);
    row->addWidget(m_copyrightLabel);
    row->addWidget(m_commentLabel);

    auto* bottomMargin = new QLabel(this);
    bottomMargin->setFixedHeight(4);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pictureLabel);
    layout->addLayout(row);
    layout->addWidget(bottomMargin);
}

// QWidget::show() is not virtual, so a call through a base pointer bypasses both the environment
// check and the centring.
void SplashScreen::show()
{
    if (qEnvironmentVariableIsSet("TARVO_NO_SPLASH"))
        return;
    adjustSize(); // the final size, also without a picture, so that the centre is right
    // On a 1920x1080 screen at the origin, a 400x300 splash moves to (959-199, 539-149) = (760,
    // 390).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    QFrame::show();
}

void SplashScreen::setPixmap(const QPixmap& picture)
{
    if (!m_pictureLabel)
        return;
    m_pictureLabel->setPixmap(picture);
    // Grows the window but does not centre it again, so the picture should be set before show().
    adjustSize();
}

void SplashScreen::setComment(const QString& text)
{
    if (!m_commentLabel)
        return;
    // The trailing space keeps the right-aligned text off the window's edge.
    m_commentLabel->setText(text + QLatin1Char(' '));
    repaintAll();
}

void SplashScreen::repaintAll()
{
    // repaint() paints at once, so the splash is current before the event loop runs.
    m_pictureLabel->repaint();
    m_versionLabel->repaint();
    m_copyrightLabel->repaint();
    m_commentLabel->repaint();
    repaint();
}
