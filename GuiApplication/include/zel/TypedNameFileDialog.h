#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QLineEdit;

namespace zel {

// The widget-based file dialog, whose name field holds one name as typed,
// double quotes and all. Qt's own dialog reads any text holding a '"' as a
// list of the names between the quotes, so that a typed path
// `/data/s A "B" C/run.vow` would choose `B` in the current folder. Only a run
// that takes several files reads a list, and only a text that is nothing but
// names each between double quotes (`"a.csv" "b.csv"`), as the field's tooltip
// then says; any other text is one name there too.
class ZELGUIAPPLICATION_EXPORT TypedNameFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    explicit TypedNameFileDialog(QWidget* parent = nullptr, const QString& caption = QString(),
                                 const QString& path = QString(), const QString& filter = QString());
    ~TypedNameFileDialog() override;

    // The runs that follow take several files, or one (the default).
    void takeSeveralFiles(bool several);
    bool takesSeveralFiles() const { return m_severalFiles; }

    // What the user chose: the path of the field's name, or of each name of
    // its list, or the entries chosen in the file list (see selectedFiles).
    QStringList chosenFiles() const;

    // One existing file, or a file to save under, chosen in this dialog (on
    // every platform); empty when the user cancelled. path names the folder
    // to start in, or a file in it to start with; filter as QFileDialog's.
    static QString askOpenFileName(QWidget* parent, const QString& caption, const QString& path = QString(),
                                   const QString& filter = QString());
    static QString askSaveFileName(QWidget* parent, const QString& caption, const QString& path = QString(),
                                   const QString& filter = QString());

protected Q_SLOTS:
    void accept() override;

protected:
    QLineEdit* nameField() const;

private Q_SLOTS:
    void keepTypedNameAcceptable();

private:
    // True when the field's text is read whole where Qt would split it.
    bool readsWhole(const QString& text) const;
    QString wholeNamePath(const QString& text) const;
    bool acceptsWholeName(const QString& path) const;

    bool m_severalFiles = false;
};

} // namespace zel
