/*
 * Shows text or a local document in a text browser above a single OK button. The two view
 * functions each build a modal dialog, fill its browser and block in exec() until it is closed;
 * the constructor does the layout and sizing for both.
 */
#include <zel/BrowserDialog.h>
#include <zel/QUserMsg.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

BrowserDialog::BrowserDialog(QWidget* parent, const char* name, bool modal, QSize size)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(QString::fromLatin1(name));
    setModal(modal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(m_browser);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(6, 6, 6, 6);
    auto* okButton = new QPushButton(zel::QUserMsg("&OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    buttonRow->addWidget(okButton);
    buttonRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buttonRow);

    // One negative dimension is enough for the default: QSize(800, -1) gives 600 by 600, as does a
    // default-constructed QSize.
    if (size.width() < 0 || size.height() < 0)
        resize(600, 600);
    else
        resize(size);
}

void BrowserDialog::viewText(const QString& text, const QString& title, QWidget* parent, const char* name,
                             QSize size)
{
    // Owned here, so the dialog goes when the function returns, even if it has a parent.
    std::unique_ptr<BrowserDialog> dialog(new BrowserDialog(parent, name, true, size));
    dialog->setWindowTitle(title);
    // setText() detects the format itself: text that looks like HTML is rendered, not shown
    // literally.
    dialog->m_browser->setText(text);
    dialog->exec();
}

void BrowserDialog::viewSource(const QString& fileName, const QString& title, QWidget* parent, const char* name,
                               QSize size)
{
    std::unique_ptr<BrowserDialog> dialog(new BrowserDialog(parent, name, true, size));
    dialog->setWindowTitle(title);
    // Set before the source is loaded, so that relative names in the document are looked up in the
    // working directory.
    dialog->m_browser->setSearchPaths({QStringLiteral(".")});
    dialog->m_browser->setSource(QUrl::fromLocalFile(fileName));
    dialog->exec();
}
