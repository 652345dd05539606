#pragma once

#include <zel/ConfigStoreBase.h>

#include <QStringList>

#include <memory>

class DemoFileDialog;
class QFont;

// The demo's run-time configuration: its icons (the object tree's type icons
// among them), splash picture and name, the width of the rows' label column,
// which takes the demo's longest labels whole in the application's font, and
// its file dialog, whose history and options are kept in the configuration
// directory from one run to the next.
class DemoConfigStore : public ConfigStoreBase
{
public:
    DemoConfigStore();
    ~DemoConfigStore() override;

    // A label column's width in the font's characters (see ZELFontMetrics)
    // that shows each of the labels whole.
    static int charsToShow(const QStringList& labels, const QFont& font);

    QString getAppName() override;
    void destroyFileDialog() override; // after each request: the dialog's state is written
    void setUseRemoteHost(bool use) override { m_useRemoteHost = use; } // with --connect
    bool getUseRemoteHost() const override { return m_useRemoteHost; }

protected:
    void createBaseFileDialog() override;

private:
    QString dialogStateFile() const;

    std::unique_ptr<DemoFileDialog> m_fileDialog;
    bool m_useRemoteHost = false;
};
