#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QFrame>

class QLabel;
class QPixmap;

// The frameless start-up window: the application's picture, then a line with
// the version, the copyright notice and a comment the application updates.
// It paints synchronously because the event loop does not run yet.
class ZELGUIAPPLICATION_TEST_EXPORT SplashScreen : public QFrame
{
    Q_OBJECT

public:
    SplashScreen();

    void setPixmap(const QPixmap& picture);
    void setComment(const QString& text);
    void repaintAll();

public slots:
    void show(); // centred on the screen; nothing when TARVO_NO_SPLASH is defined

private:
    QLabel* m_pictureLabel;
    QLabel* m_copyrightLabel;
    QLabel* m_versionLabel;
    QLabel* m_commentLabel;
};
