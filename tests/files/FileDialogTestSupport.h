#pragma once

#include <zel/ExternalisedState.h>
#include <zel/FileDialogOptionsInterface.h>
#include <zel/FileSelectionDialogCommon.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Per-type default directories as a configuration store keeps them; records every write.
struct TestDialogOptions : FileDialogOptionsInterface
{
    virtual ~TestDialogOptions() = default;
    QString getSaveFileDefaultDir(const QString& type) override { return save.value(type); }
    QString getOpenFileDefaultDir(const QString& type) override { return open.value(type); }
    void setSaveFileDefaultDir(const QString& dir, const QString& type) override
    {
        save[type] = dir;
        writes << QStringLiteral("save %1: %2").arg(type, dir);
    }
    void setOpenFileDefaultDir(const QString& dir, const QString& type) override
    {
        open[type] = dir;
        writes << QStringLiteral("open %1: %2").arg(type, dir);
    }
    const QStringList& getFixedRecentDirs() override { return fixed; }

    QMap<QString, QString> save;
    QMap<QString, QString> open;
    QStringList fixed;
    QStringList writes;
};

// The standard dialog with the test's own types; its protected parts opened up.
class TestFileDialog : public FileSelectionDialogCommon
{
public:
    explicit TestFileDialog(FileDialogOptionsInterface* options,
                            zel::FileDialogExtension::FileDialogExtensionID extension =
                                zel::FileDialogExtension::NoExtension)
        : FileSelectionDialogCommon(options, nullptr, "fileDialog", true, extension)
    {
    }

    using FileSelectionDialogBase::addFileType;
    using FileSelectionDialogCommon::createSaveStateOptions;

    void extend(const ZELFileType& type, QString& name) { addFileExtension(type, name); }
    QStringList history() const
    {
        zel::ExternalisedState state;
        saveObjectState(state);
        QStringList saved;
        state.value(QStringLiteral("FileSelectionDialogBase"), QStringLiteral("m_dirHistory"), saved);
        return saved;
    }
};

// The application's file dialog as a caller asks it: records each request and gives the set answer.
class RecordingDialog : public TestFileDialog
{
public:
    using TestFileDialog::TestFileDialog;

    QString getFileName(const QString& typeName, const QString& startPath, bool checkExists, bool addExtension,
                        bool noExtensions) override
    {
        requests << QStringLiteral("%1 start=%2 check=%3 extension=%4 local=%5")
                        .arg(typeName, startPath)
                        .arg(checkExists)
                        .arg(addExtension)
                        .arg(noExtensions);
        return answer;
    }

    QStringList requests;
    QString answer;
};

// A configuration store whose file dialog records the requests; it counts the releases.
template <class StoreBase>
class RecordingDialogStore : public StoreBase
{
public:
    void destroyFileDialog() override { ++released; }
    RecordingDialog* dialog() { return static_cast<RecordingDialog*>(this->getBaseFileDialog()); }

    TestDialogOptions options;
    std::unique_ptr<RecordingDialog> owned;
    int released = 0;

protected:
    void createBaseFileDialog() override
    {
        owned = std::make_unique<RecordingDialog>(&options);
        this->m_baseFileDialog = owned.get();
    }
};

// Plays the modal windows a request opens, one step per window, in order: each
// step waits for the active modal widget of its name and acts on it. A window
// past the end of the script, or one the next step does not name for longer
// than the time-out, is rejected and recorded as unexpected, so a wrong
// sequence fails the test instead of hanging it.
class ModalScript : public QObject
{
public:
    using Action = std::function<void(QWidget*)>;

    explicit ModalScript(std::vector<std::pair<QString, Action>> steps, int timeoutMs = 5000)
        : m_steps(std::move(steps))
        , m_remainingPolls(timeoutMs / 10)
    {
        QTimer::singleShot(0, this, [this] { poll(); });
    }

    bool done() const { return m_next == m_steps.size(); }
    QStringList seen; // the windows acted on, with what was shown in them

    // The field of a file dialog given the name, then the dialog accepted as it
    // would after its own checks (which the library's own checks follow). The
    // field is written silently: answering the typing, the dialog selects the
    // list entries it names and, unfocused, writes their bare names back.
    static Action choose(const QString& name)
    {
        return [name](QWidget* widget) {
            write(widget, name);
            static_cast<QDialog*>(widget)->done(QDialog::Accepted);
        };
    }
    // The name written as choose does, then Qt's own Open or Save button clicked.
    static Action press(const QString& name)
    {
        return [name](QWidget* widget) {
            write(widget, name);
            auto* buttons = widget->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QPushButton* accept = buttons ? qobject_cast<QPushButton*>(buttons->buttons().value(0)) : nullptr;
            for (QAbstractButton* button : buttons ? buttons->buttons() : QList<QAbstractButton*>())
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    accept = qobject_cast<QPushButton*>(button);
            QVERIFY(accept);
            QVERIFY(accept->isEnabled());
            QTest::mouseClick(accept, Qt::LeftButton);
        };
    }
    static void write(QWidget* dialog, const QString& name)
    {
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        {
            const QSignalBlocker silent(field);
            field->setText(name);
        }
        if (auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView")))
            list->selectionModel()->clear();
        // What the dialog does on typing, but for selecting what the name names.
        QMetaObject::invokeMethod(dialog, "_q_updateOkButton");
    }
    static Action reject()
    {
        return [](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); };
    }
    // Clicks the button of a message box that has this text.
    static Action answer(const QString& buttonText)
    {
        return [buttonText](QWidget* widget) {
            const auto buttons = widget->findChildren<QAbstractButton*>();
            for (QAbstractButton* button : buttons) {
                if (button->text() == buttonText) {
                    button->click();
                    return;
                }
            }
            QFAIL(qPrintable(QStringLiteral("no button ") + buttonText));
        };
    }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            const bool expected = m_next < m_steps.size() && modal->objectName() == m_steps[m_next].first;
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                seen << (expected ? QString() : QStringLiteral("unexpected ")) + modal->objectName() +
                            QStringLiteral(": ") + box->text();
            else
                seen << (expected ? QString() : QStringLiteral("unexpected ")) + modal->objectName();
            if (expected)
                m_steps[m_next++].second(modal);
            else if (m_next == m_steps.size() || --m_remainingPolls <= 0)
                static_cast<QDialog*>(modal)->reject(); // past the script, or stuck: fail, never hang
            else
                seen.removeLast();
        }
        QTimer::singleShot(10, this, [this] { poll(); });
    }

    std::vector<std::pair<QString, Action>> m_steps;
    std::size_t m_next = 0;
    int m_remainingPolls;
};
