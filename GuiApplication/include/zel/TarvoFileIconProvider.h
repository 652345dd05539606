#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QFileIconProvider>
#include <QIcon>
#include <QString>

#include <map>

// The file dialog's icons: the family's own files, their session and state
// files and other solvers' files get one of twelve named icons of the
// application's icon set; everything else gets the platform's icon. The icons
// are fetched once, on construction: the file-system model asks for them from
// its worker thread.
class ZELGUIAPPLICATION_EXPORT TarvoFileIconProvider : public QFileIconProvider
{
public:
    TarvoFileIconProvider();
    ~TarvoFileIconProvider() override;

    QIcon icon(const QFileInfo& info) const override;
    using QFileIconProvider::icon;

private:
    const QIcon* tableIcon(const QFileInfo& info) const;

    std::map<QString, QIcon> m_suffixIcons; // upper-case suffix -> icon
    std::map<QString, QIcon> m_nameIcons; // exact file name -> icon
    QIcon m_brisaCaseIcon; // compressed case files ("JOR.", "GYL.")
    QIcon m_brisaIcon; // compressed data files ("PWEN.", "WEN.")
};
